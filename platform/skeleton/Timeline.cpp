/*
 * Finds the key in force at a time and how far that time lies towards the next key.
 */
#include "skeleton/Timeline.h"

#include <algorithm>

namespace engine::skeleton {

Timeline::~Timeline() = default;

int Timeline::findKey(float time) const
{
    // With keys at 0, 1 and 2, time 1 gives index 1 and time -0.5 gives -1.
    auto after = std::upper_bound(_times.begin(), _times.end(), time);
    return static_cast<int>(after - _times.begin()) - 1;
}

float Timeline::fractionBetween(int key, float time) const
{
    float span = _times[key + 1] - _times[key];
    // Two keys at the same time would divide by zero; the later one wins.
    if (span <= 0.0f) return 1.0f;
    return std::clamp((time - _times[key]) / span, 0.0f, 1.0f);
}

} // namespace engine::skeleton
