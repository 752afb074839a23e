#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ArmatureFixture.h"
#include "editor/armature/ArmatureAnimation.h"
#include "editor/armature/Bone.h"
#include "engine/base/AutoreleasePool.h"

namespace {

using engine::armature::Armature;
using engine::armature::ArmatureAnimation;
using engine::armature::Bone;
using engine::armature::MovementEventType;

constexpr float kFrame = 1.0f / 60.0f;

const char* typeName(MovementEventType type)
{
    switch (type) {
    case MovementEventType::Start:
        return "start";
    case MovementEventType::Complete:
        return "complete";
    case MovementEventType::LoopComplete:
        return "loop";
    }
    return "?";
}

// The armature is driven by hand here (it is not on stage): one update is one frame.
class ArmatureAnimationTest : public armature_test::ArmatureFixture {
protected:
    void SetUp() override
    {
        ArmatureFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        _puppet = makePuppet();
        ASSERT_NE(_puppet, nullptr);
        _animation = _puppet->getAnimation();
        _animation->setMovementEventCallFunc(
            [this](Armature* armature, MovementEventType type, const std::string& name) {
                EXPECT_EQ(armature, _puppet);
                _events.push_back(std::string(typeName(type)) + " " + name + " @" + std::to_string(_updates));
            });
    }
    void run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            ++_updates;
            _puppet->update(kFrame);
        }
    }
    float rotationOf(const char* bone) const { return _puppet->getBone(bone)->getPose().rotation; }
    int displayOf(const char* bone) const
    {
        return _puppet->getBone(bone)->getDisplayManager()->getCurrentDisplayIndex();
    }

    Armature* _puppet = nullptr;
    ArmatureAnimation* _animation = nullptr;
    std::vector<std::string> _events;
    int _updates = 0;
};

// Start, complete and loop complete arrive in the order they happen, from the update after the bones
// were posed; a play from inside the callback starts at the next update; an empty callback removes it.
TEST_F(ArmatureAnimationTest, MovementEventsArriveInOrder)
{
    _animation->setMovementEventCallFunc([&](Armature* armature, MovementEventType type, const std::string& name) {
        _events.push_back(std::string(typeName(type)) + " " + name + " @" + std::to_string(_updates));
        if (type == MovementEventType::Complete && name == "nod") armature->getAnimation()->play("wave");
    });
    ASSERT_TRUE(_animation->play("nod"));
    EXPECT_TRUE(_events.empty());
    run(19);
    EXPECT_FALSE(_animation->isComplete());
    run(1);
    EXPECT_EQ(_animation->getCurrentMovementID(), "wave");
    run(100);
    EXPECT_EQ(_events, (std::vector<std::string>{"start nod @1", "complete nod @20", "start wave @21", "loop wave @60",
                                                 "loop wave @100"}));

    _animation->setMovementEventCallFunc(nullptr);
    EXPECT_FALSE(_animation->hasMovementEventCallFunc());
    run(80);
    EXPECT_EQ(_events.size(), 5u);
    EXPECT_TRUE(_animation->isPlaying());
}

// -1 takes the file's loop flag and blend-in frames, anything else overrides them; plays by index count
// the file's order.
TEST_F(ArmatureAnimationTest, PlaysTakeTheFilesLoopAndBlendUnlessGiven)
{
    struct Case {
        const char* name;
        int durationTo;
        int loop;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"wave", -1, -1, {"start wave @1", "loop wave @40", "loop wave @80"}},
        {"wave", -1, 0, {"start wave @1", "complete wave @40"}},
        {"nod", -1, -1, {"start nod @1", "complete nod @20"}},
        {"nod", -1, 1, {"start nod @1", "loop nod @20", "loop nod @40", "loop nod @60", "loop nod @80"}},
        {"nod", 10, -1, {"start nod @1", "complete nod @30"}},
    };
    for (const Case& c : cases) {
        _events.clear();
        _updates = 0;
        ASSERT_TRUE(_animation->play(c.name, c.durationTo, c.loop));
        run(90);
        EXPECT_EQ(_events, c.events) << c.name << " " << c.durationTo << " " << c.loop;
    }

    EXPECT_TRUE(_animation->playWithIndex(1));
    EXPECT_EQ(_animation->getCurrentMovementID(), "nod");
    EXPECT_TRUE(_animation->playWithIndex(0));
    EXPECT_EQ(_animation->getCurrentMovementID(), "wave");
    EXPECT_EQ(_animation->getMovementCount(), 2u);
}

// Bones take the keys' poses, tweened with the key's easing; bones the movement has no track for stay
// at their set-up pose; a blend-in travels from the pose before.
TEST_F(ArmatureAnimationTest, BonesFollowTheKeys)
{
    ASSERT_TRUE(_animation->play("nod"));
    run(5);
    EXPECT_FLOAT_EQ(rotationOf("head"), 7.5f);
    EXPECT_FLOAT_EQ(_puppet->getBone("body")->getPose().y, 17.0f);
    run(5);
    EXPECT_FLOAT_EQ(rotationOf("head"), 15.0f);
    EXPECT_FLOAT_EQ(_puppet->getBone("body")->getPose().scaleX, 1.1f);
    EXPECT_FLOAT_EQ(rotationOf("arm"), 30.0f);
    // The hat follows its parent's turn (its own pose does not change).
    EXPECT_FLOAT_EQ(rotationOf("hat"), 0.0f);
    engine::Vec2 hat = _puppet->getBone("hat")->getPositionInArmature();
    engine::Vec2 head = _puppet->getBone("head")->getPositionInArmature();
    EXPECT_NEAR(hat.x - head.x, 14 * std::sin(engine::degreesToRadians(15)) * 1.1f, 1e-3f);

    // Sine in-out is halfway at the middle of the tween: 30 -> -60 passes -15 at frame 10.
    ASSERT_TRUE(_animation->play("wave"));
    run(10);
    EXPECT_NEAR(rotationOf("arm"), -15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rotationOf("head"), -5.0f);

    // From -10 (wave at frame 20) back to nod's first pose (0) over 10 frames.
    run(10);
    ASSERT_TRUE(_animation->play("nod", 10));
    run(5);
    EXPECT_NEAR(rotationOf("head"), -5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(_animation->getCurrentFrame(), 0.0f);
    run(5);
    EXPECT_NEAR(rotationOf("head"), 0.0f, 1e-3f);
    run(5);
    EXPECT_NEAR(rotationOf("head"), 7.5f, 1e-3f);
}

// A key switches the bone's display once each time the movement reaches it; what the game shows
// between keys stays.
TEST_F(ArmatureAnimationTest, DisplayKeysSwitchOncePerPass)
{
    ASSERT_TRUE(_animation->play("nod", -1, 1));
    run(9);
    EXPECT_EQ(displayOf("head"), 0);
    run(1);
    EXPECT_EQ(displayOf("head"), 1);
    _puppet->getBone("head")->changeDisplayWithIndex(-1);
    run(5);
    EXPECT_EQ(displayOf("head"), -1);
    run(5);
    EXPECT_EQ(displayOf("head"), 0);
    run(10);
    EXPECT_EQ(displayOf("head"), 1);
}

// Stop and pause hold the pose and raise nothing; a name or index the armature lacks is logged and the
// movement playing goes on.
TEST_F(ArmatureAnimationTest, StopsPausesAndBadNames)
{
    ASSERT_TRUE(_animation->play("wave"));
    run(5);
    float held = rotationOf("arm");
    _animation->pause();
    run(50);
    EXPECT_FLOAT_EQ(rotationOf("arm"), held);
    EXPECT_FALSE(_animation->isPlaying());
    _animation->resume();
    run(1);
    EXPECT_NE(rotationOf("arm"), held);

    {
        testing_support::LogCapture log;
        EXPECT_FALSE(_animation->play("fly"));
        EXPECT_FALSE(_animation->playWithIndex(2));
        EXPECT_FALSE(_animation->playWithIndex(-1));
        EXPECT_TRUE(log.contains("armature puppet has no movement fly"));
        EXPECT_TRUE(log.contains("armature puppet has no movement 2 (it has 2)"));
    }
    EXPECT_EQ(_animation->getCurrentMovementID(), "wave");
    EXPECT_TRUE(_animation->isPlaying());

    _animation->stop();
    held = rotationOf("arm");
    run(60);
    EXPECT_FLOAT_EQ(rotationOf("arm"), held);
    EXPECT_EQ(_events, (std::vector<std::string>{"start wave @1"}));
}

// The callback may remove itself and release the last hold on the armature while events are delivered.
TEST_F(ArmatureAnimationTest, CallbackMayReleaseTheArmature)
{
    Armature* puppet = makePuppet();
    ASSERT_NE(puppet, nullptr);
    puppet->retain();
    engine::Node* marker = engine::Node::create();
    marker->retain();
    puppet->getBone("badge")->addDisplay(marker, 1);
    engine::AutoreleasePool::getInstance().drain();
    ASSERT_EQ(marker->getReferenceCount(), 2u);

    int calls = 0;
    puppet->getAnimation()->setMovementEventCallFunc([&](Armature* armature, MovementEventType, const std::string&) {
        ++calls;
        armature->getAnimation()->setMovementEventCallFunc(nullptr);
        armature->release();
    });
    puppet->getAnimation()->play("nod");
    // Start and, with one long update, complete: the first call releases; the second never comes.
    puppet->getAnimation()->update(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(marker->getReferenceCount(), 1u);
    marker->release();
}

} // namespace
