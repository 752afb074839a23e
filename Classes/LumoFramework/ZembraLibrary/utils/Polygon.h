#pragma once
// A polygon of the hit tests: vertices in order, each edge joining a vertex to the previous one and
// the first to the last. The collision tests take it convex; the point test any simple polygon.

#include <vector>

#include "engine/base/Geometry.h"

namespace lumoFramework {

class Polygon {
public:
    Polygon();
    explicit Polygon(const std::vector<engine::Vec2>& vertices);

    void addVec(const engine::Vec2& vertex);
    // A copy of the vertex; index in 0..getVecNum() - 1.
    engine::Vec2 getVectAt(int index) const;
    int getVecNum() const;

private:
    std::vector<engine::Vec2> m_vertices;
};

} // namespace lumoFramework
