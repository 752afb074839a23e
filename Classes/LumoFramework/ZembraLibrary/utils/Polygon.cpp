/*
 * Stores vertices in the order they were added and draws them as a closed outline, whose closing
 * edge is implied rather than stored.
 */
#include "LumoFramework/ZembraLibrary/utils/Polygon.h"

#include <cstddef>

#include "engine/scene/DrawNode.h"

namespace lumoFramework {

Polygon::Polygon() = default;

Polygon::Polygon(const std::vector<engine::Vec2>& vertices) : m_vertices(vertices) {}

void Polygon::addVec(const engine::Vec2& vertex)
{
    m_vertices.push_back(vertex);
}

engine::Vec2 Polygon::getVectAt(int index) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= m_vertices.size()) return engine::Vec2();
    return m_vertices[static_cast<size_t>(index)];
}

int Polygon::getVecNum() const
{
    return static_cast<int>(m_vertices.size());
}

void Polygon::draw(engine::DrawNode* canvas, const engine::Color4F& color) const
{
    if (!canvas || m_vertices.size() < 2) return;
    // Three vertices give the edges 2-0, 0-1 and 1-2.
    canvas->drawLine(m_vertices.back(), m_vertices.front(), color);
    for (size_t i = 0; i + 1 < m_vertices.size(); ++i) canvas->drawLine(m_vertices[i], m_vertices[i + 1], color);
}

} // namespace lumoFramework
