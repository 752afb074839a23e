#pragma once
// The base of actions that run over a duration: the elapsed time becomes progress 0..1 for update().

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    // Seconds of slack on "the duration is reached": summed float frame times fall a few nanoseconds short.
    static constexpr float kTimeEpsilon = 1e-6f;

    // Sets the duration in seconds (a negative one is logged and taken as 0).
    bool initWithDuration(float duration);
    float getElapsed() const { return static_cast<float>(_elapsed); }

    // Done once a step has reached the duration (a duration of 0 after the first step).
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    // Adds dt to the elapsed time and applies elapsed / duration, clamped to 0..1; the step that reaches the
    // duration applies exactly 1.
    void step(float dt) override;

    // Actions of the game that never run twice need not clone: the default logs and returns null.
    ActionInterval* clone() const override;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    // from + (to - from) * t, but exactly to at t == 1, so that actions end on their target value.
    static float lerp(float from, float to, float t) { return t == 1.0f ? to : from + (to - from) * t; }
    static Vec2 lerp(const Vec2& from, const Vec2& to, float t) { return t == 1.0f ? to : from + (to - from) * t; }
    // The same for a 0-255 channel: rounded to the nearest step and kept within 0-255 when an ease overshoots.
    static uint8_t lerpByte(uint8_t from, uint8_t to, float t);

    // Double: a long action summing thousands of frame times must not drift.
    double _elapsed = 0.0;
    bool _stepped = false;
};

} // namespace engine
