/*
 * Drives the director through whole frames and checks what a frame does and in which order:
 * schedules, actions, scene switch, drawing, and at the end the release of autoreleased objects.
 * Probe scenes and actions append to one journal, so a single comparison covers both what happened
 * and its order. Scene changes are requests: a test asks for one, runs a frame with step(), then
 * reads the journal and the director's state. Tests therefore clear the journal just before the
 * part they examine. The last tests cover the model-view stack and the projection, some of them
 * without running a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../scene/SceneProbes.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/renderer/Renderer.h"

using namespace engine;
using namespace scene_probes;

namespace {

class DirectorTest : public StageTest {
protected:
    // Scenes made here write lifecycle entries such as "A:enter" as well as a bare "A" for each
    // drawing, as the expected journals below show.
    ProbeScene* scene(const std::string& name) { return ProbeScene::create(name, &journal, true); }
};

// Notes its death, so a test can tell when the pool let it go.
class Mortal : public Ref {
public:
    // The flag is borrowed and written by the destructor, so it has to outlive the object.
    explicit Mortal(bool* dead) : _dead(dead) {}
    ~Mortal() override { *_dead = true; }

private:
    bool* _dead;
};

// Writes "action" into the journal at every step.
class JournalAction : public Action {
public:
    static JournalAction* create(Journal* journal)
    {
        // The reference from new is handed to the pool, so callers use the result without
        // releasing it.
        auto* action = new JournalAction();
        action->_journal = journal;
        action->autorelease();
        return action;
    }
    JournalAction* clone() const override { return create(_journal); }
    // Never done, so the action keeps stepping each frame and its entry recurs in the journal.
    bool isDone() const override { return false; }
    void step(float) override { _journal->push_back("action"); }

private:
    Journal* _journal = nullptr;
};

} // namespace

TEST_F(DirectorTest, SceneStackChangesTakeEffectAtTheNextFrameInOrder)
{
    struct Case {
        const char* what;
        // Runs while A is the running scene. It may run frames of its own to build a deeper stack,
        // and then clears the journal so that only the last change is compared.
        std::function<void()> change;
        Journal expected;
        size_t sceneCount;
        const char* running;
    };
    // Every case starts with A running and the journal cleared.
    ProbeScene *a = nullptr, *b = nullptr, *c = nullptr;
    // The lambdas capture the scene pointers by reference, so the table can be built while they
    // are still null; each round of the loop below fills them in.
    const std::vector<Case> cases = {
        {"replace ends the old scene with clean-up",
         [&] { director->replaceScene(b); },
         {"A:exitStart", "A:exit", "A:cleanup", "B:enter", "B:didFinish", "B"},
         1,
         "B"},
        {"push keeps the covered scene without clean-up",
         [&] { director->pushScene(b); },
         {"A:exitStart", "A:exit", "B:enter", "B:didFinish", "B"},
         2,
         "B"},
        {"pop brings the covered scene back",
         [&] {
             // B has to become the running scene first. Without this frame the push and the pop
             // would cancel out, as in the last case.
             director->pushScene(b);
             director->mainLoop(1.0f / 60);
             journal.clear();
             director->popScene();
         },
         {"B:exitStart", "B:exit", "B:cleanup", "A:enter", "A:didFinish", "A"},
         1,
         "A"},
        {"pop to root cleans the covered scenes at once and the running one at the switch",
         [&] {
             // Builds the stack A, B, C with C running. B is no longer running when the pop comes,
             // so its clean-up needs no exit and happens inside the call; C is still on screen and
             // leaves only at the next frame.
             director->pushScene(b);
             director->mainLoop(1.0f / 60);
             director->pushScene(c);
             director->mainLoop(1.0f / 60);
             journal.clear();
             director->popToRootScene();
         },
         {"B:cleanup", "C:exitStart", "C:exit", "C:cleanup", "A:enter", "A:didFinish", "A"},
         1,
         "A"},
        {"push then pop in one frame changes nothing",
         [&] {
             // B never enters, so it gets clean-up but no enter or exit entries. A was never left
             // and simply draws again.
             director->pushScene(b);
             director->popScene();
         },
         {"B:cleanup", "A"},
         1,
         "A"},
    };
    for (const Case& k : cases) {
        // The framework has already called SetUp once before the body; calling it again prepares
        // the fixture anew for each case.
        SetUp();
        journal.clear();
        a = scene("A");
        b = scene("B");
        c = scene("C");
        // Kept for the whole case: the first frame's drain would free the ones not on the stack yet.
        b->retain();
        c->retain();
        // This only queues A; the step after it makes A the running scene.
        director->runWithScene(a);
        step();
        // An assertion rather than an expectation, because the rest of the case means nothing
        // unless A is running.
        ASSERT_EQ(director->getRunningScene(), a) << k.what;
        journal.clear();

        k.change();
        step();
        EXPECT_EQ(journal, k.expected) << k.what;
        EXPECT_EQ(director->getSceneCount(), k.sceneCount) << k.what;
        ASSERT_NE(director->getRunningScene(), nullptr) << k.what;
        EXPECT_EQ(director->getRunningScene()->getName(), k.running) << k.what;
        // Balances the two retains once the case has finished reading the scenes.
        b->release();
        c->release();
    }
}

TEST_F(DirectorTest, NothingHappensBeforeTheFrame)
{
    ProbeScene* a = scene("A");
    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_TRUE(journal.empty());
    step();
    EXPECT_EQ(journal, (Journal{"A:enter", "A:didFinish", "A"}));
    journal.clear();
    // No step follows, so B is still waiting when the checks run and A has not been told to exit.
    director->replaceScene(scene("B"));
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_TRUE(journal.empty());
}

TEST_F(DirectorTest, CoveredSceneSchedulesPauseAndResumeAfterThePop)
{
    ProbeScene* a = scene("A");
    int ticks = 0;
    // Scheduled before the scene has entered; the ticks are counted only once frames run.
    a->schedule([&](float) { ++ticks; }, "k");
    director->runWithScene(a);
    step(3);
    int before = ticks;
    // The exact count is left open, since the test needs only a starting value that proves the
    // schedule was running.
    ASSERT_GT(before, 0);
    director->pushScene(scene("B"));
    step(3);
    // Schedules run before the scene switch within a frame. The first of the three steps therefore
    // still ticks A once and then covers it, and the other two add nothing.
    EXPECT_EQ(ticks, before + 1) << "only the frame before the switch may tick";
    // Covering a scene pauses its schedules without removing them, which is why the pop below
    // needs no new schedule() call.
    EXPECT_TRUE(a->isScheduled("k"));
    director->popScene();
    step(3);
    EXPECT_GT(ticks, before + 1);
}

TEST_F(DirectorTest, SceneChangeAskedDuringTheSwitchWaitsForTheNextFrame)
{
    ProbeScene* a = scene("A");
    ProbeScene* b = scene("B");
    ProbeScene* c = scene("C");
    // Neither scene is on the stack during the first step, whose pool drain would free them. The
    // reference to b is also needed at the end, where b is read after it has been replaced.
    b->retain();
    c->retain();
    director->runWithScene(a);
    step();
    // Runs a hook from onEnter, which puts the hook's scene request in the middle of the switch to
    // b.
    struct Hopper : Node {
        std::function<void()> onEnterHook;
        void onEnter() override
        {
            // The base class goes first, so the node has entered before the hook asks for another
            // scene.
            Node::onEnter();
            if (onEnterHook) onEnterHook();
        }
    };
    auto* hopper = new Hopper();
    hopper->onEnterHook = [&] { director->replaceScene(c); };
    b->addChild(hopper);
    // The parent holds its own reference now, so the one from new is given up.
    hopper->release();

    director->replaceScene(b);
    step();
    // The request for c came while b was entering, yet b stays the running scene for the rest of
    // this frame.
    EXPECT_EQ(director->getRunningScene(), b);
    step();
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_FALSE(b->isRunning());
    b->release();
    c->release();
}

TEST_F(DirectorTest, RunWithSceneTwiceAndNullScenesAreLogged)
{
    LogCapture logs;
    director->runWithScene(nullptr);
    director->replaceScene(nullptr);
    director->pushScene(nullptr);
    // The stack is empty here, so the pop is refused and logged like the three null scenes before
    // it, giving four lines.
    director->popScene();
    EXPECT_EQ(logs.lines().size(), 4u);
    EXPECT_EQ(director->getSceneCount(), 0u);

    director->runWithScene(scene("A"));
    // No frame has run since the first call, so B takes the place of the waiting A and the stack
    // still holds one scene.
    director->runWithScene(scene("B"));
    step();
    EXPECT_EQ(director->getSceneCount(), 1u);
    EXPECT_EQ(director->getRunningScene()->getName(), "B");
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirector)
{
    director->runWithScene(scene("A"));
    step();
    journal.clear();
    director->popScene();
    step();
    EXPECT_TRUE(director->isEnded());
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    // The list ends with the clean-up: with no scene left, the frame that ends the director draws
    // nothing.
    EXPECT_EQ(journal, (Journal{"A:exitStart", "A:exit", "A:cleanup"}));
}

// The frame loop

TEST_F(DirectorTest, FrameRunsSchedulesThenActionsThenDrawing)
{
    ProbeScene* a = ProbeScene::create("draw", &journal);
    director->runWithScene(a);
    step();
    // The schedule and the action are added after the first step, when the scene is already
    // running, so both take part from the first of the two frames below.
    a->schedule([&](float) { journal.push_back("schedule"); }, "k");
    a->runAction(JournalAction::create(&journal));
    journal.clear();
    step(2);
    EXPECT_EQ(journal, (Journal{"schedule", "action", "draw", "schedule", "action", "draw"}));
}

TEST_F(DirectorTest, AutoreleasedObjectDiesAtTheEndOfItsFrame)
{
    ProbeScene* a = ProbeScene::create("A", nullptr);
    director->runWithScene(a);
    step();
    bool droppedDead = false;
    bool keptDead = false;
    bool aliveWhileDrawing = false;
    Mortal* kept = nullptr;
    // The objects are created inside a frame's schedules, so they join the pool that this same
    // frame drains at its end.
    a->scheduleOnce(
        [&](float) {
            (new Mortal(&droppedDead))->autorelease();
            kept = new Mortal(&keptDead);
            kept->autorelease();
            // Brings the count to two. The drain takes one away and leaves the object alive, while
            // the other object falls from one to zero.
            kept->retain();
        },
        0, "make");
    // Looks at the flag from draw(), which comes after the schedules and before the drain, so it
    // can tell whether the object outlived the drawing.
    struct Watcher : Node {
        bool* dead = nullptr;
        bool* alive = nullptr;
        void draw(Renderer*, const Mat4&, uint32_t) override
        {
            if (!*dead) *alive = true;
        }
    };
    auto* watcher = new Watcher();
    watcher->dead = &droppedDead;
    watcher->alive = &aliveWhileDrawing;
    a->addChild(watcher);
    watcher->release();

    step();
    EXPECT_TRUE(aliveWhileDrawing) << "freed before the frame's drawing";
    EXPECT_TRUE(droppedDead) << "still alive after the frame";
    EXPECT_FALSE(keptDead);
    // Gives up the last reference, showing that the drain had released the object exactly once.
    kept->release();
    EXPECT_TRUE(keptDead);
}

TEST_F(DirectorTest, PauseStopsTimeButNotDrawing)
{
    ProbeScene* a = ProbeScene::create("A", &journal);
    director->runWithScene(a);
    int ticks = 0;
    float actionTime = 0;
    a->schedule([&](float) { ++ticks; }, "k");
    a->runAction(TickAction::create(&actionTime));
    step();
    director->pause();
    EXPECT_TRUE(director->isPaused());
    int ticksAtPause = ticks;
    float timeAtPause = actionTime;
    unsigned framesAtPause = director->getTotalFrames();
    journal.clear();
    step(3);
    EXPECT_EQ(ticks, ticksAtPause);
    // Exact float comparison is right here, as a paused action must leave the value untouched.
    EXPECT_EQ(actionTime, timeAtPause);
    EXPECT_EQ(journal, (Journal{"A", "A", "A"}));
    // Paused frames still count as frames, unlike those skipped by stopAnimation() in the next
    // test.
    EXPECT_EQ(director->getTotalFrames(), framesAtPause + 3);
    director->resume();
    step();
    EXPECT_GT(ticks, ticksAtPause);
    EXPECT_GT(actionTime, timeAtPause);
}

TEST_F(DirectorTest, StoppedAnimationSkipsWholeFrames)
{
    ProbeScene* a = ProbeScene::create("A", &journal);
    director->runWithScene(a);
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, "k");
    step();
    director->stopAnimation();
    EXPECT_FALSE(director->isAnimating());
    journal.clear();
    int ticksAtStop = ticks;
    unsigned frames = director->getTotalFrames();
    step(3);
    EXPECT_EQ(ticks, ticksAtStop);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(director->getTotalFrames(), frames);
    director->startAnimation();
    step();
    // Exactly one more tick: the skipped frames are not made up for.
    EXPECT_EQ(ticks, ticksAtStop + 1);
    EXPECT_EQ(journal, (Journal{"A"}));
}

TEST_F(DirectorTest, MeasuredFrameStartsWithTheAnimationInterval)
{
    director->setAnimationInterval(0.25f);
    director->runWithScene(Scene::create());
    // Without an argument the loop measures the time itself. The first frame has no earlier one to
    // measure from, so it takes the interval.
    director->mainLoop();
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.25f);
    director->mainLoop();
    EXPECT_GE(director->getDeltaTime(), 0.0f);
    // The two calls follow each other directly, so the measured time should stay far below the
    // quarter second; a result of 0.25 would mean the interval had been used again.
    EXPECT_LT(director->getDeltaTime(), 0.25f);
    LogCapture logs;
    // Zero is refused with one log line, and the former interval stays.
    director->setAnimationInterval(0);
    EXPECT_EQ(director->getAnimationInterval(), 0.25f);
    EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(DirectorTest, ResetEndsScenesAndForgetsEverything)
{
    int heard = 0;
    director->getEventDispatcher()->addCustomEventListener("ping", [&](EventCustom*) { ++heard; });
    director->runWithScene(scene("covered"));
    step();
    ProbeScene* a = scene("A");
    Node* node = Node::create();
    a->addChild(node);
    director->pushScene(a);
    step();
    node->schedule([](float) {}, "k");
    // Keeps the node readable after reset() has let go of its scene.
    node->retain();
    journal.clear();

    director->reset();
    // The running scene exits first; then the stack is cleaned from the bottom up, so the covered
    // scene comes before A.
    EXPECT_EQ(journal, (Journal{"A:exitStart", "A:exit", "covered:cleanup", "A:cleanup"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getSceneCount(), 0u);
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getWinSize(), Size::ZERO);
    // Clean-up of a scene reaches its children and removes their schedules as well.
    EXPECT_FALSE(node->isScheduled("k"));
    // The listener was added before the reset, so silence here shows that the reset dropped it.
    director->getEventDispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
    node->release();
}

// The model-view stack and the projection

TEST_F(DirectorTest, MatrixStackIsBalancedAfterAFrame)
{
    Node* root = Scene::create();
    Node* child = Node::create();
    // An offset child gives the frame a transform other than identity, which would remain on the
    // stack if a push were left without its pop.
    child->setPosition(5, 5);
    root->addChild(child);
    director->runWithScene(static_cast<Scene*>(root));
    step();
    EXPECT_EQ(director->getMatrix(), Mat4::IDENTITY);

    director->pushMatrix();
    director->loadMatrix(Mat4::translation(1, 2));
    director->multiplyMatrix(Mat4::scaling(2, 2));
    // The matrix multiplied last acts on the point first: (1, 1) is scaled to (2, 2) and then
    // moved by (1, 2) to (3, 4). The other order would give (4, 6).
    EXPECT_EQ(director->getMatrix().transformPoint(Vec2(1, 1)), Vec2(3, 4));
    director->popMatrix();
    EXPECT_EQ(director->getMatrix(), Mat4::IDENTITY);
    LogCapture logs;
    // Only the base matrix is left, so this pop is refused and logged, and the top stays identity.
    director->popMatrix();
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(director->getMatrix(), Mat4::IDENTITY);
}

TEST_F(DirectorTest, ProjectionMapsTheDesignResolutionToClipSpace)
{
    // The fixture's design is 640 x 960. Its far corner has to land on (1, 1) and its middle on
    // (0, 0).
    Vec2 corner = director->getProjection().transformPoint(Vec2(640, 960));
    Vec2 centre = director->getProjection().transformPoint(Vec2(320, 480));
    EXPECT_NEAR(corner.x, 1, 1e-6f);
    EXPECT_NEAR(corner.y, 1, 1e-6f);
    EXPECT_NEAR(centre.x, 0, 1e-6f);
    EXPECT_NEAR(centre.y, 0, 1e-6f);
    // The game sets its design resolution after handing the view over.
    director->getOpenGLView()->setDesignResolutionSize(320, 480, ResolutionPolicy::NO_BORDER);
    // Read again without a frame in between: a new design resolution updates the projection at
    // once.
    corner = director->getProjection().transformPoint(Vec2(320, 480));
    EXPECT_NEAR(corner.x, 1, 1e-6f);
    EXPECT_NEAR(corner.y, 1, 1e-6f);
    // The renderer draws with what the director handed it, at every change.
    EXPECT_EQ(director->getRenderer()->getProjection(), director->getProjection());
}
