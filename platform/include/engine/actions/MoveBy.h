#pragma once
// Moves a node by an offset in points over a duration.

#include "engine/actions/MoveTo.h"

namespace engine {

// A MoveTo whose end is the start plus the offset, taken when the action starts.
class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    // The move starts from wherever the node is when the action starts.
    void startWithTarget(Node* target) override;

protected:
    MoveBy() = default;

    Vec2 _delta;
};

} // namespace engine
