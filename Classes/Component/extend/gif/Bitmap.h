#pragma once
// A canvas of RGBA pixels, rows top to bottom, that animated pictures are composed onto.

#include <cstddef>
#include <cstdint>

// One pixel: bytes in memory order r, g, b, a, so a pixel array is RGBA image data as it stands.
struct Rgba {
    Rgba() : r(0), g(0), b(0), a(0) {}
    Rgba(const Rgba& other) = default;
    Rgba(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue), a(alpha) {}
    Rgba& operator=(const Rgba& other) = default;

    void setColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
    {
        r = red;
        g = green;
        b = blue;
        a = alpha;
    }

    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};

static_assert(sizeof(Rgba) == 4, "pixels are uploaded as packed RGBA bytes");

class Bitmap {
public:
    Bitmap();
    virtual ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // Allocates width x height pixels (transparent black). Refused (logged, nothing changed) while pixels
    // are held, for an empty size, or when the memory cannot be had.
    bool allocateBitmap(unsigned int width, unsigned int height);
    // Frees the pixels; the size becomes 0 x 0.
    void resetBitmap();
    bool hasData() const { return m_data != nullptr; }
    // Width, height and pixels all present.
    bool isValid() const { return m_width > 0 && m_hight > 0 && m_data != nullptr; }
    // Number of pixels (width x height).
    size_t getPixelLenth() const { return static_cast<size_t>(m_width) * m_hight; }
    // The pixel array, or null.
    Rgba* getRGBA() const { return m_data; }
    // The pixel at column x of row y, or null outside the canvas.
    Rgba* getAddr(unsigned int x, unsigned int y) const;
    // Exchanges pixels and size with the other canvas.
    void swap(Bitmap& other);
    // Fills every pixel with the colour, its r, g and b first scaled by its alpha when it is not opaque.
    void eraseColor(const Rgba& color);

    // A new 64 x 64 test card owned by the caller: rows 0-19 red, 20-39 green, 40-63 blue, all opaque.
    static Bitmap* getDebugBitmap();

    unsigned int m_width;
    unsigned int m_hight;
    Rgba* m_data;
};
