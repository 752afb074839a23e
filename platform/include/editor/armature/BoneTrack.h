#pragma once
// What one movement does to one bone: key frames of poses (and display switches), tweened in between.

#include <string>
#include <vector>

#include "editor/armature/BoneTransform.h"

namespace engine {
namespace armature {

// How a pose travels from one key to the next.
enum class TweenEasing {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    SineIn,
    SineOut,
    SineInOut
};

struct KeyFrame {
    // Leaves the bone's display as it is.
    static constexpr int kKeepDisplay = -2;

    // Frame number (60 a second) from the start of the movement.
    int frame = 0;
    BoneTransform pose;
    // The display the bone shows from this key on (-1: none), or kKeepDisplay.
    int display = kKeepDisplay;
    // Whether the pose tweens towards the next key; when false it holds until the next key.
    bool tween = true;
    TweenEasing easing = TweenEasing::Linear;
};

struct BoneTrack {
    std::string boneName;
    // At least one key, in increasing frame order.
    std::vector<KeyFrame> keys;

    // The last key at or before the frame, or -1 before the first key.
    int keyIndexAt(float frame) const;
    // The pose at the frame: the first key's before it, the last key's after it.
    BoneTransform sample(float frame) const;
};

// Eased progress for progress t (0-1).
float applyEasing(TweenEasing easing, float t);

} // namespace armature
} // namespace engine
