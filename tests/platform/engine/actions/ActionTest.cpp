/*
 * Checks what the actions do to a node over time: where they end, on which frame, and what they
 * show on the way. Tests put an action on a node of the stage, step it by frames of 1/60 s or by
 * chosen longer ones, and read the node's properties or marks left by callbacks. End values are
 * mostly compared exactly, values on the way with a tolerance. The rest covers combining actions
 * in sequences, spawns, repeats and eases, and reversing, cloning and removing them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionStage.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

using namespace engine;
using actions_test::ActionStage;
using actions_test::kFrame;
using actions_test::ProbeNode;

namespace {

// One kind of action with its starting state, expected length and final check.
struct EndCase {
    const char* name;
    // May be empty when the state of a new node will do.
    std::function<void(Node*)> prepare;
    // Makes the action when the row is run, not when the table is built, so each action is created
    // right before its node runs it.
    std::function<Action*()> make;
    // The frame (at 60 per second) on which the action finishes.
    int endFrame;
    // Compares with == on purpose: the last step has to set the target itself, not a value
    // interpolated close to it.
    std::function<void(Node*)> check;
};

// For BezierTo the points are absolute positions, for BezierBy they are offsets from the start.
BezierConfig bezier(Vec2 c1, Vec2 c2, Vec2 end)
{
    BezierConfig config;
    config.controlPoint1 = c1;
    config.controlPoint2 = c2;
    config.endPosition = end;
    return config;
}

} // namespace

class Actions : public ActionStage {};

TEST_F(Actions, EveryKindEndsExactlyOnItsTargetOnTheFrameItsDurationGives)
{
    // Awkward starts and targets: a plain lerp from them lands a few ulps off.
    auto at = [](float x, float y) { return [=](Node* n) { n->setPosition(x, y); }; };
    // The end frame is the duration times 60: 0.7 s gives 42 and 0.85 s gives 51. Instant actions
    // still need one step, so theirs is 1.
    const std::vector<EndCase> cases = {
        {"move to", at(0.1f, 0.2f), [] { return MoveTo::create(0.7f, Vec2(100.3f, -7.1f)); }, 42,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100.3f, -7.1f)); }},
        {"move by", at(0.1f, 0.2f), [] { return MoveBy::create(0.7f, Vec2(0.3f, 0.7f)); }, 42,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f + 0.3f, 0.2f + 0.7f)); }},
        {"jump to", at(0.1f, 0.2f), [] { return JumpTo::create(0.5f, Vec2(40.7f, 10.1f), 30.0f, 2); }, 30,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(40.7f, 10.1f)); }},
        {"jump in place, dipping", at(3.3f, 4.4f), [] { return JumpBy::create(0.35f, Vec2(), -40.0f, 1); }, 21,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(3.3f, 4.4f)); }},
        {"rotate to", [](Node* n) { n->setRotation(10.5f); }, [] { return RotateTo::create(0.3f, -135.0f); }, 18,
         [](Node* n) { EXPECT_EQ(n->getRotation(), -135.0f); }},
        {"rotate by, the wheel's long turn", [](Node* n) { n->setRotation(37.3f); },
         [] { return EaseExponentialOut::create(RotateBy::create(6.0f, 3 * 60 + 2880 + (360 - 37.3f))); }, 360,
         [](Node* n) { EXPECT_EQ(n->getRotation(), 37.3f + (3 * 60 + 2880 + (360 - 37.3f))); }},
        {"scale to", [](Node* n) { n->setScale(0.7f); }, [] { return ScaleTo::create(0.3f, 1.3f); }, 18,
         [](Node* n) {
             // A single factor has to reach both axes.
             EXPECT_EQ(n->getScaleX(), 1.3f);
             EXPECT_EQ(n->getScaleY(), 1.3f);
         }},
        {"scale to x and y", [](Node* n) { n->setScale(0.7f); }, [] { return ScaleTo::create(0.3f, 0.2f, 1.7f); }, 18,
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 0.2f);
             EXPECT_EQ(n->getScaleY(), 1.7f);
         }},
        {"scale by", [](Node* n) { n->setScale(0.7f); }, [] { return ScaleBy::create(0.3f, 1.1f); }, 18,
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 0.7f * 1.1f); }},
        {"fade to", [](Node* n) { n->setOpacity(255); }, [] { return FadeTo::create(0.85f, 25); }, 51,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 25); }},
        {"fade in", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.45f); }, 27,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"fade out", [](Node* n) { n->setOpacity(255); }, [] { return FadeOut::create(0.35f); }, 21,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"tint to", nullptr, [] { return TintTo::create(0.4f, 10, 200, 30); }, 24,
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(10, 200, 30)); }},
        {"tint by, clamped to 0-255", [](Node* n) { n->setColor(Color3B(255, 250, 100)); },
         [] { return TintBy::create(0.4f, -50, 10, -300); }, 24,
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(205, 255, 0)); }},
        {"bezier to", at(10.0f, 10.0f),
         [] { return BezierTo::create(0.6f, bezier(Vec2(-40, 60), Vec2(-70, 100), Vec2(120.7f, 300.3f))); }, 36,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(120.7f, 300.3f)); }},
        {"bezier by", at(1.1f, 2.2f),
         [] { return BezierBy::create(0.6f, bezier(Vec2(10, 20), Vec2(30, 40), Vec2(50.5f, 60.6f))); }, 36,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(1.1f + 50.5f, 2.2f + 60.6f)); }},
        {"bounce-out move", at(0.1f, -200.0f),
         [] { return EaseBounceOut::create(MoveTo::create(0.5f, Vec2(150.3f, 0))); }, 30,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(150.3f, 0)); }},
        {"elastic-out scale", [](Node* n) { n->setScale(0.2f); },
         [] { return EaseElasticOut::create(ScaleTo::create(1.5f, 1.0f), 0.3f); }, 90,
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 1.0f); }},
        {"back-in move", at(0.1f, 0.1f), [] { return EaseBackIn::create(MoveTo::create(0.5f, Vec2(0.7f, 0.3f))); }, 30,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.7f, 0.3f)); }},
        {"in-out eased bezier", at(5.0f, 5.0f),
         [] {
             return EaseInOut::create(BezierTo::create(0.6f, bezier(Vec2(-20, 10), Vec2(-40, 30), Vec2(33.3f, 44.4f))),
                                      1.0f);
         },
         36, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(33.3f, 44.4f)); }},
        {"blink restores hidden", [](Node* n) { n->setVisible(false); }, [] { return Blink::create(0.5f, 3); }, 30,
         [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"delay changes nothing", at(1.5f, 2.5f), [] { return DelayTime::create(0.25f); }, 15,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(1.5f, 2.5f)); }},
        {"show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); }, 1,
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"hide", nullptr, [] { return Hide::create(); }, 1, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"toggle", nullptr, [] { return ToggleVisibility::create(); }, 1,
         [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"place", nullptr, [] { return Place::create(Vec2(7.7f, 8.8f)); }, 1,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(7.7f, 8.8f)); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        // The state is set before the action starts, because relative actions take their starting
        // value from the node. Calling an empty std::function would throw, hence the test.
        if (c.prepare) c.prepare(node);
        // The frame counter runs on through all rows, so the length is taken as a difference.
        const int startFrame = _frame;
        node->runAction(c.make());
        EXPECT_EQ(runToEnd(node) - startFrame, c.endFrame);
        c.check(node);
    }
}

TEST_F(Actions, MovesAreEvenJumpsAreParabolasAndBlinksAlternate)
{
    Node* mover = addNode();
    Node* jumper = addNode();
    Node* fader = addNode();
    Node* blinker = addNode();
    mover->runAction(MoveBy::create(1.0f, Vec2(60, -30)));
    jumper->runAction(JumpBy::create(1.0f, Vec2(100, 0), 40.0f, 2));
    fader->runAction(FadeTo::create(1.0f, 55));
    blinker->runAction(Blink::create(1.0f, 2));

    step(10); // t = 1/6: first half of the first blink
    EXPECT_FALSE(blinker->isVisible());
    step(5); // t = 1/4: top of the first hop
    // Two hops in one second last half a second each, so the first peaks at 1/4 s with the full
    // height of 40. By then a quarter of the 100 units across is done.
    EXPECT_NEAR(jumper->getPositionY(), 40.0f, 1e-3f);
    EXPECT_NEAR(jumper->getPositionX(), 25.0f, 1e-3f);
    step(5); // t = 1/3: second half of the first blink
    EXPECT_TRUE(blinker->isVisible());
    step(10); // t = 1/2
    EXPECT_NEAR(mover->getPositionX(), 30.0f, 1e-3f);
    EXPECT_NEAR(mover->getPositionY(), -15.0f, 1e-3f);
    EXPECT_NEAR(jumper->getPositionY(), 0.0f, 1e-3f);
    // Halfway from 255 to 55.
    EXPECT_EQ(fader->getOpacity(), 155);
    step(10); // t = 2/3: first half of the second blink
    EXPECT_FALSE(blinker->isVisible());
    // The blink is over at frame 60 and leaves the node as visible as it was before.
    step(20);
    EXPECT_TRUE(blinker->isVisible());
}

TEST_F(Actions, RotateToTakesTheShortWayRound)
{
    // The end is the angle actually reached, which need not equal the one asked for: it is not
    // brought back into a 0 to 360 range.
    struct Turn {
        float from, to, end;
    };
    // From 350 to 10 the short way is +20, ending on 370. From 0 to 190 it is -170. From 720 to 15
    // it is +15, ending on 735, so whole turns already made are kept.
    for (const Turn& turn : {Turn{350, 10, 370}, Turn{0, 190, -170}, Turn{0, -135, -135}, Turn{720, 15, 735}}) {
        SCOPED_TRACE(testing::Message() << turn.from << " to " << turn.to);
        Node* node = addNode();
        node->setRotation(turn.from);
        node->runAction(RotateTo::create(0.5f, turn.to));
        step(15);
        // The halfway angle shows the direction taken: 360 for the first row, where the long way
        // round would pass through 180.
        EXPECT_NEAR(node->getRotation(), (turn.from + turn.end) / 2, 1e-3f);
        runToEnd(node);
        EXPECT_EQ(node->getRotation(), turn.end);
    }
}

TEST_F(Actions, SequenceRunsItsMembersInOrderOnTheirFrames)
{
    Node* node = addNode();
    std::vector<std::string> marks;
    // Makes a callback that notes its name and the frame it ran on, such as "start@1".
    auto mark = [&](const char* name) {
        return CallFunc::create(
            [&marks, this, name] { marks.push_back(name + std::string("@") + std::to_string(_frame)); });
    };
    node->runAction(Sequence::create(mark("start"), DelayTime::create(0.5f), mark("after delay"),
                                     MoveBy::create(0.5f, Vec2(10, 0)), mark("after move"), nullptr));
    runToEnd(node);
    // An instant member runs on the same frame on which the one before it ends: half a second is
    // 30 frames, and the move after it ends on 60. None of them costs a frame of its own.
    EXPECT_EQ(marks, (std::vector<std::string>{"start@1", "after delay@30", "after move@60"}));
    EXPECT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(Actions, LongFrameStillRunsEveryInstantMemberOnceAndInOrder)
{
    Node* node = addNode();
    std::vector<int> marks;
    auto mark = [&](int n) { return CallFunc::create([&marks, n] { marks.push_back(n); }); };
    // The two moves make one second in all; the marks take no time.
    node->runAction(Sequence::create(
        {mark(1), MoveBy::create(0.5f, Vec2(10, 0)), mark(2), mark(3), MoveBy::create(0.5f, Vec2(0, 10)), mark(4)}));
    // A step of 0.75 s passes the whole first move and half of the second. The first move must
    // still land exactly on 10, and marks 2 and 3 must run although no step ended on them.
    step(1, 0.75f);
    EXPECT_EQ(marks, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_NEAR(node->getPositionY(), 5.0f, 1e-4f);
    // Far more time than is left: the sequence ends on its target and does not run past it.
    step(1, 10.0f);
    EXPECT_EQ(marks, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Instants only: the whole sequence happens in the first step.
    marks.clear();
    node->runAction(Sequence::create(mark(5), mark(6), mark(7), nullptr));
    step();
    EXPECT_EQ(marks, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, SequenceAndSpawnCreationForms)
{
    std::vector<std::string> logs;
    // The observer refers to a local vector, so it has to be taken off again before the test
    // returns.
    setLogObserver([&](const std::string& line) { logs.push_back(line); });
    auto a = [] { return MoveBy::create(0.5f, Vec2(1, 0)); };
    auto b = [] { return DelayTime::create(0.25f); };

    EXPECT_FLOAT_EQ(Sequence::create(a(), b(), nullptr)->getDuration(), 0.75f);
    // The closing null is optional in this form.
    EXPECT_FLOAT_EQ(Sequence::create(a(), b())->getDuration(), 0.75f);
    EXPECT_FLOAT_EQ(Sequence::create({a(), b(), a()})->getDuration(), 1.25f);
    EXPECT_FLOAT_EQ(Sequence::create(Vector<FiniteTimeAction*>{a(), b()})->getDuration(), 0.75f);
    // The variadic form ends at the first null, as its callers expect.
    EXPECT_FLOAT_EQ(Sequence::create(a(), nullptr, b(), nullptr)->getDuration(), 0.5f);
    // A spawn lasts as long as its longest member, where a sequence adds up its members.
    EXPECT_FLOAT_EQ(Spawn::create(a(), b(), nullptr)->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(Spawn::create({b(), a()})->getDuration(), 0.5f);
    EXPECT_TRUE(logs.empty());

    // From here on each call is refused: it answers null and logs one line, which makes the six
    // lines counted below.
    EXPECT_EQ(Sequence::create(Vector<FiniteTimeAction*>()), nullptr);
    EXPECT_EQ(Sequence::create({a(), nullptr}), nullptr);
    // The cast gives the null the type of an action pointer, so that it counts as a first member.
    EXPECT_EQ(Spawn::create(static_cast<FiniteTimeAction*>(nullptr)), nullptr);
    EXPECT_EQ(Repeat::create(a(), 0), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(logs.size(), 6u);
    setLogObserver({});
}

TEST_F(Actions, SpawnLastsAsLongAsItsLongestMemberAndShorterOnesEndAtTheirOwnTime)
{
    Node* node = addNode();
    std::vector<std::string> marks;
    // At 60 frames per second the rotation ends on frame 18, the scaling on 30 and the move on 45.
    auto* spawn =
        Spawn::create(MoveBy::create(0.75f, Vec2(75, 0)), RotateBy::create(0.3f, 90.0f), ScaleTo::create(0.5f, 2.0f),
                      CallFunc::create([&] { marks.push_back("first frame@" + std::to_string(_frame)); }), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.75f);
    node->runAction(Sequence::create(
        spawn, CallFunc::create([&] { marks.push_back("completion@" + std::to_string(_frame)); }), nullptr));
    step(17);
    // Frame 17 is one short of the rotation's end, which shows that it is not stretched to the
    // spawn's length.
    EXPECT_LT(node->getRotation(), 90.0f);
    step();
    EXPECT_EQ(node->getRotation(), 90.0f);
    step(12);
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getRotation(), 90.0f);
    // Frame 30 of 45 is two thirds of the way, so 50 of 75.
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
    runToEnd(node);
    EXPECT_EQ(node->getPositionX(), 75.0f);
    // The instant member runs in the first step, while the callback behind the spawn runs on the
    // frame on which the spawn ends.
    EXPECT_EQ(marks, (std::vector<std::string>{"first frame@1", "completion@45"}));
}

TEST_F(Actions, RepeatRunsItsCountAndEachRunStartsWhereTheLastEnded)
{
    Node* counter = addNode();
    int count = 0;
    counter->runAction(
        Repeat::create(Sequence::create(CallFunc::create([&] { ++count; }), DelayTime::create(0.1f), nullptr), 3));
    // Three runs of 0.1 s are 18 frames. The counter began at zero, so no starting frame has to be
    // taken off.
    EXPECT_EQ(runToEnd(counter), 18);
    EXPECT_EQ(count, 3);

    // Four moves by 10.1 end on four sums of 10.1, frame by frame or in one long frame.
    const float x4 = ((10.1f + 10.1f) + 10.1f) + 10.1f;
    // The long frame of 10 s covers all four runs in a single step, and the result must be the
    // same to the last bit.
    for (float dt : {kFrame, 10.0f}) {
        SCOPED_TRACE(dt);
        Node* mover = addNode();
        mover->runAction(Repeat::create(MoveBy::create(0.2f, Vec2(10.1f, 5.0f)), 4));
        runToEnd(mover, 1000, dt);
        EXPECT_EQ(mover->getPosition(), Vec2(x4, 20.0f));
    }

    // A shake twice over: by 15, by -30, by 15, ending on the starting angle.
    Node* shaker = addNode();
    shaker->setRotation(12.5f);
    shaker->runAction(Repeat::create(Sequence::create(RotateBy::create(0.15f, 15.0f), RotateBy::create(0.3f, -30.0f),
                                                      RotateBy::create(0.15f, 15.0f), nullptr),
                                     2));
    const int start = _frame;
    // One shake takes 0.15 + 0.3 + 0.15 = 0.6 s, and two of them take 72 frames.
    EXPECT_EQ(runToEnd(shaker) - start, 72);
    EXPECT_EQ(shaker->getRotation(), 12.5f);
}

TEST_F(Actions, RepeatedHopsWithABlinkEndOnTheSpotAndOpaque)
{
    // A sprite's counter-hop: twice, a dipping hop together with a fade out and back in.
    Node* node = addNode();
    node->setPosition(3, 4);
    const Vec2 origin(30.5f, 40.25f);
    // The second hop starts where the first landed, so it is a dip in place that has to come back
    // to the same spot.
    node->runAction(Repeat::create(
        Spawn::create(JumpTo::create(0.35f, origin, -40.0f, 1),
                      Sequence::create(FadeTo::create(0.175f, 0), FadeTo::create(0.175f, 255), nullptr), nullptr),
        2));
    step(10);
    // The fade out lasts 10.5 frames, so after ten the opacity is about 12.
    EXPECT_LT(node->getOpacity(), 60);
    // The right side is the height of a straight line after 10 of 21 frames; the dipping hop has
    // to be below it.
    EXPECT_LT(node->getPositionY(), 4.0f + (origin.y - 4.0f) * 10 / 21);
    EXPECT_EQ(runToEnd(node), 42);
    EXPECT_EQ(node->getPosition(), origin);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(Actions, RepeatForeverCarriesLeftoverTimeIntoTheNextRun)
{
    struct Pace {
        float dt;
        int frames;
    };
    // Each pace adds up to one second, which holds four runs of 0.25 s. With a step of 0.1 s the
    // runs end between steps, and with 1 s all four fall into a single step.
    for (const Pace& pace : {Pace{kFrame, 60}, Pace{0.1f, 10}, Pace{0.5f, 2}, Pace{1.0f, 1}}) {
        SCOPED_TRACE(pace.dt);
        Node* node = addNode();
        int runs = 0;
        node->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.25f, Vec2(1, 0)), CallFunc::create([&] { ++runs; }), nullptr)));
        step(pace.frames, pace.dt);
        // Time thrown away at the end of a run would leave fewer than four.
        EXPECT_EQ(runs, 4);
        EXPECT_EQ(node->getPositionX(), 4.0f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        // The callback refers to this round's counter, so the action must not still be running
        // when the next round steps the manager.
        node->stopAllActions();
    }
}

TEST_F(Actions, PulseForeverReachesEachEndExactly)
{
    // The guidance hand: scale to 1.2 in 1 s, back to 1.0 in 1 s, forever.
    auto pulse = [] {
        return RepeatForever::create(
            Sequence::create(ScaleTo::create(1.0f, 1.2f), ScaleTo::create(1.0f, 1.0f), nullptr));
    };
    Node* hand = addNode();
    hand->runAction(pulse());
    step(60);
    // Exact equality, because small errors at the turning points could build up over endless runs.
    EXPECT_EQ(hand->getScaleX(), 1.2f);
    step(60);
    EXPECT_EQ(hand->getScaleX(), 1.0f);

    // 60 steps of 1/60f are a little over a second, and the pulse rightly runs that much ahead; with a frame
    // time that sums exactly, every later end is exact too.
    Node* steady = addNode();
    steady->runAction(pulse());
    // Eight steps of 0.125 s are exactly one second in binary floating point, so the ends fall on
    // step boundaries in each cycle.
    for (int cycle = 0; cycle < 5; ++cycle) {
        step(8, 0.125f);
        EXPECT_EQ(steady->getScaleX(), 1.2f);
        step(8, 0.125f);
        EXPECT_EQ(steady->getScaleX(), 1.0f);
    }
}

TEST_F(Actions, EaseShapesTheProgressOfItsAction)
{
    Node* in = addNode();
    Node* back = addNode();
    Node* bounce = addNode();
    // A rate of 2 squares the progress: halfway through the time, a quarter of the 100 units is
    // done.
    in->runAction(EaseIn::create(MoveBy::create(1.0f, Vec2(100, 0)), 2.0f));
    back->runAction(EaseBackIn::create(MoveBy::create(1.0f, Vec2(100, 0))));
    bounce->runAction(EaseBounceOut::create(MoveBy::create(1.0f, Vec2(0, 100))));
    step(15);
    // Backing in moves away from the target first, so the position is negative early on.
    EXPECT_LT(back->getPositionX(), 0.0f);
    EXPECT_NEAR(bounce->getPositionY(), 100.0f * easing::bounceOut(0.25f), 1e-3f);
    step(15);
    EXPECT_NEAR(in->getPositionX(), 25.0f, 1e-3f);
    // The bounce curve at one half: 7.5625 (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625.
    EXPECT_NEAR(bounce->getPositionY(), 76.5625f, 1e-3f);

    // Eased sequences still run each member once.
    int calls = 0;
    Node* node = addNode();
    // This ease dips below 0 and overshoots 1, so the sequence is given progress that also runs
    // backwards; the callback in the middle must still run just once.
    node->runAction(
        EaseBackInOut::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }),
                                               MoveBy::create(0.5f, Vec2(0, 10)), nullptr)));
    runToEnd(node);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

TEST_F(Actions, SpeedScalesTheTimeOfItsAction)
{
    Node* node = addNode();
    // At double speed the one-second move takes 30 frames and still covers its full distance.
    node->runAction(Speed::create(MoveBy::create(1.0f, Vec2(60, 0)), 2.0f));
    EXPECT_EQ(runToEnd(node), 30);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(Actions, ReverseWalksBackToTheStart)
{
    struct ReverseCase {
        const char* name;
        std::function<FiniteTimeAction*()> make;
    };
    // The tints stay in range when starting from white, as 255 - 120 = 135. A channel clamped on
    // the way could not be brought back by the opposite change.
    const std::vector<ReverseCase> cases = {
        {"move by", [] { return MoveBy::create(0.3f, Vec2(12, -7)); }},
        {"jump by", [] { return JumpBy::create(0.3f, Vec2(12, -7), 20, 2); }},
        {"rotate by", [] { return RotateBy::create(0.3f, 75); }},
        {"scale by", [] { return ScaleBy::create(0.3f, 2.5f, 0.5f); }},
        {"tint by", [] { return TintBy::create(0.3f, -40, -80, -120); }},
        {"bezier by", [] { return BezierBy::create(0.3f, bezier(Vec2(10, 30), Vec2(40, 30), Vec2(50, 0))); }},
        {"sequence",
         [] { return Sequence::create(MoveBy::create(0.2f, Vec2(5, 0)), RotateBy::create(0.2f, 30), nullptr); }},
        {"spawn", [] { return Spawn::create(MoveBy::create(0.2f, Vec2(5, 0)), ScaleBy::create(0.3f, 2), nullptr); }},
        {"repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(3, 4)), 3); }},
        {"eased", [] { return EaseSineIn::create(MoveBy::create(0.3f, Vec2(3, 4))); }},
    };
    for (const ReverseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->setPosition(1, 2);
        FiniteTimeAction* action = c.make();
        // The reverse is made before the action has run, and both then go into one sequence, so
        // the reverse starts from whatever the action left behind.
        FiniteTimeAction* back = action->reverse();
        ASSERT_NE(back, nullptr);
        node->runAction(Sequence::create(action, back, nullptr));
        runToEnd(node);
        // Each row is checked on all of these properties, so an action that disturbs one it should
        // not touch is noticed too. The small tolerances allow for rounding on the way there and
        // back.
        EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-4f);
        EXPECT_NEAR(node->getPositionY(), 2.0f, 1e-4f);
        EXPECT_NEAR(node->getRotation(), 0.0f, 1e-4f);
        EXPECT_NEAR(node->getScaleX(), 1.0f, 1e-5f);
        EXPECT_NEAR(node->getScaleY(), 1.0f, 1e-5f);
        EXPECT_EQ(node->getColor(), Color3B::WHITE);
    }

    // A move to a point, or anything holding one, has no reverse; eases swap in and out.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, Vec2()), MoveTo::create(1, Vec2()), nullptr)->reverse(), nullptr);
    // The reverse comes back as a general action pointer; the cast is null if it is of the wrong
    // kind.
    EXPECT_NE(dynamic_cast<EaseSineOut*>(EaseSineIn::create(MoveBy::create(1, Vec2()))->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
}

TEST_F(Actions, ClonesRunOnOtherNodesOnTheirOwn)
{
    int calls = 0;
    // The whole nest has to be copied: the ease, the sequence inside it and the members inside
    // that.
    auto* original =
        EaseSineOut::create(Sequence::create(JumpBy::create(0.5f, Vec2(10, 0), 5, 1),
                                             CallFunc::create([&] { ++calls; }), FadeTo::create(0.25f, 100), nullptr));
    Node* first = addNode();
    Node* second = addNode();
    second->setPosition(100, 100);
    first->runAction(original);
    step(20);
    // Cloned while the original is 20 frames into its 45. The copy has to start from the beginning
    // and take its starting point from the second node.
    second->runAction(original->clone());
    runToEnd(first);
    runToEnd(second);
    // Both callbacks add to the same counter, once for each node.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(first->getPosition(), Vec2(10, 0));
    // The jump is relative: from 100 it ends on 110, while the first node went from 0 to 10.
    EXPECT_EQ(second->getPosition(), Vec2(110, 100));
    EXPECT_EQ(second->getOpacity(), 100);
}

TEST_F(Actions, DelayedCallRunsOnceAndTakesItsHelperNodeAway)
{
    // A helper node that waits, calls, and removes itself with clean-up.
    int deaths = 0;
    int calls = 0;
    Node* helper = ProbeNode::create(&deaths);
    _root->addChild(helper);
    helper->runAction(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }), RemoveSelf::create(), nullptr));
    // Leaves the helper with no owner besides the root and the manager, so that its death can be
    // seen when both let go.
    drain();
    // One frame short of the half second.
    step(29);
    EXPECT_EQ(calls, 0);
    // Delay, call and removal all end within this step. The helper is destroyed by the time it
    // returns, so the pointer must not be used afterwards.
    step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(_root->getChildrenCount(), 0u);
    step(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(Actions, RemoveSelfWithCleanupStopsTheNodesOtherActions)
{
    Node* node = addNode();
    // The removal drops the root's reference; the test needs its own to look at the node
    // afterwards.
    node->retain();
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(true), nullptr));
    step(6);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Taken after the removal, to show that the endless rotation was stopped and does not move the
    // node any further.
    const float rotation = node->getRotation();
    step(10);
    EXPECT_EQ(node->getRotation(), rotation);
    node->release();

    // Without clean-up the node keeps its actions; they wait while it is off stage.
    Node* kept = addNode();
    kept->retain();
    kept->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    kept->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(false), nullptr));
    step(6);
    EXPECT_EQ(kept->getParent(), nullptr);
    // The sequence has ended, so the one left is the rotation.
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    // Stopping comes before the release because the manager holds the target of a running action:
    // the endless rotation would otherwise keep the node alive.
    kept->stopAllActions();
    kept->release();
}
