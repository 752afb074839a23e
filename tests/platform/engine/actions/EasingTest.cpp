/*
 * Checks the easing curves by calling them with fixed inputs and comparing the results with known
 * values. The first test runs the whole table from allCurves() and wants exact end points, while
 * the later ones allow a small rounding error and look at inner points, at the symmetry between
 * in, out and in-out forms, and at the period of the elastic wave. The curves are plain functions
 * without state, so the tests share nothing and can run in any order. Names in the tables serve
 * only as trace text that tells which row failed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Easing.h"

using namespace engine;

namespace {

struct Curve {
    const char* name;
    std::function<float(float)> f;
};

// Every curve, the parameterised ones at the values the game uses.
std::vector<Curve> allCurves()
{
    // Curves that take a second argument are wrapped in lambdas that fix it, so that each row fits
    // the one-argument signature of Curve::f.
    return {
        {"linear", easing::linear},
        {"rateIn 2", [](float t) { return easing::rateIn(t, 2.0f); }},
        {"rateOut 2", [](float t) { return easing::rateOut(t, 2.0f); }},
        {"rateInOut 1", [](float t) { return easing::rateInOut(t, 1.0f); }},
        {"rateInOut 3", [](float t) { return easing::rateInOut(t, 3.0f); }},
        {"sineIn", easing::sineIn},
        {"sineOut", easing::sineOut},
        {"sineInOut", easing::sineInOut},
        {"exponentialIn", easing::exponentialIn},
        {"exponentialOut", easing::exponentialOut},
        {"exponentialInOut", easing::exponentialInOut},
        {"backIn", easing::backIn},
        {"backOut", easing::backOut},
        {"backInOut", easing::backInOut},
        {"bounceIn", easing::bounceIn},
        {"bounceOut", easing::bounceOut},
        {"bounceInOut", easing::bounceInOut},
        {"elasticIn 0.3", [](float t) { return easing::elasticIn(t, 0.3f); }},
        {"elasticOut 0.3", [](float t) { return easing::elasticOut(t, 0.3f); }},
        {"elasticInOut 0.45", [](float t) { return easing::elasticInOut(t, 0.45f); }},
        {"quadraticIn", easing::quadraticIn},
        {"quadraticOut", easing::quadraticOut},
        {"quadraticInOut", easing::quadraticInOut},
        {"cubicIn", easing::cubicIn},
        {"cubicOut", easing::cubicOut},
        {"cubicInOut", easing::cubicInOut},
    };
}

} // namespace

TEST(Easing, EveryCurveIsExactlyZeroAtZeroAndOneAtOne)
{
    for (const Curve& curve : allCurves()) {
        SCOPED_TRACE(curve.name);
        // The ends are compared exactly, without a tolerance. A bare formula can miss them:
        // 2^(10(t - 1)) gives 2^-10, about 0.00098, at t = 0 instead of 0.
        EXPECT_EQ(curve.f(0.0f), 0.0f);
        EXPECT_EQ(curve.f(1.0f), 1.0f);
    }
}

TEST(Easing, CurvesMatchTheirClosedFormsInside)
{
    // Reference values worked out from the textbook formulas in double precision.
    struct Point {
        const char* name;
        float value;
        float expected;
    };
    // The curves are called while this list is built, so the loop below only compares stored
    // numbers. Taking the crest row as an example: elasticOut(0.2, 0.4) is 2^-2 * sin((0.2 - 0.1)
    // * 2 pi / 0.4) + 1 = 0.25 * 1 + 1 = 1.25.
    const std::vector<Point> points = {
        {"rateIn(0.5, 2) = 0.5^2", easing::rateIn(0.5f, 2.0f), 0.25f},
        {"rateOut(0.25, 2) = 0.25^(1/2)", easing::rateOut(0.25f, 2.0f), 0.5f},
        {"rateInOut(0.25, 3) = (0.5)^3 / 2", easing::rateInOut(0.25f, 3.0f), 0.0625f},
        {"sineIn(0.5) = 1 - cos(pi/4)", easing::sineIn(0.5f), 0.292893219f},
        {"sineOut(0.25) = sin(pi/8)", easing::sineOut(0.25f), 0.382683432f},
        {"sineInOut(0.25) = (1 - cos(pi/4)) / 2", easing::sineInOut(0.25f), 0.146446609f},
        {"exponentialIn(0.5) = 2^-5", easing::exponentialIn(0.5f), 0.03125f},
        {"exponentialOut(0.25) = 1 - 2^-2.5", easing::exponentialOut(0.25f), 0.823223305f},
        {"exponentialInOut(0.25) = 2^-5 / 2", easing::exponentialInOut(0.25f), 0.015625f},
        {"backIn(0.5) dips below 0", easing::backIn(0.5f), -0.0876975f},
        {"backOut(0.5) overshoots 1", easing::backOut(0.5f), 1.0876975f},
        {"backInOut(0.25)", easing::backInOut(0.25f), -0.099681844f},
        {"bounceOut(0.2): the first fall", easing::bounceOut(0.2f), 0.3025f},
        {"bounceOut(0.5): first hop", easing::bounceOut(0.5f), 0.765625f},
        {"bounceOut(0.8): second hop", easing::bounceOut(0.8f), 0.94f},
        {"bounceOut(0.95): last hop", easing::bounceOut(0.95f), 0.98453125f},
        {"bounceIn(0.5) = 1 - bounceOut(0.5)", easing::bounceIn(0.5f), 0.234375f},
        {"elasticOut(0.5, 0.3) = 2^-5 sin(5 pi / 6 + 2 pi k) + 1", easing::elasticOut(0.5f, 0.3f), 1.015625f},
        {"elasticIn(0.5, 0.3)", easing::elasticIn(0.5f, 0.3f), -0.015625f},
        {"elasticOut(0.2, 0.4): a crest of the wave", easing::elasticOut(0.2f, 0.4f), 1.25f},
        {"elasticOut(0.1, 0.4): a zero of the wave", easing::elasticOut(0.1f, 0.4f), 1.0f},
        {"quadraticOut(0.25)", easing::quadraticOut(0.25f), 0.4375f},
        {"quadraticInOut(0.75)", easing::quadraticInOut(0.75f), 0.875f},
        {"cubicOut(0.5)", easing::cubicOut(0.5f), 0.875f},
        {"cubicInOut(0.25)", easing::cubicInOut(0.25f), 0.0625f},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        // The tolerance leaves room for single precision rounding, since the expected values come
        // from double precision.
        EXPECT_NEAR(p.value, p.expected, 2e-6f);
    }
}

TEST(Easing, InAndOutAreMirrorImagesAndInOutPassesTheMiddle)
{
    // Plain function pointers are used instead of std::function because the loop compares inOut
    // with easing::backInOut, and std::function objects cannot be compared with a function.
    struct Pair {
        const char* name;
        float (*in)(float);
        float (*out)(float);
        float (*inOut)(float);
    };
    const std::vector<Pair> pairs = {
        {"sine", easing::sineIn, easing::sineOut, easing::sineInOut},
        {"exponential", easing::exponentialIn, easing::exponentialOut, easing::exponentialInOut},
        {"back", easing::backIn, easing::backOut, easing::backInOut},
        {"bounce", easing::bounceIn, easing::bounceOut, easing::bounceInOut},
        {"quadratic", easing::quadraticIn, easing::quadraticOut, easing::quadraticInOut},
        {"cubic", easing::cubicIn, easing::cubicOut, easing::cubicInOut},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        // The samples lie on both sides of 0.5, so both branches of the in-out formula are
        // reached; the middle itself is checked after the loop.
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            // Mirror rule: in(t) = 1 - out(1 - t). For quadratic at t = 0.3, in gives 0.09 and
            // out(0.7) gives 0.91, which leaves 0.09 again.
            EXPECT_NEAR(p.in(t), 1.0f - p.out(1.0f - t), 1e-5f) << "t = " << t;
            // The in-out curve is the in curve squeezed into the first half and the out curve into the second.
            if (p.inOut != easing::backInOut) {
                // For cubic at t = 0.7 this is 0.5 + cubicOut(0.4) / 2 = 0.5 + 0.784 / 2 = 0.892.
                // Back is left out because its in-out form is not built from the two halves:
                // backInOut(0.25) is about -0.0997, while backIn(0.5) / 2 is about -0.0438.
                const float expected = t < 0.5f ? p.in(2 * t) / 2 : 0.5f + p.out(2 * t - 1) / 2;
                EXPECT_NEAR(p.inOut(t), expected, 1e-5f) << "t = " << t;
            }
        }
        EXPECT_NEAR(p.inOut(0.5f), 0.5f, 1e-6f);
    }
}

TEST(Easing, ElasticPeriodSetsTheSpacingOfTheWaves)
{
    // Zeros of the wave lie a half period apart: at p/4 + k p/2 after the start for elastic out.
    for (float period : {0.3f, 0.4f}) {
        SCOPED_TRACE(period);
        for (int k = 0; k < 3; ++k) {
            // With period 0.3 the three samples are 0.075, 0.225 and 0.375.
            const float t = period / 4 + k * period / 2;
            EXPECT_NEAR(easing::elasticOut(t, period), 1.0f, 1e-5f);
        }
        // Half a period lies midway between the first two zeros, at p/4 and 3p/4, where the wave
        // is at a crest. Without this check a curve that stayed flat at 1 would pass.
        EXPECT_GT(easing::elasticOut(period / 2, period), 1.0f);
    }
}
