/*
 * Breaks a string into lines and aligns lines in a box, without knowing what kind of font is used:
 * widths come from the callbacks in TextMetrics. breakTextLines walks the code points once per
 * line, remembering the last place where a break is allowed, and returns to it when a glyph passes
 * the edge. The character classes above it decide where text without spaces may break. The
 * alignedOffset pair then tells the callers how far to shift a line or the block.
 */
#include "engine/text/TextLayout.h"

namespace engine {

namespace {

// Rounding in the advances must not push text that fits exactly onto a second line.
constexpr float kWidthSlack = 0.01f;
constexpr size_t kNone = static_cast<size_t>(-1);

bool isBreakingSpace(char32_t c)
{
    // The no-break space U+00A0 is not listed, so it is measured like a letter and cannot hang
    // past the edge.
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool isCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that must not start a line: it belongs to the character before it.
bool isClosing(char32_t c)
{
    switch (c) {
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U';':
    case U':':
    case U')':
    case U']':
    case U'}':
    case 0x3001:
    case 0x3002:
    case 0x3009:
    case 0x300B:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0xFF01:
    case 0xFF09:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF1F:
    case 0x2026:
    case 0xFF5E:
    case 0x201D:
    case 0x2019:
        return true;
    default:
        return false;
    }
}

// Punctuation that must not end a line: it belongs to the character after it.
bool isOpening(char32_t c)
{
    switch (c) {
    case U'(':
    case U'[':
    case U'{':
    case 0x3008:
    case 0x300A:
    case 0x300C:
    case 0x300E:
    case 0x3010:
    case 0xFF08:
    case 0x201C:
    case 0x2018:
        return true;
    default:
        return false;
    }
}

} // namespace

// One CJK side is enough: a break may fall between U+4E2D and a Latin letter, but not between
// U+4E2D and U+3002, which is closing. Two Latin letters give false and wait for a space.
bool isCharacterBreak(char32_t a, char32_t b)
{
    return (isCjk(a) || isCjk(b)) && !isClosing(b) && !isOpening(a);
}

std::vector<TextLine> breakTextLines(const std::u32string& text, const TextMetrics& metrics, float maxWidth,
                                     float letterSpacing, std::vector<float>& penX)
{
    const size_t n = text.size();
    // Code points that are not placed, the line ends, keep 0.
    penX.assign(n, 0.0f);
    std::vector<TextLine> lines;
    size_t start = 0;
    for (;;) {
        float pen = 0.0f;
        float lineRight = 0.0f;
        size_t breakEnd = kNone;
        size_t breakNext = kNone;
        float breakWidth = 0.0f;
        bool placedAny = false;
        bool wrapped = false;
        char32_t previous = 0;
        size_t i = start;
        for (; i < n; ++i) {
            char32_t c = text[i];
            if (c == U'\n') break;
            if (c == U'\r') continue;
            bool space = isBreakingSpace(c);
            float x = pen;
            if (placedAny) {
                // The first space of a run fixes where the line ends, and later ones only move the
                // start of the next line. In "ab  cd" breakEnd stays 2 while breakNext becomes 4.
                if (space) {
                    if (!isBreakingSpace(previous)) {
                        breakEnd = i;
                        breakWidth = lineRight;
                    }
                    breakNext = i + 1;
                } else if (!isBreakingSpace(previous) && isCharacterBreak(previous, c)) {
                    breakEnd = i;
                    breakNext = i;
                    breakWidth = lineRight;
                }
                // Spacing and kerning go before a glyph, so a line's first glyph starts at 0. Two
                // advances of 10 with a spacing of 2 give pens 0 and 12 and a width of 22.
                x += letterSpacing;
                if (metrics.kerning) x += metrics.kerning(previous, c);
            }
            float advance = metrics.advance ? metrics.advance(c) : 0.0f;
            // Spaces may hang past the edge; the break then falls after them.
            if (maxWidth > 0.0f && placedAny && !space && x + advance > maxWidth + kWidthSlack) {
                if (breakEnd != kNone) {
                    lines.push_back({start, breakEnd, breakWidth});
                    // Code points after the break are measured again on the new line, which
                    // overwrites their penX.
                    start = breakNext;
                } else {
                    // A word with no break inside is cut: at width 25 and advance 10, "abcd"
                    // becomes "ab" and "cd".
                    lines.push_back({start, i, lineRight});
                    start = i;
                }
                wrapped = true;
                break;
            }
            penX[i] = x;
            pen = x + advance;
            if (!space) lineRight = pen;
            previous = c;
            placedAny = true;
        }
        if (wrapped) continue;
        size_t end = i;
        while (end > start && (isBreakingSpace(text[end - 1]) || text[end - 1] == U'\r')) --end;
        // Empty text gives one empty line, and a final newline adds an empty last line.
        lines.push_back({start, end, lineRight});
        if (i >= n) break;
        start = i + 1;
    }
    return lines;
}

float alignedOffset(float box, float content, TextHAlignment alignment)
{
    switch (alignment) {
    case TextHAlignment::Center:
        // Content larger than the box gives a negative offset and sticks out evenly: box 100 and
        // content 140 give -20.
        return (box - content) * 0.5f;
    case TextHAlignment::Right:
        return box - content;
    default:
        return 0.0f;
    }
}

float alignedOffset(float box, float content, TextVAlignment alignment)
{
    switch (alignment) {
    case TextVAlignment::Center:
        return (box - content) * 0.5f;
    case TextVAlignment::Bottom:
        return box - content;
    default:
        return 0.0f;
    }
}

} // namespace engine
