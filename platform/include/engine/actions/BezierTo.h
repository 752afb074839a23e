#pragma once
// Moves a node along a cubic Bezier curve from where it starts through absolute control points to an end.

#include "engine/actions/BezierBy.h"

namespace engine {

// A BezierBy whose control points and end are positions in the parent, not offsets from the start.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    BezierTo* clone() const override;
    // A curve to fixed points has no natural reverse.
    BezierTo* reverse() const override { return nullptr; }
    void update(float t) override;

protected:
    BezierTo() = default;
};

} // namespace engine
