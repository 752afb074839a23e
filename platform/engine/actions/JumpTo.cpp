#include "engine/actions/JumpTo.h"

#include "engine/scene/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    auto* action = new JumpTo();
    if (action->initWithDuration(duration, Vec2(), height, jumps)) {
        action->_destination = position;
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

JumpTo* JumpTo::clone() const
{
    return create(_duration, _destination, _height, _jumps);
}

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    _delta = _destination - _start;
    _end = _destination;
}

} // namespace engine
