#pragma once
// A polygon in its bone's space, never drawn: a hit area that moves with the skeleton.

#include <vector>

#include "engine/base/Geometry.h"
#include "skeleton/Attachment.h"

namespace engine::skeleton {

class Slot;

class BoundingBoxAttachment : public Attachment {
public:
    explicit BoundingBoxAttachment(const std::string& name);

    // Corners in the bone's space (two floats each).
    std::vector<float>& getVertices() { return _vertices; }
    const std::vector<float>& getVertices() const { return _vertices; }
    size_t getVertexCount() const { return _vertices.size() / 2; }

    // The corners in the skeleton's space.
    void computeWorldVertices(const Slot& slot, float* out) const;
    // Whether a point of the skeleton's space lies inside the polygon (even-odd rule).
    bool containsPoint(const Slot& slot, const Vec2& point) const;

    std::unique_ptr<Attachment> clone() const override;

private:
    std::vector<float> _vertices;
};

} // namespace engine::skeleton
