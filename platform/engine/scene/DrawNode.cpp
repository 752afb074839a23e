/*
 * Collects coloured triangles in node coordinates and draws them all in one call. Each shape
 * method breaks its shape down until it reaches addTriangle(), which appends to the shared
 * _vertices and _indices. The shapes stay there from frame to frame until clear(). draw() works on
 * a transformed copy, so the stored vertices are not changed by moving or fading the node.
 * Outlines take their thickness from _lineWidth, while segments and dots take a radius.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"

namespace engine {

namespace {

// One draw holds 16-bit indices.
constexpr size_t kMaxVertices = 65535;
constexpr float kPi = 3.14159265358979f;

// Clamps to 0-1, multiplies the colour by alpha and rounds to bytes: (1, 0.5, 0, 0.5) becomes
// (128, 64, 0, 128).
Color4B premultiplied(const Color4F& c)
{
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f)); };
    float a = std::min(1.0f, std::max(0.0f, c.a));
    return Color4B(byte(c.r * a), byte(c.g * a), byte(c.b * a), byte(a));
}

// Segments for a round shape of this radius: smooth at small sizes without thousands of triangles.
int segmentsFor(float radius)
{
    // Radius 4 gives 6, raised to 12; radius 20 gives 30; radius 100 gives 150, cut to 96.
    return std::max(12, std::min(96, static_cast<int>(radius * 1.5f)));
}

} // namespace

DrawNode::DrawNode() = default;

DrawNode::~DrawNode() = default;

DrawNode* DrawNode::create(float lineWidth)
{
    return engine::createWith(new DrawNode(), &DrawNode::initWithLineWidth, lineWidth);
}

bool DrawNode::initWithLineWidth(float lineWidth)
{
    _lineWidth = lineWidth;
    return init();
}

bool DrawNode::init()
{
    if (!Node::init()) return false;
    // Without a current context the state stays unset here, and draw() names the same program when
    // it resolves one.
    if (Renderer::isContextCurrent())
        setGLProgramState(ProgramState::getOrCreateWithGLProgramName(GLProgram::kPositionColor));
    return true;
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color)
{
    // Checked before anything is appended, so vertices and indices stay in step and the highest
    // index, 65534, fits 16 bits.
    if (_vertices.size() + 3 > kMaxVertices) {
        log("DrawNode: more than %zu vertices; the shape is dropped", kMaxVertices);
        return;
    }
    Color4B byteColor = premultiplied(color);
    // Vertices are not shared between triangles: the second triangle starts at base 3 and gets
    // indices 3, 4 and 5.
    auto base = static_cast<uint16_t>(_vertices.size());
    for (const Vec2* p : {&a, &b, &c}) {
        TexturedVertex v;
        v.x = p->x;
        v.y = p->y;
        v.color = byteColor;
        _vertices.push_back(v);
    }
    for (uint16_t i = 0; i < 3; ++i) _indices.push_back(static_cast<uint16_t>(base + i));
}

void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color)
{
    // a, b, c, d go round the quad.
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color)
{
    Vec2 dir = (to - from).normalized();
    // A line of no length has no direction; taking the x axis turns it into a square as wide as
    // the line.
    if (dir == Vec2::ZERO) dir = Vec2(1, 0);
    const float half = _lineWidth * 0.5f;
    Vec2 along = dir * half;
    Vec2 across(-dir.y * half, dir.x * half);
    // Square ends: the line reaches half its width past each end, so outlines close their corners.
    Vec2 a = from - along, b = to + along;
    // For width 2 from (0, 0) to (10, 0) the corners are (-1, -1), (11, -1), (11, 1) and (-1, 1).
    addQuad(a - across, b - across, b + across, a + across, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color)
{
    if (radius <= 0) return;
    Vec2 dir = (to - from).normalized();
    // The quad stops at the two points and the dots round off its ends. With equal points there is
    // no quad and just one dot.
    if (dir != Vec2::ZERO) {
        Vec2 across(-dir.y * radius, dir.x * radius);
        addQuad(from - across, to - across, to + across, from + across, color);
    }
    drawDot(from, radius, color);
    if (to != from) drawDot(to, radius, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    // The corners must go round the rectangle, since drawPoly() joins neighbours and closes back
    // to the first.
    Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPoly(corners, 4, true, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    addQuad(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor)
{
    if (!vertices || count < 3) {
        log("DrawNode::drawPolygon: %d vertices; nothing drawn", vertices ? count : 0);
        return;
    }
    // A fan from vertex 0: five vertices give 0-1-2, 0-2-3 and 0-3-4. It fits convex outlines; a
    // dent that vertex 0 cannot see past would be filled over.
    if (fill.a > 0)
        for (int i = 1; i + 1 < count; ++i) addTriangle(vertices[0], vertices[i], vertices[i + 1], fill);
    if (borderWidth > 0 && borderColor.a > 0) {
        // drawLine() reads the width from the member, so the border width is put there for the
        // call and the node's own width comes back after it.
        float kept = _lineWidth;
        _lineWidth = borderWidth;
        drawPoly(vertices, count, true, borderColor);
        _lineWidth = kept;
    }
}

void DrawNode::drawSolidPoly(const Vec2* vertices, int count, const Color4F& color)
{
    drawPolygon(vertices, count, color, 0.0f, color);
}

void DrawNode::drawPoly(const Vec2* vertices, int count, bool closed, const Color4F& color)
{
    if (!vertices || count < 2) return;
    for (int i = 0; i + 1 < count; ++i) drawLine(vertices[i], vertices[i + 1], color);
    // With two points the closing line would only repeat the first one.
    if (closed && count > 2) drawLine(vertices[count - 1], vertices[0], color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color)
{
    drawSolidCircle(position, radius, segmentsFor(radius), color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, int segments, const Color4F& color)
{
    if (radius <= 0 || segments < 3) return;
    std::vector<Vec2> points;
    points.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        // The last point stops one step short of the full turn; the closed outline supplies the
        // final side. Four segments of radius 10 give (10, 0), (0, 10), (-10, 0) and (0, -10)
        // around the centre.
        float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        points.emplace_back(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle));
    }
    drawPoly(points.data(), segments, true, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, int segments, const Color4F& color)
{
    if (radius <= 0 || segments < 3) return;
    Vec2 previous(center.x + radius, center.y);
    // Runs up to and including segments, so the last triangle ends at the full turn and closes the
    // disc. Each step stores three vertices: 96 segments use 288 of the limit.
    for (int i = 1; i <= segments; ++i) {
        float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        Vec2 next(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle));
        addTriangle(center, previous, next, color);
        previous = next;
    }
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color)
{
    addTriangle(a, b, c, color);
}

void DrawNode::clear()
{
    _vertices.clear();
    _indices.clear();
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/)
{
    if (!renderer || _indices.empty() || !Renderer::isContextCurrent()) return;
    ProgramState* state = ProgramState::resolveForDrawing(_glProgramState, GLProgram::kPositionColor);
    if (!state) return;
    // Starting from the untouched originals each time keeps transform and opacity from piling up
    // over frames.
    _worldVertices = _vertices;
    const unsigned opacity = _displayedOpacity;
    for (TexturedVertex& v : _worldVertices) {
        // Both are saved first because v.x is overwritten before the other two rows need it. The
        // local z counts as 0, so its matrix column is left out.
        float x = v.x, y = v.y;
        v.x = transform.m[0] * x + transform.m[4] * y + transform.m[12];
        v.y = transform.m[1] * x + transform.m[5] * y + transform.m[13];
        v.z = transform.m[2] * x + transform.m[6] * y + transform.m[14];
        if (opacity != 255) {
            // Premultiplied: the node's opacity scales every channel.
            v.color.r = static_cast<uint8_t>((v.color.r * opacity + 127) / 255);
            // Adding 127 rounds to the nearest value: 3 at opacity 128 gives 511 / 255 = 2, where
            // plain division would give 1.
            v.color.g = static_cast<uint8_t>((v.color.g * opacity + 127) / 255);
            v.color.b = static_cast<uint8_t>((v.color.b * opacity + 127) / 255);
            v.color.a = static_cast<uint8_t>((v.color.a * opacity + 127) / 255);
        }
    }
    renderer->drawTriangles(nullptr, state, _blendFunc, _worldVertices.data(), _worldVertices.size(), _indices.data(),
                            _indices.size(), _globalZOrder);
}

} // namespace engine
