/*
 * Moves a node by an offset in a straight line and adds a row of equal hops to its y. The line's
 * ends are fixed at the start of each run.
 */
#include "engine/actions/JumpBy.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    return engine::createWith(new JumpBy(), &JumpBy::initWithDuration, duration, delta, height, jumps);
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps)
{
    // Zero jumps are allowed: the phase then stays 0 and the node just slides.
    if (jumps < 0) {
        log("JumpBy: %d jumps refused", jumps);
        return false;
    }
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = delta;
    _height = height;
    _jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const
{
    return create(_duration, _delta, _height, _jumps);
}

JumpBy* JumpBy::reverse() const
{
    // The height keeps its sign, so the way back hops in the same direction.
    return create(_duration, -_delta, _height, _jumps);
}

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
    _end = _start + _delta;
}

void JumpBy::update(float t)
{
    if (!_target) return;
    Vec2 position = lerp(_start, _end, t);
    if (t != 1.0f) {
        const float phase = std::fmod(t * static_cast<float>(_jumps), 1.0f);
        // The parabola is 0 at both ends of a hop and peaks at the full height at phase 0.5. With
        // 2 jumps, t = 0.25 is a peak and t = 0.5 a landing.
        position.y += _height * 4.0f * phase * (1.0f - phase);
    }
    _target->setPosition(position);
}

} // namespace engine
