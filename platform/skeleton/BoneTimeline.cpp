/*
 * Stores the keys of one bone property and applies them to the bone's local pose. apply() finds
 * the key at the time, eases towards the next one, combines the result with the set-up pose and
 * mixes it into the bone's current pose by alpha. Because the mix starts from the current pose,
 * the order in which timelines are applied matters below alpha 1.
 */
#include "skeleton/BoneTimeline.h"

#include <cmath>

#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"

namespace engine::skeleton {

namespace {

// The same turn as degrees, between -180 and 180.
float shortestTurn(float degrees)
{
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350
    // becomes -10 and -190 becomes 170.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}

// Moves current towards target by alpha; alpha 1 lands on target exactly.
float mixTowards(float current, float target, float alpha)
{
    return alpha >= 1.0f ? target : current + (target - current) * alpha;
}

} // namespace

BoneTimeline::BoneTimeline(Property property, int boneIndex) : _property(property), _boneIndex(boneIndex) {}

size_t BoneTimeline::addKey(float time, float x, float y)
{
    _times.push_back(time);
    _values.push_back(x);
    _values.push_back(y);
    // Keeps one curve per key; the new key starts linear.
    _curves.resize(_times.size());
    return _times.size() - 1;
}

void BoneTimeline::apply(Skeleton& skeleton, float time, float alpha) const
{
    int key = findKey(time);
    if (key < 0) return;
    const auto& bones = skeleton.getBones();
    if (_boneIndex < 0 || static_cast<size_t>(_boneIndex) >= bones.size()) return;
    Bone& bone = *bones[_boneIndex];

    float x = getX(key);
    float y = getY(key);
    // The last key has nothing to ease towards, so its value holds from there on.
    if (static_cast<size_t>(key) + 1 < _times.size()) {
        float share = _curves.ease(key, fractionBetween(key, time));
        if (_property == Property::Rotation) {
            // Keys are turned the short way round.
            x += shortestTurn(getX(key + 1) - x) * share;
        } else {
            x += (getX(key + 1) - x) * share;
            y += (getY(key + 1) - y) * share;
        }
    }

    const BoneData& setup = bone.getData();
    switch (_property) {
    case Property::Rotation: {
        // From key 350 to key 10 the turn is 20, so halfway x is 360; full alpha stores such a sum
        // without wrapping it.
        float target = setup.rotation + x;
        if (alpha >= 1.0f)
            bone.setRotation(target);
        else
            bone.setRotation(bone.getRotation() + shortestTurn(target - bone.getRotation()) * alpha);
        break;
    }
    case Property::Position: {
        float targetX = setup.x + x;
        float targetY = setup.y + y;
        bone.setX(mixTowards(bone.getX(), targetX, alpha));
        bone.setY(mixTowards(bone.getY(), targetY, alpha));
        break;
    }
    case Property::Scale: {
        // Scale keys are factors: a set-up scale of 2 keyed at 1.5 aims for 3.
        float targetX = setup.scaleX * x;
        float targetY = setup.scaleY * y;
        bone.setScaleX(mixTowards(bone.getScaleX(), targetX, alpha));
        bone.setScaleY(mixTowards(bone.getScaleY(), targetY, alpha));
        break;
    }
    }
}

} // namespace engine::skeleton
