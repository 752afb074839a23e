#pragma once
// A picture on a triangle mesh whose vertices lie in one bone's space.
//
// Three UV sets: the region UVs of the file (0-1 within the picture, v = 0 at its top), the page UVs made
// from them and the atlas region by updateUVs(), and the drawn UVs (render UVs), which start as the page
// UVs and may be set apart, e.g. to lay another texture over the mesh. All hold two floats per vertex.

#include <cstdint>
#include <vector>

#include "skeleton/TexturedAttachment.h"

namespace engine::skeleton {

class Slot;

class MeshAttachment : public TexturedAttachment {
public:
    explicit MeshAttachment(const std::string& name);

    // Vertex positions in the bone's space (two floats per vertex; unused by weighted meshes).
    std::vector<float>& getVertices() { return _vertices; }
    const std::vector<float>& getVertices() const { return _vertices; }
    std::vector<float>& getRegionUVs() { return _regionUVs; }
    const std::vector<float>& getRegionUVs() const { return _regionUVs; }
    std::vector<float>& getUVs() { return _uvs; }
    const std::vector<float>& getUVs() const { return _uvs; }
    std::vector<float>& getRenderUVs() { return _renderUVs; }
    const std::vector<float>& getRenderUVs() const { return _renderUVs; }
    // Three vertex indices per triangle.
    std::vector<uint16_t>& getTriangles() { return _triangles; }
    const std::vector<uint16_t>& getTriangles() const { return _triangles; }
    size_t getVertexCount() const { return _regionUVs.size() / 2; }

    // How many of the first vertices form the outline (0 when not given).
    int getHullLength() const { return _hullLength; }
    void setHullLength(int vertices) { _hullLength = vertices; }
    // The picture's size in points (informative).
    float getWidth() const { return _width; }
    float getHeight() const { return _height; }
    void setWidth(float width) { _width = width; }
    void setHeight(float height) { _height = height; }

    // Rebuilds the page UVs from the region UVs and the region's page area (turned regions included).
    void updateUVs();
    // Draws the page UVs again (render UVs = page UVs).
    void resetRenderUVs() { _renderUVs = _uvs; }

    // The vertices in the skeleton's space (two floats each, getVertexCount() of them).
    virtual void computeWorldVertices(const Slot& slot, float* out) const;

    std::unique_ptr<Attachment> clone() const override;

protected:
    MeshAttachment(const std::string& name, AttachmentType type);
    void regionChanged() override;
    void copyMeshFrom(const MeshAttachment& other);

private:
    std::vector<float> _vertices;
    std::vector<float> _regionUVs;
    std::vector<float> _uvs;
    std::vector<float> _renderUVs;
    std::vector<uint16_t> _triangles;
    int _hullLength = 0;
    float _width = 0.0f;
    float _height = 0.0f;
};

} // namespace engine::skeleton
