/*
 * Turns frame time into progress: step adds each delta to the elapsed time and passes update the
 * fraction of the duration covered, ending on exactly 1. startWithTarget clears that count, so one
 * action can run again.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

bool ActionInterval::initWithDuration(float duration)
{
    if (duration < 0.0f) {
        log("ActionInterval: negative duration %.4f taken as 0", duration);
        duration = 0.0f;
    }
    _duration = duration;
    _elapsed = 0.0;
    _stepped = false;
    return true;
}

bool ActionInterval::isDone() const
{
    // Requiring a step lets an action of zero length still get its update before it counts as
    // done.
    return _stepped && _elapsed + kTimeEpsilon >= _duration;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _stepped = false;
}

void ActionInterval::step(float dt)
{
    _stepped = true;
    _elapsed += std::max(0.0f, dt);
    if (_elapsed + kTimeEpsilon >= _duration) {
        // Testing the end first also keeps a zero duration away from the division below.
        update(1.0f);
    } else {
        update(static_cast<float>(_elapsed / _duration));
    }
}

uint8_t ActionInterval::lerpByte(uint8_t from, uint8_t to, float t)
{
    const float value = lerp(static_cast<float>(from), static_cast<float>(to), t);
    // An overshooting ease can pass t above 1: from 0 to 255 at 1.2 gives 306, held at 255 instead
    // of wrapping.
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

ActionInterval* ActionInterval::clone() const
{
    log("ActionInterval: this action cannot be cloned");
    return nullptr;
}

} // namespace engine
