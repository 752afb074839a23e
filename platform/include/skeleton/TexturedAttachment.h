#pragma once
// The base of the attachments that draw a picture (regions and meshes): the texture they draw, the
// atlas region they were placed on and their tint.
//
// The texture and the UVs belong to the attachment, so they can be replaced by any texture (a picture
// that is not in the atlas, a render texture) without touching the atlas; on a skeleton instance's own
// copy that change stays with the instance.

#include <string>

#include "engine/base/Color.h"
#include "skeleton/Attachment.h"

namespace engine {
class Texture2D;
}

namespace engine::skeleton {

struct AtlasPage;
struct AtlasRegion;

class TexturedAttachment : public Attachment {
public:
    ~TexturedAttachment() override;

    // The atlas region's name the attachment was made from.
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

    // The texture drawn, retained (the region's page picture unless replaced, taken when first asked
    // for, so that a page loaded on use loads when one of its regions is drawn); null draws nothing.
    Texture2D* getTexture() const;
    void setTexture(Texture2D* texture);

    // Multiplied with the skeleton's and the slot's colours (0-1).
    const Color4F& getColor() const { return _color; }
    void setColor(const Color4F& color) { _color = color; }

    // Takes the page texture, the page area and the trim of the region; the drawn UVs follow.
    void setRegion(const AtlasRegion& region);
    // The page the region lies on (null when made apart from an atlas).
    AtlasPage* getRegionPage() const { return _page; }

    // The page area of the picture (0-1, v = 0 at the top) and whether it is stored turned a quarter
    // turn clockwise. Setting them makes the drawn UVs follow.
    float getRegionU() const { return _area.u; }
    float getRegionV() const { return _area.v; }
    float getRegionU2() const { return _area.u2; }
    float getRegionV2() const { return _area.v2; }
    bool isRegionRotated() const { return _area.rotated; }
    void setRegionUVs(float u, float v, float u2, float v2, bool rotated);

    // The packed picture's size, its untrimmed size and its place in it (pixels, see AtlasRegion).
    int getRegionWidth() const { return _area.width; }
    int getRegionHeight() const { return _area.height; }
    int getRegionOriginalWidth() const { return _area.originalWidth; }
    int getRegionOriginalHeight() const { return _area.originalHeight; }
    int getRegionOffsetX() const { return _area.offsetX; }
    int getRegionOffsetY() const { return _area.offsetY; }
    void setRegionSize(int width, int height, int originalWidth, int originalHeight, int offsetX, int offsetY);

protected:
    TexturedAttachment(const std::string& name, AttachmentType type);
    void copyTexturedFrom(const TexturedAttachment& other);
    // The page area or the trim changed: recompute what is drawn.
    virtual void regionChanged() = 0;

private:
    // The page area and trim, in the units of AtlasRegion; without a region, the whole texture untrimmed.
    struct RegionArea {
        float u = 0.0f, v = 0.0f, u2 = 1.0f, v2 = 1.0f;
        bool rotated = false;
        int width = 0, height = 0;
        int originalWidth = 0, originalHeight = 0;
        int offsetX = 0, offsetY = 0;
    };

    std::string _path;
    mutable Texture2D* _texture = nullptr;
    // The texture is still to be taken from the region's page.
    mutable bool _takesPageTexture = false;
    Color4F _color = Color4F::WHITE;
    AtlasPage* _page = nullptr;
    RegionArea _area;
};

} // namespace engine::skeleton
