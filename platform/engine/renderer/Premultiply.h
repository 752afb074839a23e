#pragma once
// Straight RGBA colours premultiplied by their alpha, in place: the one rule for every texture upload.

#include <cstddef>
#include <cstdint>

namespace engine {

inline void premultiplyRgba(uint8_t* pixels, size_t length)
{
    for (size_t i = 0; i + 3 < length; i += 4) {
        unsigned a = pixels[i + 3];
        if (a == 255) continue;
        // Rounded, so that straight and premultiplied uploads of opaque pictures match exactly.
        for (int c = 0; c < 3; ++c) pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * a + 127) / 255);
    }
}

} // namespace engine
