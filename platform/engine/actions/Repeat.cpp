/*
 * Plays an inner action a fixed number of times as one interval. update turns overall progress
 * into a number of runs, completes those already passed and gives the current one its fraction.
 * _completed and _innerStarted carry the place between calls; startWithTarget resets both.
 */
#include "engine/actions/Repeat.h"

#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times)
{
    return engine::createWith(new Repeat(), &Repeat::initWithAction, action, times);
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times)
{
    if (!action || times == 0) {
        log("Repeat: needs an action and at least one time");
        return false;
    }
    if (!ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times))) return false;
    safeAssign(_inner, action);
    _times = times;
    return true;
}

Repeat::~Repeat()
{
    safeRelease(_inner);
}

Repeat* Repeat::clone() const
{
    // An inner action that cannot be cloned gives null, which is passed on to the caller.
    FiniteTimeAction* copy = _inner->clone();
    return copy ? create(copy, _times) : nullptr;
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* back = _inner->reverse();
    return back ? create(back, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _inner->startWithTarget(target);
    _innerStarted = true;
}

void Repeat::stop()
{
    // A completed run was already stopped in update, so the flag avoids stopping it twice.
    if (_innerStarted) _inner->stop();
    _innerStarted = false;
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    // With 3 times, t = 0.5 gives 1.5: the loop closes the first run and passes 0.5 to the second.
    const float runs = t * static_cast<float>(_times);
    while (_completed < _times) {
        if (!_innerStarted) {
            _inner->startWithTarget(_target);
            _innerStarted = true;
        }
        // The last run ends only with the repeat (t exactly 1), so an ease may overshoot through it.
        const bool last = _completed + 1 == _times;
        const bool reached =
            last ? t == 1.0f : (t >= 1.0f || runs + kTimeEpsilon >= static_cast<float>(_completed + 1));
        if (!reached) {
            // An inner action of no length has no fraction to show and gets only its final update.
            if (_inner->getDuration() > 0.0f) _inner->update(runs - static_cast<float>(_completed));
            return;
        }
        _inner->update(1.0f);
        _inner->stop();
        _innerStarted = false;
        ++_completed;
    }
}

} // namespace engine
