#pragma once
// A TrueType font file (TTF, or the first face of a TTC collection) read with FreeType, with its glyphs
// rendered to 8-bit coverage and cached per size and outline. Sizes are in points; 1 point = 1 pixel.
// A FreeType face is not safe across threads: fonts are used on the GL thread only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace engine {

// One rendered glyph: coverage rows top first, placed relative to the pen on the baseline.
struct GlyphBitmap {
    std::vector<uint8_t> coverage;
    int width = 0;
    int height = 0;
    // Pixels from the pen to the bitmap's left column, and from the baseline up to its top row.
    int left = 0;
    int top = 0;
    // Pixels the pen moves on (the outline does not change it).
    float advance = 0.0f;
};

// Vertical measures at one size, in pixels: ascender above the baseline (positive), descender below it
// (negative), and the font's distance between baselines.
struct FontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineHeight = 0.0f;
};

class TrueTypeFont : public Ref {
public:
    // An autoreleased font read from the file (resolved through the file utilities), or null (logged).
    static TrueTypeFont* create(const std::string& path, int faceIndex = 0);

    TrueTypeFont();
    ~TrueTypeFont() override;
    bool initWithFile(const std::string& path, int faceIndex = 0);

    const std::string& getPath() const { return _path; }
    const std::string& getFamilyName() const { return _familyName; }
    // Whether the font has its own glyph for the code point (others draw the font's missing-glyph box).
    bool hasGlyph(char32_t code) const;

    FontMetrics getMetrics(float size);
    // The glyph at a size; with outlineSize > 0 (pixels) the shape widened by the outline on every side,
    // which is drawn under the plain glyph. Cached until the font goes; null when it cannot be rendered.
    const GlyphBitmap* getGlyph(char32_t code, float size, float outlineSize = 0.0f);
    // The font's own pair adjustment, pixels (0 for fonts without a kerning table).
    float getKerning(char32_t left, char32_t right, float size);

private:
    bool selectSize(float size);
    bool renderGlyph(char32_t code, float outlineSize, GlyphBitmap& glyph);

    FT_FaceRec_* _face = nullptr;
    FT_StrokerRec_* _stroker = nullptr;
    std::string _path;
    std::string _familyName;
    long _selectedSize = -1;
    // Keyed by size and outline, both in 1/64 pixel.
    std::unordered_map<uint64_t, std::unordered_map<char32_t, GlyphBitmap>> _glyphs;
};

} // namespace engine
