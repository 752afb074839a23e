/*
 * Checks how smearMath::interpolate turns a stroke from one point to another into stamp positions.
 * A table gives each stroke's ends and step with the distances expected along it, and one test
 * turns these into points and compares them in order. A separate test feeds strokes whose length
 * is not usable and expects an empty result and a log line.
 */
#include "Component/smearnode/support/smearMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/DrawingStage.h"

namespace {

using engine::Vec2;

struct SamplerCase {
    const char* name;
    Vec2 from;
    Vec2 to;
    float step;
    // Distances from `from` of the points expected, in order.
    std::vector<float> distances;
};

class StrokeSampler : public ::testing::TestWithParam<SamplerCase> {};

TEST_P(StrokeSampler, StampsAtWholeStepsBelowTheLength)
{
    const SamplerCase& c = GetParam();
    std::vector<Vec2> points = smearMath::interpolate(c.from, c.to, c.step);
    // Fatal on purpose: the loop below indexes distances by the size of points.
    ASSERT_EQ(points.size(), c.distances.size());
    Vec2 direction = (c.to - c.from).normalized();
    for (size_t i = 0; i < points.size(); ++i) {
        Vec2 expected = c.from + direction * c.distances[i];
        EXPECT_NEAR(points[i].x, expected.x, 1e-3f) << "point " << i;
        EXPECT_NEAR(points[i].y, expected.y, 1e-3f) << "point " << i;
    }
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Both length and step count by their whole part, with a step of at least 1, and stamps fall at
// multiples of the step strictly below the length. So 10.5 with step 2 counts as 10 and stops at
// 8, 2.9 steps by 2, and 0.75 steps by 1. A stroke shorter than 1 gives no points.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrokeSampler,
    ::testing::Values(SamplerCase{"ToItself", {5, 5}, {5, 5}, 2, {}},
                      SamplerCase{"ShorterThanOnePoint", {5, 5}, {5.6f, 5.7f}, 2, {}},
                      SamplerCase{"LengthTenAndAHalfStepTwo", {1, 2}, {11.5f, 2}, 2, {0, 2, 4, 6, 8}},
                      SamplerCase{"EndPointNeverIncluded", {0, 0}, {0, 10}, 5, {0, 5}},
                      SamplerCase{"Diagonal", {0, 0}, {-6, 8}, 3, {0, 3, 6, 9}},
                      SamplerCase{"FractionalStepTakesItsWholePart", {0, 0}, {7, 0}, 2.9f, {0, 2, 4, 6}},
                      SamplerCase{"StepLongerThanTheStroke", {0, 0}, {4, 0}, 40, {0}},
                      // Below one point every whole point is stamped, so the walk ends.
                      SamplerCase{"StepBelowOne", {0, 0}, {4, 0}, 0.75f, {0, 1, 2, 3}},
                      SamplerCase{"StepZero", {0, 0}, {3.5f, 0}, 0, {0, 1, 2}},
                      SamplerCase{"StepNotANumber", {0, 0}, {3, 0}, kNaN, {0, 1, 2}},
                      // A mirrored brush gives a negative spacing: its size still counts.
                      SamplerCase{"NegativeStep", {0, 0}, {10, 0}, -4, {0, 4, 8}}),
    [](const ::testing::TestParamInfo<SamplerCase>& info) { return std::string(info.param.name); });

TEST(StrokeSamplerInput, BrokenStrokeGivesNoPointAndIsLogged)
{
    testing_support::LogCapture log;
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(smearMath::interpolate({0, 0}, {kNaN, 0}, 4).empty());
    EXPECT_TRUE(smearMath::interpolate({0, 0}, {inf, 0}, 4).empty());
    // Finite, but far beyond what an integer count of steps can hold, so it must be refused like
    // the infinite one.
    EXPECT_TRUE(smearMath::interpolate({0, 0}, {0, 1e30f}, 1).empty());
    EXPECT_TRUE(log.contains("smearMath::interpolate"));
}

} // namespace
