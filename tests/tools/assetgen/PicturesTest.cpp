// Pictures the game asks for as ".jpg", made by the asset generator and read back by the engine's
// decoder: JPEG data that shows the drawing as its PNG does, within JPEG's error; a drawing JPEG cannot
// keep (clear pixels) stops the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "support/TempDir.h"
#include "tools/assetgen/MakeAssets.h"

namespace {

using assetgen_test::makeAssets;
using assetgen_test::RunResult;
using testing_support::TempDir;

// A source folder with the sheets fixture's swatch drawing and one picture recipe.
void writeSource(const TempDir& source, const std::string& pictures)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files->createDirectory(source.file("drawings")));
    ASSERT_TRUE(files->createDirectory(source.file("recipes")));
    std::ifstream drawing(std::string(SALON_TEST_DATA_DIR) + "/sheets/drawings/swatch.svg", std::ios::binary);
    std::ofstream(source.file("drawings/swatch.svg"), std::ios::binary) << drawing.rdbuf();
    std::ofstream(source.file("recipes/pictures.json"), std::ios::binary) << "{\"pictures\": [" << pictures << "]}";
}

TEST(JpegPictures, AJpgNameHoldsJpegDataThatShowsTheDrawing)
{
    TempDir source;
    writeSource(source, R"({"drawing": "swatch.svg", "size": [96, 64], "to": {
        "res-normal/bg/blue.jpg": {"colour": "#3a7bd5"}, "res-normal/bg/blue.png": {"colour": "#3a7bd5"}}})");
    RunResult run = makeAssets(source.path(), source.file("pack"));
    ASSERT_EQ(run.status, 0) << run.output;

    std::ifstream file(source.file("pack/res-normal/bg/blue.jpg"), std::ios::binary);
    unsigned char start[3] = {};
    file.read(reinterpret_cast<char*>(start), 3);
    EXPECT_EQ(start[0], 0xFF);
    EXPECT_EQ(start[1], 0xD8);
    EXPECT_EQ(start[2], 0xFF) << "a JPEG start of image";

    engine::Image jpeg;
    engine::Image png;
    ASSERT_TRUE(jpeg.initWithImageFile(source.file("pack/res-normal/bg/blue.jpg")));
    ASSERT_TRUE(png.initWithImageFile(source.file("pack/res-normal/bg/blue.png")));
    EXPECT_EQ(jpeg.getFileFormat(), engine::Image::Format::Jpeg);
    EXPECT_EQ(png.getFileFormat(), engine::Image::Format::Png);
    ASSERT_EQ(jpeg.getWidth(), 96);
    ASSERT_EQ(jpeg.getHeight(), 64);
    ASSERT_EQ(png.getWidth(), 96);
    ASSERT_EQ(png.getHeight(), 64);
    // JPEG blurs the edge of the white mark a little and nothing else.
    long total = 0;
    int far = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            const engine::Color4B a = jpeg.getPixel(x, y);
            const engine::Color4B b = png.getPixel(x, y);
            EXPECT_EQ(a.a, 255);
            const int delta = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            total += delta;
            far += delta > 24;
        }
    }
    EXPECT_LE(total / (96.0 * 64), 2.0) << "the mean difference per pixel";
    EXPECT_LE(far, 96 * 64 / 50) << "pixels far from the drawing";
}

TEST(JpegPictures, ADrawingWithClearPixelsCannotBeAJpg)
{
    TempDir source;
    writeSource(source, R"({"drawing": "swatch.svg", "size": [32, 32], "to": {"res-normal/bg/clear.jpg": {"colour": "none"}}})");
    RunResult run = makeAssets(source.path(), source.file("pack"));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("clear.jpg"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("JPEG has no transparency"), std::string::npos) << run.output;
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(source.file("pack"))) << "a partial pack";
}

} // namespace
