#pragma once
// Small pictures made in code for drawing tests: each pixel from a function of (x, y), origin top-left.

#include <functional>
#include <string>

#include "engine/base/Color.h"

namespace engine {
class Image;
}

namespace testing_support {

using PixelFunction = std::function<engine::Color4B(int x, int y)>;

// An image (owned by the caller: release it) of width x height pixels, straight alpha.
engine::Image* makePicture(int width, int height, const PixelFunction& pixel);
// The same written as an RGBA PNG at path; false when it cannot be written.
bool writePicture(const std::string& path, int width, int height, const PixelFunction& pixel);

// Every pixel the one colour.
inline PixelFunction solid(engine::Color4B colour)
{
    return [colour](int, int) { return colour; };
}

// Four 8 x 8 quarters per 16 x 16: red top-left, green top-right, blue bottom-left, white bottom-right,
// all opaque (scaled to any even size). Tells orientation, flips and rotation apart at a glance.
engine::Color4B quartersPixel(int x, int y, int width, int height);

} // namespace testing_support
