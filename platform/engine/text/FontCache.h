#pragma once
// The TrueType fonts in use, loaded once per file and shared by every text that names them.

#include <string>
#include <unordered_map>

namespace engine {

class TrueTypeFont;

class FontCache {
public:
    static FontCache& getInstance();

    // The font of the file, loaded on first use and kept until removeAllFonts(); null when it cannot
    // be loaded (logged each time it is asked for).
    TrueTypeFont* getFont(const std::string& path);
    // Releases every font (and so their glyph caches); pointers handed out before are then invalid
    // unless their holders retained them.
    void removeAllFonts();
    size_t size() const { return _fonts.size(); }

private:
    FontCache() = default;
    ~FontCache();

    std::unordered_map<std::string, TrueTypeFont*> _fonts;
};

} // namespace engine
