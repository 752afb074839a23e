#pragma once
// How a timeline's value travels from each key to the next: straight (linear), not at all until the
// next key (stepped), or along a cubic Bezier easing curve from (0, 0) to (1, 1).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::skeleton {

class KeyCurves {
public:
    // Makes room for the keys; new keys are linear.
    void resize(size_t keys);
    size_t size() const { return _kinds.size(); }

    void setLinear(size_t key);
    void setStepped(size_t key);
    // Control points (x1, y1) and (x2, y2); x is clamped to 0-1 so the curve never runs back in time.
    void setBezier(size_t key, float x1, float y1, float x2, float y2);
    bool isStepped(size_t key) const { return key < _kinds.size() && _kinds[key] == kStepped; }

    // The eased share (0-1 for most curves) of the way from the key's value to the next key's value, for
    // the share of the time between them (0-1).
    float ease(size_t key, float fraction) const;

private:
    static constexpr uint8_t kLinear = 0;
    static constexpr uint8_t kStepped = 1;
    static constexpr uint8_t kBezier = 2;
    // Points sampled along each Bezier curve, between its two ends.
    static constexpr int kSamples = 15;

    std::vector<uint8_t> _kinds;
    // Index of a Bezier key's samples in _samples.
    std::vector<uint32_t> _sampleStart;
    // x, y pairs.
    std::vector<float> _samples;
};

} // namespace engine::skeleton
