/*
 * Scales a node relative to the size it has when the action starts. Only the end point is worked
 * out here; ScaleTo reads the start and interpolates in its update().
 */
#include "engine/actions/ScaleBy.h"

#include "engine/base/Log.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor)
{
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    return engine::createWith(new ScaleBy(), &ScaleBy::initWithDuration, duration, factorX, factorY);
}

bool ScaleBy::initWithDuration(float duration, float factorX, float factorY)
{
    // The end is known only when the action starts.
    if (!ActionInterval::initWithDuration(duration)) return false;
    _factor = Vec2(factorX, factorY);
    return true;
}

ScaleBy* ScaleBy::clone() const
{
    return create(_duration, _factor.x, _factor.y);
}

ScaleBy* ScaleBy::reverse() const
{
    // Each factor is inverted, so 4 becomes 0.25. A 0 on either axis has no inverse, and the
    // caller must expect null.
    if (_factor.x == 0.0f || _factor.y == 0.0f) {
        log("ScaleBy: a scale by 0 has no reverse");
        return nullptr;
    }
    return create(_duration, 1.0f / _factor.x, 1.0f / _factor.y);
}

void ScaleBy::startWithTarget(Node* target)
{
    // ScaleTo must run first because it fills _start: (2, 1) with factors (1.5, 2) then ends at
    // (3, 2).
    ScaleTo::startWithTarget(target);
    _end = Vec2(_start.x * _factor.x, _start.y * _factor.y);
}

} // namespace engine
