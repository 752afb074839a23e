// A TrueType file from a damaged pack: any bytes must give a font or a refusal, and a font's
// glyphs, outlines, measures and kerning must come out within their own numbers.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/text/TrueTypeFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The font is read from a path: one memory file per process holds each input in turn.
    static FuzzScratch scratch("ttf-fuzz");
    const std::string& path = scratch.hold(data, size);
    engine::TrueTypeFont font;
    if (!font.initWithFile(path)) return 0;
    for (float points : {12.0f, 40.0f}) {
        const engine::FontMetrics metrics = font.getMetrics(points);
        check(std::isfinite(metrics.ascender) && std::isfinite(metrics.descender) &&
              std::isfinite(metrics.lineHeight));
        for (char32_t code : {U'A', U'g', U' ', U'\u4e2d', U'\U0001F600'}) {
            for (float outline : {0.0f, 2.0f}) {
                const engine::GlyphBitmap* glyph = font.getGlyph(code, points, outline);
                if (!glyph) continue;
                check(glyph->width >= 0 && glyph->height >= 0);
                check(glyph->coverage.size() == static_cast<size_t>(glyph->width) * glyph->height);
                check(std::isfinite(glyph->advance));
            }
            check(std::isfinite(font.getKerning(code, U'A', points)));
        }
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
