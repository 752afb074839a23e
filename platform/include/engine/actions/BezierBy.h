#pragma once
// Moves a node along a cubic Bezier curve whose points are offsets from where it starts.

#include "engine/actions/ActionInterval.h"

namespace engine {

// The curve after its start point: two control points and the end point.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);

    BezierBy* clone() const override;
    // The same path walked from its end back to its start.
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    // The point at t on the cubic curve from p0 through controls c1, c2 to p3.
    static Vec2 pointAt(const Vec2& p0, const Vec2& c1, const Vec2& c2, const Vec2& p3, float t);

protected:
    BezierBy() = default;

    BezierConfig _config;
    Vec2 _start;
};

} // namespace engine
