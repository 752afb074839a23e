/*
 * Checks the node, widget and margin helpers of LmHelper by sending touches to a small stage and
 * reading back what the callbacks heard or where things ended up. Touches are given in design
 * points, converted by the fixture and sent through the stage, so stacking order and swallowing
 * take part in the results. Node callbacks write each phase as text into a list shared by the
 * fixture, which the tests compare as a whole and clear between rounds. Widget tests collect
 * senders or phases of their own. The margin tests build an action first and then step the stage,
 * because a timed move does nothing until it is run.
 */
#include "Component/helper/LmHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Text.h"
#include "support/DrawingStage.h"

using engine::Node;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Margin;
using engine::ui::Widget;

namespace {

// Length of one step in the timed tests. Forty steps make about 0.67 seconds and ten about 0.17,
// enough to finish moves of 0.5 and 0.1 seconds.
const float kDt = 1.0f / 60.0f;

// A 200 x 200 stage, one design point per pixel, with helpers to touch design points.
class LmHelperNodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!_stage.isReady()) GTEST_SKIP() << _stage.failureReason();
        _stage.stage().step();
    }

    // A node of the size at the position (anchor at its corner), added to parent or the scene.
    Node* box(float x, float y, float w, float h, Node* parent = nullptr)
    {
        Node* node = Node::create();
        node->setContentSize(engine::Size(w, h));
        node->setPosition(x, y);
        (parent ? parent : _stage.scene())->addChild(node);
        return node;
    }

    // down, move and up all use touch id 1, so a test has one finger and must lift it before the
    // next down.
    void down(const Vec2& p) { _stage.stage().touchDown(1, _stage.stage().designToScreen(p)); }
    void move(const Vec2& p) { _stage.stage().touchMove(1, _stage.stage().designToScreen(p)); }
    void up(const Vec2& p) { _stage.stage().touchUp(1, _stage.stage().designToScreen(p)); }
    void tap(const Vec2& p)
    {
        // No move is sent, so a node callback hears phases 0 and 2 but not 1.
        down(p);
        up(p);
    }

    // Every phase a node callback hears, with whether it ended over the node.
    LmHelper::NodeEventCallback recorder(std::vector<std::string>* heard, const std::string& name)
    {
        // Copies the name but keeps only the pointer to the list, so the list must live as long as
        // touches can still reach the listener.
        return [heard, name](LmHelper::_EventParams params) {
            std::string line = name + " " + std::to_string(params.type);
            // Only the ending carries the inside or outside mark; began and moved are written as
            // the bare number.
            if (params.isTouchEnded()) line += params.isTouchEndedInSide() ? " inside" : " outside";
            heard->push_back(line);
        };
    }

    testing_support::DrawingStage _stage{200, 200};
    std::vector<std::string> _heard;
};

TEST_F(LmHelperNodes, NodeListenerReportsEveryPhaseOfATouchThatBeganInside)
{
    Node* node = box(50, 50, 40, 40);
    LmHelper::_EventParams began;
    LmHelper::addNodeEvent(
        node,
        [&](LmHelper::_EventParams params) {
            // Keeps the parameters of the first phase, so the node they refer to can be checked
            // after the callback has returned.
            if (params.type == 0) began = params;
            recorder(&_heard, "node")(params);
        },
        true);

    down(Vec2(10, 10));
    up(Vec2(10, 10));
    // The node covers 50 to 90, so (10, 10) misses it. A touch not taken at its start is not
    // reported at its end either.
    EXPECT_TRUE(_heard.empty()) << "began outside: not taken";

    down(Vec2(60, 60));
    EXPECT_EQ(began.ref, node);
    EXPECT_EQ(began.getRef<Node*>(), node);
    // getRef is a checked cast: a plain node asked for as a sprite gives null, not a wrongly typed
    // pointer.
    EXPECT_EQ(began.getRef<engine::Sprite*>(), nullptr);
    move(Vec2(150, 150));
    up(Vec2(150, 150));
    down(Vec2(60, 60));
    move(Vec2(150, 150));
    // Only the point of release decides inside or outside. This touch wandered out to (150, 150)
    // and still ends inside, since 89 is below the edge at 90.
    up(Vec2(89, 89));
    EXPECT_EQ(_heard,
              (std::vector<std::string>{"node 0", "node 1", "node 2 outside", "node 0", "node 1", "node 2 inside"}));
}

TEST_F(LmHelperNodes, HiddenAncestorLetsTheTouchThroughButTransparencyDoesNot)
{
    Node* below = box(0, 0, 200, 200);
    LmHelper::addNodeEvent(below, recorder(&_heard, "below"), true);
    Node* parent = box(0, 0, 200, 200);
    Node* hidden = box(50, 50, 40, 40, parent);
    LmHelper::addNodeEvent(hidden, recorder(&_heard, "hidden"), true);
    // The node's own flag stays true and only its parent is hidden. The listener has to look up
    // the tree, and the touch it declines goes on to the node below.
    parent->setVisible(false);
    tap(Vec2(60, 60));
    EXPECT_EQ(_heard, (std::vector<std::string>{"below 0", "below 2 inside"}));

    _heard.clear();
    parent->setVisible(true);
    // A fully transparent node still takes touches. The screen lock, whose opacity is 0, depends
    // on this.
    hidden->setOpacity(0);
    tap(Vec2(60, 60));
    EXPECT_EQ(_heard, (std::vector<std::string>{"hidden 0", "hidden 2 inside"})) << "opacity is not visibility";
}

TEST_F(LmHelperNodes, ListenerWithoutCallbackStillTakesAndSwallows)
{
    Node* below = box(0, 0, 200, 200);
    LmHelper::addNodeEvent(below, recorder(&_heard, "below"), true);
    Node* top = box(50, 50, 40, 40);
    // A null callback still yields a listener, which can serve as a plain touch blocker.
    EXPECT_NE(LmHelper::addNodeEvent(top, nullptr, true), nullptr);
    tap(Vec2(60, 60));
    EXPECT_TRUE(_heard.empty());
    tap(Vec2(150, 150));
    // Two entries, began and ended, for the one tap that missed the upper node.
    EXPECT_EQ(_heard.size(), 2u);
}

TEST_F(LmHelperNodes, TwoListenersOnANodeBothHearUnlessTheFirstSwallows)
{
    Node* node = box(50, 50, 40, 40);
    LmHelper::addNodeEvent(node, recorder(&_heard, "first"), false);
    // The first listener attached hears each phase first. The second one swallows, but that comes
    // too late to keep anything from the first.
    LmHelper::addNodeEvent(node, recorder(&_heard, "second"), true);
    tap(Vec2(60, 60));
    EXPECT_EQ(_heard, (std::vector<std::string>{"first 0", "second 0", "first 2 inside", "second 2 inside"}));

    _heard.clear();
    Node* other = box(120, 120, 40, 40);
    // Here the first swallows, so the second never gets the beginning and hears no ending either.
    LmHelper::addNodeEvent(other, recorder(&_heard, "first"), true);
    LmHelper::addNodeEvent(other, recorder(&_heard, "second"), true);
    tap(Vec2(130, 130));
    EXPECT_EQ(_heard, (std::vector<std::string>{"first 0", "first 2 inside"}));
}

TEST_F(LmHelperNodes, DraggingMovesTheNodeBeforeTheMovedCallback)
{
    Node* dragged = box(50, 50, 40, 40);
    std::vector<Vec2> seen;
    LmHelper::addNodeMoveEvent(dragged, [&](LmHelper::_EventParams params) {
        // The position is read inside the callback, so the test fails if the node is moved only
        // after the callback.
        if (params.type == 1) seen.push_back(dragged->getPosition());
    });
    Node* still = box(120, 120, 40, 40);
    LmHelper::addNodeEvent(still, nullptr, true);

    down(Vec2(60, 60));
    move(Vec2(70, 65));
    move(Vec2(80, 80));
    up(Vec2(80, 80));
    // The node follows the finger's steps and does not jump to the finger: (50, 50) + (10, 5) =
    // (60, 55), then + (10, 15) = (70, 70).
    EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(60, 55), Vec2(70, 70)}));
    EXPECT_EQ(dragged->getPosition(), Vec2(70, 70));

    down(Vec2(130, 130));
    move(Vec2(180, 180));
    up(Vec2(180, 180));
    // A listener from addNodeEvent only reports. The same kind of drag leaves its node where it
    // was.
    EXPECT_EQ(still->getPosition(), Vec2(120, 120));
}

TEST_F(LmHelperNodes, ScreenLockIsOneTransparentLayerThatSwallowsUntilUnlocked)
{
    Node* button = box(50, 50, 40, 40);
    LmHelper::addNodeEvent(button, recorder(&_heard, "button"), true);
    // Added after the button and as large as the stage, so a lock placed in it lies above the
    // button.
    Node* screen = box(0, 0, 200, 200);

    LmHelper::lockScreen(screen);
    // Locking twice must not stack two layers. Otherwise the single unlock below would leave one
    // behind and the button would stay dead.
    LmHelper::lockScreen(screen);
    ASSERT_EQ(screen->getChildrenCount(), 1u);
    // The lock is found by its tag, so other children of the same node must not use 34817.
    Node* lock = screen->getChildByTag(34817);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->getLocalZOrder(), 65534);
    EXPECT_EQ(lock->getOpacity(), 0);
    EXPECT_EQ(lock->getBoundingBox().size, engine::Size(200, 200));
    tap(Vec2(60, 60));
    EXPECT_TRUE(_heard.empty());

    LmHelper::unlockScreen(screen);
    EXPECT_EQ(screen->getChildByTag(34817), nullptr);
    tap(Vec2(60, 60));
    EXPECT_EQ(_heard.size(), 2u);
}

// With null, both calls must pick the same node, the running scene. If they did not, the lock
// would stay and the last tap would not be heard.
TEST_F(LmHelperNodes, NullLocksAndUnlocksTheRunningScene)
{
    Node* button = box(50, 50, 40, 40);
    LmHelper::addNodeEvent(button, recorder(&_heard, "button"), true);
    LmHelper::lockScreen(nullptr);
    EXPECT_NE(_stage.scene()->getChildByTag(34817), nullptr);
    tap(Vec2(60, 60));
    EXPECT_TRUE(_heard.empty());
    LmHelper::unlockScreen(nullptr);
    EXPECT_EQ(_stage.scene()->getChildByTag(34817), nullptr);
    tap(Vec2(60, 60));
    EXPECT_EQ(_heard.size(), 2u);
}

TEST_F(LmHelperNodes, LockedScreenAlsoStopsWidgets)
{
    Button* button = Button::create();
    // Without this the button would take its size from its content, which is empty here, and the
    // size set next would not hold. Centred at (70, 70), it covers 50 to 90.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(engine::Size(40, 40));
    button->setPosition(Vec2(70, 70));
    _stage.scene()->addChild(button);
    int clicks = 0;
    button->addClickEventListener([&](engine::Ref*) { ++clicks; });
    LmHelper::lockScreen(nullptr);
    // Widgets have touch handling of their own, apart from addNodeEvent, so this shows that the
    // lock swallows for them as well.
    tap(Vec2(70, 70));
    EXPECT_EQ(clicks, 0);
    LmHelper::unlockScreen(nullptr);
    tap(Vec2(70, 70));
    EXPECT_EQ(clicks, 1);
}

TEST_F(LmHelperNodes, FindViewByNameSearchesDepthFirstInChildOrder)
{
    Node* root = box(0, 0, 200, 200);
    Node* first = box(0, 0, 10, 10, root);
    Button* deep = Button::create();
    deep->setName("target");
    // One match lies deeper but under an earlier child, the other directly under the root but
    // later. A search level by level would return the wrong one.
    first->addChild(deep);
    engine::ui::Text* shallow = engine::ui::Text::create();
    shallow->setName("target");
    root->addChild(shallow);
    Node* plain = box(0, 0, 10, 10, root);
    plain->setName("plain");

    EXPECT_EQ(LmHelper::findViewByName(root, "target"), deep) << "an earlier child's subtree first";
    EXPECT_EQ(LmHelper::findViewByName(root, "plain"), nullptr) << "not a widget";
    EXPECT_EQ(LmHelper::findViewByName(root, "nothing"), nullptr);
    EXPECT_EQ(LmHelper::findViewByName<Node>(root, "plain"), plain);
    EXPECT_EQ(LmHelper::findViewByName<Button>(root, "target"), deep);
    // The type is applied to the first match by name. The search does not go on to a later node
    // that would fit, so a name used twice can hide the wanted node.
    EXPECT_EQ(LmHelper::findViewByName<engine::ui::Text>(root, "target"), nullptr) << "the first match is a button";
    root->setName("root");
    EXPECT_EQ(LmHelper::findViewByName<Node>(root, "root"), root) << "the root itself first";
}

TEST_F(LmHelperNodes, FoundWidgetsGetTheCallback)
{
    Node* root = box(0, 0, 200, 200);
    Button* button = Button::create();
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(engine::Size(40, 40));
    button->setPosition(Vec2(70, 70));
    button->setName("btn_close");
    root->addChild(button);
    std::vector<engine::ui::TouchEventType> phases;
    // The found button is bound in the same call, so the result need not be kept.
    LmHelper::findViewByName<Button>(root, "btn_close",
                                     [&](engine::Ref*, engine::ui::TouchEventType type) { phases.push_back(type); });
    tap(Vec2(70, 70));
    EXPECT_EQ(phases, (std::vector<engine::ui::TouchEventType>{engine::ui::TouchEventType::BEGAN,
                                                               engine::ui::TouchEventType::ENDED}));

    phases.clear();
    // Sets the callback in place of the earlier one. Both write to the same list, so two phases,
    // not four, show that the first is gone.
    LmHelper::addWidgetEvent(root, "btn_close",
                             [&](engine::Ref*, engine::ui::TouchEventType type) { phases.push_back(type); });
    // A name that is not found must be passed over quietly; the callback fails the test if it is
    // ever called.
    LmHelper::addWidgetEvent(root, "missing", [&](engine::Ref*, engine::ui::TouchEventType) { FAIL(); });
    tap(Vec2(70, 70));
    EXPECT_EQ(phases.size(), 2u);
}

TEST_F(LmHelperNodes, CSBEventPutsANodeListenerOnTheNamedWidget)
{
    Node* root = box(0, 0, 200, 200);
    engine::ui::Layout* panel = engine::ui::Layout::create();
    panel->setContentSize(engine::Size(40, 40));
    panel->setPosition(Vec2(50, 50));
    panel->setName("panel");
    root->addChild(panel);
    // The name is looked up first, and without a match no listener is made and null comes back.
    EXPECT_EQ(LmHelper::addCSBEvent(root, "missing", recorder(&_heard, "panel")), nullptr);
    EXPECT_NE(LmHelper::addCSBEvent(root, "panel", recorder(&_heard, "panel")), nullptr);
    tap(Vec2(60, 60));
    // The phases are those of a node listener, numbers and not widget events, and the panel hears
    // them without touch being enabled on it.
    EXPECT_EQ(_heard, (std::vector<std::string>{"panel 0", "panel 2 inside"}));
}

// A plain root holding a touchable panel (its own area at 20..100) with a button inside (60..100) and
// a button of its own (140..180).
struct WidgetTree {
    Node* root;
    engine::ui::Layout* panel;
    Button* nested;
    Button* loose;
};

WidgetTree makeTree(Node* scene)
{
    WidgetTree tree;
    tree.root = Node::create();
    scene->addChild(tree.root);
    tree.panel = engine::ui::Layout::create();
    tree.panel->setContentSize(engine::Size(80, 80));
    tree.panel->setPosition(Vec2(20, 20));
    // A layout does not react to touches by default. Without this the tap at (30, 30) would reach
    // no widget.
    tree.panel->setTouchEnabled(true);
    tree.root->addChild(tree.panel);
    tree.nested = Button::create();
    tree.nested->ignoreContentAdaptWithSize(false);
    tree.nested->setContentSize(engine::Size(40, 40));
    // Counted from the panel's corner at (20, 20), so the button's middle is at (80, 80) on the
    // stage and it covers 60 to 100.
    tree.nested->setPosition(Vec2(60, 60));
    tree.panel->addChild(tree.nested);
    // A plain node between the root and the loose button, so the helpers must go down through
    // nodes that are not widgets to reach it.
    Node* holder = Node::create();
    tree.root->addChild(holder);
    tree.loose = Button::create();
    tree.loose->ignoreContentAdaptWithSize(false);
    tree.loose->setContentSize(engine::Size(40, 40));
    tree.loose->setPosition(Vec2(160, 160));
    holder->addChild(tree.loose);
    return tree;
}

// The search stops at each widget it meets: the panel is bound and nothing inside it is. The tap
// at (90, 90) lands on the unbound nested button, so three taps give only two senders.
TEST_F(LmHelperNodes, WidgetsEventBindsOnlyTheTopmostWidgets)
{
    WidgetTree tree = makeTree(_stage.scene());
    std::vector<engine::Ref*> senders;
    LmHelper::setWidgetsEvent(tree.root, [&](engine::Ref* sender, engine::ui::TouchEventType type) {
        if (type == engine::ui::TouchEventType::ENDED) senders.push_back(sender);
    });
    tap(Vec2(30, 30));
    tap(Vec2(90, 90));
    tap(Vec2(160, 160));
    EXPECT_EQ(senders, (std::vector<engine::Ref*>{tree.panel, tree.loose})) << "the nested button is not bound";
}

// This search looks for buttons and goes on inside other widgets. The panel gets no callback, so
// the tap at (30, 30) leaves no sender.
TEST_F(LmHelperNodes, ButtonsEventReachesButtonsInsideWidgets)
{
    WidgetTree tree = makeTree(_stage.scene());
    std::vector<engine::Ref*> senders;
    LmHelper::setButtonsEvent(tree.root, [&](engine::Ref* sender, engine::ui::TouchEventType type) {
        if (type == engine::ui::TouchEventType::ENDED) senders.push_back(sender);
    });
    tap(Vec2(30, 30));
    tap(Vec2(90, 90));
    tap(Vec2(160, 160));
    EXPECT_EQ(senders, (std::vector<engine::Ref*>{tree.nested, tree.loose}));
    // A null root must be accepted by both calls; there is nothing to check but that they return.
    LmHelper::setWidgetsEvent(nullptr, nullptr);
    LmHelper::setButtonsEvent(nullptr, nullptr);
}

TEST_F(LmHelperNodes, VisibilityAndRectangles)
{
    Node* parent = box(50, 50, 100, 100);
    parent->setScale(2.0f);
    parent->setAnchorPoint(Vec2(0, 0));
    Node* child = box(10, 10, 20, 30, parent);
    EXPECT_TRUE(LmHelper::isAncestorsVisible(child));
    // A null node counts as visible, because there is no hidden ancestor to be found.
    EXPECT_TRUE(LmHelper::isAncestorsVisible(nullptr));
    parent->setVisible(false);
    EXPECT_FALSE(LmHelper::isAncestorsVisible(child));
    parent->setVisible(true);

    engine::Rect rect = LmHelper::getNodeRect(child);
    // The origin is on the stage and includes the parent's scale: 50 + 10 * 2 = 70. The size is
    // left at 20 x 30 although the child is drawn at 40 x 60.
    EXPECT_EQ(rect.origin, Vec2(70, 70));
    EXPECT_EQ(rect.size, engine::Size(20, 30)) << "the content size, not scaled";
    // The rectangle runs from (70, 70) to (90, 100), so this is its far corner. One point further
    // right, at 91, is outside.
    EXPECT_TRUE(LmHelper::isPointInNode(Vec2(90, 100), child)) << "edges included";
    EXPECT_FALSE(LmHelper::isPointInNode(Vec2(91, 80), child));

    // The shift is added in the parent's own units, so the parent's scale of 2 plays no part: 10 +
    // 5 = 15 and 10 - 3 = 7.
    LmHelper::setPositionBy(child, 5, -3);
    EXPECT_EQ(child->getPosition(), Vec2(15, 7));
}

TEST_F(LmHelperNodes, ColourLayersAreCentredOnTheirOrigin)
{
    engine::LayerColor* layer =
        LmHelper::createLayerColor(engine::Rect(100, 100, 40, 20), engine::Color4B(10, 20, 30, 40));
    // The layer is not attached to anything, so the caller has to add it to a node.
    EXPECT_EQ(layer->getParent(), nullptr);
    // The rectangle's origin is the layer's middle, not its corner: 100 - 40 / 2 = 80 and 100 - 20
    // / 2 = 90.
    EXPECT_EQ(layer->getBoundingBox().origin, Vec2(80, 90));
    EXPECT_EQ(layer->getBoundingBox().size, engine::Size(40, 20));
    EXPECT_EQ(layer->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(layer->getOpacity(), 40);

    // Besides centring, this stretches the layer from 40 x 20 to the whole 200 x 200 screen.
    LmHelper::setLayerColorCenterOfScreen(layer);
    EXPECT_EQ(layer->getBoundingBox().origin, Vec2(0, 0));
    EXPECT_EQ(layer->getBoundingBox().size, engine::Size(200, 200));
}

// A widget placed by margins inside a layout.
struct MarginFixture {
    Widget* widget;
    engine::ui::LayoutParameter* parameter;
};

// Builds a widget whose position and margins are both set, so a test can see whether a helper
// keeps the two in step. It has no parent; tests that step the stage add it to the scene first.
MarginFixture placed(const Margin& margin)
{
    MarginFixture f;
    f.widget = Widget::create();
    f.parameter = engine::ui::LayoutParameter::create();
    f.parameter->setMargin(margin);
    f.widget->setLayoutParameter(f.parameter);
    f.widget->setPosition(Vec2(100, 100));
    return f;
}

TEST_F(LmHelperNodes, MarginsChangeOnlyTheSidesGiven)
{
    MarginFixture f = placed(Margin(1, 2, 3, 4));
    // -32768 means that the side is left alone, so it cannot be used as a real margin. The sides
    // go left, top, right, bottom, and only the top changes here.
    LmHelper::widgetMarginTo(f.widget, -32768, 20, -32768, -32768);
    EXPECT_EQ(f.widget->getLayoutParameter()->getMargin(), Margin(1, 20, 3, 4));
    LmHelper::widgetMarginBy(f.widget, 10, -32768, -1, 6);
    // The amounts are added to what the last call left: 1 + 10 = 11, 3 - 1 = 2 and 4 + 6 = 10,
    // with the top still at 20.
    EXPECT_EQ(f.widget->getLayoutParameter()->getMargin(), Margin(11, 20, 2, 10));

    Widget* bare = Widget::create();
    LmHelper::widgetMarginTo(bare, 1, 1, 1, 1);
    LmHelper::widgetMarginBy(bare, 1, 1, 1, 1);
    // A widget without layout parameters is passed over, and none are created for it.
    EXPECT_EQ(bare->getLayoutParameter(), nullptr);
}

TEST_F(LmHelperNodes, MoveByWithoutTimeMovesAtOnce)
{
    MarginFixture f = placed(Margin(1, 2, 3, 4));
    _stage.scene()->addChild(f.widget);
    // With a time of 0 the move happens inside the call, before any action runs. A sequence is
    // still returned, so callers can run it in either case.
    engine::Sequence* sequence = LmHelper::widgetMoveBy(f.widget, 0, Vec2(10, 5));
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(f.widget->getPosition(), Vec2(110, 105));
    // Left and bottom grow with the move while right and top shrink by the same amount: 1 + 10, 2
    // - 5, 3 - 10 and 4 + 5.
    EXPECT_EQ(f.widget->getLayoutParameter()->getMargin(), Margin(11, -3, -7, 9));
    f.widget->runAction(sequence);
    _stage.stage().step(3, kDt);
    EXPECT_EQ(f.widget->getPosition(), Vec2(110, 105)) << "the sequence moves by nothing";
    EXPECT_EQ(f.widget->getLayoutParameter()->getMargin(), Margin(11, -3, -7, 9));
}

TEST_F(LmHelperNodes, MoveByOverTimeMovesWhenRun)
{
    MarginFixture f = placed(Margin(1, 2, 3, 4));
    _stage.scene()->addChild(f.widget);
    engine::Sequence* sequence = LmHelper::widgetMoveBy(f.widget, 0.5f, Vec2(-20, 8));
    EXPECT_EQ(f.widget->getPosition(), Vec2(100, 100)) << "built, not run";
    // Neither position nor margins change while the sequence is being built, so one that is never
    // run has no effect.
    EXPECT_EQ(f.widget->getLayoutParameter()->getMargin(), Margin(1, 2, 3, 4));
    f.widget->runAction(sequence);
    _stage.stage().step(40, kDt);
    // The position is reached in many small float steps, so a little rounding is allowed.
    EXPECT_NEAR(f.widget->getPosition().x, 80.0f, 1e-3f);
    EXPECT_NEAR(f.widget->getPosition().y, 108.0f, 1e-3f);
    // The same rule as for the immediate move, with (-20, 8): 1 - 20 = -19, 2 - 8 = -6, 3 + 20 =
    // 23 and 4 + 8 = 12.
    EXPECT_EQ(f.widget->getLayoutParameter()->getMargin(), Margin(-19, -6, 23, 12));

    Widget* bare = Widget::create();
    bare->setPosition(Vec2(5, 5));
    _stage.scene()->addChild(bare);
    // The result is run without a check, so even for a widget without layout parameters the call
    // must return an action that can be run.
    bare->runAction(LmHelper::widgetMoveBy(bare, 0.1f, Vec2(10, 10)));
    _stage.stage().step(10, kDt);
    EXPECT_EQ(bare->getPosition(), Vec2(5, 5)) << "no layout parameters: left as it is";
}

} // namespace
