#include "engine/text/FontCache.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/text/TrueTypeFont.h"

namespace engine {

FontCache& FontCache::getInstance()
{
    static FontCache instance;
    return instance;
}

FontCache::~FontCache()
{
    removeAllFonts();
}

TrueTypeFont* FontCache::getFont(const std::string& path)
{
    // Keyed by the file found, so two names of one file share it and a changed search path is obeyed.
    std::string fullPath = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        log("FontCache: no font file \"%s\"", path.c_str());
        return nullptr;
    }
    auto found = _fonts.find(fullPath);
    if (found != _fonts.end()) return found->second;
    auto* font = new TrueTypeFont();
    if (!font->initWithFile(fullPath)) {
        font->release();
        return nullptr;
    }
    _fonts.emplace(fullPath, font);
    return font;
}

void FontCache::removeAllFonts()
{
    for (auto& entry : _fonts) entry.second->release();
    _fonts.clear();
}

} // namespace engine
