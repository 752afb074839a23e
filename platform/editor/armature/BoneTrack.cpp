/*
 * Gives a bone's pose at any frame from its key frames: a binary search finds the key in force,
 * then an eased mix leads to the next one. The keys must be sorted by frame.
 */
#include "editor/armature/BoneTrack.h"

#include <algorithm>

#include "engine/actions/Easing.h"

namespace engine {
namespace armature {

int BoneTrack::keyIndexAt(float frame) const
{
    // Finds the first key after the frame and steps back one. With keys at 0, 10 and 20, frame 10
    // gives 1 and frame -1 gives -1.
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](float f, const KeyFrame& key) { return f < static_cast<float>(key.frame); });
    return static_cast<int>(after - keys.begin()) - 1;
}

BoneTransform BoneTrack::sample(float frame) const
{
    if (keys.empty()) return BoneTransform();
    int i = keyIndexAt(frame);
    if (i < 0) return keys.front().pose;
    const KeyFrame& key = keys[static_cast<size_t>(i)];
    if (static_cast<size_t>(i) + 1 >= keys.size() || !key.tween) return key.pose;
    const KeyFrame& next = keys[static_cast<size_t>(i) + 1];
    // Here key.frame <= frame < next.frame, so the divisor is above zero. Keys at 10 and 20 give
    // 0.5 at frame 15.
    float t = (frame - static_cast<float>(key.frame)) / static_cast<float>(next.frame - key.frame);
    return BoneTransform::lerp(key.pose, next.pose, applyEasing(key.easing, t));
}

float applyEasing(TweenEasing easing, float t)
{
    switch (easing) {
    case TweenEasing::Linear:
        return easing::linear(t);
    case TweenEasing::QuadIn:
        return easing::quadraticIn(t);
    case TweenEasing::QuadOut:
        return easing::quadraticOut(t);
    case TweenEasing::QuadInOut:
        return easing::quadraticInOut(t);
    case TweenEasing::SineIn:
        return easing::sineIn(t);
    case TweenEasing::SineOut:
        return easing::sineOut(t);
    case TweenEasing::SineInOut:
        return easing::sineInOut(t);
    }
    return t;
}

} // namespace armature
} // namespace engine
