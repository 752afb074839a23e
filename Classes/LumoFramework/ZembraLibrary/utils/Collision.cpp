/*
 * Decides whether two shapes meet, mostly by looking for an axis on which they are apart. The
 * polygon tests take an axis perpendicular to each edge, project both shapes on it and stop at the
 * first gap. Axes keep their length, so intervals are compared only with others on the same axis.
 * The rectangle, circle and point tests work on coordinates and squared distances instead.
 */
#include "LumoFramework/ZembraLibrary/utils/Collision.h"

#include <algorithm>
#include <cmath>

namespace lumoFramework {

engine::Vec2 makeVector(int x, int y)
{
    return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

engine::Vec2 subtractVector(const engine::Vec2& a, const engine::Vec2& b)
{
    // (3.7, -3.7) becomes (3, -3). A difference under one unit both ways becomes the zero vector,
    // on which every shape projects to 0, so that axis never shows a gap.
    return makeVector(static_cast<int>(a.x - b.x), static_cast<int>(a.y - b.y));
}

engine::Vec2 perpendicularVector(const engine::Vec2& v)
{
    return makeVector(static_cast<int>(-v.y), static_cast<int>(v.x));
}

float dotProduct(const engine::Vec2& a, const engine::Vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

float vectorLength(const engine::Vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float squaredDistance(const engine::Vec2& a, const engine::Vec2& b)
{
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

void projectPolygon(const engine::Vec2& axis, const Polygon& polygon, float& min, float& max)
{
    min = max = 0.0f;
    int count = polygon.getVecNum();
    if (count == 0) return;
    // Starts from a real vertex, not 0, or a polygon spanning 5 to 9 would report 0 to 9.
    min = max = dotProduct(axis, polygon.getVectAt(0));
    for (int i = 0; i < count; ++i) {
        float d = dotProduct(axis, polygon.getVectAt(i));
        if (d < min) {
            min = d;
        } else if (d > max) {
            max = d;
        }
    }
}

void projectCircle(const engine::Vec2& axis, const Circle& circle, float& min, float& max)
{
    float d = dotProduct(axis, circle.center);
    float length = vectorLength(axis);
    // The dot product is stretched by the axis length, so the radius must be too: axis (0, 2),
    // centre y 5 and radius 1 give 8 to 12.
    min = d - circle.radius * length;
    max = d + circle.radius * length;
}

float intervalDistance(float minA, float maxA, float minB, float maxB)
{
    // 0..4 and 6..9 give 2, a gap; 0..4 and 3..9 give -1, an overlap.
    return minA < minB ? minB - maxA : minA - maxB;
}

bool polygonCollision(Polygon a, Polygon b)
{
    int n = a.getVecNum();
    int m = b.getVecNum();
    if (n == 0 || m == 0) return false;
    // Walks the edges of a, then of b, with j one vertex behind i. Where b begins, j is still n -
    // 1, which the modulo below turns into b's last vertex: n 4, m 3, i 4 gives (3 - 4 + 3) % 3 =
    // 2.
    for (int i = 0, j = n - 1; i < n + m; j = i, ++i) {
        engine::Vec2 edge = i < n ? subtractVector(a.getVectAt(i), a.getVectAt(j))
                                  : subtractVector(b.getVectAt(i - n), b.getVectAt((j - n + m) % m));
        engine::Vec2 axis = perpendicularVector(edge);
        float minA, maxA, minB, maxB;
        projectPolygon(axis, a, minA, maxA);
        projectPolygon(axis, b, minB, maxB);
        if (intervalDistance(minA, maxA, minB, maxB) > 0) return false;
    }
    return true;
}

bool polygonCircleCollision(Polygon polygon, Circle circle)
{
    int n = polygon.getVecNum();
    if (n == 0) return false;
    float minA, maxA, minB, maxB;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        engine::Vec2 axis = perpendicularVector(subtractVector(polygon.getVectAt(i), polygon.getVectAt(j)));
        projectPolygon(axis, polygon, minA, maxA);
        projectCircle(axis, circle, minB, maxB);
        if (intervalDistance(minA, maxA, minB, maxB) > 0) return false;
    }
    // Edge axes alone miss a circle lying off a corner. For a square 0..10 and a circle at (13,
    // 14) of radius 4.5, both edge directions overlap, but the axis (3, 4) from corner (10, 10)
    // shows 70 against 72.5.
    for (int i = 0; i < n; ++i) {
        engine::Vec2 axis = subtractVector(circle.center, polygon.getVectAt(i));
        projectPolygon(axis, polygon, minA, maxA);
        projectCircle(axis, circle, minB, maxB);
        if (intervalDistance(minA, maxA, minB, maxB) > 0) return false;
    }
    return true;
}

bool rectangleCircleCollision(Rectangl rectangle, Circle circle)
{
    float cx = circle.center.x;
    float cy = circle.center.y;
    float r = circle.radius;
    // The centre is tested against the rectangle grown by the radius on each side; top is the
    // larger y.
    if (cx <= rectangle.left - r || rectangle.right + r <= cx || cy <= rectangle.bottom - r ||
        rectangle.top + r <= cy) {
        return false;
    }

    const bool leftOf = cx < rectangle.left;
    const bool rightOf = cx > rectangle.right;
    const bool above = cy > rectangle.top;
    const bool below = cy < rectangle.bottom;
    engine::Vec2 corner;
    if (leftOf && above) {
        corner = makeVector(static_cast<int>(rectangle.left), static_cast<int>(rectangle.top));
    } else if (rightOf && above) {
        corner = makeVector(static_cast<int>(rectangle.right), static_cast<int>(rectangle.top));
    } else if (leftOf && below) {
        corner = makeVector(static_cast<int>(rectangle.left), static_cast<int>(rectangle.bottom));
    } else if (rightOf && below) {
        corner = makeVector(static_cast<int>(rectangle.right), static_cast<int>(rectangle.bottom));
    } else {
        // The centre is level with the rectangle in at least one direction, so the grown-box test
        // has already settled it.
        return true;
    }
    return squaredDistance(circle.center, corner) <= r * r;
}

bool circleCollision(const Circle& a, const Circle& b)
{
    float reach = a.radius + b.radius;
    return squaredDistance(a.center, b.center) <= reach * reach;
}

bool ptInPolygon(const engine::Vec2& point, const Polygon& polygon)
{
    int n = polygon.getVecNum();
    int count = 0;
    for (int i = 0; i < n; ++i) {
        engine::Vec2 a = polygon.getVectAt(i);
        engine::Vec2 b = polygon.getVectAt((i + 1) % n);
        if (a.y == b.y) continue;
        // Half-open, so a vertex shared by edges spanning y 0..5 and 5..10 is counted once, for
        // the upper edge.
        if (point.y < std::min(a.y, b.y) || point.y >= std::max(a.y, b.y)) continue;
        float x = (point.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x;
        if (point.x < x) ++count;
    }
    // A ray going right from an inside point crosses the outline an odd number of times; without
    // vertices the count stays 0.
    return (count & 1) == 1;
}

} // namespace lumoFramework
