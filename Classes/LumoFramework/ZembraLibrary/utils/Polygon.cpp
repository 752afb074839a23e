#include "LumoFramework/ZembraLibrary/utils/Polygon.h"

#include <cstddef>

namespace lumoFramework {

Polygon::Polygon() = default;

Polygon::Polygon(const std::vector<engine::Vec2>& vertices) : m_vertices(vertices) {}

void Polygon::addVec(const engine::Vec2& vertex)
{
    m_vertices.push_back(vertex);
}

engine::Vec2 Polygon::getVectAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_vertices.size()) return engine::Vec2();
    return m_vertices[static_cast<size_t>(index)];
}

int Polygon::getVecNum() const
{
    return static_cast<int>(m_vertices.size());
}

} // namespace lumoFramework
