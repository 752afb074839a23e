/*
 * Places a rectangular picture on a bone. updateOffsets() works out the four corners in the bone's
 * space from size, scale, rotation, position and the region's trim; computeWorldVertices() then
 * only moves those stored corners through the bone. After a change to any of these inputs
 * updateOffsets() must run again, or the old corners stay in use.
 */
#include "skeleton/RegionAttachment.h"

#include <cmath>

#include "skeleton/Bone.h"
#include "skeleton/Slot.h"

namespace engine::skeleton {

RegionAttachment::RegionAttachment(const std::string& name) : TexturedAttachment(name, AttachmentType::Region) {}

void RegionAttachment::regionChanged()
{
    setRenderUVs(getRegionU(), getRegionV(), getRegionU2(), getRegionV2(), isRegionRotated());
    updateOffsets();
}

void RegionAttachment::setRenderUVs(float u, float v, float u2, float v2, bool rotated)
{
    if (rotated) {
        // Stored turned clockwise: the upright bottom-left corner sits at the area's top-left.
        _renderUVs = {u, v, u2, v, u2, v2, u, v2};
    } else {
        // Corners go bottom-left, top-left, top-right, bottom-right, the same order as in
        // _offsets, so each UV pair belongs to the vertex of the same index.
        _renderUVs = {u, v2, u, v, u2, v, u2, v2};
    }
}

void RegionAttachment::updateOffsets()
{
    // Without trim data (an attachment made apart from an atlas) the picture is the whole rectangle.
    float packedWidth = getRegionWidth() > 0 ? static_cast<float>(getRegionWidth()) : _width;
    float packedHeight = getRegionHeight() > 0 ? static_cast<float>(getRegionHeight()) : _height;
    float originalWidth = getRegionOriginalWidth() > 0 ? static_cast<float>(getRegionOriginalWidth()) : packedWidth;
    float originalHeight = getRegionOriginalHeight() > 0 ? static_cast<float>(getRegionOriginalHeight()) : packedHeight;
    // The size of one picture pixel in the bone's space. With width 100, an untrimmed width of 200
    // and scale 1 it is 0.5; a trim offset of 20 then puts left at -50 + 10 = -40, and a packed
    // width of 120 puts right at 20.
    float pixelX = originalWidth > 0.0f ? _width / originalWidth * _scaleX : 0.0f;
    float pixelY = originalHeight > 0.0f ? _height / originalHeight * _scaleY : 0.0f;
    float left = -_width * 0.5f * _scaleX + getRegionOffsetX() * pixelX;
    float bottom = -_height * 0.5f * _scaleY + getRegionOffsetY() * pixelY;
    float right = left + packedWidth * pixelX;
    float top = bottom + packedHeight * pixelY;

    // Negated because rotation is clockwise: at 90 degrees the corner (10, 0) turns to (0, -10).
    // Scale is already in the corners and the position is added last, so neither is affected by
    // the turn.
    float radians = -_rotation * static_cast<float>(M_PI) / 180.0f;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    const float corners[8] = {left, bottom, left, top, right, top, right, bottom};
    for (int i = 0; i < 8; i += 2) {
        float x = corners[i];
        float y = corners[i + 1];
        _offsets[i] = x * cosine - y * sine + _x;
        _offsets[i + 1] = x * sine + y * cosine + _y;
    }
}

void RegionAttachment::computeWorldVertices(const Slot& slot, float* out) const
{
    // out must hold eight floats, an x and y for each corner.
    const Bone& bone = slot.getBone();
    for (int i = 0; i < 8; i += 2) {
        const Vec2 world = bone.localToWorld(Vec2(_offsets[i], _offsets[i + 1]));
        out[i] = world.x;
        out[i + 1] = world.y;
    }
}

std::unique_ptr<Attachment> RegionAttachment::clone() const
{
    auto copy = std::make_unique<RegionAttachment>(getName());
    copy->copyTexturedFrom(*this);
    copy->_x = _x;
    copy->_y = _y;
    copy->_rotation = _rotation;
    copy->_scaleX = _scaleX;
    copy->_scaleY = _scaleY;
    copy->_width = _width;
    copy->_height = _height;
    // The computed corners and UVs are copied as well, so the copy is ready without another
    // updateOffsets().
    copy->_offsets = _offsets;
    copy->_renderUVs = _renderUVs;
    return copy;
}

} // namespace engine::skeleton
