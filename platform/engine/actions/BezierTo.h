#pragma once
// Moves a node along a cubic Bezier curve from where it starts through absolute control points to an end.

#include "engine/actions/BezierBy.h"

namespace engine {

class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);

    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierTo() = default;

    BezierConfig _config;
    Vec2 _start;
};

} // namespace engine
