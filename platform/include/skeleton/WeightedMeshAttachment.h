#pragma once
// A mesh whose every vertex is a weighted sum of positions in several bones' spaces, so it bends with
// them (skinning).

#include <vector>

#include "skeleton/MeshAttachment.h"

namespace engine::skeleton {

// One bone's share of a vertex: the vertex's position in that bone's space and its weight.
struct VertexWeight {
    int bone = 0;
    float x = 0.0f;
    float y = 0.0f;
    float weight = 0.0f;
};

class WeightedMeshAttachment : public MeshAttachment {
public:
    explicit WeightedMeshAttachment(const std::string& name);

    // For each vertex, how many weights it has; the weights of all vertices follow one another.
    std::vector<int>& getWeightCounts() { return _weightCounts; }
    const std::vector<int>& getWeightCounts() const { return _weightCounts; }
    std::vector<VertexWeight>& getWeights() { return _weights; }
    const std::vector<VertexWeight>& getWeights() const { return _weights; }

    // Sums the weighted positions over the skeleton's bones (the slot's own bone plays no part).
    void computeWorldVertices(const Slot& slot, float* out) const override;

    std::unique_ptr<Attachment> clone() const override;

private:
    std::vector<int> _weightCounts;
    std::vector<VertexWeight> _weights;
};

} // namespace engine::skeleton
