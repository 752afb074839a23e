/*
 * Fades a node from the opacity it has when the action starts to a fixed one. Since the start is
 * read anew each time, a clone needs only the duration and the goal.
 */
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    return engine::createWith(new FadeTo(), &FadeTo::initWithDuration, duration, opacity);
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _to = opacity;
    return true;
}

FadeTo* FadeTo::clone() const
{
    return create(_duration, _to);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t)
{
    // lerpByte rounds and clamps, so an overshooting ease cannot wrap the opacity.
    if (_target) _target->setOpacity(lerpByte(_from, _to, t));
}

} // namespace engine
