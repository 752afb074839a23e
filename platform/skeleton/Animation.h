#pragma once
// A named animation: timelines that pose bones and slots over time.

#include <memory>
#include <string>
#include <vector>

#include "skeleton/Timeline.h"

namespace engine::skeleton {

class Skeleton;

class Animation {
public:
    // The duration is the last key's time over all timelines.
    Animation(const std::string& name, std::vector<std::unique_ptr<Timeline>> timelines);

    const std::string& getName() const { return _name; }
    // Seconds.
    float getDuration() const { return _duration; }
    const std::vector<std::unique_ptr<Timeline>>& getTimelines() const { return _timelines; }

    // Poses the skeleton as the animation stands at time (seconds since it started): a looped animation
    // wraps around its duration, another one holds its last pose after the end. alpha mixes the pose in
    // (see Timeline::apply).
    void apply(Skeleton& skeleton, float time, bool loop, float alpha) const;
    // The time within the animation that apply uses.
    float getLocalTime(float time, bool loop) const;

private:
    std::string _name;
    std::vector<std::unique_ptr<Timeline>> _timelines;
    float _duration = 0.0f;
};

} // namespace engine::skeleton
