/*
 * Runs a table of colours and opacities through Color4B::premultiplied, expecting each colour
 * channel to become channel * opacity / 255 rounded to nearest and alpha to carry the opacity
 * unchanged.
 */
#include <gtest/gtest.h>

#include "engine/base/Color.h"

using engine::Color3B;
using engine::Color4B;

TEST(Color, PremultipliedScalesChannelsByOpacityRoundedToNearest)
{
    struct Case {
        Color3B color;
        uint8_t opacity;
        Color4B expected;
    } cases[] = {
        {Color3B(255, 128, 0), 255, Color4B(255, 128, 0, 255)},
        {Color3B(255, 128, 7), 0, Color4B(0, 0, 0, 0)},
        // 255 * 128 / 255 = 128, 128 * 128 / 255 = 64.25, 2 * 128 / 255 = 1.004.
        {Color3B(255, 128, 2), 128, Color4B(128, 64, 1, 128)},
        // 128 / 255 = 0.502 rounds up, not down to 0.
        {Color3B(1, 1, 1), 128, Color4B(1, 1, 1, 128)},
    };
    for (const Case& k : cases) {
        const Color4B actual = Color4B::premultiplied(k.color, k.opacity);
        // The casts to int make a failure print numbers, since a stream shows a uint8_t as a
        // character.
        EXPECT_EQ(actual, k.expected) << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
                                      << int(actual.a) << " for opacity " << int(k.opacity);
    }
}
