/*
 * Maps a mesh's picture coordinates onto its region of the texture page and its vertices into the
 * skeleton's space. A change of region recomputes the UVs, while a change of pose affects only
 * computeWorldVertices().
 */
#include "skeleton/MeshAttachment.h"

#include "skeleton/Bone.h"
#include "skeleton/Slot.h"

namespace engine::skeleton {

MeshAttachment::MeshAttachment(const std::string& name) : TexturedAttachment(name, AttachmentType::Mesh) {}

// Lets a derived mesh pass its own type. Skeleton::getBounds() casts both Mesh and WeightedMesh
// attachments to MeshAttachment, so those types must be used only for this class and its
// descendants.
MeshAttachment::MeshAttachment(const std::string& name, AttachmentType type) : TexturedAttachment(name, type) {}

void MeshAttachment::regionChanged()
{
    updateUVs();
    resetRenderUVs();
}

void MeshAttachment::updateUVs()
{
    float u = getRegionU();
    float v = getRegionV();
    float width = getRegionU2() - u;
    float height = getRegionV2() - v;
    _uvs.resize(_regionUVs.size());
    for (size_t i = 0; i + 1 < _regionUVs.size(); i += 2) {
        float x = _regionUVs[i];
        float y = _regionUVs[i + 1];
        if (isRegionRotated()) {
            // Turned clockwise in the page: the picture's top edge lies along the area's right side.
            _uvs[i] = u + (1.0f - y) * width;
            _uvs[i + 1] = v + x * height;
        } else {
            _uvs[i] = u + x * width;
            _uvs[i + 1] = v + y * height;
        }
    }
}

void MeshAttachment::computeWorldVertices(const Slot& slot, float* out) const
{
    const Bone& bone = slot.getBone();
    // out needs this many floats, two per vertex; positions beyond the vertex count are not read.
    size_t count = getVertexCount() * 2;
    for (size_t i = 0; i < count; i += 2) {
        // A hand-made mesh may have fewer positions than UVs: the missing ones sit at the bone's origin.
        const Vec2 local = i + 1 < _vertices.size() ? Vec2(_vertices[i], _vertices[i + 1]) : Vec2::ZERO;
        const Vec2 world = bone.localToWorld(local);
        out[i] = world.x;
        out[i + 1] = world.y;
    }
}

void MeshAttachment::copyMeshFrom(const MeshAttachment& other)
{
    copyTexturedFrom(other);
    _vertices = other._vertices;
    _regionUVs = other._regionUVs;
    _uvs = other._uvs;
    _renderUVs = other._renderUVs;
    _triangles = other._triangles;
    _hullLength = other._hullLength;
    _width = other._width;
    _height = other._height;
}

std::unique_ptr<Attachment> MeshAttachment::clone() const
{
    // Builds a plain MeshAttachment, so a derived type has to override this to keep its kind. The
    // vectors are copied by value, so changes to the copy's vertices or UVs leave the original
    // alone.
    auto copy = std::make_unique<MeshAttachment>(getName());
    copy->copyMeshFrom(*this);
    return copy;
}

} // namespace engine::skeleton
