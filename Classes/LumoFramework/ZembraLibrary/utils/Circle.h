#pragma once
// A circle of the hit tests: centre and radius.

#include "engine/base/Geometry.h"

namespace lumoFramework {

class Circle {
public:
    Circle() = default;
    Circle(const engine::Vec2& centerPoint, float circleRadius) : center(centerPoint), radius(circleRadius) {}
    Circle(const Circle& other);
    ~Circle();

    engine::Vec2 center;
    float radius = 0.0f;
};

} // namespace lumoFramework
