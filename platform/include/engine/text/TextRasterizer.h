#pragma once
// Draws a UTF-8 string with a TrueType font into a bitmap: size, box, wrapping, alignment, extra
// spacing, line height, outline and colour. Labels turn the bitmap into a texture.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/text/TextLayout.h"

namespace engine {

class TrueTypeFont;

// How a text is to look. Lengths in points (1 point = 1 pixel).
struct TextDefinition {
    // A TTF or TTC file (its first face), found through the file utilities.
    std::string fontPath;
    float fontSize = 12.0f;
    // The box: a width of 0 fits the longest line (and never wraps), a height of 0 fits the lines.
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::Left;
    TextVAlignment vAlignment = TextVAlignment::Top;
    // With a box width, lines break to fit it (between words, or between Chinese characters).
    bool enableWrap = true;
    // Added between neighbouring glyphs of a line.
    float additionalKerning = 0.0f;
    // From one baseline to the next; 0 takes the font's.
    float lineHeight = 0.0f;
    // Width of the outline around every glyph; 0 draws none.
    float outlineSize = 0.0f;
    Color4B outlineColor = Color4B::BLACK;
    // The glyphs' colour in RGBA output (alpha scales the coverage).
    Color4B color = Color4B::WHITE;
};

enum class TextBitmapFormat {
    // One byte of coverage per pixel (glyph and outline together).
    Alpha8,
    // Straight (not premultiplied) RGBA: the colour over the outline colour.
    Rgba8,
};

// A drawn text: pixel rows top first, the size of the box in pixels.
struct TextBitmap {
    TextBitmapFormat format = TextBitmapFormat::Rgba8;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    // The box (the bitmap's size) and the extent of the laid-out lines, outline included.
    Size contentSize;
    Size textSize;
    int lineCount = 0;

    bool isEmpty() const { return pixels.empty(); }
};

class TextRasterizer {
public:
    // Empty (logged) when the font cannot be loaded or the box is too large; empty without a log for
    // an empty text with no box.
    static TextBitmap renderText(const std::string& text, const TextDefinition& definition,
                                 TextBitmapFormat format = TextBitmapFormat::Rgba8);
    // The same with a font at hand (the definition's path is not used).
    static TextBitmap renderText(TrueTypeFont* font, const std::string& text, const TextDefinition& definition,
                                 TextBitmapFormat format = TextBitmapFormat::Rgba8);

    // No side may pass this many pixels (the largest texture we make), nor a picture this many pixels.
    static constexpr int kMaxSide = 16384;
    static constexpr long kMaxPixels = 4096L * 4096L;
    // Larger fonts and outlines (points) come only from damaged files: each glyph would be a picture
    // of its own of that size, taking seconds and gigabytes for one text.
    static constexpr float kMaxFontSize = 1024.0f;
    static constexpr float kMaxOutline = 128.0f;
};

} // namespace engine
