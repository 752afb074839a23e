/*
 * Blends a node's colour from the one it has at the start to a fixed target, channel by channel.
 */
#include "engine/actions/TintTo.h"

#include "engine/scene/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color)
{
    return engine::createWith(new TintTo(), &TintTo::initWithDuration, duration, color);
}

bool TintTo::initWithDuration(float duration, const Color3B& color)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _to = color;
    return true;
}

TintTo* TintTo::clone() const
{
    // Only the target colour is handed on; the clone reads its own start colour when it runs.
    return create(_duration, _to);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Kept for the whole run, since reading the node again in update() would blend from an already
    // blended colour.
    _from = target->getColor();
}

void TintTo::update(float t)
{
    if (!_target) return;
    _target->setColor(Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)));
}

} // namespace engine
