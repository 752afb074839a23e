#pragma once
// The bent path a collected candy flies to its mission icon: a cubic Bezier move whose control points
// swing out to the left of the start.

#include "engine/base/Geometry.h"

namespace engine {
class BezierTo;
}

class BezierParabolaTo {
public:
    // A move to `to` in duration seconds; the control points lie a quarter and three quarters of the way
    // up, left of `from` by cos(angle) times their height plus xOffset.
    static engine::BezierTo* create(float duration, const engine::Vec2& from, const engine::Vec2& to, float xOffset,
                                    float angle);

private:
    BezierParabolaTo() = delete;
};
