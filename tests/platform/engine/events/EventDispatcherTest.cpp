/*
 * Sends touches, keys and custom events through the event dispatcher and checks which listeners
 * hear them, and in what order. The fixture's listen helper attaches a named touch listener to a
 * node, and what it hears is collected in heard; the fixture's began, moved, ended and tap play
 * the fingers. Two parameterised suites cover the order given by the scene graph and the effect of
 * claiming and swallowing. The remaining tests cover nodes leaving the stage, listeners changed in
 * the middle of a dispatch, fixed priorities, and refused registrations.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EventsStage.h"
#include "engine/base/Log.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"

using namespace engine;
using events_test::EventsStage;

// Declared ahead because OrderCase::build takes it by reference, and outside the unnamed namespace
// so that it names the same class as the definition below.
class TouchOrder;

namespace {

using Strings = std::vector<std::string>;
using Nodes = std::map<std::string, Node*>;

// A tree built on the scene and the order in which its nodes' listeners must hear a began.
struct OrderCase {
    // Also used as the suffix of the generated test name, so it may hold only letters, digits and
    // underscores and must be unique in the suite.
    const char* name;
    // Runs inside the test body, once the fixture's scene exists; the keys of the result become
    // the listener names that expected refers to.
    std::function<Nodes(TouchOrder&)> build;
    Strings expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OrderCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

// The case lambdas are not members of the fixture, so what they need to build a tree is made
// public here.
class TouchOrder : public EventsStage, public ::testing::WithParamInterface<OrderCase> {
public:
    using EventsStage::addNode;
    Node* scene() const { return _scene; }
};

TEST_P(TouchOrder, TopmostHearsFirst)
{
    const OrderCase& c = GetParam();
    Nodes nodes = c.build(*this);
    // Listeners are added in name order, and no case expects that order or its reverse.
    for (const auto& entry : nodes) listen(entry.second, entry.first, true, false);
    // Every listener claims and none swallows, so a single began travels through all of them and
    // heard shows the full order.
    began();
    Strings expected;
    for (const std::string& n : c.expected) expected.push_back(n + " began");
    EXPECT_EQ(heard, expected);
}

INSTANTIATE_TEST_SUITE_P(
    SceneGraph, TouchOrder,
    ::testing::Values(OrderCase{"LaterSiblingOfEqualZ",
                                [](TouchOrder& stage) {
                                    // With equal z the sibling added later is drawn on top, and so
                                    // hears first.
                                    Node* a = stage.addNode();
                                    Node* b = stage.addNode();
                                    Node* c = stage.addNode();
                                    return Nodes{{"a", a}, {"b", b}, {"c", c}};
                                },
                                {"c", "b", "a"}},
                      OrderCase{"HigherLocalZ",
                                [](TouchOrder& stage) {
                                    // The z values 5, 0 and -2 give a, c, b, whatever the order of
                                    // adding.
                                    Node* a = stage.addNode(nullptr, 5);
                                    Node* b = stage.addNode(nullptr, -2);
                                    Node* c = stage.addNode(nullptr, 0);
                                    return Nodes{{"a", a}, {"b", b}, {"c", c}};
                                },
                                {"a", "c", "b"}},
                      OrderCase{"ChildBeforeParentAndNegativeChildAfter",
                                [](TouchOrder& stage) {
                                    // A child at z 0 lies over its parent and one at z -1 beneath
                                    // it, so the parent hears between the two.
                                    Node* parent = stage.addNode();
                                    Node* over = stage.addNode(parent, 0);
                                    Node* under = stage.addNode(parent, -1);
                                    return Nodes{{"b_over", over}, {"c_parent", parent}, {"a_under", under}};
                                },
                                {"b_over", "c_parent", "a_under"}},
                      OrderCase{"DeepChildOfEarlierBranchBelowLaterBranch",
                                [](TouchOrder& stage) {
                                    Node* first = stage.addNode(nullptr, 1);
                                    // Local z counts only among siblings. Two steps of 100 lift
                                    // deep within the branch of first, but that branch as a whole
                                    // stays below second, its later sibling of equal z.
                                    Node* deep = stage.addNode(stage.addNode(first, 100), 100);
                                    Node* second = stage.addNode(nullptr, 1);
                                    return Nodes{{"deep", deep}, {"first", first}, {"second", second}};
                                },
                                {"second", "deep", "first"}},
                      OrderCase{"GlobalZBeatsTreeOrder",
                                [](TouchOrder& stage) {
                                    // Global z is compared before the tree: raised at 1 wins
                                    // although its branch sits at -5, top keeps the default in
                                    // between, and sunk at -1 comes last despite having the
                                    // highest local z.
                                    Node* raised = stage.addNode(stage.addNode(nullptr, -5));
                                    raised->setGlobalZOrder(1.0f);
                                    Node* top = stage.addNode(nullptr, 10);
                                    Node* sunk = stage.addNode(nullptr, 20);
                                    sunk->setGlobalZOrder(-1.0f);
                                    return Nodes{{"raised", raised}, {"sunk", sunk}, {"top", top}};
                                },
                                {"raised", "top", "sunk"}},
                      OrderCase{"ReorderedAfterAdding",
                                [](TouchOrder& stage) {
                                    Node* a = stage.addNode();
                                    Node* b = stage.addNode();
                                    Node* c = stage.addNode();
                                    // Moving a to z 3 after it was added must count as if it had
                                    // been added there; b and c keep their order behind it.
                                    stage.scene()->reorderChild(a, 3);
                                    return Nodes{{"a", a}, {"b", b}, {"c", c}};
                                },
                                {"a", "c", "b"}}),
    [](const ::testing::TestParamInfo<OrderCase>& row) { return std::string(row.param.name); });

TEST_F(EventsStage, ListenersOfOneNodeHearInRegistrationOrderAndSeeTheirNode)
{
    Node* node = addNode();
    Strings targets;
    for (const char* name : {"first", "second"}) {
        auto* l = listen(node, name, true, false);
        // The callback set by listen is copied first and called from the new one, so heard is
        // still filled. This local hides the fixture's began only inside the loop.
        auto began = l->onTouchBegan;
        l->onTouchBegan = [&targets, began, node, name](Touch* t, Event* e) {
            targets.push_back(std::string(name) + (e->getCurrentTarget() == node ? " on node" : " elsewhere"));
            return began(t, e);
        };
    }
    began();
    EXPECT_EQ(heard, (Strings{"first began", "second began"}));
    EXPECT_EQ(targets, (Strings{"first on node", "second on node"}));
}

namespace {

// One row for two overlapping listeners: how the top one behaves, and everything both hear during
// one whole tap.
struct SwallowCase {
    const char* name;
    bool topClaims;
    bool topSwallows;
    // What the top listener sets its swallowing to from inside its began (-1: leaves it).
    int topSwallowsInsideBegan;
    Strings expected;
};

void PrintTo(const SwallowCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

class TouchSwallowing : public EventsStage, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(TouchSwallowing, DecidesWhoHearsTheRestOfTheTouch)
{
    const SwallowCase& c = GetParam();
    Node* below = addNode();
    Node* top = addNode();
    // The lower listener claims whenever it is asked, so a missing "below" entry can only come
    // from what the top one did.
    listen(below, "below", true, true);
    auto* l = listen(top, "top", c.topClaims, c.topSwallows);
    if (c.topSwallowsInsideBegan >= 0) {
        auto began = l->onTouchBegan;
        l->onTouchBegan = [l, began, &c](Touch* t, Event* e) {
            // Set before the original callback returns its claim, so these rows show that the
            // dispatcher reads the swallow flag after began has run, not before.
            l->setSwallowTouches(c.topSwallowsInsideBegan == 1);
            return began(t, e);
        };
    }
    tap();
    EXPECT_EQ(heard, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    OneByOne, TouchSwallowing,
    ::testing::Values(
        SwallowCase{"SwallowingClaimantHidesTouch", true, true, -1, {"top began", "top moved", "top ended"}},
        SwallowCase{"SharingClaimantLetsItThrough",
                    true,
                    false,
                    -1,
                    {"top began", "below began", "top moved", "below moved", "top ended", "below ended"}},
        SwallowCase{"RefusingSwallowerHidesNothingAndHearsNoMore",
                    false,
                    true,
                    -1,
                    {"top began", "below began", "below moved", "below ended"}},
        SwallowCase{"SwallowingSwitchedOffInsideBegan",
                    true,
                    true,
                    0,
                    {"top began", "below began", "top moved", "below moved", "top ended", "below ended"}},
        SwallowCase{"SwallowingSwitchedOnInsideBegan", true, false, 1, {"top began", "top moved", "top ended"}}),
    [](const ::testing::TestParamInfo<SwallowCase>& row) { return std::string(row.param.name); });

TEST_F(EventsStage, ClaimsLastUntilTheFingerLiftsAndTheNextTouchStartsOver)
{
    Node* node = addNode();
    bool claim = true;
    auto* l = listen(node, "n", true, true);
    // The claim is read from a local at each began, so one listener can accept the first touch and
    // refuse the second.
    l->onTouchBegan = [this, &claim](Touch*, Event*) {
        heard.push_back("n began");
        return claim;
    };
    tap();
    claim = false;
    tap();
    // The second tap leaves only its began: the claim of the first ended with the finger and did
    // not carry over.
    EXPECT_EQ(heard, (Strings{"n began", "n moved", "n ended", "n began"}));
    EXPECT_FALSE(l->isClaimingTouch(0));
}

TEST_F(EventsStage, NodeOffStageIsSilentAndHearsAgainWhenBack)
{
    Node* parent = addNode();
    Node* child = addNode(parent);
    listen(child, "child");
    // Removal drops the scene's reference, so the test holds the node until it has been added
    // back.
    parent->retain();
    // Passing false skips the clean-up, which keeps the listener registered but silent. The
    // listener sits on the child, so leaving the stage must reach down the subtree.
    parent->removeFromParentAndCleanup(false);
    tap();
    EXPECT_TRUE(heard.empty());

    _scene->addChild(parent);
    parent->release();
    tap();
    EXPECT_EQ(heard, (Strings{"child began", "child moved", "child ended"}));
}

TEST_F(EventsStage, ClaimantTakenOffStageMidTouchHearsNoMoreAndLetsGo)
{
    Node* node = addNode();
    auto* l = listen(node, "n");
    node->retain();
    began(0);
    // The finger is still down and claimed at this point; neither its move nor its end may reach
    // the node any longer.
    node->removeFromParentAndCleanup(false);
    moved(0);
    ended(0);
    EXPECT_EQ(heard, Strings{"n began"});
    EXPECT_FALSE(l->isClaimingTouch(0));
    _scene->addChild(node);
    node->release();
    // The event is built by hand to send a move with no began before it. Back on stage, the node
    // must not take finger 0 for one it still holds.
    Touch stale;
    stale.setTouchInfo(0, Vec2(12, 12));
    EventTouch staleMove(EventTouch::EventCode::MOVED, {&stale});
    _dispatcher->dispatchEvent(&staleMove);
    EXPECT_EQ(heard, Strings{"n began"});
}

TEST_F(EventsStage, PauseAndResumeForTargetReachChildrenOnlyWhenRecursive)
{
    Node* parent = addNode();
    Node* child = addNode(parent);
    listen(parent, "parent", true, false);
    listen(child, "child", true, false);

    // Without the recursive flag only the parent's own listener pauses, so the child still hears.
    _dispatcher->pauseEventListenersForTarget(parent);
    began(1);
    EXPECT_EQ(heard, Strings{"child began"});

    heard.clear();
    // The parent is now paused for the second time, yet the single recursive resume below brings
    // it back: pauses are not counted.
    _dispatcher->pauseEventListenersForTarget(parent, true);
    began(2);
    EXPECT_TRUE(heard.empty());

    _dispatcher->resumeEventListenersForTarget(parent, true);
    began(3);
    EXPECT_EQ(heard, (Strings{"child began", "parent began"}));
}

TEST_F(EventsStage, RunningTreeOutsideTheSceneHearsAfterTheScene)
{
    // A transition draws its scenes without making them its children; they run and hear below it.
    Node* loose = Node::create();
    // No parent owns this tree, so the test keeps it alive itself.
    loose->retain();
    Node* looseTop = Node::create();
    loose->addChild(looseTop);
    listen(loose, "loose", true, false);
    listen(looseTop, "looseTop", true, false);
    listen(addNode(), "scene", true, false);
    // Entering by hand makes the tree run without belonging to the scene, the state in which a
    // transition holds its scenes. After onExit the next began reaches the scene's node alone.
    loose->onEnter();
    began(1);
    loose->onExit();
    began(2);
    loose->release();
    // Within the loose tree the usual rule holds, child before parent; the tree as a whole comes
    // after the scene.
    EXPECT_EQ(heard, (Strings{"scene began", "looseTop began", "loose began", "scene began"}));
}

TEST_F(EventsStage, ListenerDiesWithItsNode)
{
    struct Case {
        const char* name;
        std::function<void(Node*)> end;
    };
    const std::vector<Case> cases = {
        {"removed with clean-up", [](Node* n) { n->removeFromParent(); }},
        {"destroyed off stage without clean-up",
         [](Node* n) {
             // The extra reference keeps the node past its removal, so the release two lines on is
             // what destroys it, off stage and without a clean-up having run.
             n->retain();
             n->removeFromParentAndCleanup(false);
             n->release();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto alive = std::make_shared<int>(0);
        std::weak_ptr<int> watch = alive;
        Node* node = addNode();
        auto* l = listen(node, "n");
        // The callback owns a share of the token, so the token lives exactly as long as the
        // listener once the local share is reset. watch then tells when the listener has been
        // freed.
        l->onTouchMoved = [alive](Touch*, Event*) {};
        alive.reset();
        // Lets the test question the listener after the node is gone. It must come before the pool
        // is drained, so that the count never depends on the pool.
        l->retain();
        AutoreleasePool::getInstance().drain();

        c.end(node);
        AutoreleasePool::getInstance().drain();
        EXPECT_FALSE(l->isRegistered());
        EXPECT_EQ(l->getAssociatedNode(), nullptr);
        l->release();
        // The release above gave up the test's own reference; an expired token proves that the
        // dispatcher kept none.
        EXPECT_TRUE(watch.expired());
        heard.clear();
        tap();
        EXPECT_TRUE(heard.empty());
    }
}

TEST_F(EventsStage, ListenerRemovingItselfStopsAtOnceAndIsFreedAfterTheDispatch)
{
    Node* below = addNode();
    Node* top = addNode();
    listen(below, "below", true, false);
    auto* self = listen(top, "top", true, false);
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    bool aliveInsideCallback = false;
    // The lambda belongs to the very listener it removes, so destroying the listener at once would
    // destroy the running callback with its captures.
    self->onTouchBegan = [this, self, alive, watch, &aliveInsideCallback](Touch*, Event*) {
        heard.push_back("top began");
        _dispatcher->removeEventListener(self);
        // Both must hold right after the removal: the listener is already unregistered, but its
        // memory lasts until the dispatch is over.
        aliveInsideCallback = !watch.expired() && !self->isRegistered();
        return true;
    };
    alive.reset();
    AutoreleasePool::getInstance().drain(); // now only the dispatcher owns the listener

    began();
    EXPECT_TRUE(aliveInsideCallback);
    // From here on self points to a freed listener and must not be used.
    EXPECT_TRUE(watch.expired());
    moved();
    ended();
    // Returning true claimed nothing lasting: the removed listener hears no move or end, while the
    // one below goes on as usual.
    EXPECT_EQ(heard, (Strings{"top began", "below began", "below moved", "below ended"}));
}

TEST_F(EventsStage, ListenersSilencedByAnotherDuringDispatchHearNothingMore)
{
    Node* below = addNode();
    Node* middle = addNode();
    Node* top = addNode();
    auto* victim = listen(below, "below", true, false);
    listen(middle, "middle", true, false);
    auto* silencer = listen(top, "top", true, false);
    silencer->onTouchBegan = [this, victim](Touch*, Event*) {
        heard.push_back("top began");
        // The victim lies lower and has not had its turn yet, so it must miss even the began now
        // being dispatched.
        _dispatcher->removeEventListener(victim);
        return true;
    };
    // The node is taken out of the tree while a move is being dispatched; the reference keeps it
    // from being destroyed at that moment.
    middle->retain();
    silencer->onTouchMoved = [this, middle](Touch*, Event*) {
        heard.push_back("top moved");
        middle->removeFromParentAndCleanup(false);
    };
    tap();
    middle->release();
    // "middle" claimed the touch but was taken off stage before its turn in the move, so its began
    // is all it hears.
    EXPECT_EQ(heard, (Strings{"top began", "middle began", "top moved", "top ended"}));
}

TEST_F(EventsStage, ListenerAddedDuringDispatchHearsFromTheNextEvent)
{
    Node* below = addNode();
    Node* top = addNode();
    auto* adder = listen(below, "below", true, false);
    bool added = false;
    adder->onTouchBegan = [this, top, &added](Touch*, Event*) {
        heard.push_back("below began");
        // The began of the second touch runs this callback again; the flag keeps it from adding
        // another "top" listener.
        if (!added) {
            added = true;
            listen(top, "top", true, false);
        }
        return true;
    };
    tap(1);
    began(2);
    // The new listener belongs to the topmost node, yet it hears nothing of finger 1, whose began
    // it missed. With finger 2 it takes its place ahead of "below".
    EXPECT_EQ(heard, (Strings{"below began", "below moved", "below ended", "top began", "below began"}));
}

TEST_F(EventsStage, FingersAreClaimedAndFollowedByTheirIds)
{
    Node* left = addNode();
    Node* right = addNode();
    // Each side takes only the fingers that go down on its half of the screen.
    for (auto side : {std::make_pair(left, std::string("left")), std::make_pair(right, std::string("right"))}) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        const bool isLeft = side.second == "left";
        const std::string name = side.second;
        // The claim is decided by position once, at the began. Later phases follow the finger's
        // id, wherever it moves.
        l->onTouchBegan = [isLeft](Touch* t, Event*) { return (t->getLocation().x < 100) == isLeft; };
        // Builds one callback for each phase. The name is copied into it because the loop variable
        // is gone by the time touches arrive.
        auto record = [this, name](const char* phase) {
            return [this, name, phase](Touch* t, Event*) {
                heard.push_back(name + " " + phase + " " + std::to_string(t->getID()));
            };
        };
        l->onTouchMoved = record("moved");
        l->onTouchEnded = record("ended");
        l->onTouchCancelled = record("cancelled");
        _dispatcher->addEventListenerWithSceneGraphPriority(l, side.first);
    }

    // The ids are neither zero-based nor adjacent, so code that takes an id for an index would
    // fail here.
    const intptr_t ids[2] = {7, 9};
    const Vec2 down[2] = {Vec2(50, 10), Vec2(150, 10)};
    const Vec2 along[2] = {Vec2(55, 10), Vec2(155, 10)};
    dispatchTouches(EventTouch::EventCode::BEGAN, 2, ids, down);
    dispatchTouches(EventTouch::EventCode::MOVED, 2, ids, along);
    ended(7, Vec2(55, 10));
    moved(9, Vec2(160, 10));
    finger(EventTouch::EventCode::CANCELLED, 9, Vec2(160, 10));
    // Right is the later sibling and is asked first, yet "left moved 7" comes first: a move goes
    // through the touches of the event in order and hands each to its claimant.
    EXPECT_EQ(heard, (Strings{"left moved 7", "right moved 9", "left ended 7", "right moved 9", "right cancelled 9"}));
}

TEST_F(EventsStage, FixedPrioritiesHearAroundTheSceneGraphInAscendingOrder)
{
    Node* node = addNode();
    // Registered out of order, so the ascending order heard below must come from sorting.
    for (int priority : {3, -1, 1, -5}) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, priority](Touch*, Event* e) {
            // A fixed-priority listener belongs to no node, so the event carries no current target
            // for it.
            EXPECT_EQ(e->getCurrentTarget(), nullptr);
            heard.push_back(std::to_string(priority));
            // Refusing leaves the touch open to everyone after, which lets one began show the
            // complete order.
            return false;
        };
        _dispatcher->addEventListenerWithFixedPriority(l, priority);
    }
    listen(node, "node", false, false);
    auto* zero = EventListenerTouchOneByOne::create();
    zero->onTouchBegan = [this](Touch*, Event*) {
        heard.push_back("zero");
        return false;
    };
    // Zero is the place of the scene graph between negative and positive priorities, so a fixed
    // listener may not take it; it stays unregistered and unheard.
    _dispatcher->addEventListenerWithFixedPriority(zero, 0);
    EXPECT_FALSE(zero->isRegistered());

    began();
    EXPECT_EQ(heard, (Strings{"-5", "-1", "node began", "1", "3"}));
}

TEST_F(EventsStage, SwallowingFixedListenerHidesTouchFromTheSceneGraph)
{
    listen(addNode(), "node");
    auto* guard = EventListenerTouchOneByOne::create();
    guard->setSwallowTouches(true);
    guard->onTouchBegan = [this](Touch*, Event*) {
        heard.push_back("guard began");
        return true;
    };
    // A negative priority puts the guard ahead of every node, so its claim with swallowing hides
    // the whole tap. It has no moved or ended callback, and the dispatch has to cope with that.
    _dispatcher->addEventListenerWithFixedPriority(guard, -1);
    tap();
    EXPECT_EQ(heard, Strings{"guard began"});
}

TEST_F(EventsStage, BackKeyIsPressedThenReleasedAsKeyCodeSix)
{
    Strings keys;
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&keys](EventKeyboard::KeyCode code, Event*) {
        // The cast pins the numeric value of the key code, so renumbering the enumeration fails
        // here even if its names stay the same.
        keys.push_back("pressed " + std::to_string(static_cast<int>(code)));
    };
    keyboard->onKeyReleased = [&keys](EventKeyboard::KeyCode code, Event*) {
        keys.push_back("released " + std::to_string(static_cast<int>(code)));
    };
    _dispatcher->addEventListenerWithFixedPriority(keyboard, 1);
    dispatchBackKey();
    EXPECT_EQ(keys, (Strings{"pressed 6", "released 6"}));
}

TEST_F(EventsStage, StoppedKeyEventReachesNoLaterListener)
{
    Strings keys;
    Node* node = addNode();
    auto* first = EventListenerKeyboard::create();
    first->onKeyReleased = [&keys](EventKeyboard::KeyCode, Event* e) {
        keys.push_back("node");
        // Listeners of the scene graph run before positive fixed priorities, so stopping here
        // keeps the event from the listener at priority 1.
        e->stopPropagation();
    };
    _dispatcher->addEventListenerWithSceneGraphPriority(first, node);
    auto* later = EventListenerKeyboard::create();
    later->onKeyReleased = [&keys](EventKeyboard::KeyCode, Event*) { keys.push_back("fixed"); };
    _dispatcher->addEventListenerWithFixedPriority(later, 1);

    // The second argument tells a press from a release; with false the onKeyReleased callbacks
    // run.
    EventKeyboard release(EventKeyboard::KeyCode::KEY_BACK, false);
    _dispatcher->dispatchEvent(&release);
    EXPECT_EQ(keys, Strings{"node"});
}

TEST_F(EventsStage, CustomEventsReachListenersOfTheirNameWithUserData)
{
    int payload = 42;
    Strings seen;
    _dispatcher->addCustomEventListener("logic_done", [&seen](EventCustom* e) {
        // User data travels as an untyped pointer, so sender and listener must agree on the type,
        // and the payload has to outlive the dispatch.
        seen.push_back("done " + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    auto* second = _dispatcher->addCustomEventListener(
        "logic_done", [&seen](EventCustom* e) { seen.push_back("done again " + e->getEventName()); });
    _dispatcher->addCustomEventListener("logic_begin", [&seen](EventCustom*) { seen.push_back("begin"); });
    ASSERT_NE(second, nullptr);
    // Custom listeners take fixed priority 1, so those of one name share it and are heard in the
    // order they were added.
    EXPECT_EQ(second->getFixedPriority(), 1);

    _dispatcher->dispatchCustomEvent("logic_done", &payload);
    // No listener carries this name, so the event passes without effect.
    _dispatcher->dispatchCustomEvent("test");
    EXPECT_EQ(seen, (Strings{"done 42", "done again logic_done"}));

    seen.clear();
    second->setEnabled(false);
    _dispatcher->dispatchCustomEvent("logic_done", &payload);
    // Removal goes by the exact name: "logic_begin" survives and is the last to be heard.
    _dispatcher->removeCustomEventListeners("logic_done");
    _dispatcher->dispatchCustomEvent("logic_done", &payload);
    _dispatcher->dispatchCustomEvent("logic_begin");
    EXPECT_EQ(seen, (Strings{"done 42", "begin"}));
}

TEST_F(EventsStage, DisabledDispatcherAndRemoveAllSilenceEveryone)
{
    listen(addNode(), "node");
    int custom = 0;
    _dispatcher->addCustomEventListener("x", [&custom](EventCustom*) { ++custom; });

    // Events sent while the dispatcher is off are dropped, not kept: after it is switched on,
    // custom counts 1, not 2.
    _dispatcher->setEnabled(false);
    tap();
    _dispatcher->dispatchCustomEvent("x");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(custom, 0);

    _dispatcher->setEnabled(true);
    _dispatcher->dispatchCustomEvent("x");
    EXPECT_EQ(custom, 1);
    // Covers node listeners and custom ones alike, so neither record changes afterwards.
    _dispatcher->removeAllEventListeners();
    tap();
    _dispatcher->dispatchCustomEvent("x");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(custom, 1);
}

TEST_F(EventsStage, RefusedRegistrationsLeaveTheListenerUnregistered)
{
    std::vector<std::string> lines;
    setLogObserver([&lines](const std::string& line) { lines.push_back(line); });
    auto* l = EventListenerTouchOneByOne::create();
    // The refusal leaves no trace on the listener, which is why it can still be registered at
    // priority 2 further down.
    _dispatcher->addEventListenerWithSceneGraphPriority(l, nullptr);
    EXPECT_FALSE(l->isRegistered());
    _dispatcher->addEventListenerWithSceneGraphPriority(nullptr, addNode());
    _dispatcher->addEventListenerWithFixedPriority(l, 2);
    _dispatcher->addEventListenerWithFixedPriority(l, 3); // already registered
    // The observer refers to a local vector, so it is taken off before that vector goes out of
    // scope.
    setLogObserver(nullptr);
    // The attempt at 3 neither moved the listener nor registered it twice. Together with the null
    // node and the null listener it accounts for the three log lines.
    EXPECT_EQ(l->getFixedPriority(), 2);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(_dispatcher->addCustomEventListener("", [](EventCustom*) {}), nullptr);
}
