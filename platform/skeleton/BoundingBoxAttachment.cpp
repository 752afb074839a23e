/*
 * Carries a polygon into the skeleton's space through its slot's bone and tests points against it
 * there. Both steps use the bone's world transform as last computed, so a changed pose counts only
 * after the skeleton has updated.
 */
#include "skeleton/BoundingBoxAttachment.h"

#include "skeleton/Bone.h"
#include "skeleton/Slot.h"

namespace engine::skeleton {

BoundingBoxAttachment::BoundingBoxAttachment(const std::string& name) : Attachment(name, AttachmentType::BoundingBox) {}

void BoundingBoxAttachment::computeWorldVertices(const Slot& slot, float* out) const
{
    // out needs room for two floats per corner.
    const Bone& bone = slot.getBone();
    for (size_t i = 0; i + 1 < _vertices.size(); i += 2) {
        const Vec2 world = bone.localToWorld(Vec2(_vertices[i], _vertices[i + 1]));
        out[i] = world.x;
        out[i + 1] = world.y;
    }
}

bool BoundingBoxAttachment::containsPoint(const Slot& slot, const Vec2& point) const
{
    size_t count = getVertexCount();
    if (count < 3) return false;
    std::vector<float> world(count * 2);
    computeWorldVertices(slot, world.data());
    bool inside = false;
    // j trails i and starts at the last corner, which closes the polygon. For corners (0, 0), (4,
    // 0), (0, 4) and the point (1, 1), only the slanted edge is crossed to the right, at x 3, so
    // the point is inside.
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        float xi = world[i * 2], yi = world[i * 2 + 1];
        float xj = world[j * 2], yj = world[j * 2 + 1];
        // Counts the edges a ray to the right of the point crosses.
        if ((yi > point.y) != (yj > point.y) && point.x < (xj - xi) * (point.y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

std::unique_ptr<Attachment> BoundingBoxAttachment::clone() const
{
    auto copy = std::make_unique<BoundingBoxAttachment>(getName());
    copy->copyIdentityFrom(*this);
    copy->_vertices = _vertices;
    return copy;
}

} // namespace engine::skeleton
