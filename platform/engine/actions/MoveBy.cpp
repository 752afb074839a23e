/*
 * Moves a node by an offset from wherever it stands at the start.
 */
#include "engine/actions/MoveBy.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return engine::createWith(new MoveBy(), &MoveBy::initWithDuration, duration, delta);
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta)
{
    // The end is known only when the action starts.
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const
{
    return create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const
{
    return create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target)
{
    MoveTo::startWithTarget(target);
    // Needs the _start just read by the call above. Repeated with an offset of 10 from x = 5, the
    // runs end at 15, then 25.
    _end = _start + _delta;
}

} // namespace engine
