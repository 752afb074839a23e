#pragma once
// Turns a node by an angle in degrees (positive clockwise) over a duration.

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;

    float _delta = 0.0f;
    float _start = 0.0f;
    float _end = 0.0f;
};

} // namespace engine
