#pragma once
// A polygon of the hit tests: vertices in order, each edge joining a vertex to the previous one and
// the first to the last. The collision tests take it convex; the point test any simple polygon.

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
class DrawNode;
} // namespace engine

namespace lumoFramework {

class Polygon {
public:
    Polygon();
    explicit Polygon(const std::vector<engine::Vec2>& vertices);

    void addVec(const engine::Vec2& vertex);
    // A copy of the vertex; index in 0..getVecNum() - 1.
    engine::Vec2 getVectAt(int index) const;
    int getVecNum() const;
    // With at least two vertices, the closed outline on the line-drawing node, in its line width: the
    // line from the last vertex to the first, then from each vertex to the next. One vertex draws nothing.
    void draw(engine::DrawNode* canvas, const engine::Color4F& color = engine::Color4F::WHITE) const;

private:
    std::vector<engine::Vec2> m_vertices;
};

} // namespace lumoFramework
