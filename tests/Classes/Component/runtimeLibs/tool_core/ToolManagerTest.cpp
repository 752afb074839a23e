/*
 * Checks how ToolManager carries a tool through a touch: press, hold or travel, use, click and
 * end. The fixtures send touches with down, move, up and cancel and let time pass with frames,
 * while recording effects, logics and callbacks append lines to one shared journal. Comparing that
 * journal shows which steps ran and in what order, so it has to be cleared of setup lines before a
 * gesture. Further tests cover the name tables and registration, and the last fixture changes the
 * scene in mid-gesture to see that pending work ends with the old studio.
 */
#include "Component/runtimeLibs/tool_core/ToolManager.h"

#include <gtest/gtest.h>

#include "Classes/Component/runtimeLibs/tool_core/ToolTestSupport.h"
#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;
using tool_test::journal;
using tool_test::journalWith;
using Lines = std::vector<std::string>;

namespace {

// The tools stand 80 points apart and kEmpty 140 points above them, so a touch there hits neither.
// Tests use it to take up a parked or saved tool, or to show that no tool is taken.
const Vec2 kToolA(40, 60);
const Vec2 kToolB(120, 60);
const Vec2 kEmpty(100, 200);

class ToolManagerPhases : public tool_test::ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before anything the base prepares is used.
        if (IsSkipped()) return;
        a = makeTool("a", kToolA);
        recordCallbacks();
        // Registering the tool has already run its default effect, which journals
        // "RecDefault(a,0)". Without the clear that line would head each expected list.
        journal().clear();
    }

    Tool* a = nullptr;
};

TEST_F(ToolManagerPhases, ATapShorterThanTheHoldIsAClick)
{
    down(kToolA);
    // Ten frames are about 0.17 seconds, short of the 0.3 second hold. The 30 frames after the
    // release run well past it and show that the hold timer went with the tap: no "RecUsing" turns
    // up.
    frames(10);
    up(kToolA);
    frames(30);
    EXPECT_EQ(journal(), (Lines{"RecBefore(a,0)", "click(a)", "tapped(a)", "RecClick(a,0)"}));
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
}

TEST_F(ToolManagerPhases, AHoldOfThreeTenthsBeginsUseWithoutTravel)
{
    down(kToolA);
    // At 60 frames a second 17 frames are 0.283 seconds and the 18th reaches 0.3, so the two
    // checks close in on the hold time from both sides.
    frames(17);
    EXPECT_EQ(journal(), (Lines{"RecBefore(a,0)"}));
    frames(1);
    // When the hold begins the use, the USING effect runs before the begin callback. When travel
    // begins it, the callback comes first, as the next test expects.
    EXPECT_EQ(journal(), (Lines{"RecBefore(a,0)", "down(a)", "RecUsing(a,0)", "begin(a)"}));
    EXPECT_TRUE(manager()->isExecuteMove());
    journal().clear();
    up(kToolA);
    // The end runs in a fixed order: the logic, the AFTER effect, then the callback.
    EXPECT_EQ(journal(), (Lines{"end(a)", "RecAfter(a,0)", "ended(a)"}));
}

TEST_F(ToolManagerPhases, UseBeginsOnceTheTravelPassesTenPoints)
{
    down(kToolA);
    move(kToolA + Vec2(4, 0));
    // The limit is exclusive: 4 and 10 points leave the tool pressed, 11 points begin the use.
    move(kToolA + Vec2(10, 0));
    // Exactly 10 points: still pressed.
    EXPECT_EQ(journal(), (Lines{"RecBefore(a,0)"}));
    const Vec2 useBefore = a->getUseSprite()->getPosition();
    move(kToolA + Vec2(11, 0));
    EXPECT_EQ(journal(), (Lines{"RecBefore(a,0)", "down(a)", "begin(a)", "RecUsing(a,0)"}));
    // The threshold move neither moves the use sprite nor reaches the logic's touchMove.
    EXPECT_EQ(a->getUseSprite()->getPosition(), useBefore);
    move(kToolA + Vec2(20, 5));
    // Four moves were sent, at 4, 10, 11 and 20 points, and only the last reaches the logic and
    // the move callback.
    EXPECT_EQ(journalWith("move"), (Lines{"move(a)", "moved(a)"}));
    // The use sprite is placed in the tool's own space, so the world position of the finger is
    // converted before the comparison.
    EXPECT_EQ(a->getUseSprite()->getPosition(), a->convertToNodeSpace(kToolA + Vec2(20, 5)));
    // The hold timer was cancelled by the travel.
    frames(30);
    EXPECT_EQ(journalWith("RecUsing").size(), 1u);
    up(kToolA + Vec2(20, 5));
    EXPECT_EQ(journalWith("RecAfter"), (Lines{"RecAfter(a,0)"}));
}

// The pressed tool is lifted one above the highest registered tool, here 7 + 1 = 8, and gets back
// the 3 it had when it was touched. The z is set after registration, so a value remembered from
// registering would fail here.
TEST_F(ToolManagerPhases, TheRaisedToolGoesBackToItsOwnZ)
{
    Tool* high = makeTool("high", kToolB, true, 7);
    a->setLocalZOrder(3);
    EXPECT_EQ(manager()->getHighestZ(), 7);
    down(kToolA);
    EXPECT_EQ(a->getLocalZOrder(), 8);
    up(kToolA);
    EXPECT_EQ(a->getLocalZOrder(), 3);
    EXPECT_EQ(high->getLocalZOrder(), 7);
}

// A refused press runs no BEFORE effect and puts the z back, yet the tool stays current through
// the move, the release and the wait. The next touch clears it: first the cancel event with the
// tool as its user data, then the AFTER effect, although no BEFORE ran.
TEST_F(ToolManagerPhases, ARefusingGateLeavesTheToolCurrentUntilTheNextTouch)
{
    _gateAnswer = false;
    a->setLocalZOrder(2);
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    Tool* cancelled = nullptr;
    auto* listener = dispatcher->addCustomEventListener(kCancelCurrentToolEvent, [&](engine::EventCustom* event) {
        cancelled = static_cast<Tool*>(event->getUserData());
        journal().push_back("cancel_current_tool");
    });
    down(kToolA);
    EXPECT_EQ(journal(), (Lines{"refused(a)"}));
    EXPECT_EQ(a->getLocalZOrder(), 2);
    EXPECT_EQ(manager()->getCurrentTool(), a);
    move(kToolA + Vec2(30, 0));
    up(kToolA + Vec2(30, 0));
    frames(30);
    EXPECT_EQ(journal(), (Lines{"refused(a)"}));

    _gateAnswer = true;
    down(kEmpty);
    EXPECT_EQ(cancelled, a);
    EXPECT_EQ(journal(), (Lines{"refused(a)", "cancel_current_tool", "RecAfter(a,0)"}));
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
    // The listener's lambda refers to locals of this test, so it must be gone before the test
    // returns.
    dispatcher->removeEventListener(listener);
}

// The gate is asked again when use would begin and when a tap would count. In both cases the logic
// gets neither touchDown nor touchClick.
TEST_F(ToolManagerPhases, AGateRefusingAtTheThresholdOrTheTapEndsTheUse)
{
    down(kToolA);
    _gateAnswer = false;
    move(kToolA + Vec2(11, 0));
    EXPECT_EQ(journal(), (Lines{"RecBefore(a,0)", "refused(a)"}));
    EXPECT_FALSE(manager()->isToolUsable());
    up(kToolA + Vec2(11, 0));

    journal().clear();
    _gateAnswer = true;
    down(kToolA);
    _gateAnswer = false;
    up(kToolA);
    // "RecAfter(a,0)" belongs to the first gesture: its release left the refused tool current, and
    // the second press closes it before its own "RecBefore". The refusal at the tap then stands
    // where "click(a)" would have been.
    EXPECT_EQ(journal(), (Lines{"RecAfter(a,0)", "RecBefore(a,0)", "refused(a)"}));
}

TEST_F(ToolManagerPhases, ACancelledTouchEndsTheUseAndIsNeverATap)
{
    down(kToolA);
    cancel(kToolA);
    // The logic is told of the end although its touchDown never ran, so a logic's touchEnd must
    // cope without a touchDown before it. Neither "click" nor "tapped" appears.
    EXPECT_EQ(journal(), (Lines{"RecBefore(a,0)", "end(a)", "RecAfter(a,0)", "ended(a)"}));
    frames(30);
    EXPECT_EQ(journalWith("down").size(), 0u);
}

// toolExit drops the current tool without calling the logic's touchEnd or the end callback; its
// argument decides whether the AFTER effect still runs. Here it is called from inside the move
// callback, so the manager loses its current tool while it is still handling that move.
TEST_F(ToolManagerPhases, ToolExitForgetsTheToolWithoutItsEnd)
{
    manager()->setToolMoveCallback([this](Tool*) { manager()->toolExit(false); });
    down(kToolA);
    frames(18);
    move(kToolA + Vec2(20, 0));
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
    up(kToolA + Vec2(20, 0));
    EXPECT_TRUE(journalWith("end(").empty());
    EXPECT_TRUE(journalWith("ended").empty());
    EXPECT_TRUE(journalWith("RecAfter").empty());

    manager()->setToolMoveCallback([this](Tool*) { manager()->toolExit(true); });
    journal().clear();
    down(kToolA);
    frames(18);
    move(kToolA + Vec2(20, 0));
    EXPECT_EQ(journalWith("RecAfter"), (Lines{"RecAfter(a,0)"}));
    EXPECT_TRUE(journalWith("end(").empty());
}

// The callback set here replaces the recording one, so "tapped(a)" is missing for that reason.
// "RecClick(a,0)" is missing because the tool was no longer current when the callback returned.
TEST_F(ToolManagerPhases, AClickCallbackThatEndsTheToolSkipsTheClickEffect)
{
    manager()->setToolClickCallback([this](Tool*) { manager()->toolExit(false); });
    down(kToolA);
    up(kToolA);
    EXPECT_EQ(journal(), (Lines{"RecBefore(a,0)", "click(a)"}));
}

TEST_F(ToolManagerPhases, ATouchOnAnotherToolWhileOneIsParkedEndsTheParkedOne)
{
    // The five names stand for the default, BEFORE, USING, AFTER and click effects, in that order.
    // Here the USING effect parks the tool.
    Tool* parker = makeTool("p", kToolB, true, 0, {"RecDefault", "RecBefore", "RecParkUsing", "RecAfter", "RecClick"});
    down(kToolB);
    // Parking happens in the USING effect, so the hold has to complete: after a tap nothing would
    // be parked.
    frames(18);
    up(kToolB);
    EXPECT_TRUE(manager()->isActive(parker));
    EXPECT_FALSE(manager()->isActive(a));

    // Empty space takes the parked tool again: every effect of the touch knows it.
    journal().clear();
    down(kEmpty);
    frames(18);
    up(kEmpty);
    EXPECT_EQ(journal(), (Lines{"RecBefore(p,1)", "down(p)", "RecParkUsing(p,1)", "begin(p)", "end(p)", "RecAfter(p,1)",
                                "ended(p)"}));

    // Another tool ends it (its logic's end, then its AFTER effect) and is taken.
    journal().clear();
    down(kToolA);
    // The parked tool is closed in full before the new one begins. Its AFTER effect gets 0 this
    // time, since it is being ended and not taken up again.
    EXPECT_EQ(journal(), (Lines{"end(p)", "RecAfter(p,0)", "RecBefore(a,0)"}));
    EXPECT_FALSE(manager()->isActive(parker));
    up(kToolA);
}

// With saving switched on, a touch on empty space takes the tool last used, even after a mere tap.
// If that tool is parked as well, the saved path is chosen first, which shows in the flag: 0 here,
// against 1 in the test above.
TEST_F(ToolManagerPhases, TheSavedToolIsTakenByATouchOnEmptySpace)
{
    Tool* parker = makeTool("p", kToolB, true, 0, {"RecDefault", "RecBefore", "RecParkUsing", "RecAfter", "RecClick"});
    manager()->setShouldSavedTool(true);
    down(kToolA);
    up(kToolA);
    journal().clear();
    down(kEmpty);
    EXPECT_EQ(journal(), (Lines{"RecBefore(a,0)"}));
    up(kEmpty);

    // The parked tool as the saved tool: taken as the saved tool, with the flag false.
    down(kToolB);
    frames(18);
    up(kToolB);
    ASSERT_TRUE(manager()->isActive(parker));
    journal().clear();
    down(kEmpty);
    EXPECT_EQ(journal(), (Lines{"RecBefore(p,0)"}));
    up(kEmpty);

    // The manager is a single instance that outlives the test, so the saved tool and the switch
    // are put back by hand.
    manager()->clearSavedTool();
    manager()->setShouldSavedTool(false);
}

// The second listener hears a touch only if the manager did not take it. It hears the one on empty
// space and misses the one on the tool, so the count stays at 1.
TEST_F(ToolManagerPhases, ATouchThatTakesNoToolPassesToTheListenersBelow)
{
    int heard = 0;
    auto* below = engine::EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++heard;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
    down(kEmpty);
    up(kEmpty);
    EXPECT_EQ(heard, 1);
    down(kToolA);
    up(kToolA);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(below);
}

// The manager's phases are called directly while no tool is current, some with a null event. Each
// must return without a journal line, and the registered tool must turn down a null touch.
TEST_F(ToolManagerPhases, WithoutACurrentToolThePhasesDoNothing)
{
    tool_test::TestTouch touch(kEmpty);
    manager()->toolTouchMove(touch.get(), nullptr);
    manager()->toolTouchEnd(touch.get(), nullptr);
    manager()->toolTouchCancel(touch.get(), nullptr);
    manager()->toolExit(true);
    manager()->toolExitUse();
    manager()->executeMoveEffect(0.3f);
    manager()->exitActive();
    EXPECT_FALSE(a->toolTouchBegin(nullptr, nullptr));
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
}

TEST_F(ToolManagerPhases, ALockedToolRefusesTouchesAndGetsNoEffects)
{
    Tool* locker = makeTool("l", kToolB, true, 0, {"RecDefault", "RecLockBefore", "RecUsing", "RecAfter", "RecClick"});
    journal().clear();
    down(kToolB);
    EXPECT_TRUE(locker->isActionLock());
    // These 18 frames complete the hold, but at 0.3 seconds the 0.5 second lock is still on.
    frames(18);
    up(kToolB);
    // Locked from its BEFORE effect on: no USING, AFTER or touch.
    EXPECT_EQ(journalWith("Rec"), (Lines{"RecLockBefore(l,0)"}));
    down(kToolB);
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
    up(kToolB);
    // With the 18 frames above this makes 38, about 0.63 seconds, so the unlocking action has run.
    frames(20);
    EXPECT_FALSE(locker->isActionLock());
}

using ToolManagerTables = tool_test::ToolTest;

TEST_F(ToolManagerTables, EachTableNumbersItsNamesOnce)
{
    // The first index is read and not assumed to be 0, because the tables survive clear and may
    // hold names from earlier tests.
    const int first = manager()->addUsingEffect("Using_1");
    EXPECT_EQ(manager()->addUsingEffect("Using_1"), first);
    EXPECT_EQ(manager()->addUsingEffect("Using_2"), first + 1);
    const int asDefault = manager()->addDefaultEffect("Using_1");
    // Each table counts for itself: "Using_1" gets a new place at the end of the default table,
    // whatever its number in the using table.
    EXPECT_EQ(asDefault, static_cast<int>(manager()->getDefaultNames().size()) - 1);
    EXPECT_EQ(manager()->addLogic("RecLogic"), manager()->addLogic("RecLogic"));
    // clear keeps the tables.
    manager()->clear(true);
    EXPECT_EQ(manager()->addUsingEffect("Using_2"), first + 1);
}

TEST_F(ToolManagerTables, LogicIndicesOutOfRangeAreLoggedAndGiveNothing)
{
    const int index = manager()->addLogic("RecLogic");
    const int count = static_cast<int>(manager()->getLogicNames().size());
    // The two bad values lie just outside the valid range of 0 to count - 1.
    for (int bad : {-1, count}) {
        EXPECT_EQ(manager()->getLogic(bad), nullptr);
        EXPECT_TRUE(_log.contains("无效的逻辑处理下标:" + std::to_string(bad)));
    }
    OperateLogic* one = manager()->getLogic(index);
    OperateLogic* two = manager()->getLogic(index);
    ASSERT_NE(one, nullptr);
    // Each call builds a new logic, so two tools with the same index do not share state.
    EXPECT_NE(one, two);
    // addLogic accepts a name without looking it up; an unknown one is noticed only when getLogic
    // tries to build it.
    EXPECT_EQ(manager()->getLogic(manager()->addLogic("NoSuchLogic")), nullptr);
    EXPECT_EQ(_log.count("没有找到名为NoSuchLogic的逻辑"), 1) << "a name no class has is said, as an effect's is";
    EXPECT_FALSE(_log.contains("没有找到名为RecLogic"));
}

TEST_F(ToolManagerTables, EveryEffectFailureHasItsOwnMessage)
{
    Tool* tool = makeTool("t", kToolA);
    // The indices below refer to this list and not to the manager's own tables. Index 5 is one
    // past its end, "none" asks for no effect, and "RecLogic" is a registered class that is no
    // effect and so counts as not found.
    const std::vector<std::string> names = {"RecUsing", "none", "NoSuchEffect", "RecLogic", ""};
    journal().clear();
    struct Case {
        int index;
        const char* logged;
    };
    for (const Case& c : {Case{-1, "无效的效果下标:-1"}, Case{5, "无效的效果下标:5"}, Case{1, "无效果"},
                          Case{2, "没有找到名为NoSuchEffect的效果"}, Case{3, "没有找到名为RecLogic的效果"},
                          Case{4, "没有找到名为的效果"}}) {
        SCOPED_TRACE(c.logged);
        manager()->executeEffect(tool, c.index, names, false);
        EXPECT_EQ(_log.count(c.logged), 1);
    }
    EXPECT_TRUE(journal().empty());
    manager()->executeEffect(tool, 0, names, true);
    EXPECT_EQ(journal(), (Lines{"RecUsing(t,1)"}));
    // A locked tool: silently nothing.
    tool->setActionLock(true);
    // The log is measured as well as the journal, because a locked tool must be passed over
    // without even a message.
    const size_t lines = _log.lines().size();
    manager()->executeEffect(tool, 0, names, false);
    EXPECT_EQ(journal().size(), 1u);
    EXPECT_EQ(_log.lines().size(), lines);
}

TEST_F(ToolManagerTables, RegistrationNeedsAnAttachedManagerAndHappensOnce)
{
    Tool* tool = makeTool("t", kToolA, false);
    journal().clear();
    manager()->registerTool(tool);
    manager()->registerTool(tool);
    // Two calls give one default effect, so the second registration changes nothing.
    EXPECT_EQ(journal(), (Lines{"RecDefault(t,0)"}));
    ASSERT_NE(tool->getLogic(), nullptr);
    EXPECT_EQ(tool->getLogic()->getTool(), tool);
    // Registration also builds the logic and ties it to the tool and to the node the manager is
    // attached to.
    EXPECT_EQ(tool->getLogic()->getTargetNode(), _studio);

    manager()->registerManager(_studio, 49);
    EXPECT_TRUE(_log.contains("ToolManager 已注册,要重新注册请先调用clear()"));
    EXPECT_EQ(manager()->getParent(), _studio);

    // After clear(true) the manager is detached: it forgets its tools, refuses new ones with a
    // message and takes no touch until registerManager is called again.
    manager()->clear(true);
    EXPECT_TRUE(manager()->getTools().empty());
    Tool* late = makeTool("late", kToolB, false);
    manager()->registerTool(late);
    EXPECT_TRUE(_log.contains("ToolManager 未注册..."));
    EXPECT_TRUE(manager()->getTools().empty());
    EXPECT_FALSE(manager()->toolTouchBegin(nullptr, nullptr));
}

TEST_F(ToolManagerTables, AnUnregisteredToolIsNoLongerCurrentSavedOrParked)
{
    Tool* tool = makeTool("t", kToolA, true, 0, {"RecDefault", "RecBefore", "RecParkUsing", "RecAfter", "RecClick"});
    down(kToolA);
    // The hold has parked the tool and the finger is still down, so at this point the tool is
    // current and parked at once. Unregistering must end it through its logic and its AFTER effect
    // and leave no pointer to it behind.
    frames(18);
    ASSERT_TRUE(manager()->isActive(tool));
    journal().clear();
    manager()->unregisterTool(tool);
    EXPECT_EQ(journal(), (Lines{"end(t)", "RecAfter(t,0)"}));
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
    EXPECT_EQ(manager()->getSavedTool(), nullptr);
    EXPECT_EQ(manager()->getActiveTool(), nullptr);
    up(kToolA);
    EXPECT_TRUE(journalWith("ended").empty());
}

TEST_F(ToolManagerTables, LogicEventsCarryTheToolAndItsBoneName)
{
    Tool* tool = makeTool("t", kToolA);
    ToolBean bean;
    bean.boneName = "lip";
    tool->setLogicData(bean);
    LogicData heard;
    // The event carries only a pointer to the sender's local object, so the listener copies the
    // data while the event is being sent. The bone name was never set on it directly; it comes
    // from the tool's logic data.
    auto* listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kLogicDoneEvent, [&](engine::EventCustom* event) { heard = *static_cast<LogicData*>(event->getUserData()); });
    LogicData sent(tool);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kLogicDoneEvent, &sent);
    EXPECT_EQ(heard.tool, tool);
    EXPECT_EQ(heard.boneName, "lip");
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

// A scene change in the middle of a gesture: the studio, its tools' logics' work and the manager's timer
// go with it; nothing runs later on what was freed (the sanitizer build checks).
class ToolManagerSceneChange : public tool_test::ToolTest {
protected:
    // The studio goes; a new one comes with the same manager, as a studio enters.
    void changeScene()
    {
        engine::Scene* next = engine::Scene::create();
        engine::Director::getInstance()->replaceScene(next);
        // The replacement gets two frames to take effect before the old studio is taken apart.
        frames(2);
        // The fixture keeps its first scene: the studio is taken out of it, so that it is freed.
        _studio->removeFromParent();
        _studio = nullptr;
        _next = engine::Layer::create();
        next->addChild(_next);
    }
    void enterNextStudio()
    {
        // clear has to come first: an attached manager refuses a second registerManager with a log
        // line and keeps its old parent.
        manager()->clear(true);
        manager()->clearToolfnCall();
        manager()->registerManager(_next, 49);
    }
    engine::Layer* _next = nullptr;
};

TEST_F(ToolManagerSceneChange, DuringTheHoldNothingFiresLater)
{
    Tool* tool = makeTool("a", kToolA);
    // This reference keeps the tool readable after its studio is freed. The count of 1 at the end
    // then proves that neither the manager nor a pending timer still holds it.
    tool->retain();
    recordCallbacks();
    journal().clear();
    down(kToolA);
    // Five frames are about 0.08 seconds, so the hold timer is still pending when the scene
    // changes. The 60 frames afterwards would give it ample time to fire.
    frames(5);
    changeScene();
    frames(60);
    EXPECT_EQ(journal(), (Lines{"RecBefore(a,0)"}));
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
    enterNextStudio();
    frames(60);
    EXPECT_EQ(journal(), (Lines{"RecBefore(a,0)"}));
    // The finger lifts on the new scene.
    up(kToolA);
    EXPECT_EQ(journal(), (Lines{"RecBefore(a,0)"}));
    EXPECT_EQ(tool->getReferenceCount(), 1u);
    tool->release();
}

TEST_F(ToolManagerSceneChange, DuringUseTheLogicsTimersAndDelayedCallsEnd)
{
    Tool* tool = makeTool("a", kToolA);
    recordCallbacks();
    down(kToolA);
    // The hold begins the use, which starts the logic's 0.1 second timer and its 0.5 second
    // delayed call. Both are still pending when the scene changes.
    frames(18);
    move(kToolA + Vec2(15, 0));
    ASSERT_EQ(journalWith("down(a)").size(), 1u);
    OperateLogic* logic = tool->getLogic();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    ASSERT_TRUE(scheduler->isScheduled(tool_test::RecLogic::kTimerKey, logic));
    journal().clear();

    changeScene();
    // The tool in use ends its logic's work; no effect runs on a studio that went.
    EXPECT_EQ(journal(), (Lines{"end(a)"}));
    EXPECT_FALSE(scheduler->isScheduled(tool_test::RecLogic::kTimerKey, logic));
    journal().clear();
    move(kToolA + Vec2(30, 0));
    frames(60);
    up(kToolA + Vec2(30, 0));
    // Sixty frames cover both periods, so a surviving timer would show as "tick(a)" and a
    // surviving delayed call as "later(a,...)".
    EXPECT_EQ(journal(), Lines{});
    enterNextStudio();
    frames(60);
    EXPECT_EQ(journal(), Lines{});
}

TEST_F(ToolManagerSceneChange, ALogicsParticleOutlivesTheStudioItWasShownIn)
{
    // The base logic: its sounds and particle need nothing of the target node after the particle is made.
    Tool* tool = makeTool("a", kToolA, true, 0, {"none", "none", "none", "none", "none"}, "OperateLogic");
    tool->retain();
    ToolBean bean;
    bean.particle = std::string(SALON_TEST_DATA_DIR) + "/particles/spark.plist";
    tool->setLogicData(bean);
    // Tool and logic are both retained, because the rest of the test uses them after the studio
    // that held the tool is gone.
    OperateLogic* logic = tool->getLogic();
    logic->retain();
    ASSERT_NE(logic->getParticle(), nullptr);
    changeScene();
    enterNextStudio();
    // The studio and the tool's page are gone; the logic still shows and hides its particle.
    logic->touchDown(Vec2());
    EXPECT_TRUE(logic->getParticle()->isVisible());
    logic->touchEnd(Vec2());
    EXPECT_FALSE(logic->getParticle()->isVisible());
    // The particle is shown only between touchDown and touchEnd, and afterwards it belongs to no
    // node.
    EXPECT_EQ(logic->getParticle()->getParent(), nullptr);
    logic->release();
    tool->release();
}

TEST_F(ToolManagerSceneChange, AParkedToolIsEndedWithItsStudio)
{
    Tool* parker = makeTool("p", kToolB, true, 0, {"RecDefault", "RecBefore", "RecParkUsing", "RecAfter", "RecClick"});
    recordCallbacks();
    down(kToolB);
    frames(18);
    up(kToolB);
    ASSERT_TRUE(manager()->isActive(parker));
    journal().clear();

    changeScene();
    // As with a tool in use, only the logic is told of the end; "RecAfter(p,0)" must not appear,
    // unlike when another tool ends a parked one.
    EXPECT_EQ(journal(), (Lines{"end(p)"}));
    EXPECT_EQ(manager()->getActiveTool(), nullptr);
    journal().clear();
    // A touch on the new scene finds no manager attached: nothing of the old studio answers.
    down(kEmpty);
    frames(60);
    up(kEmpty);
    enterNextStudio();
    down(kEmpty);
    frames(60);
    up(kEmpty);
    EXPECT_EQ(journal(), Lines{});
}

} // namespace
