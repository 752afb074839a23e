#pragma once
// Recolouring a picture in place by hue, saturation and brightness (the nail colour tints), with
// integer arithmetic per channel clamped to 0..255.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
class Image;
}

class ImageColorHelper {
public:
    // Recolours every pixel that is not pure black (whatever its alpha) and returns the same image;
    // untouched when all three are 0; null (logged) when the image has no pixels.
    // hue: degrees; saturation and brightness: percent.
    static engine::Image* imageWithHSB(engine::Image* image, int hue, int saturation, int brightness);
    // The pixel at column int(x), row int(y) counted from the top.
    static engine::Color4B readImageRGBA(engine::Image* image, const engine::Vec2& point);

    // Rebuilds the colour at hue + the given degrees, then moves saturation by steps of 1/255.
    static void adjustHueSaturation(int& red, int& green, int& blue, int hue, int saturation);
    // brightness in steps of 1/255: lighter towards white (times the pixel's alpha), or darker.
    static void adjustBrightness(int& red, int& green, int& blue, int alpha, int brightness);

private:
    static void swapValue(int& a, int& b);
    static int clampValue(int value);
    static void assignRGB(int& red, int& green, int& blue, int newRed, int newGreen, int newBlue);
};
