/*
 * Plain value types for colours, compared channel by channel and converted through constructors. A
 * change of type has to be spelled out: the one-argument constructors are explicit, and those that
 * widen a Color3B also need an alpha.
 */
#pragma once
// Colours: 3 and 4 bytes (0-255 per channel) and 4 floats (0-1 per channel).

#include <cstdint>

namespace engine {

// Declared ahead because Color3B's constructors take references to these types, which are defined
// further down.
struct Color4B;
struct Color4F;

struct Color3B {
    uint8_t r = 0, g = 0, b = 0;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    explicit Color3B(const Color4B& c);
    explicit Color3B(const Color4F& c);
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, MAGENTA, GRAY;
};

struct Color4B {
    // Alpha starts at 0 as well, so a default Color4B is fully transparent, not opaque black.
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    explicit Color4B(const Color4F& c);
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
    // The colour with its channels scaled by the opacity (0-255, rounded), as premultiplied vertices carry it.
    static Color4B premultiplied(const Color3B& color, uint8_t opacity);

    static const Color4B WHITE, BLACK, RED, GREEN, BLUE, TRANSPARENT;
};

struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Bytes are divided by 255, so 255 gives 1.0 and 51 gives 0.2; a_ is stored as passed and must
    // already be in 0-1.
    Color4F(const Color3B& c, float a_) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(a_) {}
    explicit Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    // Exact float comparison: channels reached by different arithmetic can differ in the last bits
    // and compare unequal.
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F WHITE, BLACK, RED, GREEN, BLUE, TRANSPARENT;
};

} // namespace engine
