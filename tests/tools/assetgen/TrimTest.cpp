// Pictures the asset generator trims: the clear margins cut evenly from opposite sides, so that a
// picture drawn centred on its place shows every drawn texel where it was, whatever the drawing.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "support/TempDir.h"
#include "tools/assetgen/MakeAssets.h"

namespace {

using engine::Color4B;
using testing_support::TempDir;

// A red box on a clear ground; its place and size are the recipe's, in pixels of a 1:1 picture.
const char* const kBoxDrawing =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 $w $h\" width=\"$w\" height=\"$h\">\n"
    "  <rect x=\"$x\" y=\"$y\" width=\"$bw\" height=\"$bh\" fill=\"#ff0000\" display=\"$show\"/>\n"
    "</svg>\n";

// The generator on a source folder holding the box drawing and one recipe book.
assetgen_test::RunResult makePack(const TempDir& source, const std::string& book)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    EXPECT_TRUE(files->createDirectory(source.file("drawings")));
    EXPECT_TRUE(files->createDirectory(source.file("recipes")));
    std::ofstream(source.file("drawings/box.svg"), std::ios::binary) << kBoxDrawing;
    std::ofstream(source.file("recipes/pictures.json"), std::ios::binary) << book;
    return assetgen_test::makeAssets(source.path(), source.file("pack"));
}

struct Picture {
    int width = 0, height = 0;
    std::vector<Color4B> pixels; // rows top first
    Color4B at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Picture readPicture(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Picture picture;
    engine::Image* image = engine::autoreleased(new engine::Image());
    if (!image->initWithImageData(bytes.data(), bytes.size())) {
        ADD_FAILURE() << path << " does not decode";
        return picture;
    }
    picture.width = image->getWidth();
    picture.height = image->getHeight();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(image->getPixel(x, y));
    engine::AutoreleasePool::getInstance().drain();
    return picture;
}

// A picture of the box drawing, w x h, with the box at (x, y) from the top-left, bw x bh (0: nothing drawn).
std::string boxPicture(const char* to, int w, int h, int x, int y, int bw, int bh)
{
    return std::string("\"res-normal/") + to + "\": {\"w\": " + std::to_string(w) + ", \"h\": " +
           std::to_string(h) + ", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) +
           ", \"bw\": " + std::to_string(bw > 0 ? bw : 1) + ", \"bh\": " + std::to_string(bh > 0 ? bh : 1) +
           ", \"show\": \"" + (bw > 0 ? "inline" : "none") + "\"}";
}

struct TrimCase {
    const char* what;
    int width, height;            // the drawing's size
    int boxX, boxY, boxW, boxH;   // the box in it, from the top-left; boxW 0: nothing drawn
    int trimmedW, trimmedH;       // the picture written
};

const TrimCase kCases[] = {
    // Margins 10 and 70 across, 20 and 30 down: 9 and 19 go from each side, one clear texel stays.
    {"box off centre", 100, 60, 10, 20, 20, 10, 82, 22},
    // The narrower margin is 1: nothing can go across.
    {"box at the left edge but one", 100, 60, 1, 20, 20, 10, 100, 22},
    {"box filling the picture", 40, 30, 0, 0, 40, 30, 40, 30},
    // Nothing drawn: the smallest picture with the same centre.
    {"clear, even sides", 100, 60, 0, 0, 0, 0, 2, 2},
    {"clear, odd sides", 31, 45, 0, 0, 0, 0, 1, 1},
};

TEST(PictureTrim, ClearMarginsGoEvenlyAndTheDrawingKeepsItsPlaceAroundTheCentre)
{
    TempDir source;
    std::string book = "{\"pictures\": [";
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const TrimCase& c = kCases[i];
        book += std::string(i ? ", " : "") + "{\"drawing\": \"box.svg\", \"trim\": \"centred\", \"size\": [" +
                std::to_string(c.width) + ", " + std::to_string(c.height) + "], \"to\": {" +
                boxPicture(("trimmed" + std::to_string(i) + ".png").c_str(), c.width, c.height, c.boxX, c.boxY,
                           c.boxW, c.boxH) +
                "}}, {\"drawing\": \"box.svg\", \"size\": [" + std::to_string(c.width) + ", " +
                std::to_string(c.height) + "], \"to\": {" +
                boxPicture(("whole" + std::to_string(i) + ".png").c_str(), c.width, c.height, c.boxX, c.boxY,
                           c.boxW, c.boxH) +
                "}}";
    }
    book += "]}";
    const assetgen_test::RunResult run = makePack(source, book);
    ASSERT_EQ(run.status, 0) << run.output;

    for (size_t i = 0; i < std::size(kCases); ++i) {
        const TrimCase& c = kCases[i];
        SCOPED_TRACE(c.what);
        const Picture whole = readPicture(source.file("pack/res-normal/whole" + std::to_string(i) + ".png"));
        const Picture trimmed = readPicture(source.file("pack/res-normal/trimmed" + std::to_string(i) + ".png"));
        ASSERT_EQ(whole.width, c.width) << "a picture without a trim keeps its size";
        ASSERT_EQ(whole.height, c.height);
        ASSERT_EQ(trimmed.width, c.trimmedW);
        ASSERT_EQ(trimmed.height, c.trimmedH);
        // Centred on the same place, each trimmed texel is the whole picture's texel this far in.
        const int cutX = (c.width - c.trimmedW) / 2, cutY = (c.height - c.trimmedH) / 2;
        ASSERT_EQ(cutX * 2 + c.trimmedW, c.width) << "as much cut from both sides";
        ASSERT_EQ(cutY * 2 + c.trimmedH, c.height);
        int differing = 0;
        for (int y = 0; y < trimmed.height; ++y) {
            for (int x = 0; x < trimmed.width; ++x) {
                const Color4B a = trimmed.at(x, y), b = whole.at(x + cutX, y + cutY);
                if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "texels changed by the trim";
        // Nothing drawn is lost, and a clear texel is kept round the box where the picture had one.
        int drawnWhole = 0, drawnTrimmed = 0;
        for (const Color4B& p : whole.pixels) drawnWhole += p.a > 0;
        for (const Color4B& p : trimmed.pixels) drawnTrimmed += p.a > 0;
        EXPECT_EQ(drawnTrimmed, drawnWhole);
        if (c.boxW > 0 && c.boxX > 0) {
            EXPECT_EQ(trimmed.at(0, trimmed.height / 2).a, 0) << "the left border";
        }
        if (c.boxW > 0 && c.boxY > 0) {
            EXPECT_EQ(trimmed.at(trimmed.width / 2, 0).a, 0) << "the top border";
        }
    }
}

TEST(PictureTrim, AnUnknownTrimStopsTheRun)
{
    TempDir source;
    const assetgen_test::RunResult run = makePack(source, "{\"pictures\": [{\"drawing\": \"box.svg\", \"trim\": \"tight\", \"size\": [8, 8], "
                                     "\"to\": {" + boxPicture("a.png", 8, 8, 0, 0, 2, 2) + "}}]}");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("pictures.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("trim 'tight'"), std::string::npos) << run.output;
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(source.file("pack"))) << "a partial pack";
}

} // namespace
