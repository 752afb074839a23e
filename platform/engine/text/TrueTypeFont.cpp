/*
 * Reads a font file through FreeType and hands out its metrics, kerning and rendered glyphs.
 * initWithFile must succeed first; until then the measuring calls return defaults, zero or null.
 * They go through selectSize before anything else, because the face holds one current size that
 * they share. A glyph asked for the first time is rendered by renderGlyph, copied out of
 * FreeType's memory and stored in _glyphs, where later calls find it.
 */
#include "engine/text/TrueTypeFont.h"

#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

// One library for the process, on the GL thread like every font; it lives as long as the process.
FT_Library library()
{
    // The start is tried once: after a failure this stays null and initWithFile refuses to load.
    static FT_Library instance = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) {
            log("TrueTypeFont: FreeType does not start");
            return static_cast<FT_Library>(nullptr);
        }
        return created;
    }();
    return instance;
}

long toFixed26(float value)
{
    // FreeType counts lengths in 1/64 units, so 12.5 becomes 800.
    return std::lround(value * 64.0f);
}

// Copies an 8-bit grey FreeType bitmap into top-first rows (FreeType rows may run bottom up).
void copyCoverage(const FT_Bitmap& bitmap, GlyphBitmap& glyph)
{
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    // Another pixel mode leaves a blank bitmap of the right size.
    if (glyph.coverage.empty() || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    int pitch = bitmap.pitch;
    for (int y = 0; y < glyph.height; ++y) {
        // Rows are copied one at a time because the pitch may be wider than the glyph. With a
        // negative pitch the top row is the last in memory, which is why the index is turned
        // round.
        const unsigned char* row = pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(y) * pitch
                                              : bitmap.buffer + static_cast<ptrdiff_t>(glyph.height - 1 - y) * -pitch;
        std::memcpy(glyph.coverage.data() + static_cast<size_t>(y) * glyph.width, row, glyph.width);
    }
}

} // namespace

TrueTypeFont* TrueTypeFont::create(const std::string& path, int faceIndex)
{
    return engine::createWith(new TrueTypeFont(), &TrueTypeFont::initWithFile, path, faceIndex);
}

TrueTypeFont::TrueTypeFont() = default;

TrueTypeFont::~TrueTypeFont()
{
    if (_stroker) FT_Stroker_Done(_stroker);
    if (_face) FT_Done_Face(_face);
}

bool TrueTypeFont::initWithFile(const std::string& path, int faceIndex)
{
    // A loaded font refuses a second init, which would otherwise replace the face its cached
    // glyphs came from.
    if (_face || !library()) return false;
    std::string fullPath = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        log("TrueTypeFont: no font file \"%s\"", path.c_str());
        return false;
    }
    if (FileUtils::getInstance()->getFileSize(fullPath) <= 0) {
        log("TrueTypeFont: \"%s\" is empty or unreadable", path.c_str());
        return false;
    }
    // FreeType maps the file itself: only the pages of the glyphs drawn are read, where a copy in memory
    // would keep every byte of a font with thousands of glyphs resident.
    FT_Face face = nullptr;
    FT_Error error = FT_New_Face(library(), fullPath.c_str(), faceIndex, &face);
    if (error != 0 || !face) {
        log("TrueTypeFont: \"%s\" is not a font FreeType reads (error %d)", path.c_str(), error);
        return false;
    }
    if (!FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        log("TrueTypeFont: \"%s\" has no scalable Unicode glyphs", path.c_str());
        // The face is not yet in _face, so the destructor would not free it.
        FT_Done_Face(face);
        return false;
    }
    _face = face;
    _path = fullPath;
    _familyName = face->family_name ? face->family_name : "";
    // If no stroker can be made the font still loads: renderGlyph then refuses outlined glyphs and
    // renders plain ones.
    FT_Stroker_New(library(), &_stroker);
    return true;
}

bool TrueTypeFont::hasGlyph(char32_t code) const
{
    // Index 0 is FreeType's answer for a code point the font does not map.
    return _face && FT_Get_Char_Index(_face, code) != 0;
}

bool TrueTypeFont::selectSize(float size)
{
    if (!_face || !(size > 0.0f)) return false;
    long fixed = toFixed26(size);
    // Sizes are compared in 1/64 steps, so 12.0 and 12.005 both become 768 and share one selection
    // and one set of cached glyphs.
    if (fixed == _selectedSize) return true;
    // At 72 dpi a point is a pixel; a width of 0 means the same as the height.
    if (FT_Set_Char_Size(_face, 0, fixed, 72, 72) != 0) {
        log("TrueTypeFont: size %.2f is refused by \"%s\"", size, _path.c_str());
        return false;
    }
    _selectedSize = fixed;
    return true;
}

FontMetrics TrueTypeFont::getMetrics(float size)
{
    FontMetrics metrics;
    if (!selectSize(size)) return metrics;
    const FT_Size_Metrics& m = _face->size->metrics;
    metrics.ascender = m.ascender / 64.0f;
    metrics.descender = m.descender / 64.0f;
    metrics.lineHeight = m.height / 64.0f;
    return metrics;
}

const GlyphBitmap* TrueTypeFont::getGlyph(char32_t code, float size, float outlineSize)
{
    if (!selectSize(size)) return nullptr;
    long outline = outlineSize > 0.0f ? toFixed26(outlineSize) : 0;
    // Size goes in the high half and outline in the low half: size 12 with outline 1.5 gives 768
    // and 96.
    uint64_t key = (static_cast<uint64_t>(_selectedSize) << 32) | static_cast<uint32_t>(outline);
    auto& glyphs = _glyphs[key];
    auto found = glyphs.find(code);
    // Map entries keep their address when the map grows, so the pointer holds until the font is
    // destroyed.
    if (found != glyphs.end()) return &found->second;
    GlyphBitmap glyph;
    // A failure is not stored, and the next request tries again.
    if (!renderGlyph(code, outline / 64.0f, glyph)) return nullptr;
    return &glyphs.emplace(code, std::move(glyph)).first->second;
}

bool TrueTypeFont::renderGlyph(char32_t code, float outlineSize, GlyphBitmap& glyph)
{
    // An unmapped code point gives index 0, so the font's missing-glyph shape is rendered for it.
    FT_UInt index = FT_Get_Char_Index(_face, code);
    // Embedded bitmaps cannot be stroked; outlines keep the plain and the outlined glyph alike.
    if (FT_Load_Glyph(_face, index, FT_LOAD_NO_BITMAP) != 0) {
        log("TrueTypeFont: glyph U+%04X does not load from \"%s\"", static_cast<unsigned>(code), _path.c_str());
        return false;
    }
    // The slot belongs to the face and the next load overwrites it, so what is needed is copied
    // out before returning.
    FT_GlyphSlot slot = _face->glyph;
    glyph.advance = slot->advance.x / 64.0f;
    if (outlineSize <= 0.0f) {
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
        copyCoverage(slot->bitmap, glyph);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        return true;
    }
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || !_stroker) return false;
    FT_Glyph shape = nullptr;
    // The stroker works on a separate copy of the shape. Both calls below replace that copy and
    // destroy the old one when they succeed, so FT_Done_Glyph frees whichever is current, also
    // after a failure.
    if (FT_Get_Glyph(slot, &shape) != 0) return false;
    FT_Stroker_Set(_stroker, toFixed26(outlineSize), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // The outer border alone encloses the glyph and its outline: the plain glyph is drawn over it.
    bool ok = FT_Glyph_StrokeBorder(&shape, _stroker, 0, 1) == 0 &&
              FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
    if (ok) {
        auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(shape);
        copyCoverage(bitmap->bitmap, glyph);
        glyph.left = bitmap->left;
        glyph.top = bitmap->top;
    }
    FT_Done_Glyph(shape);
    return ok;
}

float TrueTypeFont::getKerning(char32_t left, char32_t right, float size)
{
    if (!selectSize(size) || !FT_HAS_KERNING(_face)) return 0.0f;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(_face, FT_Get_Char_Index(_face, left), FT_Get_Char_Index(_face, right), FT_KERNING_DEFAULT,
                       &delta) != 0) {
        return 0.0f;
    }
    // The default mode rounds kerning to the pixel grid, so this gives whole pixels.
    return delta.x / 64.0f;
}

} // namespace engine
