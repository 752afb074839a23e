#pragma once
// Moves a node by an offset in points over a duration.

#include "engine/actions/ActionInterval.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    // The move starts from wherever the node is when the action starts.
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;

    Vec2 _delta;
    Vec2 _start;
    Vec2 _end;
};

} // namespace engine
