/*
 * Recolours an image's pixel buffer in place and reads single pixels from it. The recolouring
 * turns the percentages into steps of 1/255 once, then passes each pixel through the hue and
 * saturation stage and after it the brightness stage. The three channels travel between the stages
 * as int references, so intermediate results may leave the byte range until they are clamped. No
 * state is kept between calls.
 */
#include "LumoFramework/ZembraLibrary/utils/ImageColorHelper.h"

#include "engine/base/Log.h"
#include "engine/renderer/Image.h"

engine::Image* ImageColorHelper::imageWithHSB(engine::Image* image, int hue, int saturation, int brightness)
{
    // This test precedes the null check, so a null image with three zeros answers null without a
    // log line.
    if (hue == 0 && saturation == 0 && brightness == 0) return image;
    unsigned char* pixels = image ? image->getData() : nullptr;
    if (!pixels) {
        engine::log("Create PixelData error!");
        return nullptr;
    }
    // Integer division truncates towards zero: 50 percent becomes 127 steps, -50 becomes -127.
    int s = saturation * 255 / 100;
    int b = brightness * 255 / 100;
    size_t count = static_cast<size_t>(image->getWidth()) * static_cast<size_t>(image->getHeight());
    for (size_t i = 0; i < count; ++i) {
        // Four bytes per pixel are assumed, in the order red, green, blue, alpha; alpha is read
        // below but never written.
        unsigned char* pixel = pixels + i * 4;
        int red = pixel[0];
        int green = pixel[1];
        int blue = pixel[2];
        // Without this skip a positive brightness would turn black areas grey.
        if (red == 0 && green == 0 && blue == 0) continue;
        adjustHueSaturation(red, green, blue, hue, s);
        adjustBrightness(red, green, blue, pixel[3], b);
        // Both stages leave values in 0..255; an unclamped 300 would wrap to 44 in this cast.
        pixel[0] = static_cast<unsigned char>(red);
        pixel[1] = static_cast<unsigned char>(green);
        pixel[2] = static_cast<unsigned char>(blue);
    }
    return image;
}

engine::Color4B ImageColorHelper::readImageRGBA(engine::Image* image, const engine::Vec2& point)
{
    if (!image) return engine::Color4B();
    return image->getPixel(static_cast<int>(point.x), static_cast<int>(point.y));
}

// Works in integer HSL. For (200, 100, 50) the sorted values give delta 150, sum 250, lightness
// 125 and sat 153.
void ImageColorHelper::adjustHueSaturation(int& red, int& green, int& blue, int hue, int saturation)
{
    int maxValue = red;
    int midValue = green;
    int minValue = blue;
    if (maxValue < midValue) swapValue(maxValue, midValue);
    if (maxValue < minValue) swapValue(maxValue, minValue);
    if (midValue < minValue) swapValue(midValue, minValue);

    int delta = maxValue - minValue;
    // A grey has no hue to turn. Leaving here also keeps the divisors below, sum, 510 - sum and
    // delta, above zero.
    if (delta == 0) return;
    int sum = maxValue + minValue;
    int lightness = sum >> 1;
    int sat = lightness < 128 ? delta * 255 / sum : delta * 255 / (510 - sum);

    if (hue != 0) {
        int h;
        if (red == maxValue) {
            // Negative when blue exceeds green; the loops below bring it into range. (200, 100,
            // 50) gives 50 * 60 / 150 = 20 degrees.
            h = (green - blue) * 60 / delta;
        } else if (green == maxValue) {
            h = (blue - red) * 60 / delta + 120;
        } else {
            h = (red - green) * 60 / delta + 240;
        }
        h += hue;
        // Loops, not one step: a shift of more than a turn must still land in 0..360.
        while (h < 0) h += 360;
        while (h > 360) h -= 360;

        // Turning the 20 degrees above by 120 gives h 140, sector 2, f 20. Scaled, f is 85; the
        // saturation correction makes mid 102 and the lightness correction 100, so the result is
        // (50, 200, 100).
        int sector = h / 60;
        int f = h % 60;
        // In odd sectors the middle channel falls instead of rising, so the fraction is mirrored.
        if (sector & 1) f = 60 - f;
        f = (f * 255 + 30) / 60;
        int mid = f - (255 - sat) * (f - 128) / 255;
        int c = lightness - 128;
        if (c > 0) {
            mid += (c * (255 - mid) + 64) / 128;
        } else if (c < 0) {
            mid += c * mid / 128;
        }
        mid = clampValue(mid);

        switch (sector) {
        case 1:
            assignRGB(red, green, blue, mid, maxValue, minValue);
            break;
        case 2:
            assignRGB(red, green, blue, minValue, maxValue, mid);
            break;
        case 3:
            assignRGB(red, green, blue, minValue, mid, maxValue);
            break;
        case 4:
            assignRGB(red, green, blue, mid, minValue, maxValue);
            break;
        case 5:
            assignRGB(red, green, blue, maxValue, minValue, mid);
            break;
        default:
            // Takes sector 0 and also sector 6, which h == 360 yields; both are red-dominant.
            assignRGB(red, green, blue, maxValue, mid, minValue);
            break;
        }
    }

    if (saturation != 0) {
        int steps = saturation;
        if (steps > 0) {
            // sat is at least 1 here and the other branch exceeds sat, so t is never zero. With
            // 127 steps and sat 153, t is 153 and steps becomes 425 - 255 = 170, turning (200,
            // 100, 50) into (250, 84, 0).
            int t = steps + sat < 255 ? 255 - steps : sat;
            steps = 65025 / t - 255;
        }
        // Each channel moves away from lightness, or towards it when steps is negative; -255 lands
        // all three on lightness, a grey. The hue stage reuses the old maximum and minimum, so the
        // lightness computed earlier still serves.
        red = clampValue(red + steps * (red - lightness) / 255);
        green = clampValue(green + steps * (green - lightness) / 255);
        blue = clampValue(blue + steps * (blue - lightness) / 255);
    }
}

void ImageColorHelper::adjustBrightness(int& red, int& green, int& blue, int alpha, int brightness)
{
    if (brightness > 0) {
        // At alpha 255, red 100 with 127 steps gains 127 * 155 / 255 = 77 and becomes 177.
        red = alpha * (red + brightness * (255 - red) / 255) / 255;
        green = alpha * (green + brightness * (255 - green) / 255) / 255;
        blue = alpha * (blue + brightness * (255 - blue) / 255) / 255;
    } else if (brightness < 0) {
        // Proportional to the channel: red 100 with -127 steps loses 49 and becomes 51.
        red += brightness * red / 255;
        green += brightness * green / 255;
        blue += brightness * blue / 255;
    }
    red = clampValue(red);
    green = clampValue(green);
    blue = clampValue(blue);
}

void ImageColorHelper::swapValue(int& a, int& b)
{
    int t = a;
    a = b;
    b = t;
}

int ImageColorHelper::clampValue(int value)
{
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

void ImageColorHelper::assignRGB(int& red, int& green, int& blue, int newRed, int newGreen, int newBlue)
{
    red = newRed;
    green = newGreen;
    blue = newBlue;
}
