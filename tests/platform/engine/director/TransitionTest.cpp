/*
 * Plays scene transitions frame by frame on a test stage and checks which scene is told what, in
 * which order, and what is drawn meanwhile. Probe scenes write their draws and stage callbacks
 * into one shared journal. A test clears it at the point of interest, steps the director, and
 * compares what was added, split into draws and callbacks where the mixture would get in the way.
 * playOut drives a fade to its end and collects the opacities that the first test uses to judge
 * its shape.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../scene/SceneProbes.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/LayerColor.h"

using namespace engine;
using namespace scene_probes;

namespace {

class TransitionTest : public StageTest {
protected:
    ProbeScene* scene(const std::string& name) { return ProbeScene::create(name, &journal, true); }

    // Steps until the transition is no longer the running scene (at most frames), noting the fade
    // layer's opacity at every frame it plays.
    int playOut(TransitionFade* fade, int frames = 400)
    {
        int played = 0;
        // Only the pointer is compared here, so the loop ends properly even if the director has
        // dropped the last reference to the fade. The cap turns a fade that does not finish into a
        // failed check instead of a hang.
        while (director->getRunningScene() == fade && played < frames) {
            // Sampled before the step, so the first value is the one left by the caller's own
            // step. Values are appended without clearing earlier ones.
            opacities.push_back(fade->getFadeLayer()->getOpacity());
            step();
            ++played;
        }
        return played;
    }

    // The draws (entries without ':') in the journal, in order.
    Journal draws() const
    {
        Journal only;
        for (const std::string& e : journal) {
            // A draw is journaled as the bare name, "A", and a callback as "A:enter", so the colon
            // alone tells them apart.
            if (e.find(':') == std::string::npos) only.push_back(e);
        }
        return only;
    }
    // The stage callbacks (entries with ':'), in order.
    Journal callbacks() const
    {
        Journal only;
        for (const std::string& e : journal) {
            if (e.find(':') != std::string::npos) only.push_back(e);
        }
        return only;
    }

    std::vector<int> opacities;
};

} // namespace

TEST_F(TransitionTest, ReplaceFadesOutSwitchesAndFadesInWithCallbacksInOrder)
{
    ProbeScene* a = scene("A");
    director->runWithScene(a);
    step();
    ProbeScene* b = scene("B");
    TransitionFade* fade = TransitionFade::create(0.5f, b);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getOutScene(), a);
    EXPECT_EQ(fade->getInScene(), b);
    // The checks after the fade has been replaced by B still read it, so the test needs its own
    // reference until the end.
    fade->retain();
    journal.clear();

    director->replaceScene(fade);
    // A replaced scene will not be returned to, so it is marked for clean-up; the push test
    // expects the opposite.
    EXPECT_TRUE(director->isSendCleanupToScene());
    step();
    // At the start: the out scene is told it is leaving, the in scene comes on stage; the out scene shows.
    EXPECT_EQ(journal, (Journal{"A:exitStart", "B:enter", "A"}));
    EXPECT_EQ(director->getRunningScene(), fade);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());

    int frames = playOut(fade);
    // About 30 frames make up 0.5 s at 60 steps a second; the range allows for rounding at both
    // ends.
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 32);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_FALSE(fade->isRunning());

    // At the end: the out scene leaves and is cleaned up, the in scene hears the transition ended.
    EXPECT_EQ(callbacks(), (Journal{"A:exitStart", "B:enter", "A:exit", "A:cleanup", "B:didFinish"}));
    // The out scene until the middle, then the in scene, never both in one frame.
    Journal shown = draws();
    auto firstB = std::find(shown.begin(), shown.end(), "B");
    ASSERT_NE(firstB, shown.end());
    EXPECT_TRUE(std::all_of(shown.begin(), firstB, [](const std::string& s) { return s == "A"; }));
    EXPECT_TRUE(std::all_of(firstB, shown.end(), [](const std::string& s) { return s == "B"; }));
    long outFrames = firstB - shown.begin();
    // Both halves should last equally long, give or take three draws: 14 and 17 would pass, 13 and
    // 17 would not.
    EXPECT_NEAR(outFrames, static_cast<long>(shown.size() - outFrames), 3);

    // Black rises to opaque at the middle and falls back to clear.
    ASSERT_FALSE(opacities.empty());
    // max_element returns the first of equal maxima, so a plateau at the peak falls into the
    // second range, whose comparison also accepts equal neighbours.
    auto peak = std::max_element(opacities.begin(), opacities.end());
    // Opacity moves by about 17 a frame (255 over 15 frames), so the frames can straddle the
    // middle without one showing exactly 255.
    EXPECT_GE(*peak, 240);
    EXPECT_TRUE(std::is_sorted(opacities.begin(), peak));
    EXPECT_TRUE(std::is_sorted(peak, opacities.end(), [](int x, int y) { return x > y; }));
    EXPECT_LE(opacities.front(), 10);
    EXPECT_EQ(fade->getFadeLayer()->getColor(), Color3B::BLACK);
    fade->release();
}

TEST_F(TransitionTest, PushKeepsTheOutSceneAndPopBringsItBack)
{
    ProbeScene* a = scene("A");
    int ticks = 0;
    // The schedule shows from outside whether the scene is running: it must stand still while A is
    // covered and go on after the pop.
    a->schedule([&](float) { ++ticks; }, "k");
    director->runWithScene(a);
    step();
    journal.clear();

    TransitionFade* fade = TransitionFade::create(0.25f, scene("B"), Color3B::WHITE);
    EXPECT_EQ(fade->getFadeLayer()->getColor(), Color3B::WHITE);
    director->pushScene(fade);
    EXPECT_FALSE(director->isSendCleanupToScene());
    step();
    playOut(fade);
    EXPECT_EQ(callbacks(), (Journal{"A:exitStart", "B:enter", "A:exit", "B:didFinish"}));
    // A and B: the fade gave its place on the stack to B instead of staying as a third entry.
    EXPECT_EQ(director->getSceneCount(), 2u);
    EXPECT_TRUE(a->isScheduled("k")) << "a pushed-over scene must keep its schedules";
    int ticksCovered = ticks;
    step(3);
    EXPECT_EQ(ticks, ticksCovered);

    journal.clear();
    director->popScene();
    step();
    // Without a transition the scenes do not overlap: B has left and been cleaned up before A
    // enters.
    EXPECT_EQ(callbacks(), (Journal{"B:exitStart", "B:exit", "B:cleanup", "A:enter", "A:didFinish"}));
    EXPECT_EQ(director->getRunningScene(), a);
    step(2);
    EXPECT_GT(ticks, ticksCovered);
}

TEST_F(TransitionTest, NewerTransitionTakesOverAPlayingOne)
{
    // A second scene entry while the first one's fade still plays: only the last target remains.
    ProbeScene* a = scene("A");
    director->runWithScene(a);
    step();
    TransitionFade* first = TransitionFade::create(1.0f, scene("B"));
    director->replaceScene(first);
    // Ten steps are well short of the middle of a one-second fade, so A is still the scene being
    // shown.
    step(10);
    TransitionFade* second = TransitionFade::create(1.0f, scene("C"));
    // The playing transition itself is the out scene, not A or B, so ending it has to take both of
    // them down.
    EXPECT_EQ(second->getOutScene(), first);
    journal.clear();
    director->replaceScene(second);
    step();
    playOut(second);

    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getRunningScene()->getName(), "C");
    Journal got = callbacks();
    // Only presence is checked, as the order among the two abandoned scenes is left open; the last
    // callback is pinned separately below.
    for (const char* expected :
         {"A:exit", "A:cleanup", "B:exitStart", "B:exit", "B:cleanup", "C:enter", "C:didFinish"}) {
        EXPECT_NE(std::find(got.begin(), got.end(), expected), got.end()) << expected;
    }
    EXPECT_EQ(std::find(got.begin(), got.end(), "B:didFinish"), got.end()) << "the abandoned target finished";
    EXPECT_EQ(got.back(), "C:didFinish");
    // Longer than the whole first fade, so a leftover timer of it would have had time to bring B
    // on stage.
    step(80);
    EXPECT_EQ(director->getRunningScene()->getName(), "C") << "the first transition came back";
}

TEST_F(TransitionTest, TransitionAsTheFirstSceneFadesFromAnEmptyScene)
{
    ProbeScene* a = scene("A");
    TransitionFade* fade = TransitionFade::create(0.1f, a);
    // With no scene running there is still an out scene to fade from; it is no probe and leaves
    // nothing in the journal.
    ASSERT_NE(fade->getOutScene(), nullptr);
    director->runWithScene(fade);
    step();
    playOut(fade);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(callbacks(), (Journal{"A:enter", "A:didFinish"}));
}

TEST_F(TransitionTest, ExtraChildrenOfATransitionLiveAndDieWithIt)
{
    director->runWithScene(scene("A"));
    step();
    TransitionFade* fade = TransitionFade::create(0.1f, scene("B"));
    fade->addChild(ProbeNode::create("extra", &journal, true));
    director->replaceScene(fade);
    step();
    playOut(fade);
    Journal got = callbacks();
    // Gives the position of an entry, or got.size() if it is absent, which is why the checks
    // compare with the size before comparing positions.
    auto at = [&](const char* e) { return std::find(got.begin(), got.end(), e) - got.begin(); };
    ASSERT_LT(at("extra:enter"), static_cast<long>(got.size()));
    ASSERT_LT(at("extra:exit"), static_cast<long>(got.size()));
    EXPECT_LT(at("extra:enter"), at("A:exit"));
    EXPECT_LT(at("extra:exit"), at("B:didFinish"));
    EXPECT_NE(at("extra:cleanup"), static_cast<long>(got.size()));
}

TEST_F(TransitionTest, BadScenesAreRefused)
{
    ProbeScene* a = scene("A");
    director->runWithScene(a);
    step();
    LogCapture logs;
    EXPECT_EQ(TransitionFade::create(1, nullptr), nullptr);
    EXPECT_EQ(TransitionFade::create(1, a), nullptr) << "the running scene cannot fade into itself";
    EXPECT_EQ(TransitionScene::create(1, nullptr), nullptr);
    // One log line for each refusal, none for the valid scenes set up earlier.
    EXPECT_EQ(logs.lines().size(), 3u);
}

TEST_F(TransitionTest, PlainTransitionCutsAtTheEnd)
{
    director->runWithScene(scene("A"));
    step();
    TransitionScene* cut = TransitionScene::create(0.1f, scene("B"));
    director->replaceScene(cut);
    journal.clear();
    step();
    int frames = 0;
    // playOut cannot be used here, since it reads a fade layer and this is a plain
    // TransitionScene.
    while (director->getRunningScene() == cut && frames < 100) {
        step();
        ++frames;
    }
    Journal shown = draws();
    // With three draws or more, the first and the last but one are different entries, so A is seen
    // to hold the screen until the cut.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), "A");
    EXPECT_EQ(shown[shown.size() - 2], "A");
    EXPECT_EQ(shown.back(), "B");
}
