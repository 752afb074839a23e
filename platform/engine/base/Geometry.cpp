/*
 * Does the 2D and matrix arithmetic for points, rectangles, affine transforms and 4x4 matrices.
 * Operations return new values and leave their operands alone. An affine transform maps x to a*x +
 * c*y + tx and y to b*x + d*y + ty, and fromAffine and toAffine carry those six numbers into and
 * out of a matrix stored column by column. The two kinds chain in opposite order: concat applies
 * the left operand first, while the matrix product applies the right one first.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
const Vec2 Vec2::ANCHOR_TOP_LEFT{0, 1};
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1, 0};
const Vec2 Vec2::ANCHOR_TOP_RIGHT{1, 1};
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1};
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};
const AffineTransform AffineTransform::IDENTITY{};
const Mat4 Mat4::IDENTITY{};

float Vec2::length() const
{
    return std::sqrt(x * x + y * y);
}

Vec2 Vec2::normalized() const
{
    float len = length();
    // The zero vector has no direction, so it is returned as it is instead of being divided by 0.
    return len == 0.0f ? *this : *this / len;
}

float Vec2::angle() const
{
    return std::atan2(y, x);
}

// Moves the pivot to the origin, turns, and moves back. A positive angle turns the x axis towards
// the y axis: (1, 0) about the origin by a quarter turn gives (0, 1), up to rounding.
Vec2 Vec2::rotateByAngle(const Vec2& pivot, float radians) const
{
    float c = std::cos(radians), s = std::sin(radians);
    Vec2 r = *this - pivot;
    return pivot + Vec2(r.x * c - r.y * s, r.x * s + r.y * c);
}

bool Vec2::fuzzyEquals(const Vec2& o, float variance) const
{
    // Each axis is compared on its own, so the tolerance is a square around the point, not a
    // circle.
    return std::fabs(x - o.x) <= variance && std::fabs(y - o.y) <= variance;
}

bool Rect::containsPoint(const Vec2& p) const
{
    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both.
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const
{
    // Rectangles that only touch along an edge or corner count as intersecting, matching
    // containsPoint.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
}

Rect Rect::intersection(const Rect& r) const
{
    // Without this exit, separate rectangles would give a negative width or height. Touching ones
    // pass and give a rectangle of zero width or height at the shared edge.
    if (!intersectsRect(r)) return Rect::ZERO;
    float minX = std::max(getMinX(), r.getMinX());
    float minY = std::max(getMinY(), r.getMinY());
    float maxX = std::min(getMaxX(), r.getMaxX());
    float maxY = std::min(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

// An empty rectangle still counts by its position: joining {10, 10, 5, 5} with Rect::ZERO gives
// {0, 0, 15, 15}.
Rect Rect::unionWithRect(const Rect& r) const
{
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

// A rotation can make any corner the outermost one, so all four are transformed and the upright
// box around them is returned. That box may be larger than the turned rectangle.
Rect AffineTransform::apply(const Rect& r) const
{
    Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                       apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The result applies this transform first and then t, which is why this translation is also run
// through t's a, b, c and d.
AffineTransform AffineTransform::concat(const AffineTransform& t) const
{
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::invert() const
{
    float det = a * d - b * c;
    // A zero determinant means the transform flattens the plane and has no inverse; the transform
    // itself comes back unchanged, unlike Mat4::getInversed, which answers the identity.
    if (det == 0.0f) return *this;
    float inv = 1.0f / det;
    return {inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx), inv * (b * tx - a * ty)};
}

// The shift happens before the existing transform, so it is measured in local units: after a scale
// by 2, translate(3, 0) adds 6 to tx.
AffineTransform AffineTransform::translate(float x, float y) const
{
    return {a, b, c, d, tx + a * x + c * y, ty + b * x + d * y};
}

AffineTransform AffineTransform::scale(float sx, float sy) const
{
    // Scaling also acts before the existing transform, so the translation keeps its value.
    return {a * sx, b * sx, c * sy, d * sy, tx, ty};
}

AffineTransform AffineTransform::rotate(float radians) const
{
    float s = std::sin(radians), co = std::cos(radians);
    // The turn is applied to the point before the existing transform; tx and ty therefore stay as
    // they are.
    return {a * co + c * s, b * co + d * s, c * co - a * s, d * co - b * s, tx, ty};
}

Mat4 Mat4::operator*(const Mat4& o) const
{
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Element (row, col) lives at m[col * 4 + row]. Row of this times column of o means
            // that o acts on a point first.
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

bool Mat4::operator==(const Mat4& o) const
{
    // Exact comparison: matrices that differ by rounding are unequal.
    return std::equal(m, m + 16, o.m);
}

Vec2 Mat4::transformPoint(const Vec2& p) const
{
    // Treats the point as z = 0, w = 1 and does not divide by the resulting w, so it suits
    // matrices without perspective.
    return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
}

Mat4 Mat4::getInversed() const
{
    // Cofactor expansion; a singular matrix answers the identity.
    const float* a = m;
    // Holds the matrix of cofactors, already transposed; it becomes the inverse only after the
    // division by det.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // The first column of the matrix times the first row of inv gives the determinant, reusing
    // cofactors already worked out.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (det == 0.0f) return IDENTITY;
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

Mat4 Mat4::fromAffine(const AffineTransform& t)
{
    // Only the six affine slots are written; the rest keep the default matrix's values.
    Mat4 r;
    r.m[0] = t.a;
    r.m[1] = t.b;
    r.m[4] = t.c;
    r.m[5] = t.d;
    r.m[12] = t.tx;
    r.m[13] = t.ty;
    return r;
}

AffineTransform Mat4::toAffine() const
{
    // Drops everything that concerns z and w, so only a matrix built from 2D parts survives the
    // round trip.
    return {m[0], m[1], m[4], m[5], m[12], m[13]};
}

Mat4 Mat4::translation(float x, float y, float z)
{
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::scaling(float sx, float sy, float sz)
{
    Mat4 r;
    r.m[0] = sx;
    r.m[5] = sy;
    r.m[10] = sz;
    return r;
}

// Maps left..right, bottom..top and -zNear..-zFar each to -1..1. With left 0 and right 800, m[0]
// is 0.0025 and m[12] is -1, so x = 800 lands on 1. The two bounds of each pair must differ, since
// their difference is a divisor.
Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Mat4 r;
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -2.0f / (zFar - zNear);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

} // namespace engine
