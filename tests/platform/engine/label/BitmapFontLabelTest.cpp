#include "engine/label/BitmapFontLabel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/stage/HeadlessStage.h"
#include "platform/engine/scene/SceneProbes.h"

namespace {

using engine::BitmapFontLabel;
using engine::Color4B;
using engine::Size;
using engine::TextHAlignment;
using engine::TexturedQuad;
using engine::Vec2;
using scene_probes::LogCapture;

// Solid blocks: "A" red and "B" green on page 0, "C" blue on page 1 (see the fixture's README).
const std::string kBlocks = std::string(SALON_TEST_DATA_DIR) + "/fonts/blocks.fnt";

// Records a failure but still returns null when the font cannot be loaded, so callers assert on
// the result before using it.
BitmapFontLabel* makeLabel(const std::string& text)
{
    BitmapFontLabel* label = BitmapFontLabel::create(text, kBlocks);
    EXPECT_NE(label, nullptr);
    return label;
}

// Takes the quad's lower left corner and size in label space, where y grows upwards, and its
// texture rect from the top left, where v grows downwards. The bottom corners therefore carry v1
// and the top ones v0.
void expectQuad(const TexturedQuad& q, float x, float y, float w, float h, float u0, float v0, float u1, float v1)
{
    EXPECT_FLOAT_EQ(q.bl.x, x);
    EXPECT_FLOAT_EQ(q.bl.y, y);
    EXPECT_FLOAT_EQ(q.tr.x, x + w);
    EXPECT_FLOAT_EQ(q.tr.y, y + h);
    EXPECT_FLOAT_EQ(q.tl.u, u0);
    EXPECT_FLOAT_EQ(q.tl.v, v0);
    EXPECT_FLOAT_EQ(q.br.u, u1);
    EXPECT_FLOAT_EQ(q.br.v, v1);
    // The bottom edge of the quad shows the bottom row of the glyph's rect.
    EXPECT_FLOAT_EQ(q.bl.v, v1);
    EXPECT_FLOAT_EQ(q.tr.v, v0);
}

TEST(BitmapFontLabel, OneQuadPerGlyphOnItsPage)
{
    BitmapFontLabel* label = makeLabel("AB C");
    ASSERT_NE(label, nullptr);
    // 7 + 7 + 4 + 9 wide, one line of 10.
    EXPECT_EQ(label->getContentSize(), Size(27, 10));
    EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    ASSERT_EQ(label->getPageCount(), 2);
    const std::vector<TexturedQuad>& page0 = label->getPageQuads(0);
    const std::vector<TexturedQuad>& page1 = label->getPageQuads(1);
    ASSERT_EQ(page0.size(), 2u);
    ASSERT_EQ(page1.size(), 1u);
    // One pixel below the line's top: the glyphs' tops sit at y = 9 of the 10 high box.
    expectQuad(page0[0], 0, 1, 6, 8, 0.0f, 0.0f, 6.0f / 32, 8.0f / 16);
    // B starts at 7, after A's advance, and shows columns 8 to 14 of the 32 wide page. The y of 1
    // comes from the line height: 10 - 1 - 8.
    expectQuad(page0[1], 7, 1, 6, 8, 8.0f / 32, 0.0f, 14.0f / 32, 8.0f / 16);
    // C starts at 7 + 7 + 4 = 18: the space moves the pen but makes no quad.
    expectQuad(page1[0], 18, 1, 8, 8, 0.0f, 0.0f, 8.0f / 32, 8.0f / 16);
    // A page index past the last one answers an empty list.
    EXPECT_TRUE(label->getPageQuads(2).empty());
}

TEST(BitmapFontLabel, ContentFollowsTheStringAndTheSettings)
{
    BitmapFontLabel* label = makeLabel("AB");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(14, 10));
    // Each row changes a fresh "AB" label and gives the size and line count expected afterwards.
    // Kerning of 2 adds only 2 to the 14, because two glyphs have a single gap.
    struct Case {
        const char* what;
        std::function<void(BitmapFontLabel*)> change;
        Size size;
        int lines;
    } cases[] = {
        {"longer string", [](BitmapFontLabel* l) { l->setString("ABAB"); }, Size(28, 10), 1},
        {"new line", [](BitmapFontLabel* l) { l->setString("AB\nA"); }, Size(14, 20), 2},
        {"kerning", [](BitmapFontLabel* l) { l->setAdditionalKerning(2); }, Size(16, 10), 1},
        {"line height",
         [](BitmapFontLabel* l) {
             // Each line holds one glyph of advance 7, and two lines of 15 make 30.
             l->setString("A\nB");
             l->setLineHeight(15);
         },
         Size(7, 30), 2},
        {"wrapping width",
         [](BitmapFontLabel* l) {
             // "AB AB" needs 7 + 7 + 4 + 7 + 7 = 32, more than 20, so it breaks at the space. The
             // width reported is the limit of 20, not the 14 of the longer line.
             l->setString("AB AB");
             l->setMaxLineWidth(20);
         },
         Size(20, 20), 2},
        {"box", [](BitmapFontLabel* l) { l->setDimensions(40, 30); }, Size(40, 30), 1},
        {"empty", [](BitmapFontLabel* l) { l->setString(""); }, Size(0, 0), 0},
    };
    for (const Case& k : cases) {
        BitmapFontLabel* l = makeLabel("AB");
        ASSERT_NE(l, nullptr);
        k.change(l);
        EXPECT_EQ(l->getContentSize(), k.size) << k.what;
        EXPECT_EQ(l->getLineCount(), k.lines) << k.what;
    }

    BitmapFontLabel* right = BitmapFontLabel::create("A", kBlocks, TextHAlignment::Right, 30);
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(right->getPageQuads(0).size(), 1u);
    // Right alignment in a width of 30 leaves the glyph's advance of 7 at the end, so its quad
    // starts at 23.
    EXPECT_FLOAT_EQ(right->getPageQuads(0)[0].bl.x, 30 - 7);
}

TEST(BitmapFontLabel, MissingOrBrokenFontGivesNull)
{
    // Must exist before create() is called, so that the message naming the missing file is caught.
    LogCapture logs;
    EXPECT_EQ(BitmapFontLabel::create("A", std::string(SALON_TEST_DATA_DIR) + "/fonts/no_such.fnt"), nullptr);
    EXPECT_TRUE(logs.contains("no_such.fnt"));
    // A file that is not a font at all.
    EXPECT_EQ(BitmapFontLabel::create("A", std::string(SALON_TEST_DATA_DIR) + "/fonts/blocks_0.png"), nullptr);
}

TEST(BitmapFontLabel, DrawsTheGlyphsFromTheirPages)
{
    engine::HeadlessStage stage(64, 32);
    // Without a working renderer the test is skipped, not failed; the layout tests above still
    // run.
    if (!stage.isReady()) GTEST_SKIP() << stage.getFailureReason();
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    BitmapFontLabel* label = makeLabel("AB C");
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // With the anchor at the bottom left, a stage position is 10 plus the position inside the
    // label.
    label->setPosition(10, 10);
    scene->addChild(label);
    BitmapFontLabel* tinted = makeLabel("A");
    ASSERT_NE(tinted, nullptr);
    tinted->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    tinted->setPosition(50, 10);
    // Over the black background, red 255 at opacity 128 of 255 gives 128.
    tinted->setOpacity(128);
    scene->addChild(tinted);
    stage.step(2);
    const engine::FramePixels frame = stage.readFrame();
    ASSERT_FALSE(frame.empty());
    // The glyphs cover y 11..19 from the bottom: rows 13..20 from the top.
    struct Case {
        // x and y are counted from the frame's top left. A covers columns 10 to 15, B 17 to 22 and
        // C 28 to 35, so 16 is the gap and 26 lies in the space. Rows 12 and 21 are just outside
        // the glyphs.
        const char* what;
        int x, y;
        Color4B expected;
    } cases[] = {
        {"A", 13, 16, Color4B(255, 0, 0, 255)},
        {"B", 20, 16, Color4B(0, 255, 0, 255)},
        {"C on the second page", 31, 16, Color4B(0, 0, 255, 255)},
        {"gap between A and B", 16, 16, Color4B(0, 0, 0, 255)},
        {"the space", 26, 16, Color4B(0, 0, 0, 255)},
        {"below the glyphs", 13, 21, Color4B(0, 0, 0, 255)},
        {"above the glyphs", 13, 12, Color4B(0, 0, 0, 255)},
        {"half opacity", 53, 16, Color4B(128, 0, 0, 255)},
    };
    for (const Case& k : cases) {
        const Color4B c = frame.at(k.x, k.y);
        // One step of tolerance allows for rounding in the blend.
        EXPECT_NEAR(c.r, k.expected.r, 1) << k.what << " on " << stage.getRendererString();
        EXPECT_NEAR(c.g, k.expected.g, 1) << k.what;
        EXPECT_NEAR(c.b, k.expected.b, 1) << k.what;
    }
}

} // namespace
