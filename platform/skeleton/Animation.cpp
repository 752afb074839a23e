/*
 * Maps a playback time to a time inside the animation and runs the timelines at it, in list order.
 */
#include "skeleton/Animation.h"

#include <algorithm>
#include <cmath>

namespace engine::skeleton {

Animation::Animation(const std::string& name, std::vector<std::unique_ptr<Timeline>> timelines)
    : _name(name), _timelines(std::move(timelines))
{
    for (const auto& timeline : _timelines) _duration = std::max(_duration, timeline->getDuration());
}

float Animation::getLocalTime(float time, bool loop) const
{
    if (time < 0.0f) return 0.0f;
    // Tested before fmod, which gives NaN for a zero divisor; a looped 2.5 s over 1 s gives 0.5.
    if (_duration <= 0.0f) return 0.0f;
    if (loop) return std::fmod(time, _duration);
    return std::min(time, _duration);
}

void Animation::apply(Skeleton& skeleton, float time, bool loop, float alpha) const
{
    float local = getLocalTime(time, loop);
    for (const auto& timeline : _timelines) timeline->apply(skeleton, local, alpha);
}

} // namespace engine::skeleton
