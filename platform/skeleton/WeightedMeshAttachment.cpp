/*
 * Places each mesh vertex as the weighted sum of its positions under several bones. Weights lie in
 * one flat list, in vertex order, and a count per vertex tells how many belong to it.
 */
#include "skeleton/WeightedMeshAttachment.h"

#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"
#include "skeleton/Slot.h"

namespace engine::skeleton {

WeightedMeshAttachment::WeightedMeshAttachment(const std::string& name)
    : MeshAttachment(name, AttachmentType::WeightedMesh)
{}

// The caller's buffer must hold two floats for each vertex.
void WeightedMeshAttachment::computeWorldVertices(const Slot& slot, float* out) const
{
    const auto& bones = slot.getSkeleton().getBones();
    // Runs on across vertices: with counts 2 and 3, the second vertex reads weights 2 to 4.
    size_t next = 0;
    size_t vertexCount = getVertexCount();
    for (size_t v = 0; v < vertexCount; ++v) {
        float x = 0.0f;
        float y = 0.0f;
        int count = v < _weightCounts.size() ? _weightCounts[v] : 0;
        for (int k = 0; k < count && next < _weights.size(); ++k, ++next) {
            const VertexWeight& w = _weights[next];
            // The reader checks bone indices; a hand-made mesh may not.
            if (w.bone < 0 || static_cast<size_t>(w.bone) >= bones.size()) continue;
            const Vec2 world = bones[w.bone]->localToWorld(Vec2(w.x, w.y));
            // Weights are not normalised here; halves of (0, 0) and (10, 4) give (5, 2).
            x += world.x * w.weight;
            y += world.y * w.weight;
        }
        out[v * 2] = x;
        out[v * 2 + 1] = y;
    }
}

std::unique_ptr<Attachment> WeightedMeshAttachment::clone() const
{
    auto copy = std::make_unique<WeightedMeshAttachment>(getName());
    copy->copyMeshFrom(*this);
    copy->_weightCounts = _weightCounts;
    copy->_weights = _weights;
    return copy;
}

} // namespace engine::skeleton
