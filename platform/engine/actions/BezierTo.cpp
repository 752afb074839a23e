/*
 * Moves a node along a cubic curve given in absolute positions; only the first point comes from
 * the node. No offset is added, and the last update sets the end directly.
 */
#include "engine/actions/BezierTo.h"

#include "engine/scene/Node.h"

namespace engine {

BezierTo* BezierTo::create(float duration, const BezierConfig& config)
{
    return engine::createWith(new BezierTo(), &BezierTo::initWithDuration, duration, config);
}

BezierTo* BezierTo::clone() const
{
    return create(_duration, _config);
}

void BezierTo::update(float t)
{
    if (!_target) return;
    if (t == 1.0f) {
        _target->setPosition(_config.endPosition);
        return;
    }
    _target->setPosition(pointAt(_start, _config.controlPoint1, _config.controlPoint2, _config.endPosition, t));
}

} // namespace engine
