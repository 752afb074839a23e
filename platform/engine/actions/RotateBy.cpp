/*
 * Turns a node by a relative angle: the start is read from the node when the action begins, the
 * end is that start plus the delta, and each update interpolates between them.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees)
{
    return engine::createWith(new RotateBy(), &RotateBy::initWithDuration, duration, degrees);
}

bool RotateBy::initWithDuration(float duration, float degrees)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = degrees;
    return true;
}

RotateBy* RotateBy::clone() const
{
    return create(_duration, _delta);
}

RotateBy* RotateBy::reverse() const
{
    return create(_duration, -_delta);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // The end is not wrapped: a start of 350 with a delta of 20 ends at 370, which keeps the turn
    // in its own direction.
    _end = _start + _delta;
}

void RotateBy::update(float t)
{
    if (_target) _target->setRotation(lerp(_start, _end, t));
}

} // namespace engine
