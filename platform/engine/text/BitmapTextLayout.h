#pragma once
// Places the glyphs of a string set in a bitmap font, so that a label can draw one quad per glyph.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/text/TextLayout.h"

namespace engine {

class BitmapFont;

// How the string is set; lengths in pixels of the font's pages.
struct BitmapTextOptions {
    // The box: a width of 0 fits the longest line (no wrapping), a height of 0 fits the lines.
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::Left;
    TextVAlignment vAlignment = TextVAlignment::Top;
    // Added between neighbouring glyphs, on top of the font's kerning pairs.
    float additionalKerning = 0.0f;
    // From one line's top to the next; 0 takes the font's.
    float lineHeight = 0.0f;
};

struct PlacedGlyph {
    uint32_t id = 0;
    int page = 0;
    // The glyph's rectangle in its page picture (origin top-left, as in the file).
    Rect source;
    // Where its quad goes in the label: origin bottom-left of the box, y up, as nodes draw.
    Rect quad;
    int line = 0;
};

struct BitmapTextLayout {
    // Glyphs with a rectangle, in string order; spaces move the pen but place nothing.
    std::vector<PlacedGlyph> glyphs;
    // The box, and the extent of the lines.
    Size contentSize;
    Size textSize;
    int lineCount = 0;

    // Lays out the string; code points the font lacks are skipped (logged once per font).
    static BitmapTextLayout layout(const BitmapFont& font, const std::string& text,
                                   const BitmapTextOptions& options = BitmapTextOptions());
};

} // namespace engine
