/*
 * Loads sprite frames from sheet dictionaries and hands them out by name. The file overloads find
 * the sheet, then its texture, and end in addFrames(), which turns each entry into a frame through
 * readFrame(). Frames live in _frames, their other names in _aliases, and _sheets records under
 * the full path which names a file added. That record makes a second load of the same file a no-op
 * and tells removal what to erase, so the three maps have to be kept in step.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

// Reads the numbers of "{a,b}" or "{{a,b},{c,d}}" in order; false when fewer than count are there.
bool readNumbers(const std::string& text, float* out, int count)
{
    int found = 0;
    const char* p = text.c_str();
    while (*p && found < count) {
        // Anything that cannot start a number is skipped, so braces and commas need no parsing:
        // "{{2,4},{30,50}}" gives 2, 4, 30, 50.
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float value = std::strtof(p, &end);
            // A lone sign or dot starts like a number but strtof consumes nothing. Going on would
            // fill the remaining slots with zeros from the same spot.
            if (end == p) return false;
            out[found++] = value;
            p = end;
        } else {
            ++p;
        }
    }
    return found == count;
}

bool readRect(const Value& value, Rect& rect)
{
    float n[4];
    // Read into a local array first, so rect is untouched when numbers are missing.
    if (!readNumbers(value.asString(), n, 4)) return false;
    rect = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool readPair(const Value& value, float& a, float& b)
{
    float n[2];
    if (!readNumbers(value.asString(), n, 2)) return false;
    a = n[0];
    b = n[1];
    return true;
}

// A missing key gives the shared null value, which lets callers chain lookups without testing each
// step. A found value is a reference into the map and lasts only as long as its entry.
const Value& lookup(const ValueMap& map, const char* key)
{
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    // The slash is kept so that a file name can be appended directly: "ui/icons.plist" gives
    // "ui/".
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// One frame of a sheet; false (logged) when its geometry is unreadable.
bool readFrame(const std::string& name, const ValueMap& dict, int format, Texture2D* texture, SpriteFrame*& frame,
               std::vector<std::string>& aliases)
{
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
    bool ok = true;
    if (format == 0) {
        rect = Rect(lookup(dict, "x").asFloat(), lookup(dict, "y").asFloat(), lookup(dict, "width").asFloat(),
                    lookup(dict, "height").asFloat());
        offset = Vec2(lookup(dict, "offsetX").asFloat(), lookup(dict, "offsetY").asFloat());
        // Through double: the absolute value of the lowest int is no int.
        original = Size(static_cast<float>(std::fabs(static_cast<double>(lookup(dict, "originalWidth").asInt()))),
                        static_cast<float>(std::fabs(static_cast<double>(lookup(dict, "originalHeight").asInt()))));
    } else if (format == 1 || format == 2) {
        // The rectangle is required and its failure drops the frame. Offset and source size are
        // optional, falling back to no offset and the rectangle's own size.
        ok = readRect(lookup(dict, "frame"), rect);
        if (format == 2) rotated = lookup(dict, "rotated").asBool();
        if (!readPair(lookup(dict, "offset"), offset.x, offset.y)) offset = Vec2::ZERO;
        if (!readPair(lookup(dict, "sourceSize"), original.width, original.height)) original = rect.size;
    } else if (format == 3) {
        ok = readRect(lookup(dict, "textureRect"), rect);
        rotated = lookup(dict, "textureRotated").asBool();
        if (!readPair(lookup(dict, "spriteOffset"), offset.x, offset.y)) offset = Vec2::ZERO;
        if (!readPair(lookup(dict, "spriteSourceSize"), original.width, original.height)) original = rect.size;
        // Of the known formats, only this one supplies aliases; addFrames() registers them if the
        // frame's main name was free.
        for (const Value& alias : lookup(dict, "aliases").asValueVector()) aliases.push_back(alias.asString());
    } else {
        log("SpriteFrameCache: sheet format %d is not known", format);
        return false;
    }
    // "+nan" and "1e999" read as numbers too: a frame of them would place its sprite nowhere.
    const float numbers[] = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height,
                             offset.x,      offset.y,      original.width,  original.height};
    // This has to come before the size tests: NaN compares false with everything, so a NaN width
    // would pass "width <= 0" as if it were usable.
    ok = ok && std::all_of(std::begin(numbers), std::end(numbers), [](float n) { return std::isfinite(n); });
    if (!ok || rect.size.width <= 0 || rect.size.height <= 0) {
        log("SpriteFrameCache: frame \"%s\" has no readable rectangle; skipped", name.c_str());
        return false;
    }
    if (original.width <= 0 || original.height <= 0) original = rect.size;
    // Not autoreleased: once cached, the cache is the only owner and removeUnusedSpriteFrames sees that at once.
    frame = new SpriteFrame();
    // On success the caller receives the one reference the new frame was born with and must
    // release it.
    if (frame->initWithTexture(texture, rect, rotated, offset, original)) return true;
    frame->release();
    frame = nullptr;
    return false;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    // Created on the first call and never deleted, so the cached frames stay until they are
    // removed explicitly.
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

SpriteFrameCache::SpriteFrameCache() = default;

SpriteFrameCache::~SpriteFrameCache() = default;

std::string SpriteFrameCache::fullPath(const std::string& plist) const
{
    FileUtils* files = FileUtils::getInstance();
    // The resolved path is the key of _sheets, so different spellings that resolve to the same
    // file share one entry.
    return files->isFileExist(plist) ? files->fullPathForFilename(plist) : "";
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    std::string path = fullPath(plist);
    if (path.empty()) {
        log("SpriteFrameCache: no sheet \"%s\"", plist.c_str());
        return false;
    }
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(path);
    if (dict.empty()) {
        log("SpriteFrameCache: the sheet \"%s\" cannot be read", plist.c_str());
        return false;
    }
    // The sheet is read here only to learn its texture; the overload taking a texture reads it
    // again for the frames.
    std::string textureFile = lookup(lookup(dict, "metadata").asValueMap(), "textureFileName").asString();
    if (textureFile.empty()) {
        textureFile = path;
        size_t dot = textureFile.find_last_of('.');
        size_t slash = textureFile.find_last_of('/');
        // The dot counts only after the last slash. "ui/icons.plist" becomes "ui/icons.png", while
        // "pack.v2/icons" keeps its folder and becomes "pack.v2/icons.png", not "pack.png".
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) textureFile.resize(dot);
        textureFile += ".png";
    } else if (!FileUtils::getInstance()->isAbsolutePath(textureFile)) {
        // Beside the sheet.
        textureFile = folderOf(path) + textureFile;
    }
    return addSpriteFramesWithFile(plist, textureFile);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        log("SpriteFrameCache: no texture \"%s\" for the sheet \"%s\"", textureFile.c_str(), plist.c_str());
        return false;
    }
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture)
{
    std::string path = fullPath(plist);
    if (path.empty()) {
        log("SpriteFrameCache: no sheet \"%s\"", plist.c_str());
        return false;
    }
    // A sheet already recorded counts as success, and the texture passed in is then ignored.
    if (_sheets.count(path)) return true;
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(path);
    if (dict.empty()) {
        log("SpriteFrameCache: the sheet \"%s\" cannot be read", plist.c_str());
        return false;
    }
    std::vector<std::string> added;
    if (!addFrames(dict, texture, &added)) {
        log("SpriteFrameCache: the sheet \"%s\" has no readable frames", plist.c_str());
        return false;
    }
    // Recorded only after frames were read, so a sheet that failed can be tried again.
    _sheets[path] = std::move(added);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture)
{
    // With no name list nothing enters _sheets, so these frames cannot be removed by file, only by
    // name, as unused or all together.
    return addFrames(dictionary, texture, nullptr);
}

bool SpriteFrameCache::addFrames(const ValueMap& dictionary, Texture2D* texture, std::vector<std::string>* addedNames)
{
    if (!texture) {
        log("SpriteFrameCache: a sheet needs a texture");
        return false;
    }
    const Value& framesValue = lookup(dictionary, "frames");
    if (framesValue.getType() != Value::Type::Map) {
        log("SpriteFrameCache: the sheet has no \"frames\" dictionary");
        return false;
    }
    int format = lookup(lookup(dictionary, "metadata").asValueMap(), "format").asInt();
    int readable = 0;
    for (const auto& entry : framesValue.asValueMap()) {
        SpriteFrame* frame = nullptr;
        std::vector<std::string> aliases;
        // One bad entry is skipped without failing the sheet.
        if (!readFrame(entry.first, entry.second.asValueMap(), format, texture, frame, aliases)) continue;
        ++readable;
        // The first frame to claim a name keeps it. A later sheet with the same name adds neither
        // frame nor aliases and does not list the name, so removing that sheet leaves the earlier
        // frame alone.
        bool taken = _frames.at(entry.first) != nullptr;
        if (!taken) _frames.insert(entry.first, frame);
        // Gives back the reference from readFrame(). An inserted frame is now held by the cache
        // alone; one whose name was taken is destroyed here.
        frame->release();
        if (taken) continue;
        for (const std::string& alias : aliases) _aliases[alias] = entry.first;
        if (addedNames) addedNames->push_back(entry.first);
    }
    // A sheet whose frames all had names already still counts as read.
    return readable > 0;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    std::string path = fullPath(plist);
    return !path.empty() && _sheets.count(path) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame) {
        log("SpriteFrameCache::addSpriteFrame: null frame for \"%s\" ignored", name.c_str());
        return;
    }
    // Unlike addFrames(), this does not check whether the name is taken, and the frame belongs to
    // no sheet.
    _frames.insert(name, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    // A frame's own name wins over an alias. An alias may outlive its frame, so its target is
    // looked up again and can still come back null.
    if (SpriteFrame* frame = _frames.at(name)) return frame;
    auto alias = _aliases.find(name);
    if (alias != _aliases.end())
        if (SpriteFrame* frame = _frames.at(alias->second)) return frame;
    log("SpriteFrameCache: no sprite frame \"%s\"", name.c_str());
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    auto alias = _aliases.find(name);
    if (alias != _aliases.end()) {
        // The frame goes first because its name is read from the alias entry, which the next line
        // destroys.
        _frames.erase(alias->second);
        _aliases.erase(alias);
        return;
    }
    _frames.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    auto sheet = _sheets.find(fullPath(plist));
    if (sheet == _sheets.end()) return;
    // Aliases are left behind; getSpriteFrameByName() copes with one whose frame is gone.
    for (const std::string& name : sheet->second) _frames.erase(name);
    _sheets.erase(sheet);
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    std::vector<std::string> unused;
    // A count of one means only the cache holds the frame. Sprites copy a frame's values and
    // retain just its texture, so a frame on show can count as unused, and its sprite goes on
    // drawing. Names are collected first because erasing inside this loop would invalidate its
    // iterator.
    for (const auto& entry : _frames)
        if (entry.second->getReferenceCount() == 1) unused.push_back(entry.first);
    for (const std::string& name : unused) _frames.erase(name);
    // A sheet whose frames all went may be loaded again.
    for (auto it = _sheets.begin(); it != _sheets.end();) {
        bool any = false;
        for (const std::string& name : it->second) any = any || _frames.at(name) != nullptr;
        // erase() returns the following entry, which keeps the loop valid after a removal. A sheet
        // with even one frame left stays recorded.
        it = any ? std::next(it) : _sheets.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFrames()
{
    // All three go together: a sheet left in _sheets would make the next load report success
    // without adding any frames.
    _frames.clear();
    _aliases.clear();
    _sheets.clear();
}

} // namespace engine
