/*
 * Converts skin data to an affine transform through BoneTransform.
 */
#include "editor/armature/SkinData.h"

#include "editor/armature/BoneTransform.h"

namespace engine {
namespace armature {

AffineTransform SkinData::toAffine() const
{
    BoneTransform pose;
    pose.x = x;
    pose.y = y;
    pose.scaleX = scaleX;
    pose.scaleY = scaleY;
    pose.skewX = radiansToDegrees(skewX);
    // The sign flips because BoneTransform negates b: skewY 0.5 gives b = sin(0.5) * scaleX.
    pose.skewY = radiansToDegrees(-skewY);
    return pose.toAffine();
}

} // namespace armature
} // namespace engine
