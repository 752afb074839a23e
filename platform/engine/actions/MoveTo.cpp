/*
 * Slides a node in a straight line from its position at the start to a fixed end.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return engine::createWith(new MoveTo(), &MoveTo::initWithDuration, duration, position);
}

bool MoveTo::initWithDuration(float duration, const Vec2& position)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _end = position;
    return true;
}

MoveTo* MoveTo::clone() const
{
    return create(_duration, _end);
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read at every start, so a second run in a row begins at the end and stays there.
    _start = target->getPosition();
}

void MoveTo::update(float t)
{
    if (_target) _target->setPosition(lerp(_start, _end, t));
}

} // namespace engine
