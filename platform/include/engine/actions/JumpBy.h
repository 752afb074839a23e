#pragma once
// Moves a node by an offset in a number of hops of a height (points; negative dips) over a duration.

#include "engine/actions/ActionInterval.h"

namespace engine {

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    // Each hop is a parabola over its share of the time, rising height above the straight line.
    void update(float t) override;

protected:
    JumpBy() = default;

    Vec2 _delta;
    float _height = 0.0f;
    int _jumps = 1;
    Vec2 _start;
    Vec2 _end;
};

} // namespace engine
