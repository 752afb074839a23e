/*
 * Checks textures from end to end: pixels go in from an image or a byte buffer, a sprite draws
 * them on a small stage, and the frame read back is compared with what went in. The stage supplies
 * the GL context, so it is built before the textures that are meant to succeed, and a test is
 * skipped where no stage can be made. Sprites are placed from the bottom-left in points while
 * frame rows count from the top, so expected rows have to be converted. Other checks ask GL
 * directly about filters and names, feed in bad input, or let a texture outlive its context.
 */
#include "engine/renderer/Texture2D.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/DrawingStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::BlendFunc;
using engine::Color4B;
using engine::FramePixels;
using engine::Image;
using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;
using testing_support::DrawingStage;
using testing_support::LogCapture;
using testing_support::makePicture;

// Draws the texture with its bottom-left corner at (x, y) points, scaled, with blending off so that the
// frame shows exactly what the texture holds.
Sprite* placeUnblended(DrawingStage& s, Texture2D* texture, float x, float y, float scaleX = 1, float scaleY = 1)
{
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setPosition(x, y);
    sprite->setScale(scaleX, scaleY);
    // With blending on, a translucent texel would be mixed with the clear colour, and the alpha of
    // 128 that some tests expect in the frame would not come through.
    sprite->setBlendFunc(BlendFunc::DISABLE);
    s.scene()->addChild(sprite);
    return sprite;
}

TEST(Texture2D, EveryPixelOfAnOpaquePictureOfAnySizeSurvivesDrawAndReadBack)
{
    DrawingStage s(64, 48);
    // The skip returns from the test body, so nothing below runs without a GL context.
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    // Odd sizes: no power of two is needed, and a row or column lost at the edge would show.
    auto pixel = [](int x, int y) {
        // No channel wraps round a byte: the largest values are 16 x 13 = 208, 12 x 19 = 228 and
        // 16 x 12 = 192. Red tells the columns apart and green the rows, so a shifted or swapped
        // texel is noticed.
        return Color4B(static_cast<uint8_t>(x * 13), static_cast<uint8_t>(y * 19), static_cast<uint8_t>(x * y), 255);
    };
    Image* image = makePicture(17, 13, pixel);
    Texture2D* texture = Texture2D::createWithImage(image);
    // The image is given up before the first draw, so the checks below also show that the texture
    // does not need it any more.
    image->release();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 17);
    EXPECT_EQ(texture->getPixelsHigh(), 13);
    EXPECT_EQ(texture->getContentSize(), engine::Size(17, 13));
    EXPECT_EQ(texture->getContentSizeInPixels(), engine::Size(17, 13));
    EXPECT_TRUE(texture->isValid());
    placeUnblended(s, texture, 5, 7);

    FramePixels frame = s.drawFrame();
    // Bottom-left at (5, 7) points: the picture's top row is frame row 48 - 7 - 13 from the top.
    const int top = 48 - 7 - 13;
    // Mismatches are counted and checked once, so a broken upload reports one number instead of up
    // to 17 x 13 = 221 failures.
    int wrong = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x)
            if (frame.at(5 + x, top + y) != pixel(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0);
    // Nothing leaks outside the picture's rectangle.
    EXPECT_EQ(frame.at(4, top), Color4B(0, 0, 0, 255));
    // The picture covers columns 5 to 21 and rows 28 to 40. The four probes sit just outside it,
    // at column 4, column 22, row 27 and row 41.
    EXPECT_EQ(frame.at(22, top + 12), Color4B(0, 0, 0, 255));
    EXPECT_EQ(frame.at(5, top - 1), Color4B(0, 0, 0, 255));
    EXPECT_EQ(frame.at(5, top + 13), Color4B(0, 0, 0, 255));

    // The frame read back as an image, through a PNG file and back: still every pixel.
    testing_support::TempDir folder;
    Image* shot = s.stage().readImage();
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(shot->saveToFile(folder.file("frame.png"), false));
    Image reloaded;
    ASSERT_TRUE(reloaded.initWithImageFile(folder.file("frame.png")));
    // The sizes must agree before the comparison, because std::equal reads as many bytes from the
    // reloaded image as the frame holds.
    ASSERT_EQ(reloaded.getDataLen(), frame.rgba.size());
    EXPECT_TRUE(std::equal(frame.rgba.begin(), frame.rgba.end(), reloaded.getData()));
}

TEST(Texture2D, StraightAlphaIsPremultipliedOnUploadAndPremultipliedDataIsKept)
{
    DrawingStage s(16, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    const Color4B straight(200, 100, 50, 128);
    Image* image = makePicture(4, 4, [&](int, int) { return straight; });
    Texture2D* fromImage = Texture2D::createWithImage(image);
    image->release();
    std::vector<uint8_t> premultipliedPixels(64);
    for (size_t i = 0; i < 64; i += 4) {
        // Premultiplied colours may not exceed their alpha, here 128. Multiplying them a second
        // time would turn 60 into 60 x 128 / 255 = 30, which the check on the frame would catch.
        premultipliedPixels[i] = 60;
        premultipliedPixels[i + 1] = 30;
        premultipliedPixels[i + 2] = 10;
        premultipliedPixels[i + 3] = 128;
    }
    // 4 x 4 texels of 4 bytes make the 64 bytes passed. The final true declares the colours
    // already multiplied by alpha, so they must arrive unchanged.
    Texture2D* fromData = Texture2D::createWithData(premultipliedPixels.data(), premultipliedPixels.size(), 4, 4, true);
    ASSERT_NE(fromImage, nullptr);
    ASSERT_NE(fromData, nullptr);
    EXPECT_TRUE(fromImage->hasPremultipliedAlpha());
    EXPECT_TRUE(fromImage->hasAlpha());
    placeUnblended(s, fromImage, 0, 0);
    placeUnblended(s, fromData, 8, 0);

    // Both pictures stand on the bottom edge of the 8-row frame and cover rows 4 to 7, so row 6 is
    // inside them. Column 1 belongs to the first and column 9 to the second, which starts at 8.
    FramePixels frame = s.drawFrame();
    // 200 x 128 / 255 = 100.4, 100 x 128 / 255 = 50.2, 50 x 128 / 255 = 25.1
    EXPECT_EQ(frame.at(1, 6), Color4B(100, 50, 25, 128));
    EXPECT_EQ(frame.at(9, 6), Color4B(60, 30, 10, 128));
}

TEST(Texture2D, ABlockOfPixelsCanBeReplacedInPlace)
{
    DrawingStage s(8, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    Image* image = makePicture(8, 8, [](int, int) { return Color4B(0, 0, 255, 255); });
    Texture2D* texture = Texture2D::createWithImage(image);
    image->release();
    ASSERT_NE(texture, nullptr);
    // A 3 x 2 block at (4, 1) from the top-left: straight half-transparent red, premultiplied on the way.
    std::vector<uint8_t> block(3 * 2 * 4);
    // Green and blue keep the vector's initial zero. Red becomes 255 x 128 / 255 = 128 when the
    // block is premultiplied.
    for (size_t i = 0; i < block.size(); i += 4) {
        block[i] = 255;
        block[i + 3] = 128;
    }
    ASSERT_TRUE(texture->updateWithData(block.data(), 4, 1, 3, 2, false));
    {
        LogCapture logs;
        // Columns 6 to 8 would pass the right edge of an 8-wide texture. The block is refused
        // whole, not clipped: the texel at (7, 1) is checked below and is still blue.
        EXPECT_FALSE(texture->updateWithData(block.data(), 6, 1, 3, 2));
        EXPECT_FALSE(texture->updateWithData(nullptr, 0, 0, 1, 1));
        EXPECT_EQ(logs.lines().size(), 2u);
    }
    // The picture fills the 8 x 8 stage one to one, so frame coordinates can be read as texel
    // coordinates from the top-left.
    placeUnblended(s, texture, 0, 0);
    FramePixels frame = s.drawFrame();
    // The block covers columns 4 to 6 and rows 1 to 2. Its first and last texels must have
    // changed, and the neighbours to the right, below and above must not.
    EXPECT_EQ(frame.at(4, 1), Color4B(128, 0, 0, 128));
    EXPECT_EQ(frame.at(6, 2), Color4B(128, 0, 0, 128));
    EXPECT_EQ(frame.at(7, 1), Color4B(0, 0, 255, 255));
    EXPECT_EQ(frame.at(4, 3), Color4B(0, 0, 255, 255));
    EXPECT_EQ(frame.at(4, 0), Color4B(0, 0, 255, 255));
}

TEST(Texture2D, LinearFilteringBlendsNeighboursAndPointFilteringKeepsTexelsHard)
{
    DrawingStage s(64, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    Image* image =
        makePicture(2, 1, [](int x, int) { return x == 0 ? Color4B(0, 0, 0, 255) : Color4B(255, 255, 255, 255); });
    // Filtering is a property of the texture and not of the sprite, so comparing two filters in
    // one frame takes two textures of the same image.
    Texture2D* smooth = Texture2D::createWithImage(image);
    Texture2D* hard = Texture2D::createWithImage(image);
    image->release();
    ASSERT_TRUE(smooth && hard);
    EXPECT_TRUE(smooth->isAntiAliased()) << "linear is the default";
    hard->setAliasTexParameters();
    EXPECT_FALSE(hard->isAntiAliased());
    EXPECT_EQ(hard->getTexParameters().minFilter, static_cast<unsigned>(GL_NEAREST));
    EXPECT_EQ(hard->getTexParameters().wrapS, static_cast<unsigned>(GL_CLAMP_TO_EDGE));
    // Each 2-texel picture stretched over 64 x 4 pixels: rows 0-3 smooth, rows 4-7 hard.
    placeUnblended(s, smooth, 0, 4, 32, 4);
    placeUnblended(s, hard, 0, 0, 32, 4);

    FramePixels frame = s.drawFrame();
    int smoothGreys = 0, hardGreys = 0;
    for (int x = 0; x < 64; ++x) {
        uint8_t a = frame.at(x, 1).r, b = frame.at(x, 6).r;
        if (a > 10 && a < 245) ++smoothGreys;
        if (b > 10 && b < 245) ++hardGreys;
        EXPECT_TRUE(b == 0 || b == 255) << "point filtering gave " << int(b) << " at x " << x;
    }
    // The ramp runs between the texel centres, at about x 16 and x 48, rising roughly 8 levels a
    // column. Some 30 columns fall between 10 and 245, and asking for more than 20 leaves room for
    // rounding in the driver.
    EXPECT_GT(smoothGreys, 20);
    EXPECT_EQ(hardGreys, 0);
    // Clamp to the edge: the outer halves of the end texels show the end colours, not the other side.
    EXPECT_EQ(frame.at(0, 1).r, 0);
    EXPECT_EQ(frame.at(63, 1).r, 255);

    // Switching back to linear takes effect on the next frame.
    hard->setAntiAliasTexParameters();
    frame = s.drawFrame();
    int greysAfter = 0;
    for (int x = 0; x < 64; ++x) {
        uint8_t b = frame.at(x, 6).r;
        if (b > 10 && b < 245) ++greysAfter;
    }
    EXPECT_GT(greysAfter, 20);
}

TEST(Texture2D, ExplicitParametersAreAppliedAndMipmapFiltersRefused)
{
    DrawingStage s(8, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    Image* image = makePicture(2, 2, [](int, int) { return Color4B::WHITE; });
    Texture2D* texture = Texture2D::createWithImage(image);
    image->release();
    ASSERT_NE(texture, nullptr);
    // The four values differ from one another, so a mix-up between filters and wraps shows in the
    // queries below: the first is read back as the min filter and the last as the T wrap.
    texture->setTexParameters({GL_NEAREST, GL_LINEAR, GL_REPEAT, GL_MIRRORED_REPEAT});
    GLint value = 0;
    // The query answers for the texture bound at the time, so this one has to be bound first.
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_MIRRORED_REPEAT);

    LogCapture logs;
    // GL samples black from a texture that has a mipmap filter but no complete mipmap chain. A
    // refusal must therefore leave the earlier filter in force, both in the texture's own record
    // and in GL.
    texture->setTexParameters({GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
    EXPECT_TRUE(logs.contains("mipmap"));
    EXPECT_EQ(texture->getTexParameters().minFilter, static_cast<unsigned>(GL_NEAREST)) << "unchanged";
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST);
}

TEST(Texture2D, BadInputIsLoggedAndGivesNoTexture)
{
    {
        // No context at all.
        ASSERT_FALSE(engine::Renderer::isContextCurrent());
        // This part has to come before the stage is built, since the stage brings a context. It
        // also runs on machines where the rest of the test is skipped.
        LogCapture logs;
        const uint8_t pixel[4] = {1, 2, 3, 4};
        EXPECT_EQ(Texture2D::createWithData(pixel, 4, 1, 1), nullptr);
        EXPECT_TRUE(logs.contains("no GL context"));
    }
    DrawingStage s(8, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    LogCapture logs;
    const uint8_t pixels[16] = {};
    // 4 x 4 texels need 64 bytes and only 16 are given.
    EXPECT_EQ(Texture2D::createWithData(pixels, sizeof pixels, 4, 4), nullptr) << "too few bytes";
    EXPECT_EQ(Texture2D::createWithData(pixels, sizeof pixels, 0, 4), nullptr);
    EXPECT_EQ(Texture2D::createWithImage(nullptr), nullptr);
    Image empty;
    EXPECT_EQ(Texture2D::createWithImage(&empty), nullptr);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // One more than the driver's own limit, so the size is too large on whatever device runs the
    // test. Null data is not the reason for the refusal, as the render target below shows.
    EXPECT_EQ(Texture2D::createWithData(nullptr, 0, maxSize + 1, 1), nullptr);
    // Five calls were refused since this capture began. The bound is a minimum, so a refusal may
    // log more than one line.
    EXPECT_GE(logs.lines().size(), 5u);
    // A render target: no pixels yet, but a texture of the size.
    Texture2D* target = Texture2D::createWithData(nullptr, 0, 3, 5);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getContentSize(), engine::Size(3, 5));
}

TEST(Texture2D, ATextureOfADestroyedContextIsInvalidAndDrawsNothing)
{
    Texture2D* kept = nullptr;
    {
        DrawingStage s(8, 8);
        if (!s.isReady()) GTEST_SKIP() << s.failureReason();
        Image* image = makePicture(2, 2, [](int, int) { return Color4B::WHITE; });
        kept = Texture2D::createWithImage(image);
        image->release();
        ASSERT_NE(kept, nullptr);
        // The test's own reference lets the object outlive the stage; it is given back at the end
        // of the test.
        kept->retain();
        EXPECT_TRUE(kept->isValid());
    }
    EXPECT_FALSE(kept->isValid());
    // Zero is GL's name for no texture, so the object no longer refers to anything a later context
    // could own.
    EXPECT_EQ(kept->getName(), 0u);

    DrawingStage s(8, 8);
    // An assertion and not a skip: the first stage was ready, so a second one is expected to be.
    ASSERT_TRUE(s.isReady());
    // Its old name must not be deleted in the new context nor drawn.
    Image* image = makePicture(2, 2, [](int, int) { return Color4B(0, 255, 0, 255); });
    Texture2D* fresh = Texture2D::createWithImage(image);
    image->release();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(glIsTexture(fresh->getName()));
    Sprite* good = Sprite::createWithTexture(fresh);
    good->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // Doubled, the 2 x 2 pictures become 4 x 4: the fresh one covers columns 0 to 3 and the stale
    // one would cover 4 to 7, both down to the bottom row 7.
    good->setScale(2);
    Sprite* stale = Sprite::createWithTexture(kept);
    stale->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    stale->setPosition(4, 0);
    stale->setScale(2);
    s.scene()->addChild(good);
    s.scene()->addChild(stale);
    FramePixels frame = s.drawFrame();
    EXPECT_EQ(frame.at(1, 7), Color4B(0, 255, 0, 255));
    EXPECT_EQ(frame.at(5, 7), Color4B(0, 0, 0, 255)) << "the stale texture drew";
    // Freeing the stale texture now must leave the new context's textures alone (names are reused).
    stale->removeFromParent();
    // The sprite has left the scene, and this gives up the test's own reference. The fresh texture
    // is still shown by the other sprite, so its name has to remain live.
    kept->release();
    EXPECT_TRUE(glIsTexture(fresh->getName())) << "freeing the stale texture deleted a live name";
}

} // namespace
