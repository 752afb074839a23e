#include "skeleton/TexturedAttachment.h"

#include "engine/renderer/Texture2D.h"
#include "skeleton/Atlas.h"

namespace engine::skeleton {

TexturedAttachment::TexturedAttachment(const std::string& name, AttachmentType type) : Attachment(name, type) {}

TexturedAttachment::~TexturedAttachment() { safeRelease(_texture); }

void TexturedAttachment::setTexture(Texture2D* texture) { safeAssign(_texture, texture); }

void TexturedAttachment::setRegion(const AtlasRegion& region)
{
    _page = region.page;
    setTexture(region.page ? region.page->getTexture() : nullptr);
    _regionU = region.u;
    _regionV = region.v;
    _regionU2 = region.u2;
    _regionV2 = region.v2;
    _regionRotated = region.rotated;
    _regionWidth = region.width;
    _regionHeight = region.height;
    _regionOriginalWidth = region.originalWidth;
    _regionOriginalHeight = region.originalHeight;
    _regionOffsetX = region.offsetX;
    _regionOffsetY = region.offsetY;
    regionChanged();
}

void TexturedAttachment::setRegionUVs(float u, float v, float u2, float v2, bool rotated)
{
    _regionU = u;
    _regionV = v;
    _regionU2 = u2;
    _regionV2 = v2;
    _regionRotated = rotated;
    regionChanged();
}

void TexturedAttachment::setRegionSize(int width, int height, int originalWidth, int originalHeight, int offsetX,
                                       int offsetY)
{
    _regionWidth = width;
    _regionHeight = height;
    _regionOriginalWidth = originalWidth;
    _regionOriginalHeight = originalHeight;
    _regionOffsetX = offsetX;
    _regionOffsetY = offsetY;
    regionChanged();
}

void TexturedAttachment::copyTexturedFrom(const TexturedAttachment& other)
{
    copyIdentityFrom(other);
    _path = other._path;
    setTexture(other._texture);
    _color = other._color;
    _page = other._page;
    _regionU = other._regionU;
    _regionV = other._regionV;
    _regionU2 = other._regionU2;
    _regionV2 = other._regionV2;
    _regionRotated = other._regionRotated;
    _regionWidth = other._regionWidth;
    _regionHeight = other._regionHeight;
    _regionOriginalWidth = other._regionOriginalWidth;
    _regionOriginalHeight = other._regionOriginalHeight;
    _regionOffsetX = other._regionOffsetX;
    _regionOffsetY = other._regionOffsetY;
}

} // namespace engine::skeleton
