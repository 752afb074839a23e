/*
 * Puts fingers down, moves and lifts them over plain widgets and checks the touch phases, clicks
 * and positions reported. A PhaseRecorder attached to a widget turns its callbacks into text such
 * as "began ended" for comparison. Where two widgets overlap, the one added later is on top, and
 * the lower one hears a touch only if the upper refuses it or does not swallow it. Tests that loop
 * over a table remove their widgets after each row, as a leftover could take the next row's touch.
 */
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Layout.h"
#include "platform/engine/ui/UiStage.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Layout;
using engine::ui::TouchEventType;
using engine::ui::Widget;
using ui_test::PhaseRecorder;

// A touchable 100 x 50 widget whose box spans (50, 100) to (150, 150) in the scene.
Widget* makeWidget(engine::Node* parent)
{
    Widget* widget = Widget::create();
    // With the anchor at zero the position is the bottom-left corner.
    widget->setAnchorPoint(Vec2::ZERO);
    widget->setContentSize(Size(100, 50));
    widget->setPosition(Vec2(50, 100));
    widget->setTouchEnabled(true);
    parent->addChild(widget);
    return widget;
}

class WidgetTouch : public ui_test::UiStageTest {};

// A row needs at least two points, one for the press and one for the release. phases uses the
// wording of PhaseRecorder::text(), and "" means the widget heard nothing.
struct Gesture {
    const char* name;
    std::vector<Vec2> points; // down, moves..., up
    const char* phases;
    int clicks;
};

// The widget that took the press keeps the finger until it lifts, wherever it goes. The place
// where it lifts decides between ended with a click and cancelled without one. A finger pressed
// outside is not taken up, even if it is released over the widget.
TEST_F(WidgetTouch, PhasesFollowTheFingerAndOnlyAReleaseOverTheWidgetClicks)
{
    // The box includes its edges: (150, 150) hits, while y 151 misses.
    const Gesture gestures[] = {
        {"tap inside", {Vec2(60, 110), Vec2(60, 110)}, "began ended", 1},
        {"move inside", {Vec2(60, 110), Vec2(80, 120), Vec2(90, 130)}, "began moved ended", 1},
        {"dragged off", {Vec2(60, 110), Vec2(200, 300), Vec2(200, 300)}, "began moved cancelled", 0},
        {"off and back", {Vec2(60, 110), Vec2(200, 300), Vec2(70, 120), Vec2(70, 120)}, "began moved moved ended", 1},
        {"begins outside", {Vec2(40, 110), Vec2(60, 110), Vec2(60, 110)}, "", 0},
        {"bottom-left corner", {Vec2(50, 100), Vec2(50, 100)}, "began ended", 1},
        {"top-right corner", {Vec2(150, 150), Vec2(150, 150)}, "began ended", 1},
        {"just past the top", {Vec2(100, 151), Vec2(100, 151)}, "", 0},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        Widget* widget = makeWidget(scene());
        PhaseRecorder phases;
        phases.attach(widget);
        int clicks = 0;
        widget->addClickEventListener([&](engine::Ref* sender) {
            EXPECT_EQ(sender, widget);
            ++clicks;
        });
        down(g.points.front());
        // Skips the first and last points, so a row of two points makes no move.
        for (size_t i = 1; i + 1 < g.points.size(); ++i) move(g.points[i]);
        up(g.points.back());
        EXPECT_EQ(phases.text(), g.phases);
        EXPECT_EQ(clicks, g.clicks);
        EXPECT_FALSE(widget->isHighlighted());
        // The callbacks refer to this pass's phases and clicks, so the widget must leave the scene
        // before those go out of scope.
        widget->removeFromParent();
    }
}

TEST_F(WidgetTouch, RecordsTheTouchPositionsInWorldSpace)
{
    Widget* widget = makeWidget(scene());
    down(Vec2(60, 110));
    move(Vec2(70, 115));
    // Lifts at a third point, which shows that the release does not overwrite the last move
    // position.
    up(Vec2(80, 120));
    EXPECT_EQ(widget->getTouchBeganPosition(), Vec2(60, 110));
    EXPECT_EQ(widget->getTouchMovePosition(), Vec2(70, 115));
    EXPECT_EQ(widget->getTouchEndPosition(), Vec2(80, 120));
    EXPECT_EQ(widget->getWorldPosition(), Vec2(50, 100));
}

TEST_F(WidgetTouch, ASystemCancelReportsCancelledWithoutClick)
{
    Widget* widget = makeWidget(scene());
    PhaseRecorder phases;
    phases.attach(widget);
    int clicks = 0;
    widget->addClickEventListener([&](engine::Ref*) { ++clicks; });
    down(Vec2(60, 110));
    // The point is still over the widget, where a release would have clicked.
    cancel(Vec2(60, 110));
    EXPECT_EQ(phases.text(), "began cancelled");
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTouch, SettingATouchCallbackReplacesTheLastOne)
{
    Widget* widget = makeWidget(scene());
    PhaseRecorder first;
    PhaseRecorder second;
    first.attach(widget);
    second.attach(widget);
    tap(Vec2(60, 110));
    EXPECT_EQ(first.text(), "");
    EXPECT_EQ(second.text(), "began ended");
}

TEST_F(WidgetTouch, ACallbackMayRemoveItsWidgetFromTheScene)
{
    Widget* widget = makeWidget(scene());
    widget->addTouchEventListener([](engine::Ref* sender, TouchEventType type) {
        // Runs while the touch is still being delivered, so the parent gives up the widget in the
        // middle of the dispatch.
        if (type == TouchEventType::ENDED) static_cast<Widget*>(sender)->removeFromParent();
    });
    tap(Vec2(60, 110));
    step();
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

// The rules that keep a touch from a widget: each case breaks one and expects no phase at all, while
// the widget below, which the one on top swallowed the touch from, now hears it.
struct Rule {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and reach the
    // widgets through the arguments.
    void (*breakRule)(Widget* widget, Layout* parent);
};

TEST_F(WidgetTouch, DisabledHiddenUntouchableOrClippedWidgetsTakeNoTouch)
{
    const Rule rules[] = {
        {"disabled", [](Widget* w, Layout*) { w->setEnabled(false); }},
        {"touch disabled", [](Widget* w, Layout*) { w->setTouchEnabled(false); }},
        {"hidden", [](Widget* w, Layout*) { w->setVisible(false); }},
        {"hidden parent", [](Widget*, Layout* p) { p->setVisible(false); }},
        {"disabled parent", [](Widget*, Layout* p) { p->setEnabled(false); }},
        // The touch point (60, 110) is inside the widget but outside its clipping parent.
        {"clipped by parent",
         [](Widget* w, Layout* p) {
             p->setClippingEnabled(true);
             p->setContentSize(Size(300, 300));
             // With the next line the widget lands at 100 - 50 = 50 in the scene, so its box stays
             // put, while the clip area now starts at x 100, right of the touch at 60.
             p->setPosition(Vec2(100, 0));
             w->setPosition(Vec2(-50, 100));
         }},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.name);
        Widget* below = makeWidget(scene());
        PhaseRecorder belowPhases;
        belowPhases.attach(below);

        Layout* parent = Layout::create();
        parent->setContentSize(Size(320, 480));
        scene()->addChild(parent);
        Widget* widget = makeWidget(parent);
        PhaseRecorder phases;
        phases.attach(widget);
        // Baseline: the widget on top takes and swallows the touch.
        tap(Vec2(60, 110));
        // Asserted because silence after the rule is broken proves nothing unless the touch
        // arrived before.
        ASSERT_EQ(phases.text(), "began ended");
        ASSERT_EQ(belowPhases.text(), "");
        phases.clear();

        rule.breakRule(widget, parent);
        tap(Vec2(60, 110));
        EXPECT_EQ(phases.text(), "");
        EXPECT_EQ(belowPhases.text(), "began ended");
        parent->removeFromParent();
        below->removeFromParent();
    }
}

TEST_F(WidgetTouch, ATopWidgetSwallowsUnlessSwallowingIsOff)
{
    Widget* below = makeWidget(scene());
    Widget* above = makeWidget(scene());
    PhaseRecorder belowPhases;
    PhaseRecorder abovePhases;
    belowPhases.attach(below);
    abovePhases.attach(above);

    tap(Vec2(100, 120));
    EXPECT_EQ(abovePhases.text(), "began ended");
    EXPECT_EQ(belowPhases.text(), "");

    abovePhases.clear();
    above->setSwallowTouches(false);
    tap(Vec2(100, 120));
    EXPECT_EQ(abovePhases.text(), "began ended");
    EXPECT_EQ(belowPhases.text(), "began ended");

    // Where only the lower widget lies, it hears the touch alone.
    abovePhases.clear();
    belowPhases.clear();
    // Back on, so that the lower widget hears the next tap because of the move and not the
    // setting. The upper one then spans x 200 to 300.
    above->setSwallowTouches(true);
    above->setPositionX(200);
    tap(Vec2(60, 110));
    EXPECT_EQ(abovePhases.text(), "");
    EXPECT_EQ(belowPhases.text(), "began ended");
}

TEST_F(WidgetTouch, HitTestFollowsScaleAndRotation)
{
    Widget* widget = makeWidget(scene());
    // Scale and rotation work about the anchor, so a middle anchor keeps the box centred on the
    // position.
    widget->setAnchorPoint(Vec2(0.5f, 0.5f));
    widget->setPosition(Vec2(160, 240));
    widget->setScale(2.0f);
    // 200 x 100 around (160, 240).
    EXPECT_TRUE(widget->hitTest(Vec2(61, 191)));
    EXPECT_FALSE(widget->hitTest(Vec2(59, 240)));
    widget->setRotation(90.0f);
    // Turned a quarter: 100 wide, 200 high.
    EXPECT_TRUE(widget->hitTest(Vec2(160, 335)));
    // Without the turn both answers would be reversed: the box would end at y 290 and reach x 260.
    EXPECT_FALSE(widget->hitTest(Vec2(250, 240)));
}

TEST_F(WidgetTouch, ATouchListenerComesBackAfterTheWidgetIsCleanedUpAndAddedAgain)
{
    Widget* widget = makeWidget(scene());
    // Removal gives up the scene's reference. This one keeps the widget alive until the scene
    // holds it again, and is then released.
    widget->retain();
    widget->removeFromParentAndCleanup(true);
    scene()->addChild(widget);
    widget->release();
    PhaseRecorder phases;
    phases.attach(widget);
    tap(Vec2(60, 110));
    EXPECT_EQ(phases.text(), "began ended");
}

} // namespace
