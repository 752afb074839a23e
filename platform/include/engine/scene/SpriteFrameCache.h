#pragma once
// The sprite-frame cache: frames by name, filled from sprite sheets (XML property lists) or one by one.
//
// A sheet is a dict with "frames" (name -> frame dict) and "metadata" ("format", "textureFileName").
// Frame keys: format 0 "x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight";
// formats 1 and 2 "frame", "offset", "rotated" (2 only), "sourceColorRect", "sourceSize";
// format 3 "textureRect", "textureRotated", "spriteOffset", "spriteSourceSize" (and "aliases").
// Rectangles read "{{x,y},{w,h}}", points and sizes "{a,b}". sourceColorRect is not needed: the offset and
// the source size place the trimmed picture. A sheet that cannot be read is logged and adds nothing; a frame
// that already has its name keeps it.

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Map.h"
#include "engine/base/Value.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Adds the sheet's frames; the texture is the metadata's textureFileName (beside the sheet), else the
    // sheet's name with ".png". False (logged) when the sheet or its texture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // The same from a sheet already parsed.
    bool addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Stores (retains) a frame under a name, replacing an older one.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of the name (or of an alias), or null (logged).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames a sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops every frame only the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache();
    ~SpriteFrameCache();
    std::string fullPath(const std::string& plist) const;
    // Adds the frames of a parsed sheet, naming the ones added; false when none is readable.
    bool addFrames(const ValueMap& dictionary, Texture2D* texture, std::vector<std::string>* addedNames);

    Map<std::string, SpriteFrame*> _frames;
    std::unordered_map<std::string, std::string> _aliases;
    // Full path of each loaded sheet -> the frame names it added.
    std::unordered_map<std::string, std::vector<std::string>> _sheets;
};

} // namespace engine
