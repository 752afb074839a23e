/*
 * Wraps an interval action and scales the time passed to it, so the inner action keeps its own
 * duration and progress. Start, stop and step are forwarded to it.
 */
#include "engine/actions/Speed.h"

#include "engine/base/Log.h"

namespace engine {

Speed* Speed::create(ActionInterval* action, float speed)
{
    return engine::createWith(new Speed(), &Speed::initWithAction, action, speed);
}

bool Speed::initWithAction(ActionInterval* action, float speed)
{
    if (!action) {
        log("Speed: needs an action");
        return false;
    }
    // Paired with the release in the destructor. The other methods use _inner unchecked, so they
    // depend on this init having succeeded.
    safeAssign(_inner, action);
    _speed = speed;
    return true;
}

Speed::~Speed()
{
    safeRelease(_inner);
}

Speed* Speed::clone() const
{
    ActionInterval* copy = _inner->clone();
    return copy ? create(copy, _speed) : nullptr;
}

Speed* Speed::reverse() const
{
    ActionInterval* back = _inner->reverse();
    return back ? create(back, _speed) : nullptr;
}

void Speed::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop()
{
    _inner->stop();
    Action::stop();
}

void Speed::step(float dt)
{
    // At speed 2 a step of 0.1 reaches the inner action as 0.2; setSpeed() takes effect from the
    // next step.
    _inner->step(dt * _speed);
}

} // namespace engine
