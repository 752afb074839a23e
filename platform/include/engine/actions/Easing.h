#pragma once
// The easing curves: each maps progress t in 0..1 to eased progress, exactly 0 at t = 0 and exactly 1 at
// t = 1. Back curves dip below 0 or rise above 1 on the way, elastic ones oscillate around their ends.

namespace engine {
namespace easing {

float linear(float t);

// Power curves: t to the power rate (in), t to the power 1 / rate (out), and the in-out pair of halves.
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

// Powers of 2: 2^(10 (t - 1)) in, 1 - 2^(-10 t) out.
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

// Pulls back by the overshoot 1.70158 (2.5949095 for in-out) before going on.
float backIn(float t);
float backOut(float t);
float backInOut(float t);

// Drops with four bounces of decreasing height (out); in is its mirror image.
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

// A sine wave of the period (in units of t; 0.3 is the usual) under an exponential envelope.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

float quadraticIn(float t);
float quadraticOut(float t);
float quadraticInOut(float t);

float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);

} // namespace easing
} // namespace engine
