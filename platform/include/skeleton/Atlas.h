#pragma once
// A texture atlas: pictures (pages) and the named rectangles packed into them (regions), read from our
// text atlas format (FORMAT.md beside this file). Skeleton attachments take their texture and UVs from
// a region.
//
// Parsing needs no GL: page pictures are loaded through a texture loader, by default the texture cache,
// as the atlas is read, or the first time a region of the page is drawn when the page says "load=onuse".
// A page whose picture cannot be loaded is logged and kept without texture; its regions draw nothing.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Texture2D;
}

namespace engine::skeleton {

enum class AtlasFilter {
    Nearest,
    Linear
};
enum class AtlasWrap {
    Clamp,
    Repeat
};

// One picture of an atlas.
struct AtlasPage {
    AtlasPage() = default;
    ~AtlasPage();
    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;

    // The picture's file name as the atlas gives it (relative to the atlas's folder).
    std::string name;
    // Declared size in pixels; region UVs are computed from it.
    int width = 0;
    int height = 0;
    AtlasFilter minFilter = AtlasFilter::Linear;
    AtlasFilter magFilter = AtlasFilter::Linear;
    AtlasWrap wrapU = AtlasWrap::Clamp;
    AtlasWrap wrapV = AtlasWrap::Clamp;

    // The picture, retained; null when it could not be loaded. A page read with "load=onuse" loads it
    // here, the first time it is asked for.
    Texture2D* getTexture() const;
    void setTexture(Texture2D* texture);
    // Whether the picture is still to be loaded on first use.
    bool isLoadPending() const { return static_cast<bool>(_pendingLoad); }
    // Makes getTexture load the picture with load the first time it is called.
    void setPendingLoad(std::function<Texture2D*()> load) { _pendingLoad = std::move(load); }

private:
    mutable Texture2D* _texture = nullptr;
    mutable std::function<Texture2D*()> _pendingLoad;
};

// A named rectangle of a page. Pixel values count from the page's top-left corner; UVs are 0-1 with
// v = 0 at the top of the page.
struct AtlasRegion {
    std::string name;
    AtlasPage* page = nullptr;
    // Top-left corner of the packed picture in the page.
    int x = 0;
    int y = 0;
    // The packed picture's size, upright (before it was turned for packing).
    int width = 0;
    int height = 0;
    // Stored turned a quarter turn clockwise: it covers height x width pixels of the page.
    bool rotated = false;
    // The picture before transparent borders were trimmed, and where the packed part sits in it
    // (its bottom-left corner, pixels from the untrimmed picture's bottom-left, y up).
    int originalWidth = 0;
    int originalHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    // The page area covered, as UVs (u, v top-left; u2, v2 bottom-right).
    float u = 0.0f;
    float v = 0.0f;
    float u2 = 0.0f;
    float v2 = 0.0f;
};

class Atlas : public Ref {
public:
    // Loads the picture of a page from its full path; returns null when it cannot.
    using TextureLoader = std::function<Texture2D*(const std::string& path)>;

    // Reads an atlas file found through the file utilities; page pictures are looked up beside it. The
    // default loader is the texture cache. Autoreleased, or null (logged) when the file is missing or
    // malformed.
    static Atlas* createWithFile(const std::string& path);
    static Atlas* createWithFile(const std::string& path, const TextureLoader& loader);
    // Reads atlas text; page names are joined to folder (which ends with "/" or is empty).
    static Atlas* createWithText(const std::string& text, const std::string& folder, const TextureLoader& loader);

    bool initWithFile(const std::string& path, const TextureLoader& loader);
    bool initWithText(const std::string& text, const std::string& folder, const TextureLoader& loader);

    size_t getPageCount() const { return _pages.size(); }
    // The page at index, or null.
    AtlasPage* getPage(size_t index) const;
    size_t getRegionCount() const { return _regions.size(); }
    AtlasRegion* getRegion(size_t index) const;
    // The region of that name, or null.
    AtlasRegion* findRegion(const std::string& name) const;

    // Adds a page for a picture that is not in the file (the texture is retained); its size is the
    // texture's unless given. The page lives as long as the atlas.
    AtlasPage* addPage(const std::string& name, Texture2D* texture, int width = 0, int height = 0);

    // The file the atlas was read from ("" for text).
    const std::string& getFilePath() const { return _filePath; }

    ~Atlas() override;

private:
    Atlas() = default;
    bool parse(const std::string& text, const std::string& folder, const TextureLoader& loader);

    std::vector<std::unique_ptr<AtlasPage>> _pages;
    std::vector<std::unique_ptr<AtlasRegion>> _regions;
    std::unordered_map<std::string, size_t> _regionIndex;
    std::string _filePath;
};

} // namespace engine::skeleton
