/*
 * Compares bone poses, mixes them and turns them into affine transforms; angles are in degrees.
 */
#include "editor/armature/BoneTransform.h"

#include <cmath>

namespace engine {
namespace armature {

bool BoneTransform::operator==(const BoneTransform& o) const
{
    return x == o.x && y == o.y && scaleX == o.scaleX && scaleY == o.scaleY && rotation == o.rotation &&
           skewX == o.skewX && skewY == o.skewY;
}

AffineTransform BoneTransform::toAffine() const
{
    // Clockwise with y up: the x axis turns towards -y, the y axis towards +x (as Node does).
    float xAxis = degreesToRadians(rotation + skewY);
    float yAxis = degreesToRadians(rotation + skewX);
    AffineTransform t;
    // With rotation 90, scales of 1 and no skew, a and d are 0, b is -1 and c is 1, so the x axis
    // points down.
    t.a = std::cos(xAxis) * scaleX;
    t.b = -std::sin(xAxis) * scaleX;
    t.c = std::sin(yAxis) * scaleY;
    t.d = std::cos(yAxis) * scaleY;
    t.tx = x;
    t.ty = y;
    return t;
}

BoneTransform BoneTransform::lerp(const BoneTransform& a, const BoneTransform& b, float t)
{
    // Angles are mixed as plain numbers, with no shortest way round: halfway from 350 to 10 is
    // 180, not 0.
    auto mix = [t](float from, float to) { return from + (to - from) * t; };
    BoneTransform r;
    r.x = mix(a.x, b.x);
    r.y = mix(a.y, b.y);
    r.scaleX = mix(a.scaleX, b.scaleX);
    r.scaleY = mix(a.scaleY, b.scaleY);
    r.rotation = mix(a.rotation, b.rotation);
    r.skewX = mix(a.skewX, b.skewX);
    r.skewY = mix(a.skewY, b.skewY);
    return r;
}

} // namespace armature
} // namespace engine
