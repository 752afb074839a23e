/*
 * Turns a stroke segment into evenly spaced stamp points and an offset into a grid cell, with
 * broken numbers caught before they reach a cast or a loop.
 */
#include "Component/smearnode/support/smearMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"

namespace smearMath {

int cellAlong(float offset, float cellLength, int cells)
{
    if (!(cellLength > 0.0f) || cells <= 0) return 0;
    // With 4 cells of 10, offset 25 gives cell 2, and offset 40 gives 4, which is capped to 3.
    const float cell = std::floor(offset / cellLength);
    // Written as a negation so that NaN lands in cell 0 together with negative offsets.
    if (!(cell > 0.0f)) return 0;
    return static_cast<int>(std::min(cell, static_cast<float>(cells - 1)));
}

std::vector<engine::Vec2> interpolate(const engine::Vec2& a, const engine::Vec2& b, float step)
{
    std::vector<engine::Vec2> points;
    const float d = a.distance(b);
    if (!std::isfinite(d) || d > kMaxStrokeLength) {
        engine::log("smearMath::interpolate: stroke from (%g, %g) to (%g, %g) ignored", a.x, a.y, b.x, b.y);
        return points;
    }
    const int64_t n = static_cast<int64_t>(d);
    if (n <= 0) return points;
    // Whole steps only, at least one point, at most the whole stroke (which then stamps its start alone).
    const float magnitude = std::fabs(step);
    int64_t k = magnitude >= 1.0f ? static_cast<int64_t>(std::min(magnitude, static_cast<float>(n))) : 1;
    const engine::Vec2 delta = b - a;
    // Rounds up: a length of 10.7 gives n = 10, and with k = 3 the points lie at 0, 3, 6 and 9, so
    // 4 are reserved.
    points.reserve(static_cast<size_t>((n + k - 1) / k));
    for (int64_t i = 0; i < n; i += k) {
        float t = static_cast<float>(i) / d;
        points.push_back(a + delta * t);
    }
    return points;
}

} // namespace smearMath
