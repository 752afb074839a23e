/*
 * Flashes a node by switching its visibility as progress advances. The visibility found at the
 * start is put back both at the end and on stop, so removing the action halfway doesn't leave the
 * node hidden.
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Blink* Blink::create(float duration, int blinks)
{
    return engine::createWith(new Blink(), &Blink::initWithDuration, duration, blinks);
}

bool Blink::initWithDuration(float duration, int blinks)
{
    if (blinks < 1) {
        log("Blink: %d blinks refused", blinks);
        return false;
    }
    if (!ActionInterval::initWithDuration(duration)) return false;
    _blinks = blinks;
    return true;
}

Blink* Blink::clone() const
{
    return create(_duration, _blinks);
}

Blink* Blink::reverse() const
{
    return clone();
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::update(float t)
{
    if (!_target) return;
    if (t >= 1.0f) {
        _target->setVisible(_originalVisible);
        return;
    }
    // Each blink hides the node for its first half and shows it for the second. With 2 blinks, t =
    // 0.3 gives phase 0.6, shown; t = 0.6 gives 0.2, hidden.
    const float phase = std::fmod(t * static_cast<float>(_blinks), 1.0f);
    _target->setVisible(phase >= 0.5f);
}

void Blink::stop()
{
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

} // namespace engine
