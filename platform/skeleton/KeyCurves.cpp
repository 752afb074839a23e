/*
 * Keeps a kind for each key and, for Bezier keys, a run of points sampled when the curve is set.
 * ease() then needs only a walk along those points instead of solving the cubic for its time.
 */
#include "skeleton/KeyCurves.h"

#include <algorithm>

namespace engine::skeleton {

void KeyCurves::resize(size_t keys)
{
    _kinds.resize(keys, kLinear);
    _sampleStart.resize(keys, 0);
}

void KeyCurves::setLinear(size_t key)
{
    if (key < _kinds.size()) _kinds[key] = kLinear;
}

void KeyCurves::setStepped(size_t key)
{
    if (key < _kinds.size()) _kinds[key] = kStepped;
}

void KeyCurves::setBezier(size_t key, float x1, float y1, float x2, float y2)
{
    if (key >= _kinds.size()) return;
    x1 = std::clamp(x1, 0.0f, 1.0f);
    x2 = std::clamp(x2, 0.0f, 1.0f);
    _kinds[key] = kBezier;
    // An index rather than a pointer, since _samples may move as later curves are added.
    _sampleStart[key] = static_cast<uint32_t>(_samples.size());
    for (int i = 1; i <= kSamples; ++i) {
        // t runs from 1/16 to 15/16; the ends are left out because ease() supplies them. At t 0.5
        // the weights b1, b2 and b3 are 0.375, 0.375 and 0.125.
        float t = static_cast<float>(i) / (kSamples + 1);
        float u = 1.0f - t;
        // Bernstein form with the end points (0, 0) and (1, 1).
        float b1 = 3.0f * u * u * t;
        float b2 = 3.0f * u * t * t;
        float b3 = t * t * t;
        _samples.push_back(b1 * x1 + b2 * x2 + b3);
        _samples.push_back(b1 * y1 + b2 * y2 + b3);
    }
}

float KeyCurves::ease(size_t key, float fraction) const
{
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (key >= _kinds.size() || _kinds[key] == kLinear) return fraction;
    if (_kinds[key] == kStepped) return 0.0f;
    const float* samples = _samples.data() + _sampleStart[key];
    float previousX = 0.0f;
    float previousY = 0.0f;
    for (int i = 0; i <= kSamples; ++i) {
        float x = i < kSamples ? samples[i * 2] : 1.0f;
        float y = i < kSamples ? samples[i * 2 + 1] : 1.0f;
        if (fraction <= x) {
            float span = x - previousX;
            // A vertical piece has no width to divide by, so its end value is taken.
            if (span <= 0.0f) return y;
            return previousY + (y - previousY) * (fraction - previousX) / span;
        }
        previousX = x;
        previousY = y;
    }
    return 1.0f;
}

} // namespace engine::skeleton
