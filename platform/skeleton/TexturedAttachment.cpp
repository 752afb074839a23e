/*
 * Holds a counted texture and the area of it to draw, set either directly or from an atlas region.
 * When the region's page is still waiting to load, the texture is left null and fetched from the
 * page on the first getTexture call. Changes to the area end in regionChanged, so that derived
 * classes can react.
 */
#include "skeleton/TexturedAttachment.h"

#include "engine/renderer/Texture2D.h"
#include "skeleton/Atlas.h"

namespace engine::skeleton {

TexturedAttachment::TexturedAttachment(const std::string& name, AttachmentType type) : Attachment(name, type) {}

TexturedAttachment::~TexturedAttachment()
{
    safeRelease(_texture);
}

Texture2D* TexturedAttachment::getTexture() const
{
    if (_takesPageTexture) {
        // Cleared before the fetch, so the page is asked once even when it yields no texture.
        _takesPageTexture = false;
        safeAssign(_texture, _page ? _page->getTexture() : nullptr);
    }
    return _texture;
}

void TexturedAttachment::setTexture(Texture2D* texture)
{
    // A texture set by hand cancels a fetch still owed, which would otherwise overwrite it.
    _takesPageTexture = false;
    safeAssign(_texture, texture);
}

void TexturedAttachment::setRegion(const AtlasRegion& region)
{
    _page = region.page;
    if (_page && _page->isLoadPending()) {
        setTexture(nullptr);
        // Must follow setTexture, which clears this flag.
        _takesPageTexture = true;
    } else {
        setTexture(_page ? _page->getTexture() : nullptr);
    }
    _area = RegionArea{region.u,
                       region.v,
                       region.u2,
                       region.v2,
                       region.rotated,
                       region.width,
                       region.height,
                       region.originalWidth,
                       region.originalHeight,
                       region.offsetX,
                       region.offsetY};
    // Called last, when the whole area is in place.
    regionChanged();
}

void TexturedAttachment::setRegionUVs(float u, float v, float u2, float v2, bool rotated)
{
    _area.u = u;
    _area.v = v;
    _area.u2 = u2;
    _area.v2 = v2;
    _area.rotated = rotated;
    regionChanged();
}

void TexturedAttachment::setRegionSize(int width, int height, int originalWidth, int originalHeight, int offsetX,
                                       int offsetY)
{
    _area.width = width;
    _area.height = height;
    _area.originalWidth = originalWidth;
    _area.originalHeight = originalHeight;
    _area.offsetX = offsetX;
    _area.offsetY = offsetY;
    regionChanged();
}

void TexturedAttachment::copyTexturedFrom(const TexturedAttachment& other)
{
    copyIdentityFrom(other);
    _path = other._path;
    setTexture(other._texture);
    // Copied after setTexture for the same reason, so a copy made before the page has loaded still
    // fetches its texture later.
    _takesPageTexture = other._takesPageTexture;
    _color = other._color;
    _page = other._page;
    _area = other._area;
}

} // namespace engine::skeleton
