#pragma once
// An instant action that puts a node at a position in points.

#include "engine/actions/ActionInstant.h"
#include "engine/base/Geometry.h"

namespace engine {

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);

    Place* clone() const override;
    void update(float t) override;

protected:
    explicit Place(const Vec2& position) : _position(position) {}

    Vec2 _position;
};

} // namespace engine
