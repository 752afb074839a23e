/*
 * Looks up fade lengths by the ordered pair of animations; names are resolved through the skeleton
 * data first, and a pair with no entry falls back to the default.
 */
#include "skeleton/AnimationStateData.h"

#include "engine/base/Log.h"
#include "skeleton/Animation.h"
#include "skeleton/SkeletonData.h"

namespace engine::skeleton {

AnimationStateData* AnimationStateData::create(SkeletonData* data)
{
    return engine::autoreleased(new AnimationStateData(data));
}

AnimationStateData::AnimationStateData(SkeletonData* data)
{
    safeAssign(_data, data);
}

AnimationStateData::~AnimationStateData()
{
    safeRelease(_data);
}

bool AnimationStateData::setMix(const std::string& from, const std::string& to, float seconds)
{
    const Animation* fromAnimation = _data ? _data->findAnimation(from) : nullptr;
    const Animation* toAnimation = _data ? _data->findAnimation(to) : nullptr;
    if (!fromAnimation || !toAnimation) {
        log("AnimationStateData: cannot mix %s to %s: no animation named %s", from.c_str(), to.c_str(),
            fromAnimation ? to.c_str() : from.c_str());
        return false;
    }
    setMix(fromAnimation, toAnimation, seconds);
    return true;
}

void AnimationStateData::setMix(const Animation* from, const Animation* to, float seconds)
{
    if (!from || !to) return;
    // The order matters: from A to B and from B to A are separate entries, and setting a pair
    // again replaces its value.
    _mixes[std::make_pair(from, to)] = seconds;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const
{
    auto it = _mixes.find(std::make_pair(from, to));
    // A pair set to 0 is found, so it cuts even when the default is above 0.
    return it == _mixes.end() ? _defaultMix : it->second;
}

} // namespace engine::skeleton
