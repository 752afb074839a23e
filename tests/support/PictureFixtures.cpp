/*
 * Fills an RGBA buffer row by row from a pixel function and builds an engine image from it, which
 * writePicture saves to disk.
 */
#include "support/PictureFixtures.h"

#include <vector>

#include "engine/renderer/Image.h"

namespace testing_support {

engine::Image* makePicture(int width, int height, const PixelFunction& pixel)
{
    std::vector<unsigned char> data(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            engine::Color4B c = pixel(x, y);
            // Rows are tightly packed, four bytes a pixel: at width 16, pixel (3, 2) starts at
            // byte (2 * 16 + 3) * 4 = 140.
            unsigned char* p = data.data() + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    auto* image = new engine::Image();
    image->initWithRawData(data.data(), data.size(), width, height, 8, false);
    return image;
}

bool writePicture(const std::string& path, int width, int height, const PixelFunction& pixel)
{
    engine::Image* image = makePicture(width, height, pixel);
    bool ok = image->saveToFile(path, false);
    // makePicture hands over ownership, so the image is released whether or not the save worked.
    image->release();
    return ok;
}

engine::Color4B quartersPixel(int x, int y, int width, int height)
{
    // With an odd size the middle column goes right: width 5 gives two left columns and three
    // right.
    bool right = x >= width / 2;
    bool bottom = y >= height / 2;
    if (!right && !bottom) return engine::Color4B(255, 0, 0, 255);
    if (right && !bottom) return engine::Color4B(0, 255, 0, 255);
    if (!right && bottom) return engine::Color4B(0, 0, 255, 255);
    return engine::Color4B(255, 255, 255, 255);
}

} // namespace testing_support
