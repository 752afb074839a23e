#pragma once
// The base of an animation's timelines: keys at times (seconds, ascending) that pose one part of a
// skeleton. Before the first key a timeline changes nothing; after the last it holds the last key.

#include <cstddef>
#include <vector>

namespace engine::skeleton {

class Skeleton;

class Timeline {
public:
    virtual ~Timeline();

    // Poses the skeleton as the timeline stands at time, mixed in by alpha (0 keeps the pose it finds,
    // 1 sets the keyed value).
    virtual void apply(Skeleton& skeleton, float time, float alpha) const = 0;
    // The time of the last key.
    float getDuration() const { return _times.empty() ? 0.0f : _times.back(); }
    size_t getKeyCount() const { return _times.size(); }
    const std::vector<float>& getTimes() const { return _times; }

protected:
    // The last key at or before time, or -1 before the first key.
    int findKey(float time) const;
    // The share of the way (0-1) from key to key + 1 at time.
    float fractionBetween(int key, float time) const;

    std::vector<float> _times;
};

} // namespace engine::skeleton
