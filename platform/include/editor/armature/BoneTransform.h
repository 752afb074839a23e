#pragma once
// A bone's pose relative to its parent bone: where it sits, how it is scaled and turned. Set-up data and
// every animation key are poses; the armature turns them into transforms.

#include "engine/base/Geometry.h"

namespace engine {
namespace armature {

struct BoneTransform {
    // Points, in the parent bone's space.
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Degrees, positive clockwise.
    float rotation = 0.0f;
    // Extra clockwise turn of the bone's y axis (skewX) and of its x axis (skewY), degrees, added to the
    // rotation; equal skews turn the bone like a rotation.
    float skewX = 0.0f;
    float skewY = 0.0f;

    bool operator==(const BoneTransform& o) const;
    bool operator!=(const BoneTransform& o) const { return !(*this == o); }

    // Bone to parent: scale, then the turns, then the translation (the node's own order).
    AffineTransform toAffine() const;
    Mat4 toMat4() const { return Mat4::fromAffine(toAffine()); }

    // Every value moved the fraction t (0-1) of the way from a to b; angles as written, so a tween from
    // 350 to 10 degrees turns back 340.
    static BoneTransform lerp(const BoneTransform& a, const BoneTransform& b, float t);
};

} // namespace armature
} // namespace engine
