#pragma once
// Multiplies a node's scale by a factor (or by x and y factors) over a duration.

#include "engine/actions/ScaleTo.h"

namespace engine {

// A ScaleTo whose end is the start times the factors, taken when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool initWithDuration(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    // Scales by the inverse factors (null for a factor of 0).
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;

    Vec2 _factor;
};

} // namespace engine
