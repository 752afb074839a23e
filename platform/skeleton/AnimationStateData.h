#pragma once
// Mix durations for an animation state: how long (seconds) an animation fades into the next one on the
// same track. A pair without its own duration uses the default (0: the next one cuts in at once).

#include <map>
#include <string>
#include <utility>

#include "engine/base/Ref.h"

namespace engine::skeleton {

class Animation;
class SkeletonData;

class AnimationStateData : public Ref {
public:
    // Autoreleased; retains the data whose animations it names (null data: only pointers can be mixed).
    static AnimationStateData* create(SkeletonData* data);

    SkeletonData* getSkeletonData() const { return _data; }

    float getDefaultMix() const { return _defaultMix; }
    void setDefaultMix(float seconds) { _defaultMix = seconds; }

    // The duration from one animation to another; unknown names are logged and change nothing.
    bool setMix(const std::string& from, const std::string& to, float seconds);
    void setMix(const Animation* from, const Animation* to, float seconds);
    // The pair's duration, or the default.
    float getMix(const Animation* from, const Animation* to) const;

    ~AnimationStateData() override;

private:
    explicit AnimationStateData(SkeletonData* data);

    SkeletonData* _data = nullptr;
    float _defaultMix = 0.0f;
    std::map<std::pair<const Animation*, const Animation*>, float> _mixes;
};

} // namespace engine::skeleton
