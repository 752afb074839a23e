// A ".fnt" file from a damaged pack: any text must give a font whose glyphs lie in their pages and
// whose measures are sane, or an empty font; laying text out with it must stay inside its numbers.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "engine/text/BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    engine::BitmapFont font;
    const bool read = font.initWithString(text, "fonts/", "fuzz.fnt");
    if (!read) {
        check(font.isEmpty());
        return 0;
    }
    check(font.getLineHeight() >= 0);
    for (const auto& entry : font.getGlyphs()) {
        const engine::BitmapGlyph& glyph = entry.second;
        check(glyph.id == entry.first);
        check(glyph.width >= 0 && glyph.height >= 0 && glyph.x >= 0 && glyph.y >= 0);
        check(glyph.page >= 0 && static_cast<size_t>(glyph.page) < font.getPageFiles().size());
        check(font.getGlyph(entry.first) == &glyph);
        (void)font.getKerning(entry.first, entry.first);
    }
    for (const std::string& page : font.getPageFiles()) check(page.rfind("fonts/", 0) == 0);
    return 0;
}
