#pragma once
// Multiplies a node's scale by a factor (or by x and y factors) over a duration.

#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool initWithDuration(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    // Scales by the inverse factors (null for a factor of 0).
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleBy() = default;

    Vec2 _factor;
    Vec2 _start;
    Vec2 _end;
};

} // namespace engine
