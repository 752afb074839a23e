/*
 * Maps progress from 0 to 1 onto eased progress, using pure functions that keep no state between
 * calls. Each curve returns 0 for 0 and 1 for 1, either through isEnd or because its arithmetic is
 * exact there. Back and elastic curves leave the 0 to 1 range in between, so whatever consumes the
 * result has to cope with values outside it.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace engine {
namespace easing {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
// The in-out back curve overshoots more, so that each half pulls back as far as the one-sided curves.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

// Curves are exact at their ends whatever rounding their formulas have there.
inline bool isEnd(float t)
{
    return t == 0.0f || t == 1.0f;
}

} // namespace

float linear(float t)
{
    return t;
}

float rateIn(float t, float rate)
{
    return isEnd(t) ? t : std::pow(t, rate);
}

float rateOut(float t, float rate)
{
    // This is the inverse of rateIn, not its mirror image: with rate 2, 0.25 gives 0.5.
    return isEnd(t) ? t : std::pow(t, 1.0f / rate);
}

float rateInOut(float t, float rate)
{
    if (isEnd(t)) return t;
    const float u = t * 2.0f;
    // The second half is the first turned around the midpoint. With rate 2, t = 0.75 makes u 1.5
    // and the result 1 - 0.5 * 0.25 = 0.875.
    return u < 1.0f ? 0.5f * std::pow(u, rate) : 1.0f - 0.5f * std::pow(2.0f - u, rate);
}

float sineIn(float t)
{
    return isEnd(t) ? t : 1.0f - std::cos(t * kPi / 2.0f);
}

float sineOut(float t)
{
    return isEnd(t) ? t : std::sin(t * kPi / 2.0f);
}

float sineInOut(float t)
{
    return isEnd(t) ? t : 0.5f * (1.0f - std::cos(t * kPi));
}

float exponentialIn(float t)
{
    // The formula alone would give 2^-10, about 0.001, at t = 0, hence the end check.
    return isEnd(t) ? t : std::pow(2.0f, 10.0f * (t - 1.0f));
}

float exponentialOut(float t)
{
    return isEnd(t) ? t : 1.0f - std::pow(2.0f, -10.0f * t);
}

float exponentialInOut(float t)
{
    if (isEnd(t)) return t;
    const float u = t * 2.0f - 1.0f;
    // Both halves give 0.5 at u = 0, so the curve has no jump in the middle.
    return u < 0.0f ? 0.5f * std::pow(2.0f, 10.0f * u) : 1.0f - 0.5f * std::pow(2.0f, -10.0f * u);
}

float backIn(float t)
{
    if (isEnd(t)) return t;
    const float s = kBackOvershoot;
    // The bracket is negative for small t, which makes the pull back: t = 0.5 gives about -0.088.
    return t * t * ((s + 1.0f) * t - s);
}

float backOut(float t)
{
    if (isEnd(t)) return t;
    const float s = kBackOvershoot;
    // Here u runs from -1 to 0, which turns backIn around; t = 0.5 gives about 1.088, past the
    // end.
    const float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

float backInOut(float t)
{
    if (isEnd(t)) return t;
    const float s = kBackInOutOvershoot;
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * u * u * ((s + 1.0f) * u - s);
    // Shifts the second half to -1..0, so that it ends on 0.5 * 2 = 1.
    u -= 2.0f;
    return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
}

float bounceOut(float t)
{
    if (isEnd(t)) return t;
    // A parabola of the first fall, then three hops, each a parabola of 7.5625 t^2 shifted to its slot.
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    // The fall reaches 1 at t = 1/2.75, since 7.5625 is 2.75 squared.
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        // Centres the hop in its slot. The slot's edges lie 0.5/2.75 away, where the parabola adds
        // 0.25 to 0.75 and touches 1; the later hops meet 1 in the same way with 0.0625 and
        // 0.015625.
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

float bounceIn(float t)
{
    return isEnd(t) ? t : 1.0f - bounceOut(1.0f - t);
}

float bounceInOut(float t)
{
    if (isEnd(t)) return t;
    return t < 0.5f ? 0.5f * bounceIn(t * 2.0f) : 0.5f * bounceOut(t * 2.0f - 1.0f) + 0.5f;
}

float elasticIn(float t, float period)
{
    if (isEnd(t)) return t;
    const float u = t - 1.0f;
    // The quarter period shift puts the sine at -1 when u is 0, so the swing grows into exactly
    // the end value.
    return -std::pow(2.0f, 10.0f * u) * std::sin((u - period / 4.0f) * 2.0f * kPi / period);
}

float elasticOut(float t, float period)
{
    if (isEnd(t)) return t;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - period / 4.0f) * 2.0f * kPi / period) + 1.0f;
}

float elasticInOut(float t, float period)
{
    if (isEnd(t)) return t;
    const float u = t * 2.0f - 1.0f;
    const float wave = std::sin((u - period / 4.0f) * 2.0f * kPi / period);
    // At u = 0 the wave is -1 and both branches give 0.5, so the halves join.
    return u < 0.0f ? -0.5f * std::pow(2.0f, 10.0f * u) * wave : 0.5f * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
}

float quadraticIn(float t)
{
    return t * t;
}

float quadraticOut(float t)
{
    return t * (2.0f - t);
}

float quadraticInOut(float t)
{
    if (isEnd(t)) return t;
    if (t < 0.5f) return 2.0f * t * t;
    // Twice the progress still to go: t = 0.75 gives u = 0.5 and a result of 0.875.
    const float u = 2.0f - 2.0f * t;
    return 1.0f - u * u / 2.0f;
}

float cubicIn(float t)
{
    return t * t * t;
}

float cubicOut(float t)
{
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

float cubicInOut(float t)
{
    if (isEnd(t)) return t;
    if (t < 0.5f) return 4.0f * t * t * t;
    const float u = 2.0f - 2.0f * t;
    return 1.0f - u * u * u / 2.0f;
}

} // namespace easing
} // namespace engine
