/*
 * Plays timelines built from small JSON blocks and checks which frame is shown, when callbacks and
 * events arrive and what bad input leaves behind. runOnRoot reads a block and starts it on the
 * fixture's root; step then feeds the action manager one sixtieth of a second at a time, which at
 * normal speed moves the playhead by one frame. The shared step count lets a callback record the
 * step it arrived in, so the expected numbers can be worked out by hand. Playing a range shows its
 * first frame at once, before any step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "support/DrawingStage.h"

namespace {

using engine::Director;
using engine::Node;
using engine::Vec2;
using engine::editor::Frame;
using engine::editor::LayoutReader;
using engine::editor::Timeline;
using testing_support::LogCapture;

constexpr float kFrame = 1.0f / 60.0f;

// "in" 0..30 and "standby" 31..60, moving "title" along x by 10 points a frame over the whole timeline.
const char* const kInStandby = R"({
  "duration": 60,
  "animations": [ { "name": "in", "start": 0, "end": 30 }, { "name": "standby", "start": 31, "end": 60 } ],
  "tracks": [ { "node": "title", "property": "position",
                "frames": [ { "frame": 0, "value": [0, 0] }, { "frame": 60, "value": [600, 0] } ] } ]
})";

// A running root with a child "title", its timelines stepped by the director's action manager.
class TimelineTest : public ::testing::Test {
protected:
    // The root is retained because the pool may be drained while a test runs; the title is held by
    // the root. onEnter is called by hand, as no scene holds the root to do it.
    void SetUp() override
    {
        _root = Node::create();
        _root->retain();
        _root->setName("root");
        _title = Node::create();
        _title->setName("title");
        _root->addChild(_title);
        _root->onEnter();
    }
    // Takes the root down before dropping the reference SetUp took. The pool is drained last, so
    // that objects let go by the steps before do not live on into the next test.
    void TearDown() override
    {
        _root->onExit();
        _root->cleanup();
        _root->release();
        Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance().drain();
    }

    // A timeline from a document holding only the given timeline block.
    static Timeline* load(const std::string& block)
    {
        // The block is pasted in as it stands: {"duration": 90} becomes {"node": {}, "timeline":
        // {"duration": 90}}. The name test.csb is a label, as nothing is read from a file.
        return LayoutReader::createTimelineFromString(R"({"node": {}, "timeline": )" + block + "}", "test.csb");
    }
    // Tracks look their nodes up when the timeline is started, so a test has to add its nodes
    // before this call. A block that gives no timeline is passed on as null.
    Timeline* runOnRoot(const std::string& block)
    {
        Timeline* timeline = load(block);
        if (timeline) _root->runAction(timeline);
        return timeline;
    }
    // Steps the actions; steps are numbered from 1 across calls.
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            // Counted before the update, so that a callback running inside it sees the number of
            // the current step.
            ++_step;
            Director::getInstance()->getActionManager()->update(kFrame);
        }
    }

    Node* _root = nullptr;
    Node* _title = nullptr;
    int _step = 0;
};

TEST_F(TimelineTest, InThenStandbyLoopedCallsBackAtEachLastFrameUntilCleared)
{
    Timeline* timeline = runOnRoot(kInStandby);
    ASSERT_NE(timeline, nullptr);
    std::vector<std::string> calls;
    int standbyCalls = 0;
    // The loading screen's pattern: at the end of "in", clear, loop "standby" with a callback of its own.
    timeline->setLastFrameCallFunc([&] {
        calls.push_back("in@" + std::to_string(_step));
        timeline->clearLastFrameCallFunc();
        timeline->play("standby", true);
        timeline->setLastFrameCallFunc([&] {
            calls.push_back("standby@" + std::to_string(_step));
            // The third call removes the callback, which ends the list at three standby entries
            // while the loop plays on.
            if (++standbyCalls == 3) timeline->clearLastFrameCallFunc();
        });
    });
    ASSERT_TRUE(timeline->play("in", false));
    EXPECT_EQ(timeline->getCurrentFrame(), 0);

    // Starting standby at step 30 shows frame 31 in that same step, so frame 60 comes 29 steps
    // later, at 59, and again every 30 steps after that.
    step(200);

    // "in" reaches frame 30 in the 30th step; each pass of "standby" lasts its 30 frames.
    EXPECT_EQ(calls, (std::vector<std::string>{"in@30", "standby@59", "standby@89", "standby@119"}));
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(timeline->isLoop());
    // Step 30 + k shows frame 31 + k mod 30: the loop goes on after the callback is gone.
    EXPECT_EQ(timeline->getCurrentFrame(), 31 + (200 - 30) % 30);
    // At step 200 this is frame 31 + 170 % 30 = 51, with the title at x = 510.
    EXPECT_FLOAT_EQ(_title->getPositionX(), 10.0f * timeline->getCurrentFrame());
}

TEST_F(TimelineTest, LoopedPlayCallsBackAtTheEndOfEveryPass)
{
    Timeline* timeline = runOnRoot(kInStandby);
    std::vector<int> calls;
    timeline->setLastFrameCallFunc([&] { calls.push_back(_step); });
    timeline->play("in", true);
    step(100);
    // A pass of frames 0..30 shows 31 frames: the end is reached at steps 30, 61, 92.
    EXPECT_EQ(calls, (std::vector<int>{30, 61, 92}));
    EXPECT_EQ(timeline->getStartFrame(), 0);
    EXPECT_EQ(timeline->getEndFrame(), 30);
}

TEST_F(TimelineTest, CallbackThatClearsItselfRunsOnceWhileTheLoopGoesOn)
{
    Timeline* timeline = runOnRoot(kInStandby);
    int calls = 0;
    timeline->setLastFrameCallFunc([&] {
        timeline->clearLastFrameCallFunc();
        ++calls;
    });
    timeline->play("standby", true);
    // Standby ends at steps 29, 59, 89 and 119, so three more ends pass in silence after the
    // first.
    step(120);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, ReplacedOrEmptiedCallbackNoLongerRuns)
{
    Timeline* timeline = runOnRoot(kInStandby);
    std::vector<std::string> calls;
    timeline->setLastFrameCallFunc([&] { calls.push_back("first"); });
    timeline->setLastFrameCallFunc([&] { calls.push_back("second"); });
    timeline->play("in", false);
    step(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

    // An empty function has to count as no callback; calling it at the last frame would throw
    // std::bad_function_call.
    timeline->setLastFrameCallFunc(std::function<void()>());
    timeline->play("in", false);
    step(40);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TimelineTest, PlayWithoutLoopStopsOnItsLastFrame)
{
    Timeline* timeline = runOnRoot(kInStandby);
    int calls = 0;
    timeline->setLastFrameCallFunc([&] { ++calls; });
    timeline->play("in", false);
    step(29);
    EXPECT_TRUE(timeline->isPlaying());
    step(1);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_EQ(calls, 1);

    // An ended play stays ended.
    timeline->resume();
    // resume continues a paused play, not one that ran to its end; otherwise the title would move
    // on past x = 300.
    step(20);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(_title->getPositionX(), 300.0f);
}

TEST_F(TimelineTest, OneFrameAnimationReachesItsEndInTheFirstStep)
{
    Timeline* timeline = runOnRoot(R"({"duration": 10, "animations": [{"name": "flash", "start": 4, "end": 4}]})");
    std::vector<int> calls;
    timeline->setLastFrameCallFunc([&] { calls.push_back(_step); });
    timeline->play("flash", false);
    // Start and end are both frame 4. play shows it without calling back; the first step reports
    // the end, and the other four find nothing playing.
    step(5);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    timeline->play("flash", true);
    // Looped, each step is a whole pass, so steps 6, 7 and 8 add a call apiece.
    step(3);
    EXPECT_EQ(calls, (std::vector<int>{1, 6, 7, 8}));
}

TEST_F(TimelineTest, FrameEventsArriveWhenThePlayheadComesOnTheirFrames)
{
    Timeline* timeline = runOnRoot(R"({
      "duration": 30,
      "animations": [ { "name": "in", "start": 0, "end": 20 } ],
      "tracks": [
        { "node": "title", "property": "event",
          "frames": [ { "frame": 0, "value": "start" }, { "frame": 10, "value": "mid" }, { "frame": 25, "value": "late" } ] },
        { "property": "event", "frames": [ { "frame": 10, "value": "global" } ] }
      ]
    })");
    struct Received {
        int step;
        std::string name;
        Node* node;
        int frame;
    };
    std::vector<Received> received;
    // Set before play, or the event on frame 0 would already have gone by.
    timeline->setFrameEventCallFunc([&](Frame* frame) {
        received.push_back({_step, frame->getEvent(), frame->getNode(), frame->getFrameIndex()});
    });

    timeline->play("in", false);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].step, 0);
    EXPECT_EQ(received[0].name, "start");
    EXPECT_EQ(received[0].node, _title);

    step(40);
    // Frame 25 lies outside the range played; the track without a node sends with no node.
    ASSERT_EQ(received.size(), 3u);
    // mid and global both sit on frame 10 and arrive in the same step, in the order of their
    // tracks.
    EXPECT_EQ(received[1].step, 10);
    EXPECT_EQ(received[1].name, "mid");
    EXPECT_EQ(received[1].frame, 10);
    EXPECT_EQ(received[2].step, 10);
    EXPECT_EQ(received[2].name, "global");
    EXPECT_EQ(received[2].node, nullptr);

    // Showing a frame sends nothing; a cleared callback hears nothing.
    timeline->gotoFrameAndPause(10);
    EXPECT_EQ(received.size(), 3u);
    timeline->clearFrameEventCallFunc();
    timeline->play("in", false);
    step(20);
    EXPECT_EQ(received.size(), 3u);
}

TEST_F(TimelineTest, GotoFrameAndPauseShowsTheFrameAndHoldsIt)
{
    Timeline* timeline = runOnRoot(kInStandby);
    ASSERT_TRUE(timeline->gotoFrameAndPause(45));
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 45);
    EXPECT_FLOAT_EQ(_title->getPositionX(), 450.0f);
    step(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 45);
    EXPECT_FLOAT_EQ(_title->getPositionX(), 450.0f);

    // Outside a play the range is the whole timeline: resuming plays on to its end.
    int calls = 0;
    timeline->setLastFrameCallFunc([&] { ++calls; });
    timeline->resume();
    // From 45, fifteen steps reach 60, the duration. No play has asked for a loop, so the timeline
    // stops there.
    step(15);
    EXPECT_EQ(timeline->getCurrentFrame(), 60);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(TimelineTest, PauseAndResumeHoldThePlayhead)
{
    Timeline* timeline = runOnRoot(kInStandby);
    timeline->play("standby", true);
    step(5);
    timeline->pause();
    EXPECT_FALSE(timeline->isPlaying());
    step(50);
    EXPECT_EQ(timeline->getCurrentFrame(), 36);
    timeline->resume();
    EXPECT_TRUE(timeline->isPlaying());
    step(4);
    EXPECT_EQ(timeline->getCurrentFrame(), 40);

    // A pause inside the range keeps the play's range and loop for the resume.
    timeline->gotoFrameAndPause(58);
    timeline->resume();
    // Three steps from 58 show 59, 60 and then 31 again, so both the range and the loop have
    // outlived the jump.
    step(3);
    EXPECT_EQ(timeline->getCurrentFrame(), 31);
}

TEST_F(TimelineTest, SpeedScalesTheFrameRate)
{
    // The expected step is the 30 frames of "in" divided by the speed: 30 / 2 = 15 and 30 / 0.5 =
    // 60.
    struct Case {
        float speed;
        int expectedStep;
    };
    for (const Case& c : {Case{1.0f, 30}, Case{2.0f, 15}, Case{0.5f, 60}, Case{3.0f, 10}}) {
        Timeline* timeline = load(kInStandby);
        // A fresh node for each speed. It has no child called title, so the track moves nothing,
        // which does not matter: only the time of the last frame counts.
        Node* node = Node::create();
        _root->addChild(node);
        node->runAction(timeline);
        timeline->setTimeSpeed(c.speed);
        int reachedAt = -1;
        int start = _step;
        timeline->setLastFrameCallFunc([&] { reachedAt = _step - start; });
        timeline->play("in", false);
        step(100);
        EXPECT_EQ(reachedAt, c.expectedStep) << "speed " << c.speed;
        // The timeline stays with its node after this pass, while the callback refers to locals of
        // the pass, so it is cleared before they go.
        timeline->clearLastFrameCallFunc();
    }
    // The file's speed; a negative one is refused.
    Timeline* fast = load(R"({"speed": 2, "duration": 10})");
    EXPECT_FLOAT_EQ(fast->getTimeSpeed(), 2.0f);
    LogCapture logs;
    fast->setTimeSpeed(-1.0f);
    EXPECT_FLOAT_EQ(fast->getTimeSpeed(), 2.0f);
    EXPECT_TRUE(logs.contains("speed"));
}

TEST_F(TimelineTest, LongFrameCatchesUpEveryFrameItCovers)
{
    Timeline* timeline = runOnRoot(R"({
      "duration": 30,
      "animations": [ { "name": "in", "start": 0, "end": 30 } ],
      "tracks": [ { "property": "event", "frames": [ { "frame": 5, "value": "a" }, { "frame": 12, "value": "b" } ] } ]
    })");
    std::vector<std::string> events;
    int calls = 0;
    timeline->setFrameEventCallFunc([&](Frame* frame) { events.push_back(frame->getEvent()); });
    timeline->setLastFrameCallFunc([&] { ++calls; });
    timeline->play("in", false);
    // One update covering twenty frames, sent directly since step takes single frames. Frames 5
    // and 12 are passed on the way, and both events must still come, in order.
    Director::getInstance()->getActionManager()->update(20 * kFrame);
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b"}));
    // A full second is 60 frames, far past the ten left; the playhead stops at 30 and calls back
    // once.
    Director::getInstance()->getActionManager()->update(1.0f);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimelineTest, CallbackMayRemoveTheTimelinesNode)
{
    Node* panel = Node::create();
    Node* title = Node::create();
    title->setName("title");
    panel->addChild(title);
    _root->addChild(panel);
    Timeline* timeline = load(kInStandby);
    panel->runAction(timeline);
    // Removal in the callback drops the references the tree and the running action held, so the
    // test keeps its own to look at both objects afterwards and releases them at the end.
    panel->retain();
    timeline->retain();
    int calls = 0;
    timeline->setLastFrameCallFunc([&] {
        ++calls;
        panel->removeFromParent();
    });
    timeline->play("in", true);
    engine::AutoreleasePool::getInstance().drain();
    // With passes of 31 frames, 100 steps would reach the end at 30, 61 and 92; a single call
    // shows that the removal stopped the loop.
    step(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(timeline->getTarget(), nullptr);
    timeline->release();
    panel->release();
}

TEST_F(TimelineTest, AnimatedNodeRemovedWhilePlayingIsStillSafe)
{
    Timeline* timeline = runOnRoot(kInStandby);
    timeline->play("standby", true);
    step(3);
    // The track holds the node: removing and dropping it leaves no dangling track.
    _title->removeFromParent();
    engine::AutoreleasePool::getInstance().drain();
    step(40);
    EXPECT_TRUE(timeline->isPlaying());
    // 3 + 40 steps were taken and 43 % 30 = 13, so the playhead stands at frame 44.
    EXPECT_EQ(timeline->getCurrentFrame(), 31 + 43 % 30);
}

TEST_F(TimelineTest, TracksFindTheirNodesByNameOrActionTag)
{
    // Depth first, the timeline's node first: "title" in the first subtree beats a later one.
    Node* branch = Node::create();
    // This title lies deeper than laterTitle, so a search level by level would find the other one
    // first.
    Node* deepTitle = Node::create();
    deepTitle->setName("title");
    branch->addChild(deepTitle);
    Node* holder = Node::create();
    holder->addChild(branch);
    Node* laterTitle = Node::create();
    laterTitle->setName("title");
    holder->addChild(laterTitle);
    _root->addChild(holder);

    Node* tagged = LayoutReader::createNodeFromString(
        R"({"node": {"name": "tagged_parent", "children": [{"name": "same", "actionTag": 9}]}})", "tags.csb");
    ASSERT_NE(tagged, nullptr);
    holder->addChild(tagged);
    Node* taggedChild = tagged->getChildByName("same");

    Timeline* timeline = load(R"({
      "duration": 10,
      "tracks": [
        { "node": "title", "property": "rotation", "frames": [ { "frame": 0, "value": 45 } ] },
        { "node": "same", "actionTag": 9, "property": "opacity", "frames": [ { "frame": 0, "value": 10 } ] }
      ]
    })");
    // The search begins at the node the timeline runs on; _title is a child of the root beside
    // holder and stays out of reach.
    holder->runAction(timeline);
    timeline->gotoFrameAndPause(0);
    EXPECT_FLOAT_EQ(deepTitle->getRotation(), 45.0f);
    EXPECT_FLOAT_EQ(laterTitle->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(_title->getRotation(), 0.0f);
    EXPECT_EQ(taggedChild->getOpacity(), 10);
}

TEST_F(TimelineTest, CloneCopiesTheContentsNotThePlayhead)
{
    Timeline* timeline = runOnRoot(kInStandby);
    timeline->play("standby", true);
    step(5);
    // Taken in the middle of a play, at frame 36; the copy starts idle at frame 0 and has to be
    // run on a node of its own.
    Timeline* copy = timeline->clone();
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->getCurrentFrame(), 0);
    EXPECT_EQ(copy->getDuration(), 60);
    EXPECT_TRUE(copy->isAnimationInfoExists("standby"));
    EXPECT_EQ(copy->getAnimationInfo("standby").endIndex, 60);

    Node* other = Node::create();
    Node* otherTitle = Node::create();
    otherTitle->setName("title");
    other->addChild(otherTitle);
    _root->addChild(other);
    other->runAction(copy);
    copy->gotoFrameAndPause(12);
    EXPECT_FLOAT_EQ(otherTitle->getPositionX(), 120.0f);
    EXPECT_FLOAT_EQ(_title->getPositionX(), 360.0f);
}

TEST_F(TimelineTest, DurationCoversKeyFramesAndAnimations)
{
    // The largest frame named wins: an animation ending at 40 beats a duration of 5, a key frame
    // at 70 does without a duration, and a duration of 90 stands alone.
    EXPECT_EQ(load(R"({"duration": 5, "animations": [{"name": "a", "start": 0, "end": 40}]})")->getDuration(), 40);
    EXPECT_EQ(load(R"({"tracks": [{"node": "n", "property": "rotation", "frames": [{"frame": 70, "value": 1}]}]})")
                  ->getDuration(),
              70);
    EXPECT_EQ(load(R"({"duration": 90})")->getDuration(), 90);
}

// Bad input: logged, nothing played, nothing broken.

TEST_F(TimelineTest, UnknownAnimationIsLoggedAndChangesNothing)
{
    Timeline* timeline = runOnRoot(kInStandby);
    timeline->play("in", false);
    step(5);
    LogCapture logs;
    EXPECT_FALSE(timeline->play("out", false));
    EXPECT_TRUE(logs.contains("out"));
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
    EXPECT_EQ(timeline->getEndFrame(), 30);

    Timeline* idle = load(kInStandby);
    EXPECT_FALSE(idle->play("", true));
    EXPECT_FALSE(idle->isPlaying());
}

TEST_F(TimelineTest, RangesOutsideTheTimelineAreRefused)
{
    Timeline* timeline = runOnRoot(kInStandby);
    // Started after the timeline is loaded and running, so that the six lines counted below come
    // from the six refused calls alone.
    LogCapture logs;
    // In turn: an end past 60, a start below 0, a start after the end, a current frame of 11
    // outside 0..10, and jumps past either end.
    EXPECT_FALSE(timeline->gotoFrameAndPlay(5, 61, false));
    EXPECT_FALSE(timeline->gotoFrameAndPlay(-1, 10, false));
    EXPECT_FALSE(timeline->gotoFrameAndPlay(20, 10, false));
    EXPECT_FALSE(timeline->gotoFrameAndPlay(0, 10, 11, false));
    EXPECT_FALSE(timeline->gotoFrameAndPause(61));
    EXPECT_FALSE(timeline->gotoFrameAndPause(-3));
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_FLOAT_EQ(_title->getPositionX(), 0.0f);
    EXPECT_EQ(logs.lines().size(), 6u);

    // With a start alone the range runs to the end of the timeline. In the longer call 10, 20, 15
    // are the start, the end and the frame to begin on.
    EXPECT_TRUE(timeline->gotoFrameAndPlay(50, true));
    EXPECT_EQ(timeline->getEndFrame(), 60);
    EXPECT_TRUE(timeline->gotoFrameAndPlay(10, 20, 15, false));
    EXPECT_EQ(timeline->getCurrentFrame(), 15);
}

TEST_F(TimelineTest, TrackOfAMissingNodeIsLoggedAndTheOthersPlay)
{
    // Must exist before runOnRoot, during which the missing nodes are reported.
    LogCapture logs;
    Timeline* timeline = runOnRoot(R"({
      "duration": 10,
      "animations": [ { "name": "in", "start": 0, "end": 10 } ],
      "tracks": [
        { "node": "ghost", "property": "position", "frames": [ { "frame": 0, "value": [5, 5] } ] },
        { "actionTag": 77, "property": "opacity", "frames": [ { "frame": 0, "value": 0 } ] },
        { "node": "ghost", "property": "event", "frames": [ { "frame": 3, "value": "boo" } ] },
        { "node": "title", "property": "rotation", "frames": [ { "frame": 0, "value": 0 }, { "frame": 10, "value": 90 } ] }
      ]
    })");
    EXPECT_TRUE(logs.contains("\"ghost\""));
    EXPECT_TRUE(logs.contains("action tag 77"));
    int events = 0;
    timeline->setFrameEventCallFunc([&](Frame*) { ++events; });
    timeline->play("in", false);
    step(10);
    // An event track that names a missing node stays silent, unlike one that names no node at all.
    EXPECT_EQ(events, 0);
    EXPECT_FLOAT_EQ(_title->getRotation(), 90.0f);
    // The track for tag 77 does not fall back on the root, whose opacity would then be 0.
    EXPECT_EQ(_root->getOpacity(), 255);
}

TEST_F(TimelineTest, MalformedTimelineEntriesAreSkipped)
{
    LogCapture logs;
    // Good and bad entries are mixed, so that a refused animation, track or key frame is seen to
    // drop alone. A track left with no usable frame, such as the one with an opacity of 300, goes
    // as well.
    Timeline* timeline = load(R"({
      "duration": "long",
      "speed": 1,
      "animations": [ { "name": "in", "start": 0, "end": 10 }, { "name": "bad", "start": 9, "end": 3 },
                      { "start": 0, "end": 3 }, 17 ],
      "tracks": [
        { "node": "title", "property": "wobble", "frames": [ { "frame": 0, "value": 1 } ] },
        { "node": "title", "property": "position", "frames": "none" },
        { "node": "title", "property": "position",
          "frames": [ { "frame": 0, "value": "left" }, { "frame": -4, "value": [1, 1] }, { "frame": 1.5, "value": [1, 1] },
                      { "frame": 10, "value": [100, 0], "tween": "wiggle" } ] },
        { "property": "opacity", "frames": [ { "frame": 0, "value": 3 } ] },
        { "node": "title", "property": "opacity", "frames": [ { "frame": 0, "value": 300 } ] },
        "not a track"
      ]
    })");
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isAnimationInfoExists("in"));
    EXPECT_FALSE(timeline->isAnimationInfoExists("bad"));
    // Of four entries, one has its end before its start, one has no name and one is a number; "in"
    // is kept.
    EXPECT_EQ(timeline->getAnimationInfos().size(), 1u);
    // Only the position track kept a frame (the one at 10, with a linear tween).
    ASSERT_EQ(timeline->getTracks().size(), 1u);
    ASSERT_EQ(timeline->getTracks()[0]->getFrames().size(), 1u);
    EXPECT_EQ(timeline->getTracks()[0]->getFrames()[0].getFrameIndex(), 10);
    EXPECT_TRUE(logs.contains("wobble"));
    EXPECT_TRUE(logs.contains("wiggle"));
    EXPECT_TRUE(logs.contains("bad frame range"));
    // Events may do without a node, but an opacity track has to name one.
    EXPECT_TRUE(logs.contains("names no node"));
}

TEST_F(TimelineTest, DocumentsWithoutATimelineGiveNull)
{
    LogCapture logs;
    EXPECT_EQ(LayoutReader::createTimelineFromString(R"({"node": {}})", "plain.csb"), nullptr);
    // A layout without a timeline is normal and logs nothing; this is checked before the bad
    // documents below fill the log.
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_EQ(LayoutReader::createTimelineFromString(R"({"node": {}, "timeline": [1, 2]})", "list.csb"), nullptr);
    EXPECT_EQ(LayoutReader::createTimelineFromString(R"({"timeline": {"duration": 3)", "cut.csb"), nullptr);
    EXPECT_EQ(LayoutReader::createTimelineFromString("", "empty.csb"), nullptr);
    EXPECT_EQ(LayoutReader::createTimeline("no/such/file.csb"), nullptr);
    EXPECT_TRUE(logs.contains("list.csb"));
    EXPECT_TRUE(logs.contains("cut.csb"));
    EXPECT_TRUE(logs.contains("empty.csb"));
    EXPECT_TRUE(logs.contains("no/such/file.csb"));
}

} // namespace
