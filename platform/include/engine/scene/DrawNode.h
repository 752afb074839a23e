#pragma once
// Line drawing: a node that keeps a list of coloured triangles built from lines, segments, polygons, dots
// and rectangles (points in the node's space, colours 0-1 straight alpha) and draws them in one batch.

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    // lineWidth: width in points of drawLine, drawRect, drawPoly outlines.
    static DrawNode* create(float lineWidth = 1.0f);
    bool initWithLineWidth(float lineWidth);
    bool init() override;

    // A line of the node's line width with square ends.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // A segment with round ends, radius points either side of the line (width = 2 x radius).
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // The outline of a rectangle between two corners, in the line width.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A polygon filled with fill (convex or star-shaped around its first vertex) with an outline of
    // borderWidth points (0: none).
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, int count, const Color4F& color);
    // An open or closed polyline in the line width.
    void drawPoly(const Vec2* vertices, int count, bool closed, const Color4F& color);
    // A filled disc.
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, int segments, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, int segments, const Color4F& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);

    // Forgets everything drawn.
    void clear();

    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Triangles kept, three vertices each (tests, statistics).
    size_t getTriangleCount() const { return _indices.size() / 3; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    DrawNode();
    ~DrawNode() override;
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);

    float _lineWidth = 1.0f;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    // In the node's space; colours premultiplied.
    std::vector<TexturedVertex> _vertices;
    std::vector<uint16_t> _indices;
    std::vector<TexturedVertex> _worldVertices;
};

} // namespace engine
