/*
 * Turns a UTF-8 string into placed quads in two passes. The first decodes the string and has
 * breakTextLines split it, measuring through callbacks into the font and filling one pen position
 * per code point. The second aligns the lines in the box and adds each line's offset to its pen
 * positions, which count from the start of the line. Nothing is kept between calls.
 */
#include "engine/text/BitmapTextLayout.h"

#include <algorithm>

#include "engine/text/BitmapFont.h"
#include "engine/text/Utf8.h"

namespace engine {

BitmapTextLayout BitmapTextLayout::layout(const BitmapFont& font, const std::string& text,
                                          const BitmapTextOptions& options)
{
    BitmapTextLayout result;
    if (font.isEmpty() || text.empty()) return result;
    const std::u32string codes = utf8ToUtf32(text);
    const float lineHeight = options.lineHeight > 0.0f ? options.lineHeight : static_cast<float>(font.getLineHeight());

    TextMetrics measure;
    // A missing glyph is reported here, while measuring, so the placement loop can skip it
    // silently. It has no advance of its own.
    measure.advance = [&font](char32_t c) {
        if (c == U'\n' || c == U'\r') return 0.0f;
        const BitmapGlyph* glyph = font.getGlyph(c);
        if (!glyph) {
            font.reportMissingGlyph(c);
            return 0.0f;
        }
        return static_cast<float>(glyph->xAdvance);
    };
    measure.kerning = [&font](char32_t a, char32_t b) { return static_cast<float>(font.getKerning(a, b)); };
    std::vector<float> penX;
    std::vector<TextLine> lines =
        breakTextLines(codes, measure, options.dimensions.width, options.additionalKerning, penX);

    float longest = 0.0f;
    for (const TextLine& line : lines) longest = std::max(longest, line.width);
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    result.textSize = Size(longest, blockHeight);
    result.lineCount = static_cast<int>(lines.size());
    result.contentSize = Size(options.dimensions.width > 0.0f ? options.dimensions.width : longest,
                              options.dimensions.height > 0.0f ? options.dimensions.height : blockHeight);

    const float boxHeight = result.contentSize.height;
    const float blockTop = alignedOffset(boxHeight, blockHeight, options.vAlignment);
    for (size_t k = 0; k < lines.size(); ++k) {
        const TextLine& line = lines[k];
        const float lineX = alignedOffset(result.contentSize.width, line.width, options.hAlignment);
        const float lineTop = blockTop + k * lineHeight;
        for (size_t i = line.begin; i < line.end; ++i) {
            const BitmapGlyph* glyph = font.getGlyph(codes[i]);
            // A glyph without area, such as a space, has already moved its neighbours through
            // penX.
            if (!glyph || glyph->width == 0 || glyph->height == 0) continue;
            PlacedGlyph placed;
            placed.id = glyph->id;
            placed.page = glyph->page;
            placed.line = static_cast<int>(k);
            placed.source = Rect(glyph->x, glyph->y, glyph->width, glyph->height);
            // The file measures down from the line's top; the label measures up from the box's bottom.
            float top = lineTop + glyph->yOffset;
            // The quad's y is the glyph's bottom edge. In a box 100 high, a glyph 20 high whose
            // top lies 10 below the box's top gets y = 100 - 10 - 20 = 70.
            placed.quad =
                Rect(lineX + penX[i] + glyph->xOffset, boxHeight - top - glyph->height, glyph->width, glyph->height);
            result.glyphs.push_back(placed);
        }
    }
    return result;
}

} // namespace engine
