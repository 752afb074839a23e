/*
 * Shifts a node's colour by signed channel amounts. Each frame is computed from the colour read at
 * the start and not from the previous frame, so rounding and clamping do not add up.
 */
#include "engine/actions/TintBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
uint8_t shifted(uint8_t from, int16_t delta, float t)
{
    // The sum may leave the byte range, so it is held in a long and clamped: 200 with a delta of
    // 100 gives 250 at t = 0.5 and 255, not a wrapped 44, at t = 1.
    const long value = t == 1.0f ? static_cast<long>(from) + delta
                                 : std::lround(static_cast<float>(from) + static_cast<float>(delta) * t);
    return static_cast<uint8_t>(std::clamp(value, 0L, 255L));
}
} // namespace

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    return engine::createWith(new TintBy(), &TintBy::initWithDuration, duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _deltaR = deltaRed;
    _deltaG = deltaGreen;
    _deltaB = deltaBlue;
    return true;
}

TintBy* TintBy::clone() const
{
    return create(_duration, _deltaR, _deltaG, _deltaB);
}

// Restores the old colour only where no channel was clamped: 200 + 100 stops at 255, and the
// reverse then ends at 155.
TintBy* TintBy::reverse() const
{
    return create(_duration, static_cast<int16_t>(-_deltaR), static_cast<int16_t>(-_deltaG),
                  static_cast<int16_t>(-_deltaB));
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintBy::update(float t)
{
    if (!_target) return;
    _target->setColor(
        Color3B(shifted(_from.r, _deltaR, t), shifted(_from.g, _deltaG, t), shifted(_from.b, _deltaB, t)));
}

} // namespace engine
