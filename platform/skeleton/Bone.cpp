/*
 * Turns a bone's local pose into a 2x2 matrix plus an origin in the skeleton's space, and converts
 * points both ways with it. The setters and setToSetupPose() touch only the local pose, so the
 * world getters and point conversions give the old result until updateWorldTransform() runs. That
 * call reads the parent's finished matrix, so parents go first.
 */
#include "skeleton/Bone.h"

#include <cmath>

namespace engine::skeleton {

namespace {
constexpr float kRadians = static_cast<float>(M_PI) / 180.0f;
}

Bone::Bone(const BoneData& data, Bone* parent) : _data(data), _parent(parent)
{
    setToSetupPose();
}

void Bone::setToSetupPose()
{
    _x = _data.x;
    _y = _data.y;
    _rotation = _data.rotation;
    _scaleX = _data.scaleX;
    _scaleY = _data.scaleY;
}

void Bone::updateWorldTransform()
{
    // Clockwise degrees turn the axes by the negative angle of the usual counter-clockwise rotation.
    float radians = -_rotation * kRadians;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    float la = cosine * _scaleX;
    float lb = -sine * _scaleY;
    float lc = sine * _scaleX;
    float ld = cosine * _scaleY;
    if (!_parent) {
        _a = la, _b = lb, _c = lc, _d = ld;
        _worldX = _x;
        _worldY = _y;
        return;
    }
    const Bone& p = *_parent;
    // The origin goes through the parent's full matrix before the inherit flags are looked at, so
    // switching off inheritance changes the bone's axes but not where it sits.
    _worldX = p._a * _x + p._b * _y + p._worldX;
    _worldY = p._c * _x + p._d * _y + p._worldY;
    float pa = p._a, pb = p._b, pc = p._c, pd = p._d;
    if (!_data.inheritRotation || !_data.inheritScale) {
        float scaleX = std::sqrt(pa * pa + pc * pc);
        float scaleY = std::sqrt(pb * pb + pd * pd);
        // Lengths lose a mirroring, so a negative determinant puts it on the y axis: a parent
        // scaled (-2, 1) is read as lengths 2 and -1, which leaves a half turn.
        if (pa * pd - pb * pc < 0.0f) scaleY = -scaleY;
        if (!_data.inheritRotation && !_data.inheritScale) {
            pa = 1, pb = 0, pc = 0, pd = 1;
        } else if (!_data.inheritRotation) {
            // Keep the parent's scale along the skeleton's axes, drop its turn.
            pa = scaleX, pb = 0, pc = 0, pd = scaleY;
        } else {
            // Keep the parent's turn, drop its scale.
            pa = scaleX != 0.0f ? pa / scaleX : 1.0f;
            pc = scaleX != 0.0f ? pc / scaleX : 0.0f;
            pb = scaleY != 0.0f ? pb / scaleY : 0.0f;
            pd = scaleY != 0.0f ? pd / scaleY : 1.0f;
        }
    }
    _a = pa * la + pb * lc;
    _b = pa * lb + pb * ld;
    _c = pc * la + pd * lc;
    _d = pc * lb + pd * ld;
}

float Bone::getWorldRotation() const
{
    // Undoes the negated angle: at 90 degrees clockwise the x axis is (0, -1), atan2 gives -90 and
    // the result is 90.
    return -std::atan2(_c, _a) / kRadians;
}

float Bone::getWorldScaleX() const
{
    return std::sqrt(_a * _a + _c * _c);
}

float Bone::getWorldScaleY() const
{
    return std::sqrt(_b * _b + _d * _d);
}

Vec2 Bone::localToWorld(const Vec2& local) const
{
    return Vec2(_a * local.x + _b * local.y + _worldX, _c * local.x + _d * local.y + _worldY);
}

Vec2 Bone::worldToLocal(const Vec2& world) const
{
    float determinant = _a * _d - _b * _c;
    // An axis scaled to zero flattens the space and leaves no inverse, so the bone's origin is
    // returned instead of dividing by zero.
    if (determinant == 0.0f) return Vec2::ZERO;
    float x = world.x - _worldX;
    float y = world.y - _worldY;
    return Vec2((_d * x - _b * y) / determinant, (-_c * x + _a * y) / determinant);
}

} // namespace engine::skeleton
