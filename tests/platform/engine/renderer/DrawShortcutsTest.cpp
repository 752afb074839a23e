// What the renderer leaves out or draws without blending (Renderer::setDrawShortcuts), and what a texture
// knows of its pixels (Texture2D::getContent): every frame is the same byte for byte either way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/HeadlessGLView.h"
#include "support/DrawingStage.h"
#include "support/PictureFixtures.h"

namespace {

using engine::BlendFunc;
using engine::Color3B;
using engine::Color4B;
using engine::Director;
using engine::Renderer;
using engine::RenderTexture;
using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;
using testing_support::DrawingStage;
using Content = Texture2D::Content;

Renderer* renderer()
{
    return Director::getInstance()->getRenderer();
}

Texture2D* picture(const testing_support::PixelFunction& pixel)
{
    engine::Image* image = testing_support::makePicture(8, 8, pixel);
    // Kept by the texture cache (emptied with the context), so it outlives the frame's autorelease pool.
    static int made = 0;
    Texture2D* texture =
        engine::TextureCache::getInstance()->addImage(image, "shortcut picture " + std::to_string(made++));
    image->release();
    return texture;
}

Texture2D* opaque()
{
    return picture(
        [](int x, int y) { return Color4B(static_cast<uint8_t>(30 * x), 200, static_cast<uint8_t>(25 * y), 255); });
}

Texture2D* transparent()
{
    return picture(testing_support::solid(Color4B(0, 0, 0, 0)));
}

Texture2D* soft()
{
    return picture([](int x, int) { return Color4B(250, 40, 90, static_cast<uint8_t>(x * 36)); });
}

Sprite* place(DrawingStage& s, Texture2D* texture, float x, float y)
{
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setScale(4);
    sprite->setPosition(x, y);
    s.scene()->addChild(sprite);
    return sprite;
}

struct Counts {
    uint64_t draws = 0;
    uint64_t skipped = 0;
    uint64_t unblended = 0;
    double blendedPixels = 0;
    double unblendedPixels = 0;
    uint64_t trimmed = 0;
    uint64_t pointSampled = 0;
    uint64_t textureOnly = 0;
};

// One frame with the shortcuts on or off: its pixels and what the renderer did.
engine::FramePixels frame(DrawingStage& s, bool shortcuts, Counts& counts)
{
    Renderer* r = renderer();
    r->setDrawShortcuts(shortcuts);
    Counts before;
    before.draws = r->getDrawCallCount();
    before.skipped = r->getSkippedDrawCount();
    before.unblended = r->getUnblendedDrawCallCount();
    before.blendedPixels = r->getBlendedPixelCount();
    before.unblendedPixels = r->getUnblendedPixelCount();
    before.trimmed = r->getTrimmedDrawCallCount();
    before.pointSampled = r->getPointSampledDrawCallCount();
    before.textureOnly = r->getTextureOnlyDrawCallCount();
    engine::FramePixels pixels = s.drawFrame();
    counts = Counts{r->getDrawCallCount() - before.draws,
                    r->getSkippedDrawCount() - before.skipped,
                    r->getUnblendedDrawCallCount() - before.unblended,
                    r->getBlendedPixelCount() - before.blendedPixels,
                    r->getUnblendedPixelCount() - before.unblendedPixels,
                    r->getTrimmedDrawCallCount() - before.trimmed,
                    r->getPointSampledDrawCallCount() - before.pointSampled,
                    r->getTextureOnlyDrawCallCount() - before.textureOnly};
    r->setDrawShortcuts(true);
    return pixels;
}

TEST(DrawShortcuts, ATextureKnowsAtUploadWhetherItIsTransparentOrOpaque)
{
    DrawingStage s(16, 16);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    struct Case {
        const char* what;
        std::vector<uint8_t> rgba;
        bool premultiplied;
        Content content;
    };
    const Case cases[] = {
        {"nothing at all", {0, 0, 0, 0, 0, 0, 0, 0}, true, Content::Transparent},
        {"straight colour without alpha premultiplies to nothing",
         {255, 9, 9, 0, 0, 0, 0, 0},
         false,
         Content::Transparent},
        {"premultiplied colour without alpha adds light", {0, 0, 0, 0, 40, 0, 0, 0}, true, Content::Mixed},
        {"every alpha 255", {1, 2, 3, 255, 0, 0, 0, 255}, true, Content::Opaque},
        {"one alpha 254", {1, 2, 3, 255, 0, 0, 0, 254}, true, Content::Mixed},
    };
    for (const Case& c : cases) {
        Texture2D* texture = Texture2D::createWithData(c.rgba.data(), c.rgba.size(), 2, 1, c.premultiplied);
        ASSERT_NE(texture, nullptr) << c.what;
        EXPECT_EQ(texture->getContent(), c.content) << c.what;
        const uint8_t block[4] = {0, 0, 0, 0};
        ASSERT_TRUE(texture->updateWithData(block, 0, 0, 1, 1));
        EXPECT_EQ(texture->getContent(), Content::Mixed) << c.what << ", once a block is replaced";
    }
    Texture2D* decoded = opaque();
    EXPECT_EQ(decoded->getContent(), Content::Opaque) << "a picture from the texture cache";
}

TEST(DrawShortcuts, ATextureKnowsTheBoxOutsideWhichItHoldsNothing)
{
    DrawingStage s(16, 16);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    using Box = Texture2D::TexelBox;
    // Two pixels of a 6 x 5 picture hold something: (1, 3) and (4, 1), rows counted from the first uploaded.
    std::vector<uint8_t> rgba(6 * 5 * 4, 0);
    rgba[(3 * 6 + 1) * 4 + 3] = 1;
    rgba[(1 * 6 + 4) * 4 + 0] = 9;
    Texture2D* texture = Texture2D::createWithData(rgba.data(), rgba.size(), 6, 5);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getVisibleBox(), (Box{1, 1, 5, 4}));
    const uint8_t block[4] = {0, 0, 0, 0};
    ASSERT_TRUE(texture->updateWithData(block, 5, 4, 1, 1));
    EXPECT_EQ(texture->getVisibleBox(), (Box{1, 1, 6, 5})) << "widened by the block replaced";
    EXPECT_TRUE(transparent()->getVisibleBox().isEmpty());
    EXPECT_EQ(opaque()->getVisibleBox(), (Box{0, 0, 8, 8}));

    // A render texture: nothing when new or cleared to nothing, then what its draws covered (window pixels
    // of the target, a pixel wider), all of it after a clear to a colour or a command of its own.
    RenderTexture* canvas = RenderTexture::create(64, 32);
    ASSERT_NE(canvas, nullptr);
    Texture2D* painted = canvas->getTexture();
    EXPECT_TRUE(painted->getVisibleBox().isEmpty());
    Sprite* brush = Sprite::createWithTexture(soft());
    brush->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    auto stamp = [&](float x, float y) {
        brush->setPosition(x, y);
        canvas->begin();
        brush->visit();
        canvas->end();
        renderer()->executeQueuedCommands();
    };
    stamp(10, 4);
    EXPECT_EQ(painted->getVisibleBox(), (Box{9, 3, 19, 13}));
    stamp(40, 20);
    EXPECT_EQ(painted->getVisibleBox(), (Box{9, 3, 49, 29}));
    canvas->clear(0, 0, 0, 0);
    renderer()->executeQueuedCommands();
    EXPECT_TRUE(painted->getVisibleBox().isEmpty());
    stamp(60, 28);
    EXPECT_EQ(painted->getVisibleBox(), (Box{59, 27, 64, 32})) << "clamped to the texture";
    canvas->begin();
    renderer()->addCommand([] {});
    canvas->end();
    renderer()->executeQueuedCommands();
    EXPECT_EQ(painted->getVisibleBox(), (Box{0, 0, 64, 32}));
    canvas->clear(0, 0, 0, 0);
    canvas->begin();
    renderer()->addStateCommand([] {}, 0);
    canvas->end();
    renderer()->executeQueuedCommands();
    EXPECT_TRUE(painted->getVisibleBox().isEmpty()) << "a command that draws nothing";

    // Every corner of every triangle counts: a brush turned by 45 degrees reaches furthest with the corner
    // only its second triangle has, and two stamps drawn in one call widen the box by both.
    brush->setRotation(45);
    stamp(20, 8);
    EXPECT_EQ(painted->getVisibleBox(), (Box{19, 1, 33, 15}));
    canvas->clear(0, 0, 0, 0);
    canvas->begin();
    for (const Vec2& at : {Vec2(4, 20), Vec2(40, 4)}) {
        brush->setPosition(at);
        brush->visit();
    }
    canvas->end();
    const uint64_t calls = renderer()->getDrawCallCount();
    renderer()->executeQueuedCommands();
    EXPECT_EQ(renderer()->getDrawCallCount() - calls, 1u);
    EXPECT_EQ(painted->getVisibleBox(), (Box{3, 0, 53, 27}));
}

TEST(DrawShortcuts, ARenderTextureIsTransparentUntilSomethingIsDrawnIntoIt)
{
    DrawingStage s(16, 16);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    RenderTexture* canvas = RenderTexture::create(8, 8);
    ASSERT_NE(canvas, nullptr);
    Texture2D* texture = canvas->getTexture();
    EXPECT_EQ(texture->getContent(), Content::Transparent) << "new";

    Sprite* brush = Sprite::createWithTexture(opaque());
    auto stamp = [&](bool clearFirst) {
        if (clearFirst)
            canvas->beginWithClear(0, 0, 0, 0);
        else
            canvas->begin();
        brush->visit();
        canvas->end();
        renderer()->executeQueuedCommands();
    };
    stamp(false);
    EXPECT_EQ(texture->getContent(), Content::Mixed) << "drawn into";
    canvas->clear(0, 0, 0, 0);
    renderer()->executeQueuedCommands();
    EXPECT_EQ(texture->getContent(), Content::Transparent) << "cleared to nothing";
    stamp(true);
    EXPECT_EQ(texture->getContent(), Content::Mixed) << "cleared to nothing, then drawn into";
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->end();
    renderer()->executeQueuedCommands();
    EXPECT_EQ(texture->getContent(), Content::Transparent) << "begun with a clear, nothing drawn";
    canvas->clear(0, 0, 0, 0.5f);
    renderer()->executeQueuedCommands();
    EXPECT_EQ(texture->getContent(), Content::Mixed) << "cleared to a colour";
}

TEST(DrawShortcuts, LeavesOutWhatCannotBeSeenAndBlendsOnlyWhatNeedsItWithTheSamePixels)
{
    DrawingStage s(96, 64);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    // A ground the pictures lie on, every kind of draw above it.
    place(s, opaque(), 0, 0)->setScale(12);
    place(s, transparent(), 4, 4); // left out
    place(s, transparent(), 8, 8)->setBlendFunc(BlendFunc::ADDITIVE); // left out
    place(s, transparent(), 20, 4)->setBlendFunc(BlendFunc::DISABLE); // drawn: cuts a hole
    place(s, soft(), 40, 4); // blended
    place(s, opaque(), 60, 4)->setOpacity(128); // blended: vertex alpha
    place(s, opaque(), 4, 30)->setColor(Color3B(200, 100, 50)); // tinted: opaque
    place(s, opaque(), 40, 30)->setBlendFunc(BlendFunc::ADDITIVE); // another blend: blended
    place(s, opaque(), 60, 30)->setOpacity(0); // vertex colours of nothing: left out
    auto* layer = engine::LayerColor::create(Color4B(20, 90, 200, 255), 10, 10);
    layer->setPosition(80, 40);
    s.scene()->addChild(layer); // colour program, opaque
    RenderTexture* blank = RenderTexture::create(16, 16);
    blank->setPosition(80, 16);
    s.scene()->addChild(blank); // a canvas of nothing: left out

    Counts off, on;
    const engine::FramePixels plain = frame(s, false, off);
    const engine::FramePixels quick = frame(s, true, on);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.rgba, quick.rgba) << "the same frame";
    EXPECT_EQ(off.skipped, 0u);
    EXPECT_EQ(off.unblended, 1u) << "the hole, drawn without blending either way";
    EXPECT_EQ(on.skipped, 4u) << "two transparent pictures, an invisible sprite, the blank canvas";
    EXPECT_EQ(on.draws, off.draws - 4);
    EXPECT_EQ(on.unblended, 4u) << "ground, hole, tinted picture, colour layer";
    // Areas of the quads as drawn (not clipped to the frame): ground 96 x 96, hole and tinted 32 x 32,
    // layer 10 x 10.
    EXPECT_NEAR(on.unblendedPixels, 96.0 * 96 + 2 * 32 * 32 + 10 * 10, 0.5);
    // Left out: two transparent pictures and the invisible sprite (32 x 32 each), the blank canvas 16 x 16.
    EXPECT_NEAR(on.blendedPixels,
                off.blendedPixels - (on.unblendedPixels - off.unblendedPixels) - 3 * 32 * 32 - 16 * 16, 0.5);
}

// Pictures whose pixels hold something only in a box, drawn every way a box must be followed (scaled by a
// fraction, turned, point sampled, seen close up, reaching the edge the texture clamps to, inside a clip, a
// painted canvas, an additive blend): drawn only over what the box reaches, with the same pixels.
TEST(DrawShortcuts, APictureIsDrawnOnlyWhereItsPixelsHoldSomething)
{
    DrawingStage s(128, 96);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    place(s, opaque(), 0, 0)->setScale(16);
    // Something in columns 10..13 and rows 9..12 of a 24 x 24 picture; soft edges for linear filtering.
    auto dot = [](int x, int y) {
        const bool in = x >= 10 && x < 14 && y >= 9 && y < 13;
        return in ? Color4B(200, static_cast<uint8_t>(40 * (x - 9)), 90, static_cast<uint8_t>(60 * (y - 8)))
                  : Color4B(0, 0, 0, 0);
    };
    engine::Image* image = testing_support::makePicture(24, 24, dot);
    Texture2D* margins = engine::TextureCache::getInstance()->addImage(image, "shortcut margins");
    image->release();
    // The same at the picture's right edge, which clamping stretches beyond it.
    image = testing_support::makePicture(
        24, 24, [](int x, int y) { return x >= 20 && y < 6 ? Color4B(30, 90, 250, 255) : Color4B(0, 0, 0, 0); });
    Texture2D* edge = engine::TextureCache::getInstance()->addImage(image, "shortcut edge");
    image->release();

    place(s, margins, 3, 2)->setScale(1.37f);
    Sprite* turned = place(s, margins, 70, 10);
    turned->setScale(1.5f);
    turned->setRotation(33);
    Sprite* hard = place(s, margins, 30, 40);
    hard->setScale(2.25f);
    image = testing_support::makePicture(24, 24, dot);
    Texture2D* sharp = engine::TextureCache::getInstance()->addImage(image, "shortcut margins, point sampled");
    image->release();
    sharp->setAliasTexParameters();
    hard->setTexture(sharp);
    // A rectangle half as wide again as the picture: the right edge's colour is stretched over the rest.
    Sprite* stretched = place(s, edge, 80, 50);
    stretched->setTextureRect(engine::Rect(0, 0, 36, 24));
    stretched->setScale(1.2f);
    Sprite* near = place(s, margins, -20, 20);
    near->setScale(4.5f);
    // Without blending its nothing cuts a hole: drawn whole.
    Sprite* hole = place(s, margins, 40, 2);
    hole->setScale(1);
    hole->setBlendFunc(BlendFunc::DISABLE);
    Sprite* added = place(s, margins, 100, 2);
    added->setScale(1.6f);
    added->setBlendFunc(BlendFunc::ADDITIVE);
    auto* clip = engine::ClippingRectangleNode::create(engine::Rect(0, 0, 20, 14));
    clip->setPosition(4, 60);
    s.scene()->addChild(clip);
    Sprite* clipped = Sprite::createWithTexture(margins);
    clipped->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    clipped->setScale(1.9f);
    // Its dot half inside the clip, half above it.
    clipped->setPosition(-8, -14);
    clip->addChild(clipped);
    RenderTexture* canvas = RenderTexture::create(40, 30);
    Sprite* brush = Sprite::createWithTexture(soft());
    brush->setPosition(30, 8);
    canvas->begin();
    brush->visit();
    canvas->end();
    renderer()->executeQueuedCommands();
    canvas->setPosition(20, 30);
    canvas->setScale(1.1f);
    s.scene()->addChild(canvas);

    Counts off, on;
    const engine::FramePixels plain = frame(s, false, off);
    const engine::FramePixels quick = frame(s, true, on);
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(plain.rgba == quick.rgba) << "the same frame";
    EXPECT_EQ(off.trimmed, 0u);
    // The two first pictures share one draw.
    EXPECT_EQ(on.trimmed, 7u) << "every draw but the ground's and the hole's";
    EXPECT_EQ(on.draws, off.draws);
    // Each picture leaves out most of its quad: the ground alone is drawn whole.
    EXPECT_LT(on.blendedPixels, 0.5 * off.blendedPixels);
}

// A frame of a sheet is drawn only over what its own texels reach, the texel beside it that a linear lookup
// at its edge reads included; the sheet's other frames do not count.
TEST(DrawShortcuts, AFrameOfASheetIsDrawnOnlyWhereItsOwnPixelsHoldSomething)
{
    DrawingStage s(96, 64);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    place(s, opaque(), 0, 0)->setScale(12);
    // Two 32 x 32 frames: the left one with a dot and the top of its last column lit, the right one with a dot.
    engine::Image* image = testing_support::makePicture(64, 32, [](int x, int y) {
        const bool left = (x >= 4 && x < 8 && y >= 20 && y < 24) || (x == 31 && y < 8);
        const bool right = x >= 50 && x < 54 && y >= 6 && y < 10;
        return left || right ? Color4B(240, static_cast<uint8_t>(4 * x), 60, 200) : Color4B(0, 0, 0, 0);
    });
    Texture2D* sheet = engine::TextureCache::getInstance()->addImage(image, "shortcut sheet");
    image->release();
    const engine::Rect frames[] = {engine::Rect(32, 0, 32, 32), engine::Rect(0, 0, 32, 32)};
    const Vec2 places[] = {Vec2(6, 2), Vec2(56, 8)};
    for (int i = 0; i < 2; ++i) {
        Sprite* sprite = Sprite::createWithTexture(sheet, frames[i]);
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setScale(i == 0 ? 1.8f : 1.4f);
        sprite->setPosition(places[i]);
        s.scene()->addChild(sprite);
        // Apart, so that each is a draw of its own.
        place(s, opaque(), 90, 60)->setScale(0.25f);
    }

    Counts off, on;
    const engine::FramePixels plain = frame(s, false, off);
    const engine::FramePixels quick = frame(s, true, on);
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(plain.rgba == quick.rgba) << "the same frame";
    EXPECT_EQ(on.trimmed, 2u);
    // The right frame's dot and the lit column left of it; the left frame's dot and its own column.
    EXPECT_LT(on.blendedPixels, 0.6 * off.blendedPixels);
}

// Linearly filtered pictures laid texel for pixel on whole pixels (upright, turned half round, mirrored, a
// canvas shown upside up) are point sampled, with the same pixels; off whole pixels or scaled they are not.
TEST(DrawShortcuts, APictureLaidTexelForPixelIsPointSampled)
{
    DrawingStage s(112, 48);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    place(s, opaque(), 0, 0)->setScale(14);
    const struct {
        float x, y;
        float scale;
        float rotation;
        bool mirrored;
    } pictures[] = {
        {3, 3, 1, 0, false}, // point sampled
        {20.5f, 3, 1, 0, false}, // half a pixel off
        {40, 3, 1, 180, false}, // point sampled
        {60, 3, 1, 0, true}, // point sampled
        {3, 20, 2, 0, false}, // scaled
        {40, 20, 1, 90, false}, // turned a quarter: not tried
    };
    for (const auto& p : pictures) {
        Sprite* sprite = place(s, soft(), p.x, p.y);
        sprite->setScale(p.scale);
        sprite->setRotation(p.rotation);
        sprite->setFlippedX(p.mirrored);
    }
    RenderTexture* canvas = RenderTexture::create(16, 16);
    Sprite* brush = Sprite::createWithTexture(soft());
    brush->setPosition(5, 9);
    canvas->begin();
    brush->visit();
    canvas->end();
    renderer()->executeQueuedCommands();
    canvas->setPosition(90, 30);
    s.scene()->addChild(canvas); // point sampled

    Counts off, on;
    const engine::FramePixels plain = frame(s, false, off);
    const engine::FramePixels quick = frame(s, true, on);
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(plain.rgba == quick.rgba) << "the same frame";
    EXPECT_EQ(off.pointSampled, 0u);
    EXPECT_EQ(on.pointSampled, 4u);
    EXPECT_TRUE(canvas->getTexture()->isAntiAliased()) << "linear again after the draw";
    const engine::FramePixels later = frame(s, false, off);
    EXPECT_TRUE(plain.rgba == later.rgba) << "every picture filtered as before";
}

// Pictures under opaque white (opaque or soft, laid texel for pixel, turned and scaled) are drawn by the
// texture alone, with the same pixels; a tint, an opacity or a colour layer keep the colour.
TEST(DrawShortcuts, APictureUnderOpaqueWhiteIsDrawnByItsTextureAlone)
{
    DrawingStage s(96, 64);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    auto* layer = engine::LayerColor::create(Color4B(20, 90, 160, 255), 96, 64);
    s.scene()->addChild(layer);
    place(s, opaque(), 2, 2)->setScale(1); // texture alone
    place(s, soft(), 40, 2); // texture alone
    Sprite* turned = place(s, soft(), 60, 30); // texture alone
    turned->setRotation(30);
    turned->setScale(2.5f);
    place(s, soft(), 2, 30)->setColor(Color3B(200, 100, 50));
    place(s, opaque(), 20, 30)->setOpacity(128);

    Counts off, on;
    const engine::FramePixels plain = frame(s, false, off);
    const engine::FramePixels quick = frame(s, true, on);
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(plain.rgba == quick.rgba) << "the same frame";
    EXPECT_EQ(off.textureOnly, 0u);
    EXPECT_EQ(on.textureOnly, 3u);
    EXPECT_EQ(on.draws, off.draws);
    const engine::FramePixels later = frame(s, false, off);
    EXPECT_TRUE(plain.rgba == later.rgba) << "the tinted pictures drawn with their colour again";
}

TEST(DrawShortcuts, AStencilOfATransparentPictureStillClips)
{
    DrawingStage s(32, 32);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    // Without an alpha threshold every fragment of the stencil marks it, seen or not.
    Sprite* stencil = Sprite::createWithTexture(transparent());
    stencil->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    stencil->setScale(2);
    auto* clip = engine::ClippingNode::create(stencil);
    s.scene()->addChild(clip);
    Sprite* content = Sprite::createWithTexture(opaque());
    content->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    content->setScale(4);
    clip->addChild(content);

    Counts off, on;
    const engine::FramePixels plain = frame(s, false, off);
    const engine::FramePixels quick = frame(s, true, on);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.rgba, quick.rgba);
    s.scene()->removeAllChildren();
    const engine::FramePixels empty = frame(s, true, on);
    EXPECT_NE(quick.at(4, 28), empty.at(4, 28)) << "inside the stencil";
    EXPECT_EQ(quick.at(24, 4), empty.at(24, 4)) << "outside it";
}

} // namespace
