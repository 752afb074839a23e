/*
 * Wraps an interval action and reshapes its progress: update passes ease(t) to the inner action.
 * The wrapper takes over the inner duration and forwards start and stop, so both run on the same
 * target for the same time.
 */
#include "engine/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action)
{
    if (!action) {
        log("ActionEase: needs an action");
        return false;
    }
    if (!ActionInterval::initWithDuration(action->getDuration())) return false;
    safeAssign(_inner, action);
    return true;
}

ActionEase::~ActionEase()
{
    safeRelease(_inner);
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop()
{
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    _inner->update(ease(t));
}

} // namespace engine
