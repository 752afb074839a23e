#pragma once
// A small GIF89a writer for test pictures: any screen, colour tables, frame rectangles, delays, disposal
// and transparency written exactly as given, including what a damaged file would hold (rectangles off
// the screen, colour indices past the table, a background index past it).
//
// The image data is LZW with literal codes only (a clear code before the code width would grow), so
// what each pixel holds is exactly the index given.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace gif_writer {

struct Color {
    uint8_t r, g, b;
};

struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // width x height colour indices, rows top first.
    std::vector<uint8_t> pixels;
    // Empty: the frame uses the global table.
    std::vector<Color> localTable;
    // Without it the frame has no graphics-control block: no delay, disposal or transparency.
    bool hasControl = true;
    int delay = 10; // hundredths of a second
    int disposal = 1;
    int transparentIndex = -1;
    // LZW minimum code size; 0: from the table's size (at least 2).
    int codeSize = 0;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Color> globalTable;
    int backgroundIndex = 0;
    std::vector<Frame> frames;
};

// width x height pixels all of one index.
inline std::vector<uint8_t> filled(int width, int height, uint8_t index)
{
    return std::vector<uint8_t>(static_cast<size_t>(width) * height, index);
}

namespace detail {

inline void put16(std::vector<uint8_t>& out, int value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Table bits: the smallest power of two (at least 2 entries) holding the colours.
inline int tableBits(size_t colours)
{
    int bits = 1;
    while ((size_t(1) << bits) < colours) ++bits;
    return bits;
}

inline void putTable(std::vector<uint8_t>& out, const std::vector<Color>& table)
{
    const size_t size = size_t(1) << tableBits(table.size());
    for (size_t i = 0; i < size; ++i) {
        Color c = i < table.size() ? table[i] : Color{0, 0, 0};
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
}

inline std::vector<uint8_t> literalCodes(const std::vector<uint8_t>& pixels, int codeSize)
{
    const int clear = 1 << codeSize;
    const int width = codeSize + 1;
    // After this many literals a decoder would widen its codes; a clear code keeps them narrow.
    const int run = (1 << codeSize) - 2;
    std::vector<uint8_t> bytes;
    uint32_t buffer = 0;
    int bits = 0;
    auto put = [&](int code) {
        buffer |= static_cast<uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.push_back(static_cast<uint8_t>(buffer & 0xFF));
            buffer >>= 8;
            bits -= 8;
        }
    };
    put(clear);
    int sinceClear = 0;
    for (uint8_t pixel : pixels) {
        if (sinceClear == run) {
            put(clear);
            sinceClear = 0;
        }
        put(pixel);
        ++sinceClear;
    }
    put(clear + 1);
    if (bits > 0) bytes.push_back(static_cast<uint8_t>(buffer & 0xFF));
    return bytes;
}

} // namespace detail

inline std::vector<uint8_t> encode(const Picture& picture)
{
    using namespace detail;
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    put16(out, picture.width);
    put16(out, picture.height);
    if (picture.globalTable.empty()) {
        out.push_back(0x70);
    } else {
        const int bits = tableBits(picture.globalTable.size());
        out.push_back(static_cast<uint8_t>(0x80 | 0x70 | (bits - 1)));
    }
    out.push_back(static_cast<uint8_t>(picture.backgroundIndex));
    out.push_back(0);
    if (!picture.globalTable.empty()) putTable(out, picture.globalTable);

    for (const Frame& frame : picture.frames) {
        if (frame.hasControl) {
            const bool transparent = frame.transparentIndex >= 0;
            out.insert(out.end(), {0x21, 0xF9, 0x04});
            out.push_back(static_cast<uint8_t>((frame.disposal & 7) << 2 | (transparent ? 1 : 0)));
            put16(out, frame.delay);
            out.push_back(static_cast<uint8_t>(transparent ? frame.transparentIndex : 0));
            out.push_back(0);
        }
        out.push_back(0x2C);
        put16(out, frame.left);
        put16(out, frame.top);
        put16(out, frame.width);
        put16(out, frame.height);
        const std::vector<Color>& table = frame.localTable.empty() ? picture.globalTable : frame.localTable;
        if (frame.localTable.empty()) {
            out.push_back(0);
        } else {
            out.push_back(static_cast<uint8_t>(0x80 | (tableBits(frame.localTable.size()) - 1)));
            putTable(out, frame.localTable);
        }
        const int codeSize =
            frame.codeSize > 0 ? frame.codeSize : std::max(2, table.empty() ? 2 : tableBits(table.size()));
        out.push_back(static_cast<uint8_t>(codeSize));
        const std::vector<uint8_t> codes = literalCodes(frame.pixels, codeSize);
        for (size_t at = 0; at < codes.size(); at += 255) {
            const size_t length = std::min<size_t>(255, codes.size() - at);
            out.push_back(static_cast<uint8_t>(length));
            out.insert(out.end(), codes.begin() + static_cast<long>(at),
                       codes.begin() + static_cast<long>(at + length));
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

} // namespace gif_writer
