/*
 * Default behaviour for actions: the target is held from start to stop, isDone is true at once,
 * and a step that is not overridden only logs.
 */
#include "engine/actions/Action.h"

#include "engine/base/Log.h"

namespace engine {

bool Action::isDone() const
{
    return true;
}

void Action::startWithTarget(Node* target)
{
    _originalTarget = target;
    _target = target;
}

void Action::stop()
{
    _target = nullptr;
}

void Action::step(float)
{
    log("Action: this action does not implement step");
}

void Action::update(float) {}

} // namespace engine
