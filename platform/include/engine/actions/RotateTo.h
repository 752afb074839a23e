#pragma once
// Turns a node to an angle in degrees (positive clockwise) over a duration, the short way round.

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);

    RotateTo* clone() const override;
    // The turn is at most 180 degrees either way; it ends on the requested angle when the node starts within
    // 180 degrees of it, else on the same direction a whole number of turns away.
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;

    float _destination = 0.0f;
    float _start = 0.0f;
    float _end = 0.0f;
};

} // namespace engine
