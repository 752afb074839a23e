#pragma once
// A picture on a rectangle placed in its bone's space: four corners, drawn as two triangles.
//
// Corners, UVs and world vertices are kept in one order: bottom-left, top-left, top-right, bottom-right
// (two floats each). With the full picture that order has the UVs (0, 1), (0, 0), (1, 0), (1, 1).

#include <array>

#include "skeleton/TexturedAttachment.h"

namespace engine::skeleton {

class Slot;

class RegionAttachment : public TexturedAttachment {
public:
    explicit RegionAttachment(const std::string& name);

    // Placement in the bone's space: centre (points), rotation (degrees, clockwise), scale, and the size of
    // the untrimmed picture (points). Call updateOffsets() after changing them.
    float getX() const { return _x; }
    float getY() const { return _y; }
    float getRotation() const { return _rotation; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    float getWidth() const { return _width; }
    float getHeight() const { return _height; }
    void setX(float x) { _x = x; }
    void setY(float y) { _y = y; }
    void setRotation(float degrees) { _rotation = degrees; }
    void setScaleX(float scale) { _scaleX = scale; }
    void setScaleY(float scale) { _scaleY = scale; }
    void setWidth(float width) { _width = width; }
    void setHeight(float height) { _height = height; }
    // Recomputes the corners from the placement and the region's trim.
    void updateOffsets();

    // The corners in the bone's space.
    const std::array<float, 8>& getOffsets() const { return _offsets; }
    // The UVs drawn at the corners (texture space of getTexture(): 0-1, v = 0 at the top).
    std::array<float, 8>& getRenderUVs() { return _renderUVs; }
    const std::array<float, 8>& getRenderUVs() const { return _renderUVs; }
    // Sets the drawn UVs from a page area (what setRegionUVs does after storing it).
    void setRenderUVs(float u, float v, float u2, float v2, bool rotated);

    // The corners in the skeleton's space for the slot's bone.
    void computeWorldVertices(const Slot& slot, float* out) const;

    std::unique_ptr<Attachment> clone() const override;

protected:
    void regionChanged() override;

private:
    float _x = 0.0f;
    float _y = 0.0f;
    float _rotation = 0.0f;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _width = 0.0f;
    float _height = 0.0f;
    std::array<float, 8> _offsets{};
    std::array<float, 8> _renderUVs{0, 1, 0, 0, 1, 0, 1, 1};
};

} // namespace engine::skeleton
