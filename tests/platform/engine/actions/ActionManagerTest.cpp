/*
 * Checks how the action manager owns, steps and drops actions, above all when actions are added or
 * removed while a pass over them is under way. Most tests run a Recorder, which counts its calls
 * in a shared Journal, and then compare the counts after a known number of steps. Tests about
 * lifetime drain the autorelease pool first, so that the references left are those of the manager,
 * the scene or the test itself. Entries step in the order in which nodes got their first action,
 * and several tests rely on that order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ActionStage.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "support/LogCapture.h"

using namespace engine;
using actions_test::ActionStage;
using actions_test::kFrame;
using actions_test::ProbeNode;

namespace {

// Call counts that outlive the action writing them, so a test can still read them after the action
// is destroyed.
struct Journal {
    int starts = 0;
    int updates = 0;
    int stops = 0;
    int deaths = 0;
    // Starts outside the 0 to 1 range of progress, so an action that was never updated differs
    // from one updated with 0.
    float lastT = -1.0f;
};

// An interval action that writes down every call it gets, and may act from inside its update. It shares its
// journal: a recorder still in the autorelease pool dies after the test body.
class Recorder : public ActionInterval {
public:
    // Returns an autoreleased action: once the pool is drained, whoever runs the action is its
    // only owner. An empty callback means that the update is only recorded.
    static Recorder* create(float duration, std::shared_ptr<Journal> journal,
                            std::function<void(Recorder*)> onUpdate = {})
    {
        auto* action = new Recorder(journal);
        action->initWithDuration(duration);
        action->_onUpdate = std::move(onUpdate);
        action->autorelease();
        return action;
    }
    // A clone writes to the same journal and runs the same callback, so counts from both add up.
    Recorder* clone() const override { return create(_duration, _journal, _onUpdate); }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        ++_journal->starts;
    }
    void stop() override
    {
        ++_journal->stops;
        ActionInterval::stop();
    }
    void update(float t) override
    {
        // The counts are written before the callback runs, because the callback may look at the
        // journal or remove this very action.
        ++_journal->updates;
        _journal->lastT = t;
        if (_onUpdate) _onUpdate(this);
    }

protected:
    explicit Recorder(std::shared_ptr<Journal> journal) : _journal(std::move(journal)) {}
    // Destruction is counted here, which lets tests tell being stopped from being released.
    ~Recorder() override { ++_journal->deaths; }

private:
    std::shared_ptr<Journal> _journal;
    std::function<void(Recorder*)> _onUpdate;
};

using testing_support::LogCapture;

} // namespace

class ActionManagerTest : public ActionStage {};

// An action of 0.1 s at 60 frames per second takes six steps. Neither the action nor the node has
// another owner after the drain, so both must live through five steps and die in the sixth.
TEST_F(ActionManagerTest, HoldsActionAndTargetWhileRunningAndLetsGoWhenDone)
{
    int nodeDeaths = 0;
    auto journal = std::make_shared<Journal>();
    Node* node = ProbeNode::create(&nodeDeaths);
    // The node has no parent and is not on stage; passing false for paused makes the action run
    // anyway.
    manager()->addAction(Recorder::create(0.1f, journal), node, false);
    drain();
    EXPECT_EQ(journal->deaths, 0);
    EXPECT_EQ(nodeDeaths, 0);
    EXPECT_EQ(journal->starts, 1);

    step(5);
    EXPECT_EQ(journal->stops, 0);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 1u);
    step();
    EXPECT_EQ(journal->lastT, 1.0f);
    EXPECT_EQ(journal->stops, 1);
    EXPECT_EQ(journal->deaths, 1);
    // The manager held the last reference, so the node pointer must not be used from here on.
    EXPECT_EQ(nodeDeaths, 1);
    EXPECT_EQ(journal->updates, 6);
}

// Outside a pass nothing is iterating over the entries, so removal stops the action and frees both
// it and its node before the call returns.
TEST_F(ActionManagerTest, StoppingOutsideAPassStopsAndReleasesAtOnce)
{
    int nodeDeaths = 0;
    auto journal = std::make_shared<Journal>();
    Node* node = ProbeNode::create(&nodeDeaths);
    manager()->addAction(Recorder::create(1.0f, journal), node, false);
    manager()->addAction(RepeatForever::create(RotateBy::create(1.0f, 90)), node, false);
    drain();
    step(2);
    manager()->removeAllActionsFromTarget(node);
    EXPECT_EQ(journal->stops, 1);
    EXPECT_EQ(journal->deaths, 1);
    EXPECT_EQ(nodeDeaths, 1);
    // Stepping again shows that no entry for the destroyed node was left behind.
    step(2);
}

TEST_F(ActionManagerTest, TagsFindAndRemoveActions)
{
    LogCapture logs;
    Node* node = addNode();
    auto first = std::make_shared<Journal>();
    auto second = std::make_shared<Journal>();
    auto other = std::make_shared<Journal>();
    Action* a = node->runAction(Recorder::create(1.0f, first));
    Action* b = node->runAction(Recorder::create(1.0f, second));
    Action* c = node->runAction(Recorder::create(1.0f, other));
    a->setTag(7);
    b->setTag(7);
    c->setTag(8);
    // Two actions carry tag 7; the lookup answers the one added first.
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getActionByTag(8), c);
    EXPECT_EQ(node->getActionByTag(9), nullptr);

    // Removes a single match, so b keeps running under the same tag.
    node->stopActionByTag(7);
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(node->getActionByTag(7), b);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);

    // This recorder reuses the first journal, which already holds one stop. That is why two are
    // expected below.
    node->runAction(Recorder::create(1.0f, first))->setTag(7);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(second->stops, 1);
    EXPECT_EQ(first->stops, 2);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    // The invalid tag is refused with one log line and removes nothing.
    manager()->removeActionByTag(Action::kInvalidTag, node);
    EXPECT_EQ(logs.lines().size(), 1u);
    // The pool is not drained in this test, so c stays valid after the manager lets go of it and
    // can be passed in again.
    node->stopAction(c);
    EXPECT_EQ(other->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Removing what is no longer there does nothing.
    node->stopAction(c);
    EXPECT_EQ(other->stops, 1);
}

TEST_F(ActionManagerTest, PausedTargetWaitsAndGoesOnWhereItWas)
{
    Node* node = addNode();
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    manager()->pauseTarget(node);
    EXPECT_TRUE(manager()->isTargetPaused(node));
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    manager()->resumeTarget(node);
    // The helper answers the running frame count, of which 60 were used above, 30 of them paused.
    // The remaining half of the move takes 30 more.
    EXPECT_EQ(runToEnd(node) - 60, 30);
    EXPECT_EQ(node->getPositionX(), 60.0f);

    // A node off stage starts its actions paused; coming on stage sets them going.
    Node* offStage = Node::create();
    offStage->runAction(MoveBy::create(0.5f, Vec2(0, 30)));
    step(10);
    EXPECT_EQ(offStage->getPositionY(), 0.0f);
    _root->addChild(offStage);
    step(30);
    EXPECT_EQ(offStage->getPositionY(), 30.0f);
}

TEST_F(ActionManagerTest, AnActionRunsOnOneTargetAtATime)
{
    LogCapture logs;
    Node* a = addNode();
    Node* b = addNode();
    auto journal = std::make_shared<Journal>();
    Action* action = a->runAction(Recorder::create(1.0f, journal));
    // The second start is refused with a log line, and the action stays with its first node.
    b->runAction(action);
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(journal->starts, 1);

    // A member of a running sequence is running too.
    auto* move = MoveBy::create(1.0f, Vec2(1, 1));
    a->runAction(Sequence::create(move, nullptr));
    // The step lets the sequence reach its member before that member is offered to another node.
    step();
    b->runAction(move);
    EXPECT_EQ(logs.lines().size(), 2u);
}

TEST_F(ActionManagerTest, ActionRemovingItselfInItsOwnStepIsStoppedWhenTheStepReturns)
{
    Node* node = addNode();
    auto journal = std::make_shared<Journal>();
    bool targetStillThere = false;
    node->runAction(Recorder::create(1.0f, journal, [&](Recorder* self) {
        // Removal from inside the action's own update must be put off: its target is still set
        // afterwards and stop has not been called, since the rest of the update may need both.
        self->getOriginalTarget()->stopAction(self);
        targetStillThere = self->getTarget() != nullptr;
        EXPECT_EQ(journal->stops, 0);
    }));
    drain();
    step();
    EXPECT_TRUE(targetStillThere);
    EXPECT_EQ(journal->updates, 1);
    EXPECT_EQ(journal->stops, 1);
    // After the drain the manager was the only owner, so it had to keep the action alive until its
    // update returned.
    EXPECT_EQ(journal->deaths, 1);
    step(3);
    EXPECT_EQ(journal->updates, 1);
}

TEST_F(ActionManagerTest, CompletionStoppingEveryActionOfItsNode)
{
    Node* node = addNode();
    auto member = std::make_shared<Journal>();
    auto sibling = std::make_shared<Journal>();
    // The first member stops the sequence it belongs to. Whether the next member still gets
    // started in that step is left open; what counts is that starts and stops balance.
    node->runAction(Sequence::create(CallFunc::create([node] { node->stopAllActions(); }),
                                     Recorder::create(1.0f, member), nullptr));
    node->runAction(Recorder::create(1.0f, sibling));
    step();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sibling->updates, 0);
    EXPECT_EQ(sibling->stops, 1);
    EXPECT_EQ(member->starts, member->stops);
    const int memberUpdates = member->updates;
    step(5);
    EXPECT_EQ(member->updates, memberUpdates);
    EXPECT_EQ(sibling->updates, 0);
}

TEST_F(ActionManagerTest, NodeRemovedAndReleasedMidPassLivesUntilThePassEnds)
{
    int deaths = 0;
    Node* victim = ProbeNode::create(&deaths);
    Node* killer = addNode();
    auto journal = std::make_shared<Journal>();
    int deathsSeenInside = -1;
    // The killer gets its action first and so steps before the victim, whose entry is still
    // waiting in the same pass.
    killer->runAction(CallFunc::create([&] {
        victim->removeFromParentAndCleanup(true);
        // Initialised to -1 above, so a callback that never ran would not pass for zero deaths.
        deathsSeenInside = deaths;
    }));
    _root->addChild(victim);
    victim->runAction(Recorder::create(1.0f, journal));
    victim->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), MoveBy::create(0.1f, Vec2(-1, 0)), nullptr)));
    drain();
    step();
    EXPECT_EQ(deathsSeenInside, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(journal->updates, 0);
    EXPECT_EQ(journal->stops, 1);
    EXPECT_EQ(journal->deaths, 1);
    step(3);
}

TEST_F(ActionManagerTest, TargetLosingItsLastOtherOwnerMidPassKeepsRunning)
{
    int deaths = 0;
    Node* loose = ProbeNode::create(&deaths);
    loose->retain();
    drain();
    Node* releaser = addNode();
    // Gives up the test's own reference, the last one besides the manager's, while the pass is
    // running.
    releaser->runAction(CallFunc::create([loose] { loose->release(); }));
    manager()->addAction(MoveBy::create(0.1f, Vec2(6, 0)), loose, false);
    step();
    EXPECT_EQ(deaths, 0);
    // Six units over six frames make one unit per step.
    EXPECT_NEAR(loose->getPositionX(), 1.0f, 1e-3f);
    // The sixth step ends the move, the manager lets go, and the node is destroyed.
    step(5);
    EXPECT_EQ(deaths, 1);
}

TEST_F(ActionManagerTest, ActionsOfALaterNodeRemovedMidPassDoNotStep)
{
    Node* first = addNode();
    Node* second = addNode();
    auto journal = std::make_shared<Journal>();
    first->runAction(CallFunc::create([second] { second->stopAllActions(); }));
    second->runAction(Recorder::create(1.0f, journal));
    step();
    EXPECT_EQ(journal->updates, 0);
    EXPECT_EQ(journal->stops, 1);
}

TEST_F(ActionManagerTest, ActionsAddedDuringAPassTakeTheirFirstStepInTheNext)
{
    Node* early = addNode();
    Node* starter = addNode();
    Node* late = addNode();
    auto onEarly = std::make_shared<Journal>();
    auto onSelf = std::make_shared<Journal>();
    auto onLate = std::make_shared<Journal>();
    auto afterRestart = std::make_shared<Journal>();
    // Entries in this order: early, starter, late; the starter's completion adds to all three.
    early->runAction(RepeatForever::create(RotateBy::create(1.0f, 10)));
    // New actions wait for the next pass whether their node came earlier, is the current one or
    // comes later. Otherwise the first step would depend on the node's place in the order.
    Action* start = CallFunc::create([&] {
        early->runAction(Recorder::create(1.0f, onEarly));
        starter->runAction(Recorder::create(1.0f, onSelf));
        late->runAction(Recorder::create(1.0f, onLate));
        // Stopped and started again in the same pass: a fresh entry for the same node.
        late->stopAllActions();
        late->runAction(Recorder::create(1.0f, afterRestart));
    });
    starter->runAction(start);
    late->runAction(RepeatForever::create(RotateBy::create(1.0f, 10)));
    step();
    for (const Journal* j : {onEarly.get(), onSelf.get(), afterRestart.get()}) {
        EXPECT_EQ(j->starts, 1);
        EXPECT_EQ(j->updates, 0);
    }
    // Added and stopped within one pass: it was started, so it is stopped, but it never gets an
    // update.
    EXPECT_EQ(onLate->stops, 1);
    step();
    for (const Journal* j : {onEarly.get(), onSelf.get(), afterRestart.get()}) EXPECT_EQ(j->updates, 1);
    EXPECT_EQ(late->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(onLate->updates, 0);
}

TEST_F(ActionManagerTest, RemovingEverythingFromInsideAStep)
{
    std::vector<std::shared_ptr<Journal>> journals;
    for (int i = 0; i < 4; ++i) journals.push_back(std::make_shared<Journal>());
    std::vector<Node*> nodes;
    for (int i = 0; i < 4; ++i) nodes.push_back(addNode());
    for (int i = 0; i < 4; ++i) nodes[i]->runAction(Recorder::create(1.0f, journals[i]));
    nodes[1]->runAction(CallFunc::create([this] { manager()->removeAllActions(); }));
    drain();
    step();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(journals[i]->stops, 1);
        EXPECT_EQ(journals[i]->deaths, 1);
        // Node 1 runs its recorder before the call that removes everything, so recorders 0 and 1
        // were updated once and the later two not at all.
        EXPECT_EQ(journals[i]->updates, i <= 1 ? 1 : 0);
        EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), 0u);
    }
    step();
}

TEST_F(ActionManagerTest, UpdateCalledFromAStepIsRefused)
{
    LogCapture logs;
    Node* node = addNode();
    auto journal = std::make_shared<Journal>();
    // A nested pass that did run would reach this callback again and recurse without end.
    node->runAction(Recorder::create(1.0f, journal, [this](Recorder*) { manager()->update(kFrame); }));
    step();
    EXPECT_EQ(journal->updates, 1);
    EXPECT_EQ(logs.lines().size(), 1u);
}
