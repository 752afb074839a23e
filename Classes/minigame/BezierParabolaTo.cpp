/*
 * Computes two control points for a cubic Bezier move.
 */
#include "minigame/BezierParabolaTo.h"

#include <cmath>

#include "engine/actions/BezierTo.h"

engine::BezierTo* BezierParabolaTo::create(float duration, const engine::Vec2& from, const engine::Vec2& to,
                                           float xOffset, float angle)
{
    const double radians = angle * 3.1415926 / 180;
    const double y1 = from.y + (to.y - from.y) / 4.0;
    // From (100, 0) to (300, 400) with xOffset 50 and angle 60, the cosine is 0.5, so the control
    // points are about (0, 100) and (-100, 300).
    const double x1 = from.x - std::cos(radians) * y1 - xOffset;
    const double y2 = from.y + (to.y - from.y) * 0.75;
    const double x2 = from.x - std::cos(radians) * y2 - xOffset;
    engine::BezierConfig config;
    config.controlPoint1 = engine::Vec2(static_cast<float>(x1), static_cast<float>(y1));
    config.controlPoint2 = engine::Vec2(static_cast<float>(x2), static_cast<float>(y2));
    config.endPosition = to;
    return engine::BezierTo::create(duration, config);
}
