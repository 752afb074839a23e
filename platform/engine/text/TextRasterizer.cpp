/*
 * Draws a string into a pixel buffer, either coverage alone or coloured text with an optional
 * outline. The overload taking a definition's font path gets the font from FontCache and passes it
 * to the other one, which does the work. That one checks sizes, breaks the lines, settles the box
 * and then blits glyphs into two coverage planes, fill and edge, which are merged at the end. A
 * refused input is logged and returns a bitmap without pixels, so callers must check for that.
 */
#include "engine/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/text/FontCache.h"
#include "engine/text/TrueTypeFont.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Within a picture's reach of the box on either side: glyphs placed there can still touch it.
bool isNearTheBox(float position)
{
    // NaN and infinity compare false here, so they are rejected too and do not reach lround.
    return std::fabs(position) < 4.0f * TextRasterizer::kMaxSide;
}

// Overlapping glyphs (tight spacing, negative kerning) keep the stronger coverage, not a sum that clips.
void blitCoverage(std::vector<uint8_t>& canvas, int canvasWidth, int canvasHeight, const GlyphBitmap& glyph, int left,
                  int top)
{
    for (int y = 0; y < glyph.height; ++y) {
        int cy = top + y;
        // Rows and columns outside the canvas are skipped one by one, so left and top may be
        // negative.
        if (cy < 0 || cy >= canvasHeight) continue;
        const uint8_t* source = glyph.coverage.data() + static_cast<size_t>(y) * glyph.width;
        uint8_t* target = canvas.data() + static_cast<size_t>(cy) * canvasWidth;
        for (int x = 0; x < glyph.width; ++x) {
            int cx = left + x;
            if (cx < 0 || cx >= canvasWidth) continue;
            target[cx] = std::max(target[cx], source[x]);
        }
    }
}

uint8_t scale255(int a, int b)
{
    // Multiplies two values of 0 to 255 as fractions of 255, to the nearest step: 128 and 128 give
    // 16511 / 255 = 64, and 255 leaves the other value unchanged.
    return static_cast<uint8_t>((a * b + 127) / 255);
}

} // namespace

TextBitmap TextRasterizer::renderText(const std::string& text, const TextDefinition& definition,
                                      TextBitmapFormat format)
{
    TrueTypeFont* font = FontCache::getInstance().getFont(definition.fontPath);
    if (!font) {
        TextBitmap empty;
        empty.format = format;
        log("TextRasterizer: no font \"%s\" for \"%s\"", definition.fontPath.c_str(), text.c_str());
        return empty;
    }
    return renderText(font, text, definition, format);
}

TextBitmap TextRasterizer::renderText(TrueTypeFont* font, const std::string& text, const TextDefinition& definition,
                                      TextBitmapFormat format)
{
    TextBitmap result;
    result.format = format;
    if (!font) {
        log("TextRasterizer: no font for \"%s\"", text.c_str());
        return result;
    }
    const float size = definition.fontSize;
    // The negated comparison also refuses NaN, which would pass a plain size <= 0 test. The
    // outline check below works the same way, while a negative outline passes it and is raised to
    // 0.
    if (!(size > 0.0f) || size > kMaxFontSize) {
        log("TextRasterizer: font size %.2f is out of range", size);
        return result;
    }
    if (!(definition.outlineSize <= kMaxOutline)) {
        log("TextRasterizer: outline %.2f is out of range", definition.outlineSize);
        return result;
    }
    const float outline = std::max(0.0f, definition.outlineSize);
    const std::u32string codes = utf8ToUtf32(text);
    const FontMetrics metrics = font->getMetrics(size);
    const float lineHeight = definition.lineHeight > 0.0f ? definition.lineHeight : metrics.lineHeight;

    TextMetrics measure;
    measure.advance = [font, size](char32_t c) {
        // Measuring already renders the plain glyph into the font's cache, and the drawing loop
        // takes it from there.
        const GlyphBitmap* glyph = font->getGlyph(c, size);
        return glyph ? glyph->advance : 0.0f;
    };
    measure.kerning = [font, size](char32_t a, char32_t b) { return font->getKerning(a, b, size); };
    // The outline needs room on both sides inside the box.
    float wrapWidth = 0.0f;
    if (definition.enableWrap && definition.dimensions.width > 0.0f) {
        // The floor of 1 keeps wrapping on when the outline eats the whole width, because
        // breakTextLines takes 0 or less as no limit. A width of 3 with an outline of 2 would
        // otherwise give -1.
        wrapWidth = std::max(1.0f, definition.dimensions.width - 2.0f * outline);
    }
    std::vector<float> penX;
    std::vector<TextLine> lines;
    // Empty text is kept away from breakTextLines, which would return one empty line; here it must
    // count as no lines and no height.
    if (!codes.empty()) lines = breakTextLines(codes, measure, wrapWidth, definition.additionalKerning, penX);

    float longest = 0.0f;
    for (const TextLine& line : lines) longest = std::max(longest, line.width);
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    if (!lines.empty()) result.textSize = Size(longest + 2.0f * outline, blockHeight + 2.0f * outline);
    result.lineCount = static_cast<int>(lines.size());
    Size box(definition.dimensions.width > 0.0f ? definition.dimensions.width : std::ceil(result.textSize.width),
             definition.dimensions.height > 0.0f ? definition.dimensions.height : std::ceil(result.textSize.height));
    // A box from a file may hold any float: it is checked before it becomes a pixel count.
    if (!(box.width <= kMaxSide) || !(box.height <= kMaxSide)) {
        log("TextRasterizer: %g x %g points is too large for \"%s\"", box.width, box.height, text.c_str());
        return result;
    }
    const int width = static_cast<int>(std::ceil(box.width));
    const int height = static_cast<int>(std::ceil(box.height));
    // An empty box returns without a log. The text size and line count are already filled in, but
    // contentSize and the pixels are not.
    if (width <= 0 || height <= 0) return result;
    // Two sides that each pass their own limit can still multiply to too many pixels.
    if (static_cast<long>(width) * height > kMaxPixels) {
        log("TextRasterizer: %d x %d pixels is too large for \"%s\"", width, height, text.c_str());
        return result;
    }
    result.contentSize = box;

    const size_t area = static_cast<size_t>(width) * height;
    std::vector<uint8_t> fill(area, 0);
    // The edge plane stays empty without an outline, and its emptiness is the later test for that.
    std::vector<uint8_t> edge(outline > 0.0f ? area : 0, 0);
    // Alignment happens inside the box less the outline: a box 100 high, outline 2 and a centred
    // block of 46 give 2 + (96 - 46) / 2 = 27.
    const float blockTop = outline + alignedOffset(box.height - 2.0f * outline, blockHeight, definition.vAlignment);
    // A line taller or shorter than the font shares the difference above and below the glyphs.
    const float glyphSpan = metrics.ascender - metrics.descender;
    for (size_t k = 0; k < lines.size(); ++k) {
        const TextLine& line = lines[k];
        float lineX = outline + alignedOffset(box.width - 2.0f * outline, line.width, definition.hAlignment);
        // The baseline is measured down from the box's top. With a line height of 30, ascender 20
        // and descender -5, it lies 2.5 + 20 = 22.5 below the line's top.
        const float baselineY = blockTop + k * lineHeight + (lineHeight - glyphSpan) * 0.5f + metrics.ascender;
        // Spacing and line heights from a file may put glyphs anywhere: those far outside the box
        // draw nothing, and are left before their place becomes an int.
        if (!isNearTheBox(baselineY)) continue;
        const int baseline = static_cast<int>(std::lround(baselineY));
        for (size_t i = line.begin; i < line.end; ++i) {
            char32_t c = codes[i];
            // A carriage return can lie inside a line with its penX still 0, so its glyph would
            // land at the line's start.
            if (c == U'\r' || !isNearTheBox(lineX + penX[i])) continue;
            // The pen is rounded once and shared by the outlined and the plain glyph, so the two
            // stay aligned.
            int pen = static_cast<int>(std::lround(lineX + penX[i]));
            if (outline > 0.0f) {
                if (const GlyphBitmap* shape = font->getGlyph(c, size, outline)) {
                    blitCoverage(edge, width, height, *shape, pen + shape->left, baseline - shape->top);
                }
            }
            if (const GlyphBitmap* glyph = font->getGlyph(c, size)) {
                blitCoverage(fill, width, height, *glyph, pen + glyph->left, baseline - glyph->top);
            }
        }
    }

    result.width = width;
    result.height = height;
    if (format == TextBitmapFormat::Alpha8) {
        result.pixels = std::move(fill);
        // Alpha8 holds one shape, the union of glyph and outline; the definition's colours are not
        // used.
        for (size_t p = 0; p < edge.size(); ++p) result.pixels[p] = std::max(result.pixels[p], edge[p]);
        return result;
    }
    const Color4B& color = definition.color;
    const Color4B& outlineColor = definition.outlineColor;
    result.pixels.resize(area * 4);
    for (size_t p = 0; p < area; ++p) {
        uint8_t* out = result.pixels.data() + p * 4;
        int front = scale255(fill[p], color.a);
        // The outline gets only what the text over it leaves free, so the sum stays within 255.
        // Half-covered opaque text (128) over a full opaque outline gives back = 127 and alpha =
        // 255.
        int back = edge.empty() ? 0 : scale255(scale255(edge[p], outlineColor.a), 255 - front);
        int alpha = front + back;
        // Uncovered pixels keep the text colour, so filtering at glyph edges does not darken them.
        if (alpha == 0 || back == 0) {
            out[0] = color.r;
            out[1] = color.g;
            out[2] = color.b;
        } else {
            // Colours are averaged by their share and not premultiplied; adding alpha / 2 rounds
            // to nearest. Red 255 over 0 with shares 128 and 127 gives 128.
            out[0] = static_cast<uint8_t>((color.r * front + outlineColor.r * back + alpha / 2) / alpha);
            out[1] = static_cast<uint8_t>((color.g * front + outlineColor.g * back + alpha / 2) / alpha);
            out[2] = static_cast<uint8_t>((color.b * front + outlineColor.b * back + alpha / 2) / alpha);
        }
        out[3] = static_cast<uint8_t>(alpha);
    }
    return result;
}

} // namespace engine
