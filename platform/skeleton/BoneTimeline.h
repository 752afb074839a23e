#pragma once
// Keys of one bone's rotation, position or scale. Keyed values are relative to the set-up pose:
// rotation keys add degrees (clockwise), position keys add points, scale keys multiply.

#include "skeleton/KeyCurves.h"
#include "skeleton/Timeline.h"

namespace engine::skeleton {

class BoneTimeline : public Timeline {
public:
    enum class Property {
        Rotation,
        Position,
        Scale
    };

    BoneTimeline(Property property, int boneIndex);

    Property getProperty() const { return _property; }
    int getBoneIndex() const { return _boneIndex; }
    // Appends a key (times must not decrease); rotation uses x only. Returns its index.
    size_t addKey(float time, float x, float y = 0.0f);
    // The value keyed at index.
    float getX(size_t key) const { return _values[key * 2]; }
    float getY(size_t key) const { return _values[key * 2 + 1]; }
    KeyCurves& getCurves() { return _curves; }

    void apply(Skeleton& skeleton, float time, float alpha) const override;

private:
    Property _property;
    int _boneIndex;
    std::vector<float> _values;
    KeyCurves _curves;
};

} // namespace engine::skeleton
