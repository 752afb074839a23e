#pragma once
// Moves a node to a position in a number of hops of a height (points; negative dips) over a duration.

#include "engine/actions/JumpBy.h"

namespace engine {

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    // Jumping to a point has no natural reverse.
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

protected:
    JumpTo() = default;
    // The delta is known only when the jump starts, from the target's position then.
    bool initWithDestination(float duration, const Vec2& position, float height, int jumps);

    Vec2 _destination;
};

} // namespace engine
