/*
 * Pins down how a scene node orders, owns, runs, transforms and draws its children. Tests share
 * the fixture's director and journal: probe nodes and components write their names and callbacks
 * into the journal, whose order is then compared with a literal list. step() runs frames through
 * the director, while drawOrder() and direct visit() calls walk a tree without a frame. Nodes come
 * from create() owned by the autorelease pool, so a test that detaches one across frames, or
 * drains the pool, retains it first if it is still needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SceneProbes.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Component.h"

using namespace engine;
using namespace scene_probes;

namespace {

// An absolute tolerance: wide enough for float error in sines and products, far below the whole
// units in which the expected values differ.
constexpr float kEps = 1e-3f;

void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

void expectNear(const Rect& actual, const Rect& expected, const std::string& what)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, kEps) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, kEps) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, kEps) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, kEps) << what;
}

void expectNear(const Mat4& actual, const Mat4& expected, const std::string& what)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], kEps) << what << ", element " << i;
}

// Visits the tree once outside the director's frame and returns the draws in order.
Journal drawOrder(Node* root, Journal& journal)
{
    // Entries left by an earlier case or by stage callbacks would otherwise be counted as draws.
    journal.clear();
    // No renderer is passed, so the tree may hold only nodes that can draw without one.
    root->visit(nullptr, Mat4::IDENTITY, 0);
    return journal;
}

class NodeTest : public StageTest {};

} // namespace

// Draw order

TEST_F(NodeTest, DrawOrderFollowsZThenArrival)
{
    // One change to the tree. The z is used by Add and Reorder; Hide carries a zero that is not
    // read.
    struct Step {
        enum {
            Add,
            Reorder,
            Hide
        } kind;
        const char* name;
        int z;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"equal z keeps the order of addition",
         {{Step::Add, "a", 0}, {Step::Add, "b", 0}, {Step::Add, "c", 0}},
         {"root", "a", "b", "c"}},
        {"negative z draws before the parent, in arrival order",
         {{Step::Add, "a", 0}, {Step::Add, "b", -1}, {Step::Add, "c", 0}, {Step::Add, "d", 1}, {Step::Add, "e", -1}},
         {"b", "e", "root", "a", "c", "d"}},
        {"higher z draws later whatever the arrival",
         {{Step::Add, "top", 5}, {Step::Add, "mid", 2}, {Step::Add, "low", 0}},
         {"root", "low", "mid", "top"}},
        {"reordering to the same z moves a child after its equals",
         {{Step::Add, "a", 0}, {Step::Add, "b", 0}, {Step::Add, "c", 0}, {Step::Reorder, "a", 0}},
         {"root", "b", "c", "a"}},
        {"reordering below zero moves a child under the parent",
         {{Step::Add, "a", 0}, {Step::Add, "b", 0}, {Step::Reorder, "b", -3}},
         {"b", "root", "a"}},
        {"an invisible child is skipped",
         {{Step::Add, "a", 0}, {Step::Add, "b", 0}, {Step::Hide, "a", 0}},
         {"root", "b"}},
    };
    for (const Case& c : cases) {
        // Each case gets a new root, so arrival order starts afresh.
        ProbeNode* root = ProbeNode::create("root", &journal);
        for (const Step& s : c.steps) {
            // Steps run in list order. Reorder and Hide look the child up by name and use the
            // result unchecked, so the name must have been added by an earlier step.
            if (s.kind == Step::Add) root->addChild(ProbeNode::create(s.name, &journal), s.z);
            if (s.kind == Step::Reorder) root->reorderChild(root->getChildByName(s.name), s.z);
            if (s.kind == Step::Hide) root->getChildByName(s.name)->setVisible(false);
        }
        EXPECT_EQ(drawOrder(root, journal), c.expected) << c.what;
    }
}

TEST_F(NodeTest, InvisibleNodeHidesItsWholeSubtree)
{
    ProbeNode* root = ProbeNode::create("root", &journal);
    ProbeNode* branch = ProbeNode::create("branch", &journal);
    branch->addChild(ProbeNode::create("leaf", &journal));
    root->addChild(branch);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(drawOrder(root, journal), (Journal{"root", "branch", "leaf"}));
    branch->setVisible(false);
    EXPECT_EQ(drawOrder(root, journal), (Journal{"root"}));
}

TEST_F(NodeTest, SortingIsLazyAndStableForEqualZ)
{
    Node* root = Node::create();
    std::vector<Node*> added;
    // Every third child gets z 1 and the others z 0, so equal values are spread over the whole
    // list. With 40 children, a sort that is not stable would be likely to mix up equals.
    for (int i = 0; i < 40; ++i) {
        Node* child = Node::create();
        child->setTag(i);
        root->addChild(child, i % 3 == 0 ? 1 : 0);
        added.push_back(child);
    }
    // Nothing is sorted until asked: the children are still in arrival order.
    EXPECT_EQ(root->getChildren().at(0)->getTag(), 0);
    root->sortAllChildren();
    std::vector<int> tags;
    for (Node* child : root->getChildren()) tags.push_back(child->getTag());
    std::vector<int> expected;
    // Expected order: 1, 2, 4, 5 and so on up to 38 at z 0, followed by 0, 3, 6 up to 39 at z 1,
    // each group in order of arrival.
    for (int i = 0; i < 40; ++i) {
        if (i % 3 != 0) expected.push_back(i);
    }
    for (int i = 0; i < 40; i += 3) expected.push_back(i);
    EXPECT_EQ(tags, expected);
}

// Children: lookup, removal and bad input

TEST_F(NodeTest, ChildrenAreFoundByTagAndNameAndRemovedByThem)
{
    Node* root = Node::create();
    Node* tagged = Node::create();
    Node* named = Node::create();
    // The third argument chooses the overload: a number sets the tag and a string sets the name.
    root->addChild(tagged, 0, 7);
    root->addChild(named, 0, "panel");
    EXPECT_EQ(root->getChildByTag(7), tagged);
    EXPECT_EQ(root->getChildByName("panel"), named);
    EXPECT_EQ(root->getChildByName<Node*>("panel"), named);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    EXPECT_EQ(root->getChildByName("missing"), nullptr);
    EXPECT_EQ(tagged->getParent(), root);

    root->removeChildByTag(7);
    root->removeChildByName("panel");
    EXPECT_EQ(root->getChildrenCount(), 0u);
    // Removal gave up the parent's reference, but the pool has not been drained yet, so the node
    // can still be asked.
    EXPECT_EQ(tagged->getParent(), nullptr);
}

TEST_F(NodeTest, BadChildOperationsAreLoggedAndChangeNothing)
{
    Node* root = Node::create();
    Node* other = Node::create();
    Node* child = Node::create();
    root->addChild(child);

    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"a null child", [&] { root->addChild(nullptr); }},
        {"a null child with a z and a tag", [&] { root->addChild(nullptr, 1, 2); }},
        {"a child that has a parent", [&] { other->addChild(child); }},
        {"a node below itself", [&] { child->addChild(child); }},
        {"an ancestor below its descendant", [&] { child->addChild(root); }},
        {"removing a null child", [&] { root->removeChild(nullptr); }},
        {"removing a node that is not a child", [&] { other->removeChild(child); }},
        {"removing by a missing tag", [&] { root->removeChildByTag(99); }},
        {"reordering a stranger", [&] { other->reorderChild(child, 3); }},
    };
    // The cases run on one shared tree, so each must leave it exactly as it was or the following
    // ones would start from a different state.
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged by an earlier one cannot satisfy this
        // check.
        LogCapture logs;
        c.run();
        EXPECT_FALSE(logs.lines().empty()) << c.what << " was not logged";
        EXPECT_EQ(child->getParent(), root) << c.what;
        EXPECT_EQ(root->getChildrenCount(), 1u) << c.what;
        EXPECT_EQ(other->getChildrenCount(), 0u) << c.what;
        EXPECT_EQ(child->getChildrenCount(), 0u) << c.what;
        // Guards the ancestor case: accepting root below child would close a loop, and a later
        // traversal would not end.
        EXPECT_EQ(root->getParent(), nullptr) << c.what;
    }

    // Removing twice: the second removal only logs.
    child->retain();
    child->removeFromParent();
    {
        LogCapture logs;
        child->removeFromParent();
        root->removeChild(child);
        // Two lines for two calls: the first finds no parent to leave, and the second names a node
        // that is no longer a child.
        EXPECT_EQ(logs.lines().size(), 2u);
    }
    EXPECT_EQ(root->getChildrenCount(), 0u);
    child->release();
}

TEST_F(NodeTest, ChildOutlivingItsParentForgetsIt)
{
    Node* child = Node::create();
    child->retain();
    {
        Node* parent = Node::create();
        parent->addChild(child);
        // Draining drops the pool's reference, the only one on the parent, which is destroyed
        // here. The child survives through the reference taken above.
        AutoreleasePool::getInstance().drain();
    }
    // The dying parent has to clear this back pointer, as it would otherwise refer to freed
    // memory.
    EXPECT_EQ(child->getParent(), nullptr);
    child->release();
}

// Removal with and without clean-up

TEST_F(NodeTest, RemovalWithoutCleanupKeepsActionsSchedulesAndListenersPausedUntilReadded)
{
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);

    float actionTime = 0;
    int ticks = 0;
    int heard = 0;
    node->runAction(TickAction::create(&actionTime));
    node->schedule([&](float) { ++ticks; }, "tick");
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("ping", [&](EventCustom*) { ++heard; }), node);
    step(2);
    director->getEventDispatcher()->dispatchCustomEvent("ping");
    // These are assertions because the later checks compare for no change, which would pass
    // without meaning if nothing had ever run.
    ASSERT_GT(ticks, 0);
    ASSERT_GT(actionTime, 0);
    ASSERT_EQ(heard, 1);

    // After the frames above the scene may hold the last reference, so the node is kept alive
    // across its removal.
    node->retain();
    node->removeFromParentAndCleanup(false);
    EXPECT_FALSE(node->isRunning());
    int ticksOff = ticks;
    float timeOff = actionTime;
    step(3);
    director->getEventDispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(ticks, ticksOff) << "a schedule ran off stage";
    EXPECT_EQ(actionTime, timeOff) << "an action ran off stage";
    EXPECT_EQ(heard, 1) << "a listener heard off stage";
    // The action and the schedule are still registered although they did not advance: leaving the
    // stage without clean-up pauses them and does not drop them.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(node->isScheduled("tick"));

    scene->addChild(node);
    // The scene holds the node again, so the temporary reference can go.
    node->release();
    step(2);
    director->getEventDispatcher()->dispatchCustomEvent("ping");
    // Nothing was registered again after the return, so growth here means the old action and
    // schedule were resumed.
    EXPECT_GT(ticks, ticksOff);
    EXPECT_GT(actionTime, timeOff);
    EXPECT_EQ(heard, 2);

    // With clean-up everything is gone for good, even when the node comes back.
    node->retain();
    node->removeFromParentAndCleanup(true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    scene->addChild(node);
    node->release();
    // Counts are taken anew, because the two frames after the return have moved them on.
    int ticksAfterCleanup = ticks;
    float timeAfterCleanup = actionTime;
    step(2);
    director->getEventDispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(ticks, ticksAfterCleanup);
    EXPECT_EQ(actionTime, timeAfterCleanup);
    EXPECT_EQ(heard, 2);
}

TEST_F(NodeTest, CleanupReachesTheWholeSubtree)
{
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    float time = 0;
    child->runAction(TickAction::create(&time));
    child->schedule([](float) {}, "k");
    step();
    // Keeps the parent, and through it the child, alive so that the child can be asked after the
    // removal.
    parent->retain();
    // Called without an argument this cleans up as well, and the clean-up must go down to the
    // child, which carries the action and the schedule.
    parent->removeFromParent();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("k"));
    parent->release();
}

TEST_F(NodeTest, SchedulesAndActionsWaitUntilTheNodeRuns)
{
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    step();
    Node* node = Node::create();
    int ticks = 0;
    float time = 0;
    // Registering before the node is on stage is allowed; the entry stays paused until the node
    // starts running.
    node->schedule([&](float) { ++ticks; }, "k");
    node->runAction(TickAction::create(&time));
    // The node has no parent yet, so without this reference it could be freed with the pool while
    // the frames below run.
    node->retain();
    step(2);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(time, 0);
    scene->addChild(node);
    node->release();
    step(2);
    EXPECT_GT(ticks, 0);
    EXPECT_GT(time, 0);
}

TEST_F(NodeTest, DestroyedNodeLeavesNoListenerOrScheduleBehind)
{
    int heard = 0;
    {
        Node* node = Node::create();
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            EventListenerCustom::create("ping", [&](EventCustom*) { ++heard; }), node);
        node->schedule([](float) {}, "k");
        // Nothing retained the node, so this destroys it while its listener and its schedule are
        // still registered.
        AutoreleasePool::getInstance().drain();
    }
    // The listener pointed at the dead node: dispatching must neither crash nor reach it.
    director->getEventDispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(heard, 0);
    // Gives the scheduler a frame in which a schedule left behind would be called on the destroyed
    // node.
    step();
}

// Running state

TEST_F(NodeTest, StageCallbacksReachChildrenAndLateArrivals)
{
    Scene* scene = Scene::create();
    ProbeNode* early = ProbeNode::create("early", &journal, true);
    early->addChild(ProbeNode::create("inner", &journal, true));
    scene->addChild(early);
    director->runWithScene(scene);
    step();
    // Each callback passes through the whole subtree, parent first, before the next one begins:
    // both enters, then both didFinish calls, and only then the draws.
    EXPECT_EQ(journal, (Journal{"early:enter", "inner:enter", "early:didFinish", "inner:didFinish", "early", "inner"}));
    EXPECT_TRUE(early->isRunning());

    journal.clear();
    ProbeNode* late = ProbeNode::create("late", &journal, true);
    scene->addChild(late);
    // The scene is already running, so both callbacks arrive within addChild, without waiting for
    // a frame.
    EXPECT_EQ(journal, (Journal{"late:enter", "late:didFinish"}));

    journal.clear();
    early->retain();
    early->removeFromParent();
    // Leaving also goes in whole passes: exitStart, then exit, then cleanup, each from parent to
    // child. The last pass is there because removeFromParent cleans up.
    EXPECT_EQ(journal, (Journal{"early:exitStart", "inner:exitStart", "early:exit", "inner:exit", "early:cleanup",
                                "inner:cleanup"}));
    EXPECT_FALSE(early->isRunning());
    early->release();
}

TEST_F(NodeTest, GetSceneFindsTheRootScene)
{
    Scene* scene = Scene::create();
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    // Without a scene at the top of the chain there is nothing to find; once a is added below one,
    // b finds it two levels up.
    EXPECT_EQ(b->getScene(), nullptr);
    scene->addChild(a);
    EXPECT_EQ(b->getScene(), scene);
    EXPECT_EQ(scene->getScene(), scene);
}

// Components

namespace {

// Records its life-cycle callbacks in a journal as name and event, and counts its updates and
// their total time. The journal is borrowed, so it must outlive the component.
class CountingComponent : public Component {
public:
    static CountingComponent* create(const std::string& name, Journal* journal)
    {
        auto* c = new CountingComponent();
        c->setName(name);
        c->_journal = journal;
        // The caller gets no reference of its own; a component read after its removal has to be
        // retained first.
        c->autorelease();
        return c;
    }
    void onAdd() override { _journal->push_back(_name + ":add"); }
    void onRemove() override { _journal->push_back(_name + ":remove"); }
    void onEnter() override { _journal->push_back(_name + ":enter"); }
    void onExit() override { _journal->push_back(_name + ":exit"); }
    void update(float dt) override
    {
        ++updates;
        time += dt;
    }
    int updates = 0;
    float time = 0;

private:
    Journal* _journal = nullptr;
};

} // namespace

TEST_F(NodeTest, ComponentsFollowTheirOwnerOnStageAndUpdateEveryFrame)
{
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* node = Node::create();
    node->retain();
    auto* sound = CountingComponent::create("sound", &journal);
    // The node gives up its reference when the component is removed, and the test still reads the
    // owner after that.
    sound->retain();
    EXPECT_TRUE(node->addComponent(sound));
    EXPECT_EQ(sound->getOwner(), node);
    EXPECT_EQ(node->getComponent("sound"), sound);

    step(2);
    EXPECT_EQ(sound->updates, 0) << "updated off stage";

    scene->addChild(node);
    node->release();
    step(3);
    // Exactly one update for each of the three frames, so updating starts with the first frame
    // after the node goes on stage.
    EXPECT_EQ(sound->updates, 3);
    // The stage steps by a sixtieth of a second, so three frames add up to 0.05 seconds.
    EXPECT_NEAR(sound->time, 3.0f / 60.0f, 1e-5f);
    // The node's own update slot stays free.
    node->scheduleUpdate();
    step();
    // Four and not five: the node's own scheduled update neither replaces the component's nor
    // makes it run twice in a frame.
    EXPECT_EQ(sound->updates, 4);

    node->retain();
    // Without clean-up the component stays attached and merely waits, so it carries on at five
    // after the node returns.
    node->removeFromParentAndCleanup(false);
    step(2);
    EXPECT_EQ(sound->updates, 4);
    scene->addChild(node);
    node->release();
    step();
    EXPECT_EQ(sound->updates, 5);

    EXPECT_TRUE(node->removeComponent("sound"));
    EXPECT_EQ(sound->getOwner(), nullptr);
    EXPECT_FALSE(node->removeComponent("sound"));
    // The first enter comes with the node's arrival on stage, not with addComponent, as the node
    // was off stage then. Removing the component from a running node sends exit before remove.
    EXPECT_EQ(journal,
              (Journal{"sound:add", "sound:enter", "sound:exit", "sound:enter", "sound:exit", "sound:remove"}));
    sound->release();
}

TEST_F(NodeTest, ComponentsAreRefusedWhenNullOwnedOrNamedTwice)
{
    Node* a = Node::create();
    Node* b = Node::create();
    auto* first = CountingComponent::create("c", &journal);
    ASSERT_TRUE(a->addComponent(first));
    // Starts after the valid addition, so the three lines counted below belong to the three
    // refusals.
    LogCapture logs;
    EXPECT_FALSE(a->addComponent(nullptr));
    EXPECT_FALSE(b->addComponent(first));
    // A different component with a name already used on this node; the lookup below shows that the
    // first one keeps its place.
    EXPECT_FALSE(a->addComponent(CountingComponent::create("c", &journal)));
    EXPECT_EQ(logs.lines().size(), 3u);
    EXPECT_EQ(a->getComponent("c"), first);
    EXPECT_EQ(b->getComponent("c"), nullptr);
}

// Transforms

TEST_F(NodeTest, NodeToParentTransformTable)
{
    // One row of geometry with its expected results. Rows are filled by position, so the order of
    // the fields must match the order of the values in the table.
    struct Case {
        const char* what;
        Vec2 position;
        Vec2 anchor;
        bool ignoreAnchor;
        Size size;
        float scaleX, scaleY;
        // Two equal values make a plain clockwise rotation; a value in one of them alone turns a
        // single axis.
        float rotationSkewX, rotationSkewY;
        float skewX, skewY;
        // A point in the node's own space, followed by the place where the parent should see it.
        Vec2 local;
        Vec2 inParent;
        Rect box;
    };
    const Size s(100, 50);
    const std::vector<Case> cases = {
        {"identity", {0, 0}, {0, 0}, false, s, 1, 1, 0, 0, 0, 0, {10, 20}, {10, 20}, {0, 0, 100, 50}},
        {"position moves the origin",
         {30, 40},
         {0, 0},
         false,
         s,
         1,
         1,
         0,
         0,
         0,
         0,
         {10, 20},
         {40, 60},
         {30, 40, 100, 50}},
        {"the anchor point sits on the position",
         {100, 100},
         {0.5f, 0.5f},
         false,
         s,
         1,
         1,
         0,
         0,
         0,
         0,
         {0, 0},
         {50, 75},
         {50, 75, 100, 50}},
        {"an ignored anchor puts the corner on the position",
         {100, 100},
         {0.5f, 0.5f},
         true,
         s,
         1,
         1,
         0,
         0,
         0,
         0,
         {0, 0},
         {100, 100},
         {100, 100, 100, 50}},
        {"rotation is clockwise: +x goes to -y",
         {0, 0},
         {0, 0},
         false,
         s,
         1,
         1,
         90,
         90,
         0,
         0,
         {10, 0},
         {0, -10},
         {0, -100, 50, 100}},
        {"rotation is clockwise: +y goes to +x",
         {0, 0},
         {0, 0},
         false,
         s,
         1,
         1,
         90,
         90,
         0,
         0,
         {0, 10},
         {10, 0},
         {0, -100, 50, 100}},
        {"rotation turns around the anchor",
         {100, 100},
         {0.5f, 0.5f},
         false,
         s,
         1,
         1,
         90,
         90,
         0,
         0,
         {100, 25},
         {100, 50},
         {75, 50, 50, 100}},
        {"scale grows from the anchor",
         {100, 100},
         {0.5f, 0.5f},
         false,
         s,
         2,
         3,
         0,
         0,
         0,
         0,
         {100, 50},
         {200, 175},
         {0, 25, 200, 150}},
        {"an ignored anchor still scales around the anchor",
         {0, 0},
         {0.5f, 0.5f},
         true,
         s,
         2,
         2,
         0,
         0,
         0,
         0,
         {0, 0},
         {-50, -25},
         {-50, -25, 200, 100}},
        {"a negative scale mirrors",
         {0, 0},
         {0, 0},
         false,
         s,
         -1,
         1,
         0,
         0,
         0,
         0,
         {10, 0},
         {-10, 0},
         {-100, 0, 100, 50}},
        {"skew x slants the y axis towards x",
         {0, 0},
         {0, 0},
         false,
         s,
         1,
         1,
         0,
         0,
         45,
         0,
         {0, 10},
         {10, 10},
         {0, 0, 150, 50}},
        {"skew y slants the x axis towards y",
         {0, 0},
         {0, 0},
         false,
         s,
         1,
         1,
         0,
         0,
         0,
         45,
         {10, 0},
         {10, 10},
         {0, 0, 100, 150}},
        {"rotation skew x turns only the y axis",
         {0, 0},
         {0, 0},
         false,
         s,
         1,
         1,
         90,
         0,
         0,
         0,
         {0, 10},
         {10, 0},
         {0, 0, 150, 0}},
        {"rotation skew y turns only the x axis",
         {0, 0},
         {0, 0},
         false,
         s,
         1,
         1,
         0,
         90,
         0,
         0,
         {10, 0},
         {0, -10},
         {0, -100, 0, 150}},
    };
    // All the geometry is set before the first read. In the row that scales from the anchor, local
    // (100, 50) lies (50, 25) from the centre, becomes (100, 75) when scaled by 2 and 3, and lands
    // on (200, 175) after adding the position.
    for (const Case& c : cases) {
        Node* node = Node::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotationSkewX(c.rotationSkewX);
        node->setRotationSkewY(c.rotationSkewY);
        node->setSkewX(c.skewX);
        node->setSkewY(c.skewY);
        expectNear(node->getNodeToParentTransform().transformPoint(c.local), c.inParent, c.what);
        AffineTransform t = node->getNodeToParentAffineTransform();
        // The way back exists only if the transform keeps some area. Turning one axis alone by 90
        // degrees lays both axes on one line, so the two rotation skew rows skip this check.
        if (std::fabs(t.a * t.d - t.b * t.c) > kEps) {
            expectNear(node->getParentToNodeTransform().transformPoint(c.inParent), c.local,
                       std::string(c.what) + " (inverse)");
        }
        // The box encloses the transformed corners along the parent's axes: a skew of 45 degrees
        // shifts the top edge by its height, so the width grows to 100 + 50 = 150.
        expectNear(node->getBoundingBox(), c.box, std::string(c.what) + " (bounding box)");
    }
}

TEST_F(NodeTest, GeometryChangesAfterAReadAreSeen)
{
    Node* node = Node::create();
    node->setContentSize(Size(10, 10));
    // This read comes first on purpose: a matrix kept from it would give wrong results after the
    // changes below.
    expectNear(node->getNodeToParentTransform().transformPoint(Vec2(1, 1)), Vec2(1, 1), "before");
    node->setPosition(5, 0);
    node->setAnchorPoint(Vec2(1, 0));
    // The anchor is now 10 points to the right, so x is 1 - 10 + 5 = -4. Widening the node to 20
    // moves the anchor again and gives 1 - 20 + 5 = -14.
    expectNear(node->getNodeToParentTransform().transformPoint(Vec2(1, 1)), Vec2(-4, 1), "moved");
    node->setContentSize(Size(20, 10));
    expectNear(node->getNodeToParentTransform().transformPoint(Vec2(1, 1)), Vec2(-14, 1), "resized");
}

TEST_F(NodeTest, NestedConversionsGoThroughEveryAncestor)
{
    Node* grand = Node::create();
    grand->setPosition(100, 200);
    grand->setScale(2);
    Node* parent = Node::create();
    parent->setPosition(10, 0);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setContentSize(Size(4, 2));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(5, 0);
    grand->addChild(parent);
    parent->addChild(child);

    // Anchor (2, 1) -> (5, 0) in the parent -> turned clockwise and moved: (10, -5) -> doubled and moved.
    expectNear(child->convertToWorldSpace(Vec2(2, 1)), Vec2(120, 190), "to world");
    // The AR forms measure from the anchor, so (0, 0) here is the same point as (2, 1) above.
    expectNear(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(120, 190), "to world from the anchor");
    // Two points right of the anchor is (7, 0) in the parent, (10, -7) after its turn and move,
    // and (120, 186) after doubling and adding (100, 200).
    expectNear(child->convertToWorldSpace(Vec2(4, 1)), Vec2(120, 186), "to world, right edge");
    expectNear(child->convertToNodeSpace(Vec2(120, 186)), Vec2(4, 1), "to node");
    expectNear(child->convertToNodeSpaceAR(Vec2(120, 190)), Vec2(0, 0), "to node from the anchor");
    expectNear(child->getWorldToNodeTransform().transformPoint(Vec2(120, 190)), Vec2(2, 1), "world to node");
    // The outermost matrix stands on the left, since the product applies to a point from right to
    // left.
    expectNear(
        child->getNodeToWorldTransform(),
        grand->getNodeToParentTransform() * parent->getNodeToParentTransform() * child->getNodeToParentTransform(),
        "node to world");
}

TEST_F(NodeTest, AdditionalTransformAppliesAfterTheNodesOwn)
{
    Node* node = Node::create();
    node->setPosition(10, 0);
    Mat4 doubling = Mat4::scaling(2, 2);
    node->setAdditionalTransform(&doubling);
    // Own first (to (10, 0)), then doubled; the other order would give (10, 0).
    expectNear(node->getNodeToParentTransform().transformPoint(Vec2(0, 0)), Vec2(20, 0), "with");
    node->setAdditionalTransform(nullptr);
    expectNear(node->getNodeToParentTransform().transformPoint(Vec2(0, 0)), Vec2(10, 0), "removed");

    // A matrix set directly replaces the computed one, including the position (10, 0) that the
    // node still has.
    node->setNodeToParentTransform(Mat4::translation(5, 5));
    expectNear(node->getNodeToParentTransform().transformPoint(Vec2(0, 0)), Vec2(5, 5), "set directly");
    // The next geometry change computes the matrix from the properties again: the result is (1,
    // 1), not (6, 6), so the direct matrix is gone rather than added to.
    node->setPosition(1, 1);
    expectNear(node->getNodeToParentTransform().transformPoint(Vec2(0, 0)), Vec2(1, 1), "recomputed");
}

TEST_F(NodeTest, NormalizedPositionIsAFractionOfTheParentsSize)
{
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    Node* early = Node::create();
    // There is no parent size yet, so the fraction has to be kept and resolved later: 0.5 x 200 =
    // 100 and 0.25 x 100 = 25.
    early->setNormalizedPosition(Vec2(0.5f, 0.25f));
    parent->addChild(early);
    expectNear(early->getPosition(), Vec2(100, 25), "set before adding");
    Node* late = Node::create();
    parent->addChild(late);
    late->setNormalizedPosition(Vec2(1, 1));
    expectNear(late->getPosition(), Vec2(200, 100), "set after adding");
}

// The draw traversal

TEST_F(NodeTest, VisitPassesModelViewDownAndKeepsTheDirectorsMatrixOnTheNode)
{
    ProbeNode* root = ProbeNode::create("root", nullptr);
    root->setPosition(100, 0);
    ProbeNode* child = ProbeNode::create("child", nullptr);
    child->setPosition(0, 50);
    child->setRotation(90);
    root->addChild(child);

    root->visit(nullptr, Mat4::scaling(2, 2), 0);
    // The root has no parent, so the child's world matrix holds just the two nodes' own
    // transforms; the matrix given to visit comes in front of it.
    Mat4 expected = Mat4::scaling(2, 2) * child->getNodeToWorldTransform();
    expectNear(child->lastTransform, expected, "draw's transform");
    expectNear(child->matrixWhileDrawing, expected, "director's matrix");
    expectNear(root->matrixWhileDrawing, Mat4::scaling(2, 2) * root->getNodeToParentTransform(), "root's matrix");
    expectNear(child->getModelViewTransform(), expected, "kept model-view");
    // Popped back after the traversal.
    EXPECT_EQ(director->getMatrix(), Mat4::IDENTITY);
}

TEST_F(NodeTest, TransformDirtyFlagMarksOnlyChangedModelViews)
{
    ProbeNode* root = ProbeNode::create("root", nullptr);
    ProbeNode* child = ProbeNode::create("child", nullptr);
    ProbeNode* sibling = ProbeNode::create("sibling", nullptr);
    root->addChild(child);
    root->addChild(sibling);
    root->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_TRUE(child->lastFlags & kFlagsTransformDirty) << "the first visit must build everything";

    // Nothing changed since the last visit, so the flag must be cleared again; otherwise nodes
    // would rebuild on each traversal.
    root->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_FALSE(child->lastFlags & kFlagsTransformDirty);
    EXPECT_FALSE(root->lastFlags & kFlagsTransformDirty);

    child->setPosition(3, 0);
    root->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_TRUE(child->lastFlags & kFlagsTransformDirty);
    // The change stays on the branch where it was made: a sibling below the same parent keeps its
    // model-view.
    EXPECT_FALSE(sibling->lastFlags & kFlagsTransformDirty);

    root->setScale(2);
    root->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_TRUE(sibling->lastFlags & kFlagsTransformDirty) << "a parent's change reaches its children";

    sibling->setContentSize(Size(5, 5));
    root->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_TRUE(sibling->lastFlags & kFlagsContentSizeDirty);
    // Unlike a parent's transform, a size change concerns the node itself and does not reach its
    // sibling.
    EXPECT_FALSE(child->lastFlags & kFlagsContentSizeDirty);

    // Visited under another parent transform (a render texture): the model-view changed.
    root->visit(nullptr, Mat4::translation(1, 0), 0);
    EXPECT_TRUE(child->lastFlags & kFlagsTransformDirty);
}

TEST_F(NodeTest, PlainVisitDrawsTheNodeOnItsOwn)
{
    Node* parent = Node::create();
    parent->setPosition(300, 300);
    ProbeNode* node = ProbeNode::create("node", nullptr);
    node->setPosition(10, 20);
    parent->addChild(node);
    // Called without arguments, visit leaves out the parent's transform: the node draws at (10,
    // 20), not at (310, 320).
    node->visit();
    EXPECT_EQ(node->lastTransform, Mat4::translation(10, 20));
}

// Opacity and colour

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(128);
    grandchild->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "no cascade by default";

    // Turning the cascade on updates the children at once, without setting an opacity again: 128 x
    // 128 / 255 is 64 when cut to a whole number.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128) << "the child does not cascade";
    child->setCascadeOpacityEnabled(true);
    // The grandchild now multiplies with what its parent displays, not with the parent's real
    // opacity: 64 x 128 / 255 gives 32.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 32);
    EXPECT_EQ(child->getOpacity(), 128) << "the real opacity is kept";

    Node* late = Node::create();
    late->setOpacity(255);
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128) << "an added child gets the cascade";
    late->removeFromParent();
    EXPECT_EQ(late->getDisplayedOpacity(), 255) << "a removed child loses it";

    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // The child still cascades its own 128, so the grandchild goes up from 32 to 64 and not back
    // to 128.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    parent->setColor(Color3B(255, 128, 0));
    child->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
    parent->setCascadeColorEnabled(true);
    // Channel by channel, (255, 128, 0) times (128, 255, 255) over 255 gives (128, 128, 0), while
    // the real colour stays as it was set.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTest, GetScaleLogsWhenTheAxesDiffer)
{
    Node* node = Node::create();
    node->setScale(2, 3);
    LogCapture logs;
    // With different axes the x scale is returned, and the single log line warns that one number
    // cannot describe both.
    EXPECT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(logs.lines().size(), 1u);
}
