#pragma once
// A bone of a skeleton instance: its local pose (which animations change) and its world transform in
// the skeleton's space, computed from its parent's by updateWorldTransform().
//
// The world transform maps a point of the bone's space to the skeleton's space:
//     x' = a x + b y + worldX,   y' = c x + d y + worldY.

#include "engine/base/Geometry.h"
#include "skeleton/SkeletonData.h"

namespace engine::skeleton {

class Bone {
public:
    // parent must outlive the bone and be updated before it.
    Bone(const BoneData& data, Bone* parent);

    const BoneData& getData() const { return _data; }
    const std::string& getName() const { return _data.name; }
    Bone* getParent() const { return _parent; }

    // The local pose: position (points), rotation (degrees, clockwise), scale.
    float getX() const { return _x; }
    float getY() const { return _y; }
    float getRotation() const { return _rotation; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    void setX(float x) { _x = x; }
    void setY(float y) { _y = y; }
    void setRotation(float degrees) { _rotation = degrees; }
    void setScaleX(float scale) { _scaleX = scale; }
    void setScaleY(float scale) { _scaleY = scale; }
    void setToSetupPose();

    // Recomputes the world transform from the local pose and the parent's world transform.
    void updateWorldTransform();

    float getA() const { return _a; }
    float getB() const { return _b; }
    float getC() const { return _c; }
    float getD() const { return _d; }
    float getWorldX() const { return _worldX; }
    float getWorldY() const { return _worldY; }
    // The turn of the bone's x axis in the skeleton's space (degrees, clockwise) and the axes' lengths.
    float getWorldRotation() const;
    float getWorldScaleX() const;
    float getWorldScaleY() const;

    // A point of the bone's space in the skeleton's space, and back.
    Vec2 localToWorld(const Vec2& local) const;
    Vec2 worldToLocal(const Vec2& world) const;

private:
    const BoneData& _data;
    Bone* _parent;
    float _x = 0.0f;
    float _y = 0.0f;
    float _rotation = 0.0f;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _a = 1.0f;
    float _b = 0.0f;
    float _c = 0.0f;
    float _d = 1.0f;
    float _worldX = 0.0f;
    float _worldY = 0.0f;
};

} // namespace engine::skeleton
