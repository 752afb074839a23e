/*
 * Restarts an inner interval each time it finishes. It passes frame time straight to the inner
 * step, and carries time beyond the end of a run into the next, so the rhythm doesn't drift with
 * the frame rate.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/base/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    return engine::createWith(new RepeatForever(), &RepeatForever::initWithAction, action);
}

bool RepeatForever::initWithAction(ActionInterval* action)
{
    if (!action) {
        log("RepeatForever: needs an action");
        return false;
    }
    safeAssign(_inner, action);
    return true;
}

RepeatForever::~RepeatForever()
{
    safeRelease(_inner);
}

RepeatForever* RepeatForever::clone() const
{
    // Null when the inner action cannot be cloned.
    ActionInterval* copy = _inner->clone();
    return copy ? create(copy) : nullptr;
}

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* back = _inner->reverse();
    return back ? create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt)
{
    _inner->step(dt);
    // A run of no length repeats once a frame; a longer one may end several times in a long frame.
    while (_inner->isDone() && _target) {
        // Read before the restart, which sets the elapsed time back to 0. For a run of 1 second,
        // an elapsed 2.5 leaves 1.5; the next turn leaves 0.5, which the third run takes.
        const double over = static_cast<double>(_inner->getElapsed()) - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(_target);
        if (_inner->getDuration() <= 0.0f || over <= ActionInterval::kTimeEpsilon) break;
        _inner->step(static_cast<float>(over));
    }
}

} // namespace engine
