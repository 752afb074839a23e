#pragma once
// Geometry of a brush stroke (where along a segment the brush is stamped) and of coverage grids.

#include <vector>

#include "engine/base/Geometry.h"

namespace smearMath {

// The points of the segment from a towards b at whole-number distances 0, k, 2k, ... below the segment's
// whole length, k being the whole part of step; b itself is never among them, and a segment shorter than
// one point gives none. A spacing is a distance, so the sign of step is dropped, and a spacing below one
// point (or not a number) stamps every whole point: the walk always ends. A segment that is not finite,
// or longer than kMaxStrokeLength, gives no point (logged).
std::vector<engine::Vec2> interpolate(const engine::Vec2& a, const engine::Vec2& b, float step);

// The cell of an offset along one side of a coverage grid of cells cells of cellLength each. The far edge
// belongs to the last cell (the rectangle includes its edges), and a side of no length has only the first.
int cellAlong(float offset, float cellLength, int cells);

// Far beyond any canvas GL can make (16384 pixels): only broken input is longer.
constexpr float kMaxStrokeLength = 16777216.0f;

} // namespace smearMath
