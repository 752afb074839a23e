/*
 * Checks a label that renders TrueType text into a picture and then into a texture. The first
 * group works without a stage, reading sizes, line counts and the picture's pixels directly from
 * the label. The second group draws on a headless stage created by its fixture and inspects the
 * frame, once against a stored reference picture. Drawing uploads the picture and drops its
 * pixels, so pixel checks on the bitmap belong before the first frame, and a new GL context has to
 * be served from the text alone.
 */
#include "engine/label/TrueTypeLabel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/stage/HeadlessStage.h"
#include "platform/engine/scene/SceneProbes.h"

namespace {

using engine::Color4B;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::TrueTypeLabel;
using engine::Vec2;
using scene_probes::LogCapture;

// One font with Latin and Chinese glyphs, from the setup's packages.
const char* const kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Ends in a slash because picture names are appended to it directly.
const std::string kReferenceDir = std::string(SALON_TEST_DATA_DIR) + "/labels/";

// The opaque extent of a label's picture: columns and rows that hold clear ink.
struct InkBox {
    // The minimums start huge and the maximums at -1, so the first ink pixel sets all four. A maxX
    // still at -1 means no ink was found.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
};

InkBox inkOf(const engine::TextBitmap& bitmap)
{
    InkBox box;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // Pixels are four bytes each, row by row, with alpha last: in a picture 10 wide, the
            // alpha of x = 3, y = 2 is at (2 * 10 + 3) * 4 + 3 = 95. Alpha below 128 is passed
            // over, so faint smoothed edges do not widen the box. The cast makes the product a
            // size_t before it can overflow an int.
            if (bitmap.pixels[(static_cast<size_t>(y) * bitmap.width + x) * 4 + 3] < 128) continue;
            box.minX = std::min(box.minX, x);
            box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, y);
            box.maxY = std::max(box.maxY, y);
        }
    }
    return box;
}

// With the default box of zero the label takes its size from the text. Returns null after
// recording a failure if the font is missing, so callers must check.
TrueTypeLabel* makeLabel(const std::string& text, float size = 20.0f, const Size& box = Size::ZERO)
{
    TrueTypeLabel* label = TrueTypeLabel::create(text, kFont, size, box);
    EXPECT_NE(label, nullptr) << "the Chinese-capable font of the setup is missing: " << kFont;
    return label;
}

TEST(TrueTypeLabel, ContentSizeFollowsTheText)
{
    TrueTypeLabel* shortText = makeLabel("Hi");
    TrueTypeLabel* longText = makeLabel("Hi there");
    TrueTypeLabel* chinese = makeLabel("美丽沙龙");
    ASSERT_TRUE(shortText && longText && chinese);
    EXPECT_GT(shortText->getContentSize().width, 0.0f);
    // Eight characters against two, so more than double the width holds without knowing the font's
    // exact advances.
    EXPECT_GT(longText->getContentSize().width, shortText->getContentSize().width * 2);
    EXPECT_EQ(longText->getContentSize().height, shortText->getContentSize().height);
    // Four square glyphs of 20 points: about 80 wide.
    EXPECT_NEAR(chinese->getContentSize().width, 80.0f, 4.0f);
    EXPECT_GE(chinese->getContentSize().height, 20.0f);
    EXPECT_EQ(chinese->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // The picture is the content.
    EXPECT_EQ(chinese->getBitmap().width, static_cast<int>(chinese->getContentSize().width));
    EXPECT_EQ(chinese->getBitmap().height, static_cast<int>(chinese->getContentSize().height));

    const Size before = shortText->getContentSize();
    // The size must follow a new string at once, with no frame drawn in between.
    shortText->setString("Hi there");
    EXPECT_EQ(shortText->getContentSize(), longText->getContentSize());
    shortText->setString("");
    EXPECT_EQ(shortText->getContentSize(), Size::ZERO);
    EXPECT_TRUE(shortText->getBitmap().isEmpty());
    shortText->setString("Hi");
    // Going back to the first text must give exactly the first size, so nothing of the longer or
    // the empty text may linger.
    EXPECT_EQ(shortText->getContentSize(), before);
}

TEST(TrueTypeLabel, DimensionsMakeTheBoxAndWrapTheText)
{
    TrueTypeLabel* label = makeLabel("抵制不良游戏,拒绝盗版游戏。", 23.0f, Size(120, 80));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(120, 80));
    // Thirteen full-width glyphs of about 23 make some 299, which cannot fit on two lines of 120.
    EXPECT_GE(label->getLineCount(), 3);
    // Zero dimensions lift the box and the wrapping together, so the text goes back to one line
    // sized by its content.
    label->setDimensions(0, 0);
    EXPECT_EQ(label->getLineCount(), 1);
    EXPECT_GT(label->getContentSize().width, 250.0f);
    // An empty text keeps its box.
    label->setDimensions(50, 30);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(50, 30));
}

TEST(TrueTypeLabel, LookSettersChangeTheLayout)
{
    TrueTypeLabel* plain = makeLabel("ABCDEF");
    ASSERT_NE(plain, nullptr);
    const Size size = plain->getContentSize();
    // The rows give the change against the plain label's size, not the size itself. An outline of
    // 3 adds 3 on both sides, so 6 in each direction.
    struct Case {
        const char* what;
        std::function<void(TrueTypeLabel*)> change;
        float dWidth;
        float dHeight;
    } cases[] = {
        // Five gaps between six glyphs.
        {"kerning -5", [](TrueTypeLabel* l) { l->setAdditionalKerning(-5); }, -25, 0},
        {"kerning +2", [](TrueTypeLabel* l) { l->setAdditionalKerning(2); }, 10, 0},
        // The outline widens the text on every side.
        {"outline 3", [](TrueTypeLabel* l) { l->enableOutline(Color4B(187, 19, 67, 255), 3); }, 6, 6},
    };
    // Starts from a new label each time, so one setting does not add to the next.
    for (const Case& k : cases) {
        TrueTypeLabel* label = makeLabel("ABCDEF");
        ASSERT_NE(label, nullptr);
        k.change(label);
        EXPECT_NEAR(label->getContentSize().width - size.width, k.dWidth, 1.0f) << k.what;
        EXPECT_NEAR(label->getContentSize().height - size.height, k.dHeight, 1.0f) << k.what;
    }

    TrueTypeLabel* lines = makeLabel("one\ntwo");
    ASSERT_NE(lines, nullptr);
    const float twoLines = lines->getContentSize().height;
    lines->setLineHeight(40);
    EXPECT_EQ(lines->getLineCount(), 2);
    EXPECT_GT(lines->getContentSize().height, twoLines + 10.0f);

    TrueTypeLabel* outlined = makeLabel("ABCDEF");
    outlined->enableOutline(Color4B::RED, 3);
    outlined->disableOutline();
    // Compared exactly, without the tolerance used above: removing the outline must leave no trace
    // in the layout.
    EXPECT_EQ(outlined->getContentSize(), size);
}

TEST(TrueTypeLabel, AlignmentPlacesTheTextInItsBox)
{
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        // Whether ink is expected near each edge of the 200 by 100 box: within 20 of the left or
        // top, or beyond 180 on the right or 80 at the bottom.
        bool left, right, top, bottom;
    } cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, true, false, true, false},
        {TextHAlignment::Right, TextVAlignment::Bottom, false, true, false, true},
        {TextHAlignment::Center, TextVAlignment::Center, false, false, false, false},
    };
    for (const Case& k : cases) {
        TrueTypeLabel* label = makeLabel("Hi", 20.0f, Size(200, 100));
        ASSERT_NE(label, nullptr);
        label->setAlignment(k.h, k.v);
        const InkBox ink = inkOf(label->getBitmap());
        ASSERT_FALSE(ink.empty());
        // Both sides are booleans, so this fails when ink is missing from the expected edge and
        // also when it touches an edge it should not.
        EXPECT_EQ(ink.minX < 20, k.left) << ink.minX;
        EXPECT_EQ(ink.maxX > 180, k.right) << ink.maxX;
        EXPECT_EQ(ink.minY < 20, k.top) << ink.minY;
        EXPECT_EQ(ink.maxY > 80, k.bottom) << ink.maxY;
        if (k.h == TextHAlignment::Center) {
            // The middle of the ink should be at half of 200. The margin of 4 allows for unequal
            // blank space at the sides of the glyphs.
            EXPECT_NEAR((ink.minX + ink.maxX) / 2.0f, 100.0f, 4.0f);
        }
    }
}

TEST(TrueTypeLabel, TextColourIsDrawnIntoThePicture)
{
    TrueTypeLabel* label = makeLabel("H", 40.0f);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(10, 200, 30, 255));
    // Fetched after the colour is set, so that the picture examined is the one in the new colour.
    const engine::TextBitmap& bitmap = label->getBitmap();
    bool found = false;
    for (size_t i = 0; i + 3 < bitmap.pixels.size(); i += 4) {
        // Only fully opaque pixels are compared, leaving out the smoothed edges.
        if (bitmap.pixels[i + 3] != 255) continue;
        found = true;
        EXPECT_EQ(bitmap.pixels[i], 10);
        EXPECT_EQ(bitmap.pixels[i + 1], 200);
        EXPECT_EQ(bitmap.pixels[i + 2], 30);
    }
    // Without this the test would pass on a picture that has no opaque pixel at all.
    EXPECT_TRUE(found);
    EXPECT_EQ(label->getTextColor(), Color4B(10, 200, 30, 255));
}

TEST(TrueTypeLabel, MissingFontGivesNull)
{
    LogCapture logs;
    EXPECT_EQ(TrueTypeLabel::create("text", "fonts/no_such_font.ttf", 20), nullptr);
    EXPECT_TRUE(logs.contains("no_such_font.ttf"));
    EXPECT_EQ(TrueTypeLabel::create("text", "", 20), nullptr);

    TrueTypeLabel* label = makeLabel("Keep");
    ASSERT_NE(label, nullptr);
    const Size size = label->getContentSize();
    // A failed change must leave the label usable: the old font file stays in force and the size
    // is untouched.
    EXPECT_FALSE(label->setFontFile("fonts/no_such_font.ttf"));
    EXPECT_EQ(label->getFontFile(), kFont);
    EXPECT_EQ(label->getContentSize(), size);
}

// Drawing on the headless stage.
class TrueTypeLabelDrawing : public ::testing::Test {
protected:
    // Builds the stage first and then hands the Director a scene to run. If no renderer is
    // available, the skip raised here also keeps the test body from running.
    void SetUp() override
    {
        stage = std::make_unique<engine::HeadlessStage>(128, 64);
        if (!stage->isReady()) GTEST_SKIP() << stage->getFailureReason();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    // Also runs after a skipped SetUp, where there is a stage object that never became ready.
    void TearDown() override { stage.reset(); }

    std::unique_ptr<engine::HeadlessStage> stage;
    // A plain pointer to the scene handed to the Director; a test that replaces the stage has to
    // make a new scene too.
    engine::Scene* scene = nullptr;
};

// A pixel differs when a channel is off by more than kChannelTolerance; the frame matches when at most
// kDifferingPixelsAllowed pixels differ (FreeType or Mesa updates move a few edge pixels).
constexpr int kChannelTolerance = 8;
// The stage has 128 * 64 = 8192 pixels, so 40 is about half a percent of the frame.
constexpr int kDifferingPixelsAllowed = 40;

// Compares the frame with the reference picture. On a mismatch (or with no reference yet) writes the
// frame and a difference picture (differing pixels in white) into the working folder, names them and
// the renderer in the failure.
void expectMatchesReference(engine::HeadlessStage& stage, const std::string& name)
{
    const engine::FramePixels frame = stage.readFrame();
    // A fatal failure leaves only this helper; the calling test carries on.
    ASSERT_FALSE(frame.empty());
    const std::string referencePath = kReferenceDir + name + ".png";
    auto* reference = new engine::Image();
    LogCapture quiet;
    const bool haveReference = reference->initWithImageFile(referencePath);

    int differing = 0;
    int worst = 0;
    auto* diff = new engine::Image();
    // The difference picture starts as all zeros and stays so when there is no reference or its
    // size is different, because the loop below is then skipped.
    std::vector<uint8_t> black(frame.rgba.size(), 0);
    diff->initWithRawData(black.data(), black.size(), frame.width, frame.height, 8);
    if (haveReference && reference->getWidth() == frame.width && reference->getHeight() == frame.height) {
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const Color4B a = frame.at(x, y);
                const Color4B b = reference->getPixel(x, y);
                // The difference of a pixel is its largest channel difference, with alpha left
                // out: (100, 50, 30) against (95, 60, 30) gives 10, which is above 8 and counts.
                const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, d);
                if (d > kChannelTolerance) {
                    ++differing;
                    diff->setPixel(x, y, Color4B::WHITE);
                } else {
                    // Matching pixels are kept at a quarter of their brightness, so 200 becomes
                    // 50: the picture stays recognisable while the white ones stand out.
                    diff->setPixel(x, y, Color4B(a.r / 4, a.g / 4, a.b / 4, 255));
                }
            }
        }
    }
    // The size has to be tested again here, because differing is still 0 when the comparison was
    // skipped.
    const bool matches = haveReference && reference->getWidth() == frame.width &&
                         reference->getHeight() == frame.height && differing <= kDifferingPixelsAllowed;
    if (!matches) {
        char cwd[4096] = "";
        // If the working folder cannot be determined, the names stay relative, which leads to the
        // same folder.
        const std::string here = getcwd(cwd, sizeof(cwd)) ? std::string(cwd) + "/" : std::string();
        const std::string actualPath = here + name + ".actual.png";
        const std::string diffPath = here + name + ".diff.png";
        stage.savePng(actualPath);
        diff->saveToFile(diffPath, false);
        // This failure is not fatal, so the two images below are still released.
        ADD_FAILURE() << (haveReference ? "the frame differs from " : "no reference picture ") << referencePath << ": "
                      << differing << " pixels differ by more than " << kChannelTolerance << " (worst " << worst
                      << "); actual " << actualPath << ", difference " << diffPath << "; renderer "
                      << stage.getRendererString();
    }
    reference->release();
    diff->release();
}

TEST_F(TrueTypeLabelDrawing, EnglishAndChineseMatchTheReference)
{
    // Added before the labels so that it is drawn beneath them, and as large as the stage, so
    // every pixel of the frame is defined.
    auto* backdrop = engine::LayerColor::create(Color4B(40, 40, 80, 255), 128, 64);
    scene->addChild(backdrop);

    TrueTypeLabel* english = TrueTypeLabel::create("Salon 123", kFont, 20);
    ASSERT_NE(english, nullptr);
    english->enableOutline(Color4B(187, 19, 67, 255), 1);
    english->setPosition(64, 46);
    scene->addChild(english);

    TrueTypeLabel* chinese = TrueTypeLabel::create("美丽沙龙", kFont, 22);
    ASSERT_NE(chinese, nullptr);
    chinese->setTextColor(Color4B(255, 220, 60, 255));
    chinese->setPosition(64, 16);
    scene->addChild(chinese);

    stage->step(2);
    expectMatchesReference(*stage, "label_english_chinese");
    // GL holds the pictures now; the labels keep their sizes only.
    for (TrueTypeLabel* label : {english, chinese}) {
        // The pixels go only once a frame has been drawn, so this has to come after step().
        EXPECT_TRUE(label->getBitmap().pixels.empty());
        EXPECT_EQ(label->getBitmap().width, static_cast<int>(label->getContentSize().width));
    }
}

TEST_F(TrueTypeLabelDrawing, NodeColourAndOpacityTintTheText)
{
    TrueTypeLabel* label = TrueTypeLabel::create("█", kFont, 40);
    ASSERT_NE(label, nullptr);
    label->setPosition(64, 32);
    // The node colour multiplies the text's own colour; on white text the result is the node
    // colour itself.
    label->setColor(engine::Color3B(255, 0, 0));
    label->setOpacity(128);
    scene->addChild(label);
    stage->step(2);
    ASSERT_NE(label->getTexture(), nullptr);
    // White text, tinted red, half covering the black backdrop.
    const Color4B centre = stage->readFrame().at(64, 32);
    // 255 * 128 / 255 = 128 over black. The solid block glyph covers the centre, so no smoothed
    // edge disturbs the sample.
    EXPECT_NEAR(centre.r, 128, 2) << stage->getRendererString();
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 0);
}

TEST_F(TrueTypeLabelDrawing, ANewStringIsDrawnAtTheNextFrame)
{
    TrueTypeLabel* label = TrueTypeLabel::create("█", kFont, 40);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(0, 0);
    scene->addChild(label);
    stage->step(1);
    const int width = static_cast<int>(label->getContentSize().width);
    // The sample lies one and a half block widths from the left, for example at 60 for a width of
    // 40: past the first block and in the middle of where the second will appear. The bottom left
    // anchor keeps the first block in place when the text grows.
    EXPECT_EQ(stage->readFrame().at(width + width / 2, 40).r, 0);
    label->setString("██");
    stage->step(1);
    // The texture must have been replaced to fit the longer text; redrawing into the old one would
    // leave it too narrow.
    EXPECT_EQ(label->getTexture()->getPixelsWide(), static_cast<int>(label->getContentSize().width));
    EXPECT_GT(stage->readFrame().at(width + width / 2, 40).r, 200) << "the second block is drawn";
}

TEST_F(TrueTypeLabelDrawing, TheTextureIsMadeAgainInANewContext)
{
    TrueTypeLabel* label = TrueTypeLabel::create("Salon 美", kFont, 24);
    ASSERT_NE(label, nullptr);
    // Keeps the label alive after it leaves the first scene and while the stage is rebuilt; the
    // release at the end balances it.
    label->retain();
    label->enableOutline(Color4B(187, 19, 67, 255), 1);
    label->setPosition(64, 32);
    scene->addChild(label);
    stage->step(1);
    const engine::FramePixels first = stage->readFrame();
    int inked = 0;
    // Counts pixels by their red byte, the first of each four. White text and the outline's red of
    // 187 both exceed 150.
    for (size_t i = 0; i < first.rgba.size(); i += 4) inked += first.rgba[i] > 150 ? 1 : 0;
    EXPECT_GT(inked, 50) << "the text is drawn";
    ASSERT_TRUE(label->getBitmap().pixels.empty()) << "the picture is let go once GL has it";
    label->removeFromParent();

    // The old stage is destroyed first: assigning the new one directly would construct it while
    // the old one still existed.
    stage.reset();
    stage = std::make_unique<engine::HeadlessStage>(128, 64);
    // An assertion instead of a skip, since SetUp has already shown that a stage can be made here.
    ASSERT_TRUE(stage->isReady());
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    scene->addChild(label);
    stage->step(1);
    // Drawn again from the text alone, to the same pixels.
    EXPECT_EQ(stage->readFrame().rgba, first.rgba) << stage->getRendererString();
    EXPECT_TRUE(label->getTexture()->isValid());
    label->release();
}

} // namespace
