#pragma once
// A bitmap font described by a text ".fnt" file: the glyphs' places in one or more page pictures,
// their offsets and advances, the line height and baseline, and the kerning pairs.
//
// The file is a list of lines "tag key=value key=value ..." (values may be quoted), with the tags
// info, common (lineHeight, base, scaleW, scaleH, pages), page (id, file), chars, char (id, x, y,
// width, height, xoffset, yoffset, xadvance, page) and kerning (first, second, amount); kernings
// and unknown tags or keys are skipped. Lengths are pixels of the page pictures.

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

struct BitmapGlyph {
    uint32_t id = 0;
    // The glyph's rectangle in its page picture, origin top-left.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // From the pen to the rectangle's left edge, and from the line's top down to its top edge.
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    int page = 0;
};

class BitmapFont : public Ref {
public:
    // An autoreleased font read from the file (found through the file utilities), or null (logged).
    static BitmapFont* create(const std::string& fntPath);

    BitmapFont();
    ~BitmapFont() override;
    bool initWithFile(const std::string& fntPath);
    // Parses the text of a file; page names are taken relative to the folder given ("" or ending in "/").
    // A bad file is logged with its line and leaves the font empty.
    bool initWithString(const std::string& contents, const std::string& folder, const std::string& name = "");

    // The glyph of a code point, or null.
    const BitmapGlyph* getGlyph(uint32_t id) const;
    const std::unordered_map<uint32_t, BitmapGlyph>& getGlyphs() const { return _glyphs; }
    // The pair's extra advance (usually negative), 0 for pairs the file does not name.
    int getKerning(uint32_t first, uint32_t second) const;
    size_t getKerningCount() const { return _kernings.size(); }
    int getLineHeight() const { return _lineHeight; }
    int getBase() const { return _base; }
    int getFontSize() const { return _fontSize; }
    int getPageWidth() const { return _scaleWidth; }
    int getPageHeight() const { return _scaleHeight; }
    // Page pictures by page id: the folder given plus the name in the file.
    const std::vector<std::string>& getPageFiles() const { return _pageFiles; }
    bool isEmpty() const { return _glyphs.empty(); }

    // Logs the first request of a code point the font lacks (texts are laid out again and again).
    void reportMissingGlyph(uint32_t id) const;

private:
    void clear();
    static uint64_t pairKey(uint32_t first, uint32_t second) { return (static_cast<uint64_t>(first) << 32) | second; }

    std::unordered_map<uint32_t, BitmapGlyph> _glyphs;
    std::unordered_map<uint64_t, int> _kernings;
    std::vector<std::string> _pageFiles;
    int _lineHeight = 0;
    int _base = 0;
    int _fontSize = 0;
    int _scaleWidth = 0;
    int _scaleHeight = 0;
    std::string _name;
    mutable std::set<uint32_t> _reportedMissing;
};

} // namespace engine
