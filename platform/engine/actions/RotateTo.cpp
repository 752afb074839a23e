#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees)
{
    return engine::createWith(new RotateTo(), &RotateTo::initWithDuration, duration, degrees);
}

bool RotateTo::initWithDuration(float duration, float degrees)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _destination = degrees;
    return true;
}

RotateTo* RotateTo::clone() const
{
    return create(_duration, _destination);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // The end is the destination itself when that is the short way, so the node lands exactly on it.
    float end = _destination;
    if (std::fabs(end - _start) > 180.0f) {
        end -= 360.0f * std::round((end - _start) / 360.0f);
        if (end - _start > 180.0f) end -= 360.0f;
        if (end - _start < -180.0f) end += 360.0f;
    }
    _end = end;
}

void RotateTo::update(float t)
{
    if (_target) _target->setRotation(lerp(_start, _end, t));
}

} // namespace engine
