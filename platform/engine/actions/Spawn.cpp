/*
 * Runs its members side by side within one interval as long as the longest. All start together;
 * update() gives each one progress over its own duration and stops it when that has run out.
 * _finished records which members need no more updates and no stop, and both update() and stop()
 * rely on it.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions)
{
    return createFromList(actions.data());
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return createFromList(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::createFromList(const std::vector<FiniteTimeAction*>& actions)
{
    return engine::createWith(new Spawn(), &Spawn::initWithActions, actions);
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions)
{
    if (!isValidList(actions, "Spawn")) return false;
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) longest = std::max(longest, action->getDuration());
    if (!ActionInterval::initWithDuration(longest)) return false;
    _actions.clear();
    for (FiniteTimeAction* action : actions) _actions.pushBack(action);
    // Members count as finished until startWithTarget() clears the flags, so an update() or stop()
    // before a start touches none of them.
    _finished.assign(_actions.size(), true);
    return true;
}

Spawn* Spawn::clone() const
{
    std::vector<FiniteTimeAction*> copies = cloneActions();
    return copies.empty() ? nullptr : createFromList(copies);
}

Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> reversed = reverseActions(false, "Spawn");
    return reversed.empty() ? nullptr : createFromList(reversed);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (FiniteTimeAction* action : _actions) action->startWithTarget(target);
}

void Spawn::stop()
{
    for (size_t i = 0; i < _actions.size(); ++i) {
        // Members that ended early were already stopped in update().
        if (!_finished[i]) _actions.at(i)->stop();
        _finished[i] = true;
    }
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    const float now = t * _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* action = _actions.at(i);
        const float duration = action->getDuration();
        // The longest members follow the spawn's own progress, ending exactly with it.
        const bool longest = duration >= _duration;
        // With durations 1 and 3, t = 0.2 is 0.6 seconds: the short member gets 0.6 and the long
        // one 0.2. At t = 0.5 the short one ends.
        const bool reached = longest ? t == 1.0f : (t >= 1.0f || now + kTimeEpsilon >= duration);
        if (reached) {
            // Set before the calls below, so a stop() made from inside them does not stop this
            // member a second time.
            _finished[i] = true;
            action->update(1.0f);
            action->stop();
        } else if (longest) {
            action->update(t);
        } else {
            action->update(now / duration);
        }
    }
}

} // namespace engine
