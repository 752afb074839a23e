/*
 * Checks recolouring of an image by hue, saturation and brightness, and the reading of a single
 * pixel. The recolouring cases each build a one-pixel image, pass it through imageWithHSB and
 * compare its four bytes with an exact expected colour, so rounding is part of what is fixed. The
 * remaining tests cover images that have no pixel data and the mapping from a point to a byte
 * position.
 */
#include "LumoFramework/ZembraLibrary/utils/ImageColorHelper.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/Image.h"

using Pixel = std::array<int, 4>;

namespace {

// A one-pixel image of that colour; the caller releases it.
engine::Image* pixelImage(const Pixel& p)
{
    unsigned char bytes[4] = {static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]),
                              static_cast<unsigned char>(p[2]), static_cast<unsigned char>(p[3])};
    auto* image = new engine::Image();
    EXPECT_TRUE(image->initWithRawData(bytes, sizeof(bytes), 1, 1, 8));
    return image;
}

Pixel pixelOf(const engine::Image* image)
{
    const unsigned char* d = image->getData();
    return {d[0], d[1], d[2], d[3]};
}

// Hue is a turn in degrees. Saturation and brightness run from -100 to 100, where 0 changes
// nothing.
struct TintCase {
    const char* name;
    Pixel in;
    int hue, saturation, brightness;
    Pixel out;
};

class ImageColorHelperTint : public ::testing::TestWithParam<TintCase> {};

TEST_P(ImageColorHelperTint, RecoloursThePixelInPlace)
{
    const TintCase& c = GetParam();
    engine::Image* image = pixelImage(c.in);
    // The same pointer comes back, so there is one image and a single release below.
    EXPECT_EQ(ImageColorHelper::imageWithHSB(image, c.hue, c.saturation, c.brightness), image);
    EXPECT_EQ(pixelOf(image), c.out);
    image->release();
}

// Brightness moves a channel towards white: 128 + (255 - 128) * 0.5 is 191.5, stored as 191.
// Lightness is the mean of the largest and smallest channel, so 200 and 100 give 150 at no
// saturation. At full saturation that lightness spreads the channels as far as they go, to 255 and
// 2 * 150 - 255 = 45.
INSTANTIATE_TEST_SUITE_P(
    Pixels, ImageColorHelperTint,
    ::testing::Values(TintCase{"RedTurnedGreen", {255, 0, 0, 255}, 120, 0, 0, {0, 255, 0, 255}},
                      TintCase{"RedTurnedBlue", {255, 0, 0, 255}, 240, 0, 0, {0, 0, 255, 255}},
                      TintCase{"RedTurnedBackToBlue", {255, 0, 0, 255}, -120, 0, 0, {0, 0, 255, 255}},
                      // The incoming hue is -30 degrees; a whole turn back must still land on the colour wheel.
                      TintCase{"MoreThanATurnWraps", {255, 0, 128, 255}, -360, 0, 0, {255, 0, 127, 255}},
                      TintCase{"GreyKeepsHueAndSaturation", {128, 128, 128, 255}, 90, 50, 0, {128, 128, 128, 255}},
                      TintCase{"GreyTakesBrightness", {128, 128, 128, 255}, 90, 50, 50, {191, 191, 191, 255}},
                      TintCase{"BlackStaysBlack", {0, 0, 0, 255}, 45, 30, 80, {0, 0, 0, 255}},
                      TintCase{"TransparentBlackStays", {0, 0, 0, 0}, 0, 0, 100, {0, 0, 0, 0}},
                      TintCase{"FullBrightnessIsWhite", {10, 200, 30, 255}, 0, 0, 100, {255, 255, 255, 255}},
                      // Lightening is multiplied by the pixel's own alpha.
                      TintCase{"FullBrightnessTimesAlpha", {10, 200, 30, 128}, 0, 0, 100, {128, 128, 128, 128}},
                      TintCase{"NoBrightnessIsBlackKeepingAlpha", {10, 200, 30, 77}, 0, 0, -100, {0, 0, 0, 77}},
                      TintCase{"NoSaturationIsGreyAtLightness", {200, 100, 100, 255}, 0, -100, 0, {150, 150, 150, 255}},
                      TintCase{"FullSaturation", {200, 100, 100, 255}, 0, 100, 0, {255, 45, 45, 255}},
                      TintCase{"NothingAskedNothingChanged", {10, 200, 30, 40}, 0, 0, 0, {10, 200, 30, 40}}),
    [](const ::testing::TestParamInfo<TintCase>& info) { return std::string(info.param.name); });

TEST(ImageColorHelper, ImageWithoutPixelsIsLoggedAndRefused)
{
    std::vector<std::string> lines;
    engine::setLogObserver([&](const std::string& line) { lines.push_back(line); });
    engine::Image empty;
    EXPECT_EQ(ImageColorHelper::imageWithHSB(&empty, 10, 0, 0), nullptr);
    EXPECT_EQ(ImageColorHelper::imageWithHSB(nullptr, 10, 0, 0), nullptr);
    // The observer holds a reference to the local lines, so it must be unhooked before the test
    // returns.
    engine::setLogObserver(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"Create PixelData error!", "Create PixelData error!"}));
}

TEST(ImageColorHelper, ReadsThePixelAtTheTruncatedPointFromTheTop)
{
    // Two rows of two pixels, four bytes each, top row first. Point (1.7, 0.2) truncates to column
    // 1, row 0, which starts at byte 4 and holds 5. Point (0, 1.9) gives row 1, byte (1 * 2 + 0) *
    // 4 = 8, holding 9.
    const unsigned char bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    engine::Image image;
    ASSERT_TRUE(image.initWithRawData(bytes, sizeof(bytes), 2, 2, 8));
    engine::Color4B topRight = ImageColorHelper::readImageRGBA(&image, engine::Vec2(1.7f, 0.2f));
    EXPECT_EQ(topRight, engine::Color4B(5, 6, 7, 8));
    engine::Color4B bottomLeft = ImageColorHelper::readImageRGBA(&image, engine::Vec2(0.0f, 1.9f));
    EXPECT_EQ(bottomLeft, engine::Color4B(9, 10, 11, 12));
}

} // namespace
