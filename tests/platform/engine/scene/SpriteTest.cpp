/*
 * Checks sprites from both sides: the values they report and the pixels they draw. Small pictures
 * are computed from functions of (x, y), turned into textures by textureOf, shown on a
 * DrawingStage and read back as a frame. Sprite positions count upwards from the bottom-left
 * corner while frame rows count downwards from the top, and region() converts between the two. The
 * fixture saves and restores the asset root and empties the shared frame and texture caches after
 * a test. The last test has a larger stage of its own and compares a whole scene with a stored
 * reference picture.
 */
#include "engine/scene/Sprite.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/DrawingStage.h"
#include "support/ImageCompare.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::BlendFunc;
using engine::Color3B;
using engine::Color4B;
using engine::FramePixels;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Texture2D;
using engine::Vec2;
using testing_support::DrawingStage;
using testing_support::LogCapture;

const std::string kReferences = std::string(SALON_TEST_DATA_DIR) + "/references/";

// Computes the picture from the function, hands it to the texture cache and returns the cached
// texture, which the caller does not own.
Texture2D* textureOf(int width, int height, const testing_support::PixelFunction& pixel)
{
    engine::Image* image = testing_support::makePicture(width, height, pixel);
    // Kept by the texture cache (emptied with the context), so it outlives the frame's autorelease pool.
    static int made = 0;
    // The running number gives each call its own key, so two test pictures never meet under the
    // same name in the cache.
    Texture2D* texture = engine::TextureCache::getInstance()->addImage(image, "test picture " + std::to_string(made++));
    // Gives up this function's reference to the image; only the texture is needed from here on.
    image->release();
    return texture;
}

// Makes a new texture on each call, so two results differ as pointers even though they show the
// same picture.
Texture2D* quarters()
{
    return textureOf(16, 16, [](int x, int y) { return testing_support::quartersPixel(x, y, 16, 16); });
}

// The picture a frame shows, read from the frame at its bottom-left corner (x, y points), top row first.
std::vector<Color4B> region(const FramePixels& frame, int x, int y, int width, int height)
{
    std::vector<Color4B> pixels;
    // Turns the bottom-left origin into a top row. For a 16-pixel-high sprite at y = 9 in a
    // 64-pixel frame this is 64 - 9 - 16 = 39, so rows 39 to 54 are read.
    const int top = frame.height - y - height;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) pixels.push_back(frame.at(x + col, top + row));
    return pixels;
}

// Lists the expected pixels row by row from the top, the same order as region(), so the two
// vectors can be compared directly.
std::vector<Color4B> picture(int width, int height, const testing_support::PixelFunction& pixel)
{
    std::vector<Color4B> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(pixel(x, y));
    return pixels;
}

// A stage whose asset root is a fresh folder holding a 16 x 16 quarters picture.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _stage = std::make_unique<DrawingStage>(64, 64);
        // Leaves SetUp before the asset root is saved or changed; TearDown makes the same check
        // and then restores nothing.
        if (!_stage->isReady()) GTEST_SKIP() << _stage->failureReason();
        _oldRoot = engine::FileUtils::getInstance()->getAssetRoot();
        engine::FileUtils::getInstance()->setAssetRoot(_folder.path());
        ASSERT_TRUE(testing_support::writePicture(_folder.file("quarters.png"), 16, 16, [](int x, int y) {
            return testing_support::quartersPixel(x, y, 16, 16);
        }));
    }
    void TearDown() override
    {
        if (!_stage || !_stage->isReady()) return;
        // The frames go before the textures they refer to, and both go while the stage is still
        // alive.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setAssetRoot(_oldRoot);
    }
    // Anchors the sprite at its bottom-left corner, so (x, y) is where its lowest, leftmost pixel
    // lands, and region() can be called with the same numbers when the sprite is neither scaled
    // nor trimmed.
    Sprite* show(Sprite* sprite, float x, float y)
    {
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(x, y);
        _stage->scene()->addChild(sprite);
        return sprite;
    }

    testing_support::TempDir _folder;
    std::unique_ptr<DrawingStage> _stage;
    std::string _oldRoot;
};

TEST_F(SpriteTest, EveryWayOfCreatingGivesItsTextureRectAndContentSize)
{
    // Loaded through the cache under its file name, so sprites made from "quarters.png" below can
    // be checked for sharing this very texture.
    Texture2D* texture = engine::TextureCache::getInstance()->addImage("quarters.png");
    ASSERT_NE(texture, nullptr);
    // Must be in the frame cache before the "frame name" case looks it up.
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(8, 0, 8, 8), false, Vec2::ZERO, Size(8, 8)), "green");
    // One way of making a sprite, with the rect it should report; what names the case in failure
    // messages.
    struct Case {
        const char* what;
        std::function<Sprite*()> make;
        Rect rect;
    };
    // The functions run only in the loop below, so a sprite is made right before it is checked.
    const Case cases[] = {
        {"file", [] { return Sprite::create("quarters.png"); }, Rect(0, 0, 16, 16)},
        {"file and rect", [] { return Sprite::create("quarters.png", Rect(0, 8, 8, 8)); }, Rect(0, 8, 8, 8)},
        {"texture", [&] { return Sprite::createWithTexture(texture); }, Rect(0, 0, 16, 16)},
        {"texture and rect", [&] { return Sprite::createWithTexture(texture, Rect(4, 4, 6, 10)); }, Rect(4, 4, 6, 10)},
        {"frame",
         [&] { return Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(8, 8, 8, 8))); },
         Rect(8, 8, 8, 8)},
        {"frame name", [] { return Sprite::createWithSpriteFrameName("green"); }, Rect(8, 0, 8, 8)},
    };
    for (const Case& c : cases) {
        Sprite* sprite = c.make();
        ASSERT_NE(sprite, nullptr) << c.what;
        EXPECT_EQ(sprite->getTexture(), texture) << c.what << ": the cache's texture is shared";
        EXPECT_EQ(sprite->getTextureRect(), c.rect) << c.what;
        // No frame here is trimmed, so the content size is simply the rect's size.
        EXPECT_EQ(sprite->getContentSize(), c.rect.size) << c.what;
        EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ANCHOR_MIDDLE) << c.what;
        EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED) << c.what;
    }

    // A sprite without a texture is valid, unlike the failed creations below, which return null.
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    EXPECT_EQ(empty->getSpriteFrame(), nullptr);

    // Started just before the four bad calls, so the line count at the end covers these alone.
    LogCapture logs;
    EXPECT_EQ(Sprite::create("absent.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("absent frame"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_GE(logs.lines().size(), 4u);
}

TEST_F(SpriteTest, RectsFlipsAndRotatedFramesShowTheRightTexels)
{
    Texture2D* upright = quarters();
    // The same picture stored turned 90 degrees clockwise, as a sheet packer stores rotated frames,
    // at (3, 2) inside a bigger texture.
    Texture2D* turned = textureOf(24, 20, [](int x, int y) {
        // (u, v) is the position inside the stored picture, which fills columns 3 to 18 and rows 2
        // to 17. The magenta around it exposes a rect that is off by even one texel.
        int u = x - 3, v = y - 2;
        if (u < 0 || v < 0 || u >= 16 || v >= 16) return Color4B(255, 0, 255, 255);
        // Stored (u, v) shows the upright picture's pixel (v, 15 - u).
        return testing_support::quartersPixel(v, 15 - u, 16, 16);
    });
    ASSERT_TRUE(upright && turned);
    // The upright picture as a function; the expected results of the flips are written as reads
    // from it with mirrored coordinates.
    auto q = [](int x, int y) { return testing_support::quartersPixel(x, y, 16, 16); };
    // expected works in the shown picture's own pixels with the top row first; width and height
    // are the size on screen.
    struct Case {
        const char* what;
        std::function<Sprite*()> make;
        testing_support::PixelFunction expected;
        int width, height;
    };
    // A flip is expected in the picture as seen, also for a rotated frame: flipped x shows q(15 -
    // x, y) whether the texels are stored upright or turned.
    const Case cases[] = {
        {"whole", [&] { return Sprite::createWithTexture(upright); }, q, 16, 16},
        {"top-right quarter rect", [&] { return Sprite::createWithTexture(upright, Rect(8, 0, 8, 8)); },
         [](int, int) { return Color4B(0, 255, 0, 255); }, 8, 8},
        {"flipped x",
         [&] {
             Sprite* s = Sprite::createWithTexture(upright);
             s->setFlippedX(true);
             return s;
         },
         [&](int x, int y) { return q(15 - x, y); }, 16, 16},
        {"flipped y",
         [&] {
             Sprite* s = Sprite::createWithTexture(upright);
             s->setFlippedY(true);
             return s;
         },
         [&](int x, int y) { return q(x, 15 - y); }, 16, 16},
        {"rotated frame", [&] { return Sprite::createWithTexture(turned, Rect(3, 2, 16, 16), true); }, q, 16, 16},
        {"rotated frame flipped x",
         [&] {
             Sprite* s = Sprite::createWithTexture(turned, Rect(3, 2, 16, 16), true);
             s->setFlippedX(true);
             return s;
         },
         [&](int x, int y) { return q(15 - x, y); }, 16, 16},
    };
    for (const Case& c : cases) {
        // Clears the previous case's sprite, which stood at the same place and would otherwise
        // still be drawn.
        _stage->scene()->removeAllChildren();
        Sprite* sprite = c.make();
        ASSERT_NE(sprite, nullptr) << c.what;
        // Texels are copied as they are, so the comparison can ask for equality.
        sprite->setBlendFunc(BlendFunc::DISABLE);
        show(sprite, 5, 9);
        FramePixels frame = _stage->drawFrame();
        EXPECT_EQ(region(frame, 5, 9, c.width, c.height), picture(c.width, c.height, c.expected)) << c.what;
        // Row 64 - 9 - 1 = 54 is the sprite's bottom row, and column 4 is the one just left of it.
        // It has to keep the black background.
        EXPECT_EQ(frame.at(4, 64 - 9 - 1), Color4B(0, 0, 0, 255)) << c.what << ": nothing left of the sprite";
    }
}

TEST_F(SpriteTest, TrimmedFramesSitAtTheirOffsetInsideTheOriginalSize)
{
    Texture2D* texture = quarters();
    // The green quarter, trimmed from a 24 x 20 original and shifted 3 points right, 2 down from the centre.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(8, 0, 8, 8), false, Vec2(3, -2), Size(24, 20));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    // The content size is that of the untrimmed original, not of the 8 x 8 rect that is drawn.
    EXPECT_EQ(sprite->getContentSize(), Size(24, 20));
    // Centred: (24 - 8) / 2 + 3 = 11, (20 - 8) / 2 - 2 = 4.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(11, 4));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    sprite->setFlippedX(true);
    // Mirroring turns the shift of +3 into -3: (24 - 8) / 2 - 3 = 5, while y stays at 4.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(5, 4)) << "the trim offset is mirrored too";
    sprite->setFlippedX(false);
    show(sprite, 10, 10);
    FramePixels f = _stage->drawFrame();
    // The sprite stands at (10, 10) and its texels start at (11, 4) inside it, which gives (21,
    // 14) on the stage.
    EXPECT_EQ(region(f, 21, 14, 8, 8), std::vector<Color4B>(64, Color4B(0, 255, 0, 255)));
    // The column just left of the texels lies within the content size, but nothing is drawn in the
    // trimmed margin.
    EXPECT_EQ(region(f, 20, 14, 1, 8), std::vector<Color4B>(8, Color4B(0, 0, 0, 255)));

    // The sprite must describe itself with the values it was given: the offset from the centre (3,
    // -2), not the corner position (11, 4) worked out from it.
    SpriteFrame* described = sprite->getSpriteFrame();
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->getRect(), Rect(8, 0, 8, 8));
    EXPECT_EQ(described->getOffset(), Vec2(3, -2));
    EXPECT_EQ(described->getOriginalSize(), Size(24, 20));
}

TEST_F(SpriteTest, ColourAndOpacityReachThePictureThroughThePremultipliedVertexColour)
{
    // White texels leave the vertex colour unchanged, so the pixels read back show that colour
    // alone.
    Texture2D* white = textureOf(4, 4, [](int, int) { return Color4B::WHITE; });
    Sprite* sprite = Sprite::createWithTexture(white);
    // Enlarges the 4 x 4 picture to 8 x 8 pixels, which puts the pixel read below well inside it.
    sprite->setScale(2);
    sprite->setColor(Color3B(255, 128, 0));
    sprite->setOpacity(128);
    // Premultiplied: each channel scaled by opacity (128 x 128 / 255 = 64.25).
    EXPECT_EQ(sprite->getQuad().tl.color, Color4B(128, 64, 0, 128));
    show(sprite, 0, 0);
    // Over the black frame with source-over for premultiplied colours: the colour at half strength.
    FramePixels frame = _stage->drawFrame();
    // Column 2 in the second row from the bottom. The background is black and adds nothing, so the
    // premultiplied values 128, 64 and 0 arrive as they are.
    Color4B seen = frame.at(2, 62);
    EXPECT_EQ(seen.r, 128);
    EXPECT_EQ(seen.g, 64);
    EXPECT_EQ(seen.b, 0);

    // A parent's opacity cascades when enabled.
    engine::Node* parent = engine::Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(0);
    // Leaving the scene drops the scene's reference, which may be the last one. The extra
    // reference keeps the sprite alive until the new parent holds it.
    sprite->retain();
    sprite->removeFromParent();
    parent->addChild(sprite);
    sprite->release();
    _stage->scene()->addChild(parent);
    // The sprite's own opacity is still 128; the parent's 0 alone makes it vanish.
    EXPECT_EQ(_stage->drawFrame().at(2, 62), Color4B(0, 0, 0, 255)) << "fully transparent";
}

TEST_F(SpriteTest, TextureAndFrameChangesAndBadInputLeaveASoundSprite)
{
    Texture2D* texture = engine::TextureCache::getInstance()->addImage("quarters.png");
    Sprite* sprite = Sprite::create();
    // An empty sprite given a texture shows all of it.
    sprite->setTexture(texture);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 16));
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    sprite->setBlendFunc(BlendFunc::ADDITIVE);
    // A different texture object of the same 16 x 16 size, so the old rect still fits it.
    sprite->setTexture(quarters());
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ADDITIVE) << "a texture change keeps the blend";
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 16)) << "and the rect";

    Texture2D* before = sprite->getTexture();
    LogCapture logs;
    // Three bad changes in a row: a missing file, a null frame and an unknown frame name. The
    // sprite must keep its texture and rect, and at least three lines must be logged.
    sprite->setTexture(std::string("absent.png"));
    sprite->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    sprite->setSpriteFrame(std::string("absent frame"));
    EXPECT_EQ(sprite->getTexture(), before);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 16));
    EXPECT_GE(logs.lines().size(), 3u);

    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 8, 8, 8));
    sprite->setSpriteFrame(frame);
    // The frame brings its own texture, so the sprite leaves the one from quarters() and returns
    // to the file's.
    EXPECT_EQ(sprite->getTexture(), texture);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    sprite->setBlendFunc(BlendFunc::DISABLE);
    show(sprite, 0, 0);
    // Row 60 is the fourth from the bottom, inside the 8 x 8 sprite standing in the corner.
    EXPECT_EQ(_stage->drawFrame().at(3, 60), Color4B(0, 0, 255, 255)) << "the blue quarter";

    // A sprite with no texture draws its rect in its colour.
    Sprite* plain = Sprite::create();
    // With no texture to take a size from, the rect itself sets the area to fill. At (30, 30) it
    // covers columns 30 to 35 and rows 28 to 33 of the frame, around the pixel read below.
    plain->setTextureRect(Rect(0, 0, 6, 6));
    plain->setColor(Color3B(10, 200, 30));
    show(plain, 30, 30);
    EXPECT_EQ(_stage->drawFrame().at(32, 31), Color4B(10, 200, 30, 255));
}

// Sprites over a colour layer: the blend functions, vertex colour, opacity, flips and a rotation.
TEST(SpriteReference, BlendModesAndVertexColourMatchTheReference)
{
    // This test has no fixture: it needs no files under the asset root, and its stage is larger.
    DrawingStage s(128, 128);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    s.scene()->addChild(engine::LayerColor::create(Color4B(40, 60, 110, 255)));
    // A 32 x 32 disc: orange, fading to transparent towards its rim; a dark notch at its top-left.
    Texture2D* disc = textureOf(32, 32, [](int x, int y) {
        // Measures from the pixel's centre to the middle of the picture, so the disc is symmetric;
        // r reaches 1 at the rim.
        float dx = x + 0.5f - 16, dy = y + 0.5f - 16;
        float r = std::sqrt(dx * dx + dy * dy) / 16;
        // Fully opaque up to half the radius, then a linear fade: r = 0.75 gives (1 - 0.75) * 2 =
        // 0.5 and an alpha of 128. The corners beyond the rim get 0.
        auto a = static_cast<uint8_t>(r >= 1 ? 0 : std::lround(255 * std::min(1.0f, (1 - r) * 2)));
        // The notch keeps the disc's alpha and changes only the colour. It breaks the symmetry, so
        // the flips and the rotation can be seen.
        if (x < 10 && y < 10) return Color4B(30, 30, 30, a);
        // Green grows from 120 in the top row to 120 + 31 * 3 = 213 in the bottom one, which stays
        // within a byte.
        return Color4B(255, static_cast<uint8_t>(120 + y * 3), 20, a);
    });
    ASSERT_NE(disc, nullptr);
    struct Placed {
        float x, y;
        std::function<void(Sprite*)> setup;
    };
    // A grid of three by three, 40 points apart: blend functions in the top row, colour and
    // opacity in the middle, flips and a turned, enlarged sprite at the bottom. The first sprite
    // is left as created, for comparison.
    const Placed sprites[] = {
        {24, 104, [](Sprite*) {}},
        {64, 104, [](Sprite* s) { s->setBlendFunc(BlendFunc::ADDITIVE); }},
        {104, 104, [](Sprite* s) { s->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED); }},
        {24, 64, [](Sprite* s) { s->setColor(Color3B(80, 255, 120)); }},
        {64, 64, [](Sprite* s) { s->setOpacity(100); }},
        {104, 64,
         [](Sprite* s) {
             s->setColor(Color3B(255, 60, 200));
             s->setOpacity(180);
             s->setBlendFunc(BlendFunc::ADDITIVE);
         }},
        {24, 24, [](Sprite* s) { s->setFlippedX(true); }},
        {64, 24, [](Sprite* s) { s->setFlippedY(true); }},
        {104, 24,
         [](Sprite* s) {
             s->setRotation(30);
             s->setScale(1.25f);
         }},
    };
    for (const Placed& p : sprites) {
        Sprite* sprite = Sprite::createWithTexture(disc);
        // The anchor stays at the default middle, so these are the discs' centres. At 32 points
        // wide, unscaled neighbours leave a gap of 8.
        sprite->setPosition(p.x, p.y);
        p.setup(sprite);
        s.scene()->addChild(sprite);
    }
    // A small disc added last, overlapping two others: it lies on top.
    Sprite* under = Sprite::createWithTexture(disc);
    // About 22.4 points from the centres at (64, 64) and (64, 24). The radii 8 and 16 add up to
    // 24, so the faint rims just overlap.
    under->setPosition(54, 44);
    under->setScale(0.5f);
    s.scene()->addChild(under);

    engine::Image* frame = s.drawImage();
    EXPECT_TRUE(testing_support::matchesReference(frame, kReferences + "sprite_blend_colour.png", "sprite_blend_colour",
                                                  s.rendererString()));
}

} // namespace
