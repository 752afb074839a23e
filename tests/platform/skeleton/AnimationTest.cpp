#include "skeleton/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SkeletonFixture.h"
#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Slot.h"
#include "skeleton/TexturedAttachment.h"

namespace {

using namespace engine::skeleton;

struct Pose {
    float headRotation, armRotation, bodyY, bodyScaleX, bodyScaleY, hatAlpha;
};

Pose poseOf(const Skeleton& skeleton)
{
    return {skeleton.findBone("head")->getRotation(), skeleton.findBone("arm")->getRotation(),
            skeleton.findBone("body")->getY(),        skeleton.findBone("body")->getScaleX(),
            skeleton.findBone("body")->getScaleY(),   skeleton.findSlot("hat")->getColor().a};
}

// Progress along the easing curve (0, 0), (x1, y1), (x2, y2), (1, 1) at time share x, by bisection.
float bezierAt(float x1, float y1, float x2, float y2, float x)
{
    double low = 0, high = 1;
    for (int i = 0; i < 60; ++i) {
        double t = (low + high) / 2, u = 1 - t;
        double xt = 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t;
        (xt < x ? low : high) = t;
    }
    double t = (low + high) / 2, u = 1 - t;
    return static_cast<float>(3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t);
}

TEST(AnimationTimelines, ValuesOfTheDollsAnimationsAtGivenTimes)
{
    SkeletonData* data = skeleton_test::readDoll();
    ASSERT_NE(data, nullptr);
    const Animation* idle = data->findAnimation("idle");
    const Animation* wave = data->findAnimation("wave");
    struct Row {
        const Animation* animation;
        bool loop;
        float time;
        Pose pose;
    };
    const float halfWhite = 1.0f + (128.0f / 255.0f - 1.0f) * 0.5f;
    const Row rows[] = {
        // head 0 -> 10 -> 0 over one second; hat alpha 1 -> 0.5 -> 1.
        {idle, true, 0.0f, {0, 30, 10, 1, 1, 1}},
        {idle, true, 0.25f, {5, 30, 10, 1, 1, halfWhite}},
        {idle, true, 0.5f, {10, 30, 10, 1, 1, 128.0f / 255.0f}},
        // Looped: 1.25 s shows what 0.25 s shows.
        {idle, true, 1.25f, {5, 30, 10, 1, 1, halfWhite}},
        // The arm turns 90 anticlockwise (from its set-up 30); the body rises 6 and, after a stepped
        // key, squashes to 1.25 x 0.75 and back.
        {wave, false, 0.3f, {0, 30 - 67.5f, 14.5f, 1, 1, 1}},
        {wave, false, 0.4f, {0, -60, 16, 1.25f, 0.75f, 1}},
        {wave, false, 0.6f, {0, -15, 13, 1.125f, 0.875f, 1}},
        // Not looped: after its end it holds the last keys.
        {wave, false, 5.0f, {0, 30, 10, 1, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.animation->getName() + " at " + std::to_string(row.time));
        Skeleton skeleton(data);
        row.animation->apply(skeleton, row.time, row.loop, 1.0f);
        Pose pose = poseOf(skeleton);
        EXPECT_NEAR(pose.headRotation, row.pose.headRotation, 1e-4);
        EXPECT_NEAR(pose.armRotation, row.pose.armRotation, 1e-4);
        EXPECT_NEAR(pose.bodyY, row.pose.bodyY, 1e-4);
        EXPECT_NEAR(pose.bodyScaleX, row.pose.bodyScaleX, 1e-4);
        EXPECT_NEAR(pose.bodyScaleY, row.pose.bodyScaleY, 1e-4);
        EXPECT_NEAR(pose.hatAlpha, row.pose.hatAlpha, 1e-4);
    }
}

TEST(AnimationTimelines, BezierKeysEaseAlongTheirCurve)
{
    SkeletonData* data = skeleton_test::readDoll();
    const Animation* idle = data->findAnimation("idle");
    // The tail goes 0 -> -20 over 0.5 s along (0.25, 0) (0.75, 1).
    for (float time : {0.05f, 0.125f, 0.25f, 0.4f}) {
        SCOPED_TRACE(time);
        Skeleton skeleton(data);
        idle->apply(skeleton, time, true, 1.0f);
        float expected = -20.0f * bezierAt(0.25f, 0, 0.75f, 1, time / 0.5f);
        EXPECT_NEAR(skeleton.findBone("tail")->getRotation(), expected, 0.05f);
    }
    // It eases in: slower than a straight line at the start.
    Skeleton skeleton(data);
    idle->apply(skeleton, 0.125f, true, 1.0f);
    EXPECT_GT(skeleton.findBone("tail")->getRotation(), -5.0f);
}

TEST(AnimationTimelines, AttachmentAndDrawOrderKeysSwitchAtTheirTimes)
{
    SkeletonData* data = skeleton_test::readDoll();
    const Animation* wave = data->findAnimation("wave");
    struct Row {
        float time;
        bool hatShown;
        const char* backmost;
    };
    // The hat goes at 0.4 and comes back at 0.6; the arm goes behind everything from 0.2 to 0.6.
    const Row rows[] = {{0.1f, true, "tail"}, {0.3f, true, "arm"}, {0.5f, false, "arm"}, {0.7f, true, "tail"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.time);
        Skeleton skeleton(data);
        skeleton.setSkin("1");
        wave->apply(skeleton, row.time, false, 1.0f);
        Slot* hat = skeleton.findSlot("hat");
        EXPECT_EQ(hat->getAttachment() != nullptr, row.hatShown);
        if (row.hatShown) {
            EXPECT_EQ(static_cast<TexturedAttachment*>(hat->getAttachment())->getPath(), "hat_red");
        }
        EXPECT_EQ(skeleton.getDrawOrder().front()->getName(), row.backmost);
        EXPECT_EQ(skeleton.getDrawOrder().size(), 6u);
    }
}

TEST(AnimationTimelines, RotationTurnsTheShortWayAndMixesByAlpha)
{
    SkeletonReader reader(nullptr);
    SkeletonData* data = reader.readText(R"({"salonSkeleton": 1, "bones": [{"name": "b"}],
        "slots": [{"name": "s", "bone": "b"}],
        "animations": [
          {"name": "across", "bones": [{"bone": "b", "rotation": [{"time": 0, "value": 170}, {"time": 1, "value": -170}]}]},
          {"name": "move", "bones": [{"bone": "b", "position": [{"time": 0, "value": [8, -4]}],
                                                   "scale": [{"time": 0, "value": [3, 0.5]}]}],
                           "slots": [{"slot": "s", "color": [{"time": 0, "value": "00000000"}]}]}]})");
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    data->findAnimation("across")->apply(skeleton, 0.5f, false, 1.0f);
    // Half way from 170 to -170 the short way is 180, not 0.
    EXPECT_NEAR(std::fabs(skeleton.findBone("b")->getRotation()), 180.0f, 1e-3);

    // Alpha 0.25 moves a quarter of the way from the pose found to the keyed one.
    skeleton.setToSetupPose();
    data->findAnimation("move")->apply(skeleton, 0.0f, false, 0.25f);
    Bone* bone = skeleton.findBone("b");
    EXPECT_FLOAT_EQ(bone->getX(), 2.0f);
    EXPECT_FLOAT_EQ(bone->getY(), -1.0f);
    EXPECT_FLOAT_EQ(bone->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(bone->getScaleY(), 0.875f);
    EXPECT_FLOAT_EQ(skeleton.findSlot("s")->getColor().a, 0.75f);
}

} // namespace
