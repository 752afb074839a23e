/*
 * Moves a node's scale from the value it has at the start to a fixed end, with x and y
 * interpolated separately.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return engine::createWith(new ScaleTo(), &ScaleTo::initWithDuration, duration, scaleX, scaleY);
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _end = Vec2(scaleX, scaleY);
    return true;
}

ScaleTo* ScaleTo::clone() const
{
    // _end is the requested scale here; ScaleBy overwrites it at every start and so clones from
    // its factors instead.
    return create(_duration, _end.x, _end.y);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _start = Vec2(target->getScaleX(), target->getScaleY());
}

void ScaleTo::update(float t)
{
    if (!_target) return;
    const Vec2 scale = lerp(_start, _end, t);
    _target->setScale(scale.x, scale.y);
}

} // namespace engine
