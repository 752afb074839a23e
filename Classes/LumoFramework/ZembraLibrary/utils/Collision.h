#pragma once
// Collision tests between convex polygons, circles and rectangles (separating axes on whole-number
// axis vectors), and a point-in-polygon test. True means the shapes touch or overlap.

#include "LumoFramework/ZembraLibrary/utils/Circle.h"
#include "LumoFramework/ZembraLibrary/utils/Polygon.h"
#include "LumoFramework/ZembraLibrary/utils/Rectangl.h"
#include "engine/base/Geometry.h"

namespace lumoFramework {

// Vectors with whole-number components held as floats.
engine::Vec2 makeVector(int x, int y);
// Each difference truncated toward zero.
engine::Vec2 subtractVector(const engine::Vec2& a, const engine::Vec2& b);
engine::Vec2 perpendicularVector(const engine::Vec2& v);
float dotProduct(const engine::Vec2& a, const engine::Vec2& b);
float vectorLength(const engine::Vec2& v);
float squaredDistance(const engine::Vec2& a, const engine::Vec2& b);

// The interval of the shape on the (not normalised) axis.
void projectPolygon(const engine::Vec2& axis, const Polygon& polygon, float& min, float& max);
void projectCircle(const engine::Vec2& axis, const Circle& circle, float& min, float& max);
// Above 0 when the intervals are apart; 0, touching, counts as overlapping.
float intervalDistance(float minA, float maxA, float minB, float maxB);

// A polygon without vertices touches nothing.
bool polygonCollision(Polygon a, Polygon b);
bool polygonCircleCollision(Polygon polygon, Circle circle);
bool rectangleCircleCollision(Rectangl rectangle, Circle circle);
bool circleCollision(const Circle& a, const Circle& b);
// Lower edges count as inside, upper and right edges as outside.
bool ptInPolygon(const engine::Vec2& point, const Polygon& polygon);

} // namespace lumoFramework
