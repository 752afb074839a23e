// LmHelper's captures: nodes drawn on their own into a new texture, compared pixel for pixel with what
// the screen showed or with the picture drawn; placements put back; a node of no size is refused.

#include "Component/helper/LmHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/DrawingStage.h"
#include "support/ImageCompare.h"
#include "support/PictureFixtures.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::Node;
using engine::RenderTexture;
using engine::Size;
using engine::Vec2;
using testing_support::LogCapture;

// Red, green, blue and white quarters of a 16 x 16 picture.
Color4B quarters(int x, int y)
{
    // The 16, 16 must match the size given to makePicture by its callers. Row 0 is the top one:
    // later checks find red at the top left, green at the top right, blue at the bottom left and
    // white at the bottom right.
    return testing_support::quartersPixel(x, y, 16, 16);
}

// Expected wherever a capture drew nothing. Its alpha is 0, so it differs from the opaque pixels
// of the quarters picture.
const Color4B kClear(0, 0, 0, 0);

// Where a node stood before a capture.
struct Placement {
    // Values are copied out of the node, so a Placement taken before a capture stays as it was
    // whatever the capture does to the node.
    Vec2 position;
    Vec2 anchor;
    float scaleX, scaleY;
    bool ignoreAnchor;

    explicit Placement(Node* n)
        : position(n->getPosition()),
          anchor(n->getAnchorPoint()),
          scaleX(n->getScaleX()),
          scaleY(n->getScaleY()),
          ignoreAnchor(n->isIgnoreAnchorPointForPosition())
    {}
    bool operator==(const Placement& o) const
    {
        // The scales are compared exactly, so a capture has to put the saved values back; undoing
        // a scale by dividing could leave a rounding error and fail here.
        return position == o.position && anchor == o.anchor && scaleX == o.scaleX && scaleY == o.scaleY &&
               ignoreAnchor == o.ignoreAnchor;
    }
};

// Gives each test a stage of its own, builds known scenes on it and compares captures with frames
// or with computed pictures. The expected rows and columns in the tests are worked out from the
// stage size, so a change of that size means working them out again.
class LmHelperCapture : public ::testing::Test {
protected:
    explicit LmHelperCapture(int width = 64, int height = 96) : _stage(width, height) {}

    void SetUp() override
    {
        // Skipping here keeps the test body from running, but GoogleTest still calls TearDown,
        // which is why that method asks isReady() again.
        if (!_stage.isReady()) GTEST_SKIP() << _stage.failureReason();
        _stage.stage().step();
    }
    void TearDown() override
    {
        if (!_stage.isReady()) return;
        // The cache is a singleton that outlives the fixture, so the entry stored under the key
        // "quarters" is dropped here and does not stay for the next test.
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    engine::Sprite* quarterSprite()
    {
        Image* picture = testing_support::makePicture(16, 16, quarters);
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(picture, "quarters");
        // The reference got from makePicture belongs to this method. It is given up as soon as the
        // texture has been made from the picture.
        picture->release();
        return engine::Sprite::createWithTexture(texture);
    }

    // A full-screen layer holding a grey ground, a quarters sprite and a strip of colour: every pixel opaque.
    engine::Layer* world()
    {
        engine::Layer* layer = engine::Layer::create();
        const Size visible = engine::Director::getInstance()->getVisibleSize();
        layer->addChild(engine::LayerColor::create(Color4B(90, 90, 120, 255), visible.width, visible.height));
        engine::Sprite* sprite = quarterSprite();
        // The sprite is anchored at its middle, so it covers columns 12 to 27 and the heights 22
        // to 37 from the bottom. It is off centre both ways, so a shifted or flipped capture does
        // not match the frame.
        sprite->setPosition(20, 30);
        layer->addChild(sprite);
        engine::LayerColor* strip = engine::LayerColor::create(Color4B(250, 180, 20, 255), 10, visible.height);
        // On a 64 wide stage the strip starts at column 50 and ends at 59, leaving four columns of
        // the grey ground to its right.
        strip->setPosition(visible.width - 14, 0);
        layer->addChild(strip);
        _stage.scene()->addChild(layer);
        return layer;
    }

    // The picture a capture holds, upright; released with the pool.
    static Image* picture(RenderTexture* texture)
    {
        Image* image = texture->newImage(true);
        // Hands the image to the autorelease pool, so callers use it without a release. Pictures
        // taken straight from makePicture have to be released by the test.
        image->autorelease();
        return image;
    }

    // A crop of the last frame: width x height pixels from the frame's column x and row y (from the top).
    Image* frameCrop(const engine::FramePixels& frame, int x, int y, int width, int height)
    {
        // Pixel (0, 0) of the crop is (x, y) of the frame. For a crop of 40 x 50 from row 46, the
        // last crop row, 49, reads frame row 95, the last of 96. The caller must keep the whole
        // crop inside the frame.
        Image* crop =
            testing_support::makePicture(width, height, [&](int cx, int cy) { return frame.at(x + cx, y + cy); });
        crop->autorelease();
        return crop;
    }

    ::testing::AssertionResult samePixels(const Image* actual, const Image* expected)
    {
        testing_support::ImageDifference d = testing_support::compareImages(*actual, *expected, 0);
        // Sizes are settled first, because a count of differing pixels says something only about
        // two pictures of the same size.
        if (!d.sameSize) {
            return ::testing::AssertionFailure() << actual->getWidth() << " x " << actual->getHeight() << " vs "
                                                 << expected->getWidth() << " x " << expected->getHeight();
        }
        if (d.outliers > 0) {
            // The renderer is named in the message because a pixel difference may depend on the
            // driver that drew it.
            return ::testing::AssertionFailure() << d.outliers << " pixels differ, by up to " << d.largestDelta << " ("
                                                 << _stage.rendererString() << ")";
        }
        return ::testing::AssertionSuccess();
    }

    // Built with the fixture, before SetUp, and therefore new for each test. Its size cannot be
    // chosen in a test body, only through the constructor.
    testing_support::DrawingStage _stage;
};

TEST_F(LmHelperCapture, CaptureOfTheVisibleSizeHoldsWhatTheScreenShows)
{
    engine::Layer* layer = world();
    const Placement before(layer);
    // The frame is drawn before the capture, so the expected pixels come from ordinary drawing and
    // cannot be affected by anything the capture does.
    engine::FramePixels frame = _stage.drawFrame();

    RenderTexture* texture = LmHelper::captureScreenWithSize({layer}, Size(64, 96));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 64);
    EXPECT_EQ(texture->getPixelsHigh(), 96);
    EXPECT_EQ(texture->getDepthStencilFormat(), 35056u);
    EXPECT_TRUE(texture->getTexture()->isAntiAliased());
    EXPECT_TRUE(samePixels(picture(texture), frameCrop(frame, 0, 0, 64, 96)));
    EXPECT_TRUE(Placement(layer) == before);
}

// The expected size is the requested one divided by the larger of its two ratios to the 64 x 120
// screen. For 128 x 120 the ratios are 2 and 1, so the capture is 64 x 60. The rows left over are
// shared equally above and below: (120 - 60) / 2 = 30.
struct CoverCase {
    Size requested;
    int width, height;
    // The capture's top row is this row of the screen (from the top).
    int firstRow;
};

// The taller stage makes the middle 96 rows differ from the top or bottom 96, which the default
// stage of exactly 96 rows could not show.
class LmHelperTallCapture : public LmHelperCapture {
protected:
    LmHelperTallCapture() : LmHelperCapture(64, 120) {}
};

TEST_F(LmHelperTallCapture, CaptureOfAnotherShapeKeepsTheMiddleOfTheScreen)
{
    const CoverCase cases[] = {
        // A 640 x 960 picture of a 640 x 1136 screen, in small: the middle 96 of 120 rows.
        {Size(64, 96), 64, 96, 12},
        // Twice the screen's size: the screen as it is.
        {Size(128, 240), 64, 120, 0},
        // Wider than the screen: the whole width, the middle 60 rows.
        {Size(128, 120), 64, 60, 30},
    };
    engine::Layer* layer = world();
    engine::FramePixels frame = _stage.drawFrame();
    // All cases share one layer and one frame, so a capture that left the layer moved or scaled
    // would spoil the cases after it too.
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested.width << " x " << c.requested.height);
        RenderTexture* texture = LmHelper::captureScreenWithSize({layer}, c.requested);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), c.width);
        EXPECT_EQ(texture->getPixelsHigh(), c.height);
        EXPECT_TRUE(samePixels(picture(texture), frameCrop(frame, 0, c.firstRow, c.width, c.height)));
    }
}

// Unlike captureScreenWithSize, this capture keeps the bottom-left corner at full scale instead of
// taking the middle. The area holds the whole sprite, in rows 12 to 27 of the capture, and stops
// before the strip at column 50.
TEST_F(LmHelperCapture, CaptureOfARectangleFromTheOrigin)
{
    engine::Layer* layer = world();
    engine::FramePixels frame = _stage.drawFrame();
    RenderTexture* texture = LmHelper::captureScreenWithSizeChange({layer}, Size(40, 50));
    ASSERT_NE(texture, nullptr);
    // The bottom-left 40 x 50 of a 96-row screen starts 46 rows from its top.
    EXPECT_TRUE(samePixels(picture(texture), frameCrop(frame, 0, 46, 40, 50)));
}

// The card gets an odd position, anchor and scale. None of them may show in the capture, and all
// of them must be back on the card afterwards.
TEST_F(LmHelperCapture, ScreenCaptureCentresTheNodesScaledToCoverUnlessUnscaled)
{
    engine::Sprite* card = quarterSprite();
    card->setPosition(5, 70);
    card->setAnchorPoint(Vec2(0.2f, 0.9f));
    card->setScale(3.0f);
    _stage.scene()->addChild(card);
    const Placement before(card);

    // At scale 1: the picture in the middle of a 32 x 32 capture.
    RenderTexture* texture = LmHelper::captureScreen({card}, Size(32, 32), true);
    ASSERT_NE(texture, nullptr);
    // The margin on each side is (32 - 16) / 2 = 8, so the picture fills columns and rows 8 to 23
    // and the rest stays clear. The card's own scale of 3 would have made it 48 wide.
    Image* expected = testing_support::makePicture(
        32, 32, [](int x, int y) { return x >= 8 && x < 24 && y >= 8 && y < 24 ? quarters(x - 8, y - 8) : kClear; });
    EXPECT_TRUE(samePixels(picture(texture), expected));
    expected->release();
    EXPECT_TRUE(Placement(card) == before);

    // Scaled by the cover factor max(32 / 64, 32 / 96) = 0.5: an 8 x 8 picture in the middle.
    Image* scaled = picture(LmHelper::captureScreen({card}, Size(32, 32), false));
    // The 8 x 8 picture fills 12 to 19, with its quarters meeting between 15 and 16. Points 13 and
    // 18 lie inside the quarters, away from the borders where scaling can blend colours; 10 and 21
    // lie outside the picture.
    EXPECT_EQ(scaled->getPixel(13, 13), Color4B(255, 0, 0, 255));
    EXPECT_EQ(scaled->getPixel(18, 13), Color4B(0, 255, 0, 255));
    EXPECT_EQ(scaled->getPixel(13, 18), Color4B(0, 0, 255, 255));
    EXPECT_EQ(scaled->getPixel(18, 18), Color4B(255, 255, 255, 255));
    EXPECT_EQ(scaled->getPixel(10, 16), kClear);
    EXPECT_EQ(scaled->getPixel(21, 16), kClear);
    EXPECT_TRUE(Placement(card) == before);
}

TEST_F(LmHelperCapture, NodeCaptureHoldsTheNodeAloneShiftedByTheOffset)
{
    engine::Sprite* card = quarterSprite();
    card->setPosition(40, 60);
    _stage.scene()->addChild(card);
    // Added after the card, the opaque layer hides it on the screen. The capture must still show
    // the card, and nothing of the layer.
    world();

    struct OffsetCase {
        Vec2 offset;
        int shiftX, shiftY;
    };
    // Offsets count upwards, image rows downwards, so an offset of 4 in y becomes a shift of -4
    // rows.
    const OffsetCase cases[] = {{Vec2(0, 0), 0, 0}, {Vec2(10, 0), 10, 0}, {Vec2(0, 4), 0, -4}};
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        RenderTexture* texture = LmHelper::captureNodeImage(card, c.offset);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getDepthStencilFormat(), 35056u);
        Image* expected = testing_support::makePicture(16, 16, [&](int x, int y) {
            // Looks up which picture pixel lands at (x, y). With the offset (10, 0), column 10
            // shows picture column 0 and columns 0 to 9 are clear. With (0, 4), row 0 shows
            // picture row 4 and the last four rows are clear.
            int px = x - c.shiftX, py = y - c.shiftY;
            return px >= 0 && px < 16 && py >= 0 && py < 16 ? quarters(px, py) : kClear;
        });
        EXPECT_TRUE(samePixels(picture(texture), expected));
        expected->release();
        EXPECT_EQ(card->getPosition(), Vec2(40, 60));
    }
}

TEST_F(LmHelperCapture, NothingToCaptureIsRefusedAndAnEmptyListIsClear)
{
    LogCapture log;
    // A plain node has a content size of zero until one is set, which is the case refused here.
    Node* empty = Node::create();
    _stage.scene()->addChild(empty);
    EXPECT_EQ(LmHelper::captureNodeImage(empty, Vec2::ZERO), nullptr);
    // Checked before the other calls, so the message can only come from the capture of the empty
    // node.
    EXPECT_TRUE(log.contains("nothing to capture"));
    EXPECT_EQ(LmHelper::captureNodeImage(nullptr, Vec2::ZERO), nullptr);
    EXPECT_EQ(LmHelper::captureScreen({empty}, Size(0, 10), true), nullptr);
    EXPECT_EQ(LmHelper::captureScreenWithSize({empty}, Size::ZERO), nullptr);
    EXPECT_EQ(LmHelper::getScaleSprite(nullptr, 2.0f), nullptr);
    // Looked for once after the whole group, so it shows that an assertion was logged but not by
    // which call.
    EXPECT_TRUE(log.contains("Assert failed"));

    // An empty list is no error: the texture is made at the requested size and stays clear.
    RenderTexture* clear = LmHelper::captureScreenWithSizeChange({}, Size(8, 8));
    ASSERT_NE(clear, nullptr);
    Image* expected = testing_support::makePicture(8, 8, [](int, int) { return kClear; });
    EXPECT_TRUE(samePixels(picture(clear), expected));
    expected->release();
    // The pixels are not examined. The stage only has to get through an ordinary frame after the
    // refusals and the empty capture.
    _stage.drawFrame();
}

TEST_F(LmHelperCapture, ScaledSpriteShowsThePictureUprightAtItsNewSize)
{
    engine::Sprite* card = quarterSprite();
    card->setPosition(30, 40);
    _stage.scene()->addChild(card);
    engine::Sprite* big = LmHelper::getScaleSprite(card, 2.0f);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->getContentSize(), Size(32, 32));
    // Unlike the captures above, this call leaves its mark on the source: the scale stays at 2,
    // while position and anchor are as before.
    EXPECT_FLOAT_EQ(card->getScaleX(), 2.0f) << "the sprite keeps the scale";
    EXPECT_EQ(card->getPosition(), Vec2(30, 40));
    EXPECT_EQ(card->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // The card goes first, so that only the new sprite can supply the colours read from the frame.
    card->removeFromParent();
    big->setPosition(32, 48);
    _stage.scene()->addChild(big);
    engine::FramePixels frame = _stage.drawFrame();
    // The 32 x 32 picture spans columns 16..47 and rows 32..63 from the top.
    EXPECT_EQ(frame.at(20, 36), Color4B(255, 0, 0, 255)) << "red at the top left";
    // Each sample lies four pixels in from a corner of the picture: 16 + 4 = 20 and 47 - 4 = 43
    // across, 32 + 4 = 36 and 63 - 4 = 59 down.
    EXPECT_EQ(frame.at(43, 36), Color4B(0, 255, 0, 255));
    EXPECT_EQ(frame.at(20, 59), Color4B(0, 0, 255, 255));
    EXPECT_EQ(frame.at(43, 59), Color4B(255, 255, 255, 255));
}

} // namespace
