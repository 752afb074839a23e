/*
 * Owns one heap array of pixels together with its size, and keeps the two in step. Allocation
 * works only on an empty canvas, so a change of size goes through resetBitmap first. Copying is
 * disabled, and swap hands pixels over by exchanging pointers.
 */
#include "Component/extend/gif/Bitmap.h"

#include <new>
#include <utility>

#include "engine/base/Log.h"

Bitmap::Bitmap() : m_width(0), m_hight(0), m_data(nullptr) {}

Bitmap::~Bitmap()
{
    resetBitmap();
}

bool Bitmap::allocateBitmap(unsigned int width, unsigned int height)
{
    // In 64 bits: two large sides must not wrap round to a small (or zero) count.
    const unsigned long long count = static_cast<unsigned long long>(width) * height;
    const bool acceptable = m_data == nullptr && count > 0;
    ENGINE_ASSERT(acceptable, "m_data == NULL && m_width * m_hight > 0");
    if (!acceptable) return false;
    // The nothrow form returns null on failure, so the members are set only once the memory
    // exists.
    Rgba* pixels = new (std::nothrow) Rgba[count];
    if (!pixels) {
        engine::log("Bitmap: no memory for %u x %u pixels", width, height);
        return false;
    }
    m_data = pixels;
    m_width = width;
    m_hight = height;
    return true;
}

void Bitmap::resetBitmap()
{
    delete[] m_data;
    m_data = nullptr;
    m_width = 0;
    m_hight = 0;
}

Rgba* Bitmap::getAddr(unsigned int x, unsigned int y) const
{
    if (!m_data || x >= m_width || y >= m_hight) return nullptr;
    // Rows lie one after another: on a canvas 64 wide, column 3 of row 2 is pixel 2 * 64 + 3 =
    // 131.
    return m_data + static_cast<size_t>(y) * m_width + x;
}

void Bitmap::swap(Bitmap& other)
{
    std::swap(m_width, other.m_width);
    std::swap(m_hight, other.m_hight);
    std::swap(m_data, other.m_data);
}

void Bitmap::eraseColor(const Rgba& color)
{
    if (!m_data) return;
    Rgba fill = color;
    // With alpha 128 a red of 200 becomes (200 * 128) >> 8 = 100. Opaque colours skip this, since
    // 255 * 255 >> 8 is 254 and would darken them.
    if (fill.a != 255) {
        fill.r = static_cast<uint8_t>((fill.r * fill.a) >> 8);
        fill.g = static_cast<uint8_t>((fill.g * fill.a) >> 8);
        fill.b = static_cast<uint8_t>((fill.b * fill.a) >> 8);
    }
    const size_t count = getPixelLenth();
    for (size_t i = 0; i < count; ++i) m_data[i] = fill;
}

Bitmap* Bitmap::getDebugBitmap()
{
    Bitmap* bitmap = new Bitmap();
    if (!bitmap->allocateBitmap(64, 64)) {
        delete bitmap;
        return nullptr;
    }
    for (unsigned int y = 0; y < 64; ++y) {
        // The constructor takes alpha first, so (255, 255, 0, 0) is opaque red.
        Rgba color = y < 20 ? Rgba(255, 255, 0, 0) : y < 40 ? Rgba(255, 0, 255, 0) : Rgba(255, 0, 0, 255);
        for (unsigned int x = 0; x < 64; ++x) *bitmap->getAddr(x, y) = color;
    }
    return bitmap;
}
