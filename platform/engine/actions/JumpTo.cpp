/*
 * Hops a node to a fixed position, reusing the motion of JumpBy with an offset worked out at each
 * start.
 */
#include "engine/actions/JumpTo.h"

#include "engine/scene/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    return engine::createWith(new JumpTo(), &JumpTo::initWithDestination, duration, position, height, jumps);
}

bool JumpTo::initWithDestination(float duration, const Vec2& position, float height, int jumps)
{
    // The zero offset only fills the place until startWithTarget knows the real one.
    if (!initWithDuration(duration, Vec2(), height, jumps)) return false;
    _destination = position;
    return true;
}

JumpTo* JumpTo::clone() const
{
    return create(_duration, _destination, _height, _jumps);
}

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    // Must follow the base call, which reads _start and sets _end from the old offset.
    _delta = _destination - _start;
    _end = _destination;
}

} // namespace engine
