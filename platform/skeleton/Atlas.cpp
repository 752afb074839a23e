/*
 * Reads a text atlas line by line into pages, which stand for pictures, and the named regions cut
 * from them. A malformed line fails the whole atlas and empties it. A region belongs to the page
 * line last seen above it and keeps a raw pointer to that page, so the pages have to live as long
 * as the regions. A picture loads while its page line is read or at the first getTexture; one that
 * cannot be loaded leaves its page without a texture but does not fail the atlas. Pages can also
 * be added from code.
 */
#include "skeleton/Atlas.h"

#include <charconv>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine::skeleton {

namespace {

constexpr const char* kHeader = "salon-atlas";

// Splits a line into words; a word in double quotes may hold spaces (names of slots and pictures do).
// False when a quote is not closed.
bool splitWords(const std::string& line, std::vector<std::string>& words)
{
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // Counting '\r' as a blank lets text with CRLF line ends read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A quote opens a quoted word at the start of a word alone; inside a bare word it is kept
        // as an ordinary character. An empty pair of quotes gives an empty word.
        if (c == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            words.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

// Accepts a whole decimal integer with an optional minus sign; a plus sign, a blank, trailing text
// or a value beyond int makes it fail. On trailing text out has already been set, as with 12 for
// "12x".
bool parseInt(const std::string& text, int& out)
{
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// "A<sep>B" as two integers.
bool parsePair(const std::string& text, char separator, int& a, int& b)
{
    // Splits at the first separator, so "1x2x3" fails because "2x3" is not an integer. On failure
    // a may already have been changed.
    size_t at = text.find(separator);
    if (at == std::string::npos) return false;
    return parseInt(text.substr(0, at), a) && parseInt(text.substr(at + 1), b);
}

bool parseFilter(const std::string& text, AtlasFilter& out)
{
    if (text == "linear")
        out = AtlasFilter::Linear;
    else if (text == "nearest")
        out = AtlasFilter::Nearest;
    else
        return false;
    return true;
}

bool parseWrap(const std::string& text, AtlasWrap& out)
{
    if (text == "clamp")
        out = AtlasWrap::Clamp;
    else if (text == "repeat")
        out = AtlasWrap::Repeat;
    else
        return false;
    return true;
}

// "one" or "first,second" for the two settings of a page.
template <class T, class Parse>
bool parseOneOrTwo(const std::string& text, T& first, T& second, Parse parse)
{
    // "linear" sets both; "linear,nearest" makes the minifying filter linear and the magnifying
    // one nearest. A third value fails, since it stays in the second part.
    size_t comma = text.find(',');
    if (comma == std::string::npos) {
        if (!parse(text, first)) return false;
        second = first;
        return true;
    }
    return parse(text.substr(0, comma), first) && parse(text.substr(comma + 1), second);
}

unsigned int textureFilter(AtlasFilter filter)
{
    return filter == AtlasFilter::Nearest ? Texture2D::kNearest : Texture2D::kLinear;
}
unsigned int textureWrap(AtlasWrap wrap)
{
    return wrap == AtlasWrap::Repeat ? Texture2D::kRepeat : Texture2D::kClampToEdge;
}

// Keeps the slash, so a picture name can be appended directly: "ui/main.atlas" gives "ui/".
// Without a slash the folder is empty.
std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// One "key=value" word of a page or region line; a bare word ("turned") has no value.
struct Setting {
    std::string key;
    std::string value;
    bool hasValue = false;
};

Setting splitSetting(const std::string& word)
{
    size_t eq = word.find('=');
    if (eq == std::string::npos) return {word, std::string(), false};
    return {word.substr(0, eq), word.substr(eq + 1), true};
}

// The page's picture from path, with the page's filtering and wrapping; null (logged) when it cannot be loaded.
Texture2D* loadPicture(const AtlasPage& page, const std::string& path, const Atlas::TextureLoader& loader)
{
    Texture2D* texture = loader ? loader(path) : nullptr;
    if (!texture) {
        log("Atlas: page picture %s could not be loaded; its regions draw nothing", path.c_str());
        return nullptr;
    }
    // A size mismatch is logged and the picture is still used: the UVs are fractions of the size
    // the atlas states, so they hold for a picture scaled as a whole.
    if (texture->getPixelsWide() != page.width || texture->getPixelsHigh() != page.height)
        log("Atlas: page %s is %dx%d pixels, the atlas says %dx%d", page.name.c_str(), texture->getPixelsWide(),
            texture->getPixelsHigh(), page.width, page.height);
    if (texture->isValid())
        texture->setTexParameters({textureFilter(page.minFilter), textureFilter(page.magFilter),
                                   textureWrap(page.wrapU), textureWrap(page.wrapV)});
    return texture;
}

// The page of a "page NAME size=WxH [filter=..] [wrap=..] [load=now|onuse]" line, its picture loaded now or
// on first use; null (logged) for a bad line.
std::unique_ptr<AtlasPage> readPage(const std::vector<std::string>& words, size_t lineNumber, const std::string& folder,
                                    const Atlas::TextureLoader& loader)
{
    auto page = std::make_unique<AtlasPage>();
    page->name = words[1];
    bool sized = false;
    bool onUse = false;
    for (size_t i = 2; i < words.size(); ++i) {
        const Setting setting = splitSetting(words[i]);
        bool ok = false;
        if (setting.key == "size") {
            ok = parsePair(setting.value, 'x', page->width, page->height);
            sized = ok;
        } else if (setting.key == "filter") {
            ok = parseOneOrTwo(setting.value, page->minFilter, page->magFilter, parseFilter);
        } else if (setting.key == "wrap") {
            ok = parseOneOrTwo(setting.value, page->wrapU, page->wrapV, parseWrap);
        } else if (setting.key == "load") {
            ok = setting.value == "now" || setting.value == "onuse";
            onUse = setting.value == "onuse";
        }
        // An unknown key leaves ok false, so it is refused like a malformed value.
        if (!ok) {
            log("Atlas: line %zu: page %s: bad setting \"%s\"", lineNumber, page->name.c_str(), words[i].c_str());
            return nullptr;
        }
    }
    if (!sized || page->width <= 0 || page->height <= 0 || page->width > Image::kMaxDimension ||
        page->height > Image::kMaxDimension) {
        log("Atlas: line %zu: page %s needs a size between 1 and %d pixels", lineNumber, page->name.c_str(),
            Image::kMaxDimension);
        return nullptr;
    }
    // The page outlives nothing it is read into: the atlas owns it, and the load runs at most once.
    AtlasPage* target = page.get();
    auto load = [target, loader, path = folder + page->name]() { return loadPicture(*target, path, loader); };
    // Loading waits until the settings loop is over because loadPicture needs the page's size,
    // filters and wraps, whatever their order on the line.
    if (onUse) {
        page->setPendingLoad(load);
    } else {
        page->setTexture(load());
    }
    return page;
}

// The region of a "region NAME at=X,Y size=WxH [turned] [trim=OX,OY,OWxOH]" line on the page, with its UVs;
// null (logged) for a bad line.
std::unique_ptr<AtlasRegion> readRegion(const std::vector<std::string>& words, size_t lineNumber, AtlasPage& page)
{
    auto region = std::make_unique<AtlasRegion>();
    region->name = words[1];
    region->page = &page;
    bool placed = false;
    bool sized = false;
    bool trimmed = false;
    for (size_t i = 2; i < words.size(); ++i) {
        const Setting setting = splitSetting(words[i]);
        const std::string& value = setting.value;
        bool ok = false;
        if (setting.key == "at") {
            ok = placed = parsePair(value, ',', region->x, region->y);
        } else if (setting.key == "size") {
            ok = sized = parsePair(value, 'x', region->width, region->height);
        } else if (setting.key == "turned" && !setting.hasValue) {
            ok = region->rotated = true;
        } else if (setting.key == "trim") {
            // The second comma ends the offset pair: "2,3,40x50" splits into "2,3" and "40x50".
            // With no comma at all, npos + 1 wraps to 0 and the second search also finds nothing.
            size_t second = value.find(',', value.find(',') + 1);
            ok = trimmed = second != std::string::npos &&
                           parsePair(value.substr(0, second), ',', region->offsetX, region->offsetY) &&
                           parsePair(value.substr(second + 1), 'x', region->originalWidth, region->originalHeight);
        }
        if (!ok) {
            log("Atlas: line %zu: region %s: bad setting \"%s\"", lineNumber, region->name.c_str(), words[i].c_str());
            return nullptr;
        }
    }
    if (!placed || !sized || region->width <= 0 || region->height <= 0) {
        log("Atlas: line %zu: region %s needs at=X,Y and size=WxH", lineNumber, region->name.c_str());
        return nullptr;
    }
    // width and height are those of the upright picture; a turned region takes up the swapped area
    // on the page.
    int areaWidth = region->rotated ? region->height : region->width;
    int areaHeight = region->rotated ? region->width : region->height;
    // Subtracting from the page size avoids the int overflow that x + areaWidth could reach with
    // huge values in the text.
    if (region->x < 0 || region->y < 0 || region->x > page.width - areaWidth || region->y > page.height - areaHeight) {
        log("Atlas: line %zu: region %s lies outside its page", lineNumber, region->name.c_str());
        return nullptr;
    }
    // An untrimmed region is its own original; a trimmed one must lie wholly inside its original
    // size, offsets included.
    if (!trimmed) {
        region->originalWidth = region->width;
        region->originalHeight = region->height;
    } else if (region->originalWidth < region->width || region->originalHeight < region->height ||
               region->offsetX < 0 || region->offsetY < 0 || region->offsetX > region->originalWidth - region->width ||
               region->offsetY > region->originalHeight - region->height) {
        log("Atlas: line %zu: region %s: the trimmed picture does not fit its original size", lineNumber,
            region->name.c_str());
        return nullptr;
    }
    // On a 256x128 page, "at=64,32 size=40x20 turned" covers 20x40 pixels: u and v are 0.25, u2 is
    // 84/256 = 0.328125 and v2 is 72/128 = 0.5625. These are the corners of the area on the page,
    // so code that draws a turned region has to take rotated into account as well.
    region->u = static_cast<float>(region->x) / page.width;
    region->v = static_cast<float>(region->y) / page.height;
    region->u2 = static_cast<float>(region->x + areaWidth) / page.width;
    region->v2 = static_cast<float>(region->y + areaHeight) / page.height;
    return region;
}

} // namespace

AtlasPage::~AtlasPage()
{
    safeRelease(_texture);
}

// Runs a pending load at the first call, although the method is const; later calls return the
// stored result, which stays null after a failure.
Texture2D* AtlasPage::getTexture() const
{
    if (_pendingLoad) {
        // Taken out first: a load that logs or fails is not tried again.
        std::function<Texture2D*()> load = std::move(_pendingLoad);
        _pendingLoad = nullptr;
        safeAssign(_texture, load());
    }
    return _texture;
}

void AtlasPage::setTexture(Texture2D* texture)
{
    // Dropped so that a later getTexture does not replace this texture with the page's own
    // picture.
    _pendingLoad = nullptr;
    safeAssign(_texture, texture);
}

Atlas::~Atlas() = default;

Atlas* Atlas::createWithFile(const std::string& path)
{
    return createWithFile(path,
                          [](const std::string& picture) { return TextureCache::getInstance()->addImage(picture); });
}

Atlas* Atlas::createWithFile(const std::string& path, const TextureLoader& loader)
{
    return engine::createWith(new Atlas(), &Atlas::initWithFile, path, loader);
}

Atlas* Atlas::createWithText(const std::string& text, const std::string& folder, const TextureLoader& loader)
{
    return engine::createWith(new Atlas(), &Atlas::initWithText, text, folder, loader);
}

bool Atlas::initWithFile(const std::string& path, const TextureLoader& loader)
{
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        log("Atlas: cannot find %s", path.c_str());
        return false;
    }
    std::string text = FileUtils::getInstance()->getStringFromFile(fullPath);
    _filePath = fullPath;
    // Page pictures are looked for beside the atlas file, in the folder of its full path.
    if (!initWithText(text, folderOf(fullPath), loader)) {
        log("Atlas: %s is not a usable atlas", path.c_str());
        return false;
    }
    return true;
}

// Starts from empty and goes back to empty on failure, so no half-read atlas is left behind. The
// three containers are cleared together because regions point into _pages and _regionIndex holds
// positions in _regions.
bool Atlas::initWithText(const std::string& text, const std::string& folder, const TextureLoader& loader)
{
    _pages.clear();
    _regions.clear();
    _regionIndex.clear();
    if (parse(text, folder, loader)) return true;
    _pages.clear();
    _regions.clear();
    _regionIndex.clear();
    return false;
}

bool Atlas::parse(const std::string& text, const std::string& folder, const TextureLoader& loader)
{
    std::vector<std::string> words;
    bool sawHeader = false;
    AtlasPage* page = nullptr;
    size_t lineNumber = 0;
    size_t start = 0;
    // With <=, the empty rest after a final newline counts as one more blank line; after the last
    // line start is one past the size, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!splitWords(line, words)) {
            log("Atlas: line %zu: a quote is not closed", lineNumber);
            return false;
        }
        if (words.empty() || words[0][0] == '#') continue;
        const std::string& kind = words[0];
        // The first line that is neither blank nor a comment must be the header with version 1;
        // pages and regions are refused before it.
        if (!sawHeader) {
            int version = 0;
            if (kind != kHeader || words.size() != 2 || !parseInt(words[1], version) || version != 1) {
                log("Atlas: line %zu: expected \"%s 1\"", lineNumber, kHeader);
                return false;
            }
            sawHeader = true;
            continue;
        }
        if (words.size() < 2) {
            log("Atlas: line %zu: %s without a name", lineNumber, kind.c_str());
            return false;
        }
        if (kind == "page") {
            std::unique_ptr<AtlasPage> newPage = readPage(words, lineNumber, folder, loader);
            if (!newPage) return false;
            // The raw pointer stays valid while _pages grows, because the vector moves the owning
            // pointers and not the pages.
            page = newPage.get();
            _pages.push_back(std::move(newPage));
            continue;
        }
        if (kind == "region") {
            if (!page) {
                log("Atlas: line %zu: region %s comes before any page", lineNumber, words[1].c_str());
                return false;
            }
            std::unique_ptr<AtlasRegion> region = readRegion(words, lineNumber, *page);
            if (!region) return false;
            // Checked after the region is read in full, so a malformed duplicate still fails the
            // atlas.
            if (_regionIndex.count(region->name)) {
                log("Atlas: line %zu: region %s is given twice; the first one counts", lineNumber,
                    region->name.c_str());
                continue;
            }
            _regionIndex.emplace(region->name, _regions.size());
            _regions.push_back(std::move(region));
            continue;
        }
        log("Atlas: line %zu: unknown entry \"%s\"", lineNumber, kind.c_str());
        return false;
    }
    if (!sawHeader || _pages.empty()) {
        log("Atlas: no pages");
        return false;
    }
    return true;
}

AtlasPage* Atlas::getPage(size_t index) const
{
    return index < _pages.size() ? _pages[index].get() : nullptr;
}

AtlasRegion* Atlas::getRegion(size_t index) const
{
    return index < _regions.size() ? _regions[index].get() : nullptr;
}

AtlasRegion* Atlas::findRegion(const std::string& name) const
{
    auto it = _regionIndex.find(name);
    return it == _regionIndex.end() ? nullptr : _regions[it->second].get();
}

// A width or height of 0 or less is taken from the texture, or becomes 0 without one. The atlas
// owns the returned page, which starts with no regions.
AtlasPage* Atlas::addPage(const std::string& name, Texture2D* texture, int width, int height)
{
    auto page = std::make_unique<AtlasPage>();
    page->name = name;
    page->setTexture(texture);
    page->width = width > 0 ? width : (texture ? texture->getPixelsWide() : 0);
    page->height = height > 0 ? height : (texture ? texture->getPixelsHigh() : 0);
    _pages.push_back(std::move(page));
    return _pages.back().get();
}

} // namespace engine::skeleton
