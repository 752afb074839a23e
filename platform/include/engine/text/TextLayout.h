#pragma once
// Line breaking and alignment shared by the TrueType and the bitmap-font text: where a string's lines
// break within a width and where each character's pen stands on its line.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment {
    Left,
    Center,
    Right
};
enum class TextVAlignment {
    Top,
    Center,
    Bottom
};

// The characters [begin, end) drawn on one line, spaces at the break left out, and their width
// (from the first pen position to the end of the last non-space advance).
struct TextLine {
    size_t begin = 0;
    size_t end = 0;
    float width = 0.0f;
};

// How far a character moves the pen and how a pair of neighbours adjusts it (may be empty), in pixels.
struct TextMetrics {
    std::function<float(char32_t)> advance;
    std::function<float(char32_t, char32_t)> kerning;
};

// Breaks the text at newlines and, when maxWidth > 0, wherever the next character would pass maxWidth:
// after the last space of the line, else between two characters where one is Chinese, Japanese or
// Korean (not before closing or after opening punctuation), else before the character that does not
// fit, so a single word wider than the line is cut. letterSpacing is added between neighbours.
// penX[i] is the pen position of character i within its line. Always at least one line.
std::vector<TextLine> breakTextLines(const std::u32string& text, const TextMetrics& metrics, float maxWidth,
                                     float letterSpacing, std::vector<float>& penX);

// Where content of the given extent starts inside a box: 0, centred, or flush with the far side
// (for vertical alignment the top is 0). Content larger than the box starts before 0 when centred or
// aligned to the far side.
float alignedOffset(float box, float content, TextHAlignment alignment);
float alignedOffset(float box, float content, TextVAlignment alignment);

// Whether a line may break between a and b for script reasons alone (CJK text breaks between characters).
bool isCharacterBreak(char32_t a, char32_t b);

} // namespace engine
