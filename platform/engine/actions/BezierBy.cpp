/*
 * Moves a node along a cubic curve whose control points and end are offsets from the position
 * recorded when the action starts. Running it again therefore continues from wherever the node
 * then is.
 */
#include "engine/actions/BezierBy.h"

#include "engine/scene/Node.h"

namespace engine {

BezierBy* BezierBy::create(float duration, const BezierConfig& config)
{
    return engine::createWith(new BezierBy(), &BezierBy::initWithDuration, duration, config);
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _config = config;
    return true;
}

BezierBy* BezierBy::clone() const
{
    return create(_duration, _config);
}

BezierBy* BezierBy::reverse() const
{
    BezierConfig back;
    // Seen from the old end, the control points swap and each loses the end offset. With points
    // (10,0), (20,50) and end (100,0), the way back has (-80,50), (-90,0) and (-100,0).
    back.controlPoint1 = _config.controlPoint2 - _config.endPosition;
    back.controlPoint2 = _config.controlPoint1 - _config.endPosition;
    back.endPosition = -_config.endPosition;
    return create(_duration, back);
}

void BezierBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void BezierBy::update(float t)
{
    if (!_target) return;
    if (t == 1.0f) {
        _target->setPosition(_start + _config.endPosition);
        return;
    }
    _target->setPosition(_start +
                         pointAt(Vec2(), _config.controlPoint1, _config.controlPoint2, _config.endPosition, t));
}

Vec2 BezierBy::pointAt(const Vec2& p0, const Vec2& c1, const Vec2& c2, const Vec2& p3, float t)
{
    // The four weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    const float u = 1.0f - t;
    return p0 * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

} // namespace engine
