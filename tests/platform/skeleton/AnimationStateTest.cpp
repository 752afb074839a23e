#include "skeleton/AnimationState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "skeleton/Animation.h"
#include "skeleton/AnimationStateData.h"
#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonReader.h"

namespace {

using namespace engine::skeleton;
using skeleton_test::joined;
using testing_support::LogCapture;

// One bone "b": "up" moves it to (0, 10) and "right" to (10, 0) over 1 s, "turn" turns it 90 degrees over
// 1 s, "pose" is a single key (no duration).
SkeletonData* readMover()
{
    SkeletonReader reader(nullptr);
    return reader.readText(R"({"salonSkeleton": 1, "bones": [{"name": "b"}], "animations": [
        {"name": "up", "bones": [{"bone": "b", "position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 10]}]}]},
        {"name": "right", "bones": [{"bone": "b", "position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [10, 0]}]}]},
        {"name": "turn", "bones": [{"bone": "b", "rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}]},
        {"name": "pose", "bones": [{"bone": "b", "rotation": [{"time": 0, "value": 45}]}]}]})");
}

// A state driving a skeleton at a fixed step, as the node does every frame.
struct Player {
    Player() : data(readMover()), stateData(AnimationStateData::create(data)), skeleton(data), state(stateData) {}

    void step(float dt = 0.25f)
    {
        state.update(dt);
        state.apply(skeleton);
    }
    Bone& bone() { return *skeleton.findBone("b"); }
    std::string current(int track = 0) const
    {
        TrackEntry* entry = state.getCurrent(track);
        return entry ? entry->getAnimation()->getName() : "-";
    }

    SkeletonData* data;
    AnimationStateData* stateData;
    Skeleton skeleton;
    AnimationState state;
};

// One row of a script: what is done before the step, then the values after it.
struct Step {
    std::function<void(Player&)> before;
    const char* current;
    float x, y, rotation;
};

void play(Player& player, const std::vector<Step>& script)
{
    for (size_t i = 0; i < script.size(); ++i) {
        const Step& row = script[i];
        SCOPED_TRACE("after step " + std::to_string(i + 1));
        if (row.before) row.before(player);
        player.step();
        EXPECT_EQ(player.current(), row.current);
        EXPECT_NEAR(player.bone().getX(), row.x, 1e-4);
        EXPECT_NEAR(player.bone().getY(), row.y, 1e-4);
        EXPECT_NEAR(player.bone().getRotation(), row.rotation, 1e-4);
    }
}

TEST(AnimationStateMixing, FadesIntoTheNextAnimationOverTheMixDuration)
{
    Player p;
    ASSERT_TRUE(p.stateData->setMix("up", "right", 0.5f));
    p.state.setAnimation(0, "up", true);
    play(p, {
                {{}, "up", 0, 2.5f, 0},
                {{}, "up", 0, 5, 0},
                // Half way through the fade: up at 0.75 s (y 7.5) mixed half with right at 0.25 s (x 2.5).
                {[](Player& q) { q.state.setAnimation(0, "right", false); }, "right", 1.25f, 3.75f, 0},
                // Fade over: up wrapped to 0 s is still applied under right once, then ends.
                {{}, "right", 5, 0, 0},
                {{}, "right", 7.5f, 0, 0},
            });
    EXPECT_EQ(p.state.getCurrent(0)->getMixingFrom(), nullptr);
}

TEST(AnimationStateMixing, DefaultMixAppliesToPairsWithoutTheirOwn)
{
    Player p;
    p.stateData->setDefaultMix(1.0f);
    ASSERT_TRUE(p.stateData->setMix("up", "turn", 0.0f));
    EXPECT_FLOAT_EQ(p.stateData->getMix(p.data->findAnimation("up"), p.data->findAnimation("right")), 1.0f);
    p.state.setAnimation(0, "up", false);
    // A pair given 0 cuts in at once.
    TrackEntry* turn = p.state.setAnimation(0, "turn", false);
    EXPECT_FLOAT_EQ(turn->getMixDuration(), 0.0f);
    EXPECT_EQ(turn->getMixingFrom(), nullptr);
    // The default for the others.
    TrackEntry* right = p.state.setAnimation(0, "right", false);
    EXPECT_FLOAT_EQ(right->getMixDuration(), 1.0f);
    EXPECT_EQ(right->getMixingFrom(), turn);
}

TEST(AnimationStateQueue, QueuedAnimationsStartWhereTheEntryBeforeEnds)
{
    Player p;
    p.state.setAnimation(0, "right", false);
    play(p, {
                {{}, "right", 2.5f, 0, 0},
                // Queued behind a 1 s animation with no mix: starts at its end.
                {[](Player& q) { EXPECT_FLOAT_EQ(q.state.addAnimation(0, "turn", false, 0)->getDelay(), 1.0f); },
                 "right", 5, 0, 0},
                {{}, "right", 7.5f, 0, 0},
                // right is shown at its very end while turn starts at 0.
                {{}, "turn", 10, 0, 0},
                {{}, "turn", 10, 0, 22.5f},
            });
}

TEST(AnimationStateQueue, AfterALoopTheQueuedEntryWaitsForTheCurrentCycleToEnd)
{
    Player p;
    p.state.setAnimation(0, "up", true);
    std::vector<Step> script(5, Step{{}, "up", 0, 0, 0});
    for (int i = 0; i < 5; ++i) script[i].y = 2.5f * ((i + 1) % 4);
    play(p, script);
    // At 1.25 s the cycle in progress ends at 2 s.
    TrackEntry* right = p.state.addAnimation(0, "right", false, 0);
    EXPECT_FLOAT_EQ(right->getDelay(), 2.0f);
    play(p, {
                {{}, "up", 0, 5, 0},
                {{}, "up", 0, 7.5f, 0},
                // up at exactly 2 s is its start pose again.
                {{}, "right", 0, 0, 0},
                {{}, "right", 2.5f, 0, 0},
            });
}

TEST(AnimationStateQueue, DelaysCountOnThePreviousClockOrOnAnEmptyTrack)
{
    Player p;
    p.state.setAnimation(0, "up", true);
    // A positive delay is seconds of the entry before.
    p.state.addAnimation(0, "turn", false, 0.5f);
    // On an empty track the first entry waits that long itself.
    p.state.addAnimation(1, "right", false, 0.75f);
    EXPECT_EQ(p.current(1), "-");
    play(p, {
                {{}, "up", 0, 2.5f, 0},
                {{}, "turn", 0, 5, 0},
                // Track 1 starts "right", which keys the whole position: it wins over up's y.
                {{}, "turn", 0, 0, 22.5f},
            });
    EXPECT_EQ(p.current(1), "right");
    p.step();
    // Track 0 still turns the bone.
    EXPECT_NEAR(p.bone().getX(), 2.5f, 1e-4);
    EXPECT_NEAR(p.bone().getRotation(), 45.0f, 1e-4);
}

TEST(AnimationStateQueue, TheMixDurationStartsTheQueuedEntryEarlier)
{
    Player p;
    p.stateData->setMix("up", "turn", 0.5f);
    p.state.setAnimation(0, "up", false);
    EXPECT_FLOAT_EQ(p.state.addAnimation(0, "turn", false, 0)->getDelay(), 0.5f);
    play(p, {
                {{}, "up", 0, 2.5f, 0},
                {{}, "turn", 0, 5, 0},
                // Half faded: turn at 0.25 s (22.5) at alpha 0.5 over up at 0.75 s.
                {{}, "turn", 0, 7.5f, 11.25f},
                // Faded in, with up's end pose still under it.
                {{}, "turn", 0, 10, 45},
                {{}, "turn", 0, 10, 67.5f},
            });
}

TEST(AnimationStateQueue, AMixSetAfterQueueingStillFadesTheQueuedEntryIn)
{
    Player p;
    p.state.setAnimation(0, "up", false);
    TrackEntry* right = p.state.addAnimation(0, "right", false, 0);
    // Set after queueing, as a caller queueing a reaction and then its way back does.
    p.stateData->setMix("up", "right", 0.5f);
    EXPECT_FLOAT_EQ(right->getDelay(), 1.0f);
    play(p, {
                {{}, "up", 0, 2.5f, 0},
                {{}, "up", 0, 5, 0},
                {{}, "up", 0, 7.5f, 0},
                {{}, "right", 0, 10, 0},
                // up holds its end (y 10) under right at 0.25 s (x 2.5), half faded in.
                {{}, "right", 1.25f, 5, 0},
                {{}, "right", 5, 0, 0},
            });
    EXPECT_FLOAT_EQ(right->getMixDuration(), 0.5f);

    // A duration set on the entry wins over the data.
    Player q;
    q.state.setAnimation(0, "up", false);
    q.state.addAnimation(0, "right", false, 0)->setMixDuration(0.0f);
    q.stateData->setMix("up", "right", 0.5f);
    for (int i = 0; i < 5; ++i) q.step();
    // Cut in: right alone at 0.25 s (faded it would show x 1.25, y 5).
    EXPECT_NEAR(q.bone().getX(), 2.5f, 1e-4);
    EXPECT_NEAR(q.bone().getY(), 0.0f, 1e-4);
}

TEST(AnimationStateTime, TimeScalesOfStateAndEntryMultiply)
{
    Player p;
    TrackEntry* entry = p.state.setAnimation(0, "right", true);
    p.state.setTimeScale(2.0f);
    entry->setTimeScale(0.5f);
    p.step(0.25f);
    EXPECT_FLOAT_EQ(entry->getTime(), 0.25f);
    entry->setTimeScale(1.5f);
    p.step(0.25f);
    EXPECT_FLOAT_EQ(entry->getTime(), 1.0f);
    // Looped, 1 s is the start again.
    EXPECT_FLOAT_EQ(entry->getAnimationTime(), 0.0f);
    EXPECT_NEAR(p.bone().getX(), 0.0f, 1e-4);
    p.state.setTimeScale(0.0f);
    p.step(10.0f);
    EXPECT_FLOAT_EQ(entry->getTime(), 1.0f);
}

TEST(AnimationStateListeners, HearStartCompleteAndEndInOrder)
{
    Player p;
    std::vector<std::string> heard;
    auto name = [](TrackEntry* e) { return e->getAnimation()->getName(); };
    p.state.setStartListener([&](TrackEntry* e) { heard.push_back("state start " + name(e)); });
    p.state.setEndListener([&](TrackEntry* e) { heard.push_back("state end " + name(e)); });
    p.state.setCompleteListener(
        [&](TrackEntry* e, int loops) { heard.push_back("state complete " + name(e) + " " + std::to_string(loops)); });
    auto listen = [&](TrackEntry* entry) {
        entry->setStartListener([&](TrackEntry* e) { heard.push_back("start " + name(e)); });
        entry->setEndListener([&](TrackEntry* e) { heard.push_back("end " + name(e)); });
        entry->setCompleteListener(
            [&](TrackEntry* e, int loops) { heard.push_back("complete " + name(e) + " " + std::to_string(loops)); });
    };
    // Listeners set right after setAnimation still hear the start: they run at the next update.
    listen(p.state.setAnimation(0, "up", true));
    listen(p.state.addAnimation(0, "right", false, 1.5f));
    EXPECT_TRUE(heard.empty());
    for (int i = 0; i < 10; ++i) p.step();
    listen(p.state.setAnimation(0, "turn", false));
    p.state.addAnimation(0, "up", false, 0);
    p.state.clearTracks();
    p.step();
    const std::vector<std::string> expected = {
        "start up", "state start up",
        // A looping entry completes every cycle.
        "complete up 1", "state complete up 1",
        // At 1.5 s right starts; up is shown once more, then ends at the next update.
        "start right", "state start right", "end up", "state end up",
        // right completes at 2.5 s (its 1 s).
        "complete right 1", "state complete right 1",
        // setAnimation without a fade ends right at once; clearing ends the current entry, then the queue.
        "end right", "state end right", "start turn", "state start turn", "end turn", "state end turn", "state end up"};
    EXPECT_EQ(heard, expected);
}

TEST(AnimationStateListeners, AListenerMayChangeTheTrackItHearsAbout)
{
    Player p;
    std::vector<std::string> heard;
    p.state.setStartListener([&](TrackEntry* e) { heard.push_back("start " + e->getAnimation()->getName()); });
    TrackEntry* right = p.state.setAnimation(0, "right", false);
    right->setCompleteListener([&](TrackEntry* e, int) {
        // The entry is still valid here, and what the listener sets is heard in the same pass.
        EXPECT_EQ(e->getAnimation()->getName(), "right");
        p.state.setAnimation(0, "turn", false);
        e->setCompleteListener({});
    });
    for (int i = 0; i < 4; ++i) p.step();
    EXPECT_EQ(p.current(), "turn");
    EXPECT_EQ(heard, (std::vector<std::string>{"start right", "start turn"}));
    EXPECT_TRUE(right->isEnded());
    p.step();
    EXPECT_NEAR(p.bone().getRotation(), 22.5f, 1e-4);
}

TEST(AnimationStateListeners, AnAnimationWithoutDurationCompletesOnce)
{
    Player p;
    int completions = 0;
    p.state.setAnimation(0, "pose", true)->setCompleteListener([&](TrackEntry*, int) { ++completions; });
    for (int i = 0; i < 5; ++i) p.step();
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(p.bone().getRotation(), 45.0f);
}

TEST(AnimationStateTracks, ClearingKeepsThePose)
{
    Player p;
    p.state.setAnimation(0, "right", false);
    p.state.setAnimation(2, "turn", false);
    p.step();
    p.step();
    EXPECT_EQ(p.state.getTrackCount(), 3u);
    p.state.clearTrack(2);
    EXPECT_EQ(p.current(2), "-");
    EXPECT_EQ(p.current(0), "right");
    p.state.clearTracks();
    p.step();
    EXPECT_EQ(p.current(0), "-");
    EXPECT_NEAR(p.bone().getX(), 5.0f, 1e-4);
    EXPECT_NEAR(p.bone().getRotation(), 45.0f, 1e-4);
}

TEST(AnimationStateTracks, BadNamesAndTracksAreLoggedAndChangeNothing)
{
    Player p;
    p.state.setAnimation(0, "up", true);
    LogCapture logs;
    EXPECT_EQ(p.state.setAnimation(0, "dance", true), nullptr);
    EXPECT_TRUE(logs.contains("no animation named dance"));
    EXPECT_EQ(p.state.addAnimation(0, "jump", true, 0), nullptr);
    EXPECT_TRUE(logs.contains("no animation named jump"));
    EXPECT_EQ(p.state.setAnimation(-1, "up", true), nullptr);
    EXPECT_EQ(p.state.addAnimation(AnimationState::kMaxTracks, "up", true, 0), nullptr);
    EXPECT_TRUE(logs.contains("track -1 is not between 0 and 63"));
    EXPECT_FALSE(p.stateData->setMix("up", "dance", 1.0f));
    EXPECT_TRUE(logs.contains("no animation named dance"));
    EXPECT_EQ(p.state.getCurrent(7), nullptr);
    p.state.clearTrack(40);
    p.step();
    EXPECT_EQ(p.current(), "up");
    EXPECT_NEAR(p.bone().getY(), 2.5f, 1e-4);
}

} // namespace
