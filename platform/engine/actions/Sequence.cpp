/*
 * Plays its members one after another inside one interval. Creation adds the durations up into
 * running end times; update() turns overall progress into seconds, finishes each member whose end
 * has passed and gives local progress to the current one. _current and _currentStarted carry the
 * position between updates, so startWithTarget() must run before the first update.
 */
#include "engine/actions/Sequence.h"

namespace engine {

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions)
{
    return createFromList(actions.data());
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return createFromList(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createFromList(const std::vector<FiniteTimeAction*>& actions)
{
    return engine::createWith(new Sequence(), &Sequence::initWithActions, actions);
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions)
{
    if (!isValidList(actions, "Sequence")) return false;
    float total = 0.0f;
    std::vector<float> ends;
    for (FiniteTimeAction* action : actions) {
        // Durations of 1 and 2 give ends of 1 and 3 and a total of 3.
        total += action->getDuration();
        ends.push_back(total);
    }
    if (!ActionInterval::initWithDuration(total)) return false;
    _actions.clear();
    for (FiniteTimeAction* action : actions) _actions.pushBack(action);
    _ends = ends;
    return true;
}

Sequence* Sequence::clone() const
{
    std::vector<FiniteTimeAction*> copies = cloneActions();
    return copies.empty() ? nullptr : createFromList(copies);
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed = reverseActions(true, "Sequence");
    return reversed.empty() ? nullptr : createFromList(reversed);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // No member starts yet. Each starts in update() once the one before has ended, so a relative
    // action such as RotateBy reads the state its predecessor left.
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop()
{
    // Earlier members were stopped in update() and later ones have not started, so only a started
    // current member needs stopping.
    if (_current < _actions.size() && _currentStarted) _actions.at(_current)->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    const float now = t * _duration;
    const size_t last = _actions.size() - 1;
    // One update may cross several members. With ends of 1 and 3, a jump to 1.5 seconds finishes
    // the first, then starts the second and gives it (1.5 - 1) / 2 = 0.25.
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions.at(_current);
        if (!_currentStarted) {
            action->startWithTarget(_target);
            _currentStarted = true;
        }
        // The last member ends only with the sequence (t exactly 1), so an ease may overshoot through it.
        const bool reached = _current == last ? t == 1.0f : (t >= 1.0f || now + kTimeEpsilon >= _ends[_current]);
        if (reached) {
            action->update(1.0f);
            action->stop();
            ++_current;
            _currentStarted = false;
            continue;
        }
        const float duration = action->getDuration();
        // A last member of zero length is held until t is 1, and its duration must not be divided
        // by while it waits.
        if (duration > 0.0f) {
            const float begin = _current == 0 ? 0.0f : _ends[_current - 1];
            action->update((now - begin) / duration);
        }
        break;
    }
}

} // namespace engine
