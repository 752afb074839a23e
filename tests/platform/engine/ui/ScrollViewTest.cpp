/*
 * Checks how a ScrollView moves its inner container under drags, flings, bounces and timed
 * scrolls, and which events it sends meanwhile. Each test builds a view with makeView(), feeds it
 * touches, runs frames with step(), then reads the container's position and counts the events
 * gathered in _events. A vertical container runs from y = -400 at the top of the content to 0 at
 * the bottom, so scrolling on through the content raises y. Tests of plain dragging turn inertia
 * off, so that the release adds no movement of its own.
 */
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Button.h"
#include "platform/engine/ui/UiStage.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::ScrollView;
using Event = engine::ui::ScrollView::EventType;
using ui_test::PhaseRecorder;

// A 200 x 200 view from (60, 140) to (260, 340) over 600 points of content, showing the top at first
// (container y = 200 - 600 = -400; y = 0 is the bottom of the content).
class ScrollViewTest : public ui_test::UiStageTest {
protected:
    ScrollView* makeView(ScrollView::Direction direction = ScrollView::Direction::VERTICAL)
    {
        ScrollView* view = ScrollView::create();
        view->setDirection(direction);
        view->setContentSize(Size(200, 200));
        view->setPosition(Vec2(60, 140));
        // The content is three times the view along the scroll direction and equal to it across,
        // which leaves 400 points of travel.
        view->setInnerContainerSize(Size(direction == ScrollView::Direction::VERTICAL ? 200 : 600,
                                         direction == ScrollView::Direction::VERTICAL ? 600 : 200));
        view->addEventListener([this](engine::Ref*, Event type) { _events.push_back(type); });
        scene()->addChild(view);
        return view;
    }
    float y(ScrollView* view) const { return view->getInnerContainerPosition().y; }
    int count(Event type) const
    {
        int n = 0;
        for (Event e : _events) n += e == type ? 1 : 0;
        return n;
    }

    std::vector<Event> _events;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndTheContainerFollowsTheFinger)
{
    ScrollView* view = makeView();
    // With inertia on, the release of this drag would throw the container on and the final
    // position would not be exact.
    view->setInertiaScrollEnabled(false);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -400));
    EXPECT_EQ(view->getScrolledPercentVertical(), 0.0f);

    drag(Vec2(160, 200), Vec2(180, 250), 5);
    // Vertical only: the sideways part of the drag is dropped.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -350));
    EXPECT_EQ(count(Event::SCROLLING_BEGAN), 1);
    // One event for each of the drag's five moves, as each shifts the container by 10 points.
    EXPECT_EQ(count(Event::SCROLLING), 5);
    EXPECT_EQ(count(Event::SCROLLING_ENDED), 1);
    step(30);
    EXPECT_EQ(y(view), -350.0f);
}

TEST_F(ScrollViewTest, AHorizontalViewMovesAlongXOnly)
{
    ScrollView* view = makeView(ScrollView::Direction::HORIZONTAL);
    view->setInertiaScrollEnabled(false);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    drag(Vec2(200, 200), Vec2(150, 260), 5);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-50, 0));
    // 50 of the 600 - 200 = 400 points of travel is 12.5 percent.
    EXPECT_FLOAT_EQ(view->getScrolledPercentHorizontal(), 12.5f);
}

TEST_F(ScrollViewTest, AFlingGoesOnSlowingDownEveryFrameUntilItStops)
{
    ScrollView* view = makeView();
    // 50 points in 5 frames and a frame's rest before the finger lifts: 500 points a second.
    drag(Vec2(160, 160), Vec2(160, 210), 5);
    const float released = y(view);
    EXPECT_EQ(released, -350.0f);
    ASSERT_TRUE(view->isInertiaScrolling());

    std::vector<float> steps;
    float last = released;
    // The frame limit turns a fling that never stops into a failed check instead of an endless
    // loop.
    for (int frame = 0; frame < 300 && view->isInertiaScrolling(); ++frame) {
        step();
        steps.push_back(y(view) - last);
        last = y(view);
    }
    EXPECT_FALSE(view->isInertiaScrolling()) << "the fling never ended";
    ASSERT_GT(steps.size(), 10u);
    // The first frame carries on at about the finger's speed.
    EXPECT_GT(steps.front(), 7.5f);
    // 500 points a second is 8.33 points a frame; the first step may not exceed that, since the
    // fling only slows down.
    EXPECT_LE(steps.front(), 500.0f / 60.0f);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i], steps[i - 1]) << "frame " << i;
    // It ends once slower than 10 points a second, well short of the bottom of the content.
    EXPECT_LT(steps.back(), 10.0f / 60.0f + 0.01f);
    EXPECT_GT(last, released + 120.0f);
    EXPECT_LT(last, released + 220.0f);
    // The end of scrolling is reported once for the drag and its fling together.
    EXPECT_EQ(count(Event::SCROLLING_ENDED), 1);
    EXPECT_EQ(count(Event::SCROLL_TO_BOTTOM), 0);
}

TEST_F(ScrollViewTest, AFingerThatRestsBeforeTheReleaseThrowsNothing)
{
    ScrollView* view = makeView();
    down(Vec2(160, 160));
    step();
    for (int i = 1; i <= 5; ++i) {
        move(Vec2(160, 160 + 20.0f * i));
        step();
    }
    // Ten frames without movement before the release leave no speed to throw with, so the
    // container stays where the 100-point drag put it, at -400 + 100 = -300.
    step(10);
    up(Vec2(160, 260));
    EXPECT_FALSE(view->isInertiaScrolling());
    step(5);
    EXPECT_EQ(y(view), -300.0f);
}

TEST_F(ScrollViewTest, AFlingStopsAtTheEndWithoutBouncing)
{
    ScrollView* view = makeView();
    // The drag covers 180 of the 400 points; the fling has to cover the other 220, and stops dead
    // at y = 0.
    drag(Vec2(160, 150), Vec2(160, 330), 4);
    step(120);
    EXPECT_FALSE(view->isInertiaScrolling());
    EXPECT_EQ(y(view), 0.0f);
    EXPECT_EQ(count(Event::SCROLL_TO_BOTTOM), 1);
}

TEST_F(ScrollViewTest, PulledPastTheTopItSpringsBackWithinTheBounceTime)
{
    ScrollView* view = makeView();
    view->setBounceEnabled(true);
    view->setInertiaScrollEnabled(false);
    // 60 points down from the top: past an end the container follows the finger half as far.
    drag(Vec2(160, 300), Vec2(160, 240), 3);
    // Half of the 60 points dragged is 30, which takes the container from -400 to -430.
    EXPECT_EQ(y(view), -430.0f);
    EXPECT_EQ(count(Event::BOUNCE_TOP), 1);
    EXPECT_TRUE(view->isAutoScrolling());

    // Eased out over 0.3 s (18 frames): fast first, settling on the top.
    struct Sample {
        int frame;
        float y;
    };
    // The expected values follow a cubic ease-out, 1 - (1 - t)^3, over the 30 points to regain. At
    // frame 6, t = 6 / 18, so 1 - (2 / 3)^3 = 0.704 of the way is done and y is about -408.9; at
    // frame 9 it is 0.875, giving -403.75.
    const Sample samples[] = {{6, -430.0f + 30.0f * (1.0f - std::pow(2.0f / 3.0f, 3.0f))},
                              {9, -430.0f + 30.0f * 0.875f},
                              {17, -430.0f + 30.0f * (1.0f - std::pow(1.0f / 18.0f, 3.0f))},
                              {18, -400.0f}};
    int frame = 0;
    for (const Sample& s : samples) {
        // Sample frames count from the release, so only the difference from the previous sample is
        // stepped.
        step(s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(y(view), s.y, 0.01f) << "frame " << s.frame;
    }
    EXPECT_EQ(y(view), -400.0f);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(count(Event::AUTOSCROLL_ENDED), 1);
    EXPECT_EQ(count(Event::SCROLLING_ENDED), 1);
    // The end of scrolling is the last event of all, after the end of the automatic scroll that
    // brought the container back.
    EXPECT_EQ(_events.back(), Event::SCROLLING_ENDED);
}

TEST_F(ScrollViewTest, AFlingPastTheBottomBrakesThenSpringsBack)
{
    ScrollView* view = makeView();
    view->setBounceEnabled(true);
    // Starting halfway, at -200, the drag of 100 points leaves 100 to the bottom, near enough for
    // the fling to run past it.
    view->jumpToPercentVertical(50);
    EXPECT_FLOAT_EQ(y(view), -200.0f);
    drag(Vec2(160, 150), Vec2(160, 250), 5);
    // The highest position is tracked each frame because the overshoot is gone by the time the
    // container has settled.
    float highest = y(view);
    for (int i = 0; i < 120; ++i) {
        step();
        highest = std::max(highest, y(view));
    }
    EXPECT_GT(highest, 0.0f);
    EXPECT_LT(highest, 200.0f);
    EXPECT_EQ(y(view), 0.0f);
    EXPECT_EQ(count(Event::BOUNCE_BOTTOM), 1);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FALSE(view->isInertiaScrolling());
}

TEST_F(ScrollViewTest, WithoutBouncingTheEndsHoldAndAreReportedOnce)
{
    ScrollView* view = makeView();
    view->setInertiaScrollEnabled(false);
    drag(Vec2(160, 300), Vec2(160, 240), 3);
    EXPECT_EQ(y(view), -400.0f);
    // The container is already at the top and can't move, so the drag sends no SCROLLING event at
    // all.
    EXPECT_EQ(count(Event::SCROLLING), 0);

    // Three drags of 180 points ask for 540 where 400 are available. The third meets the end
    // partway and keeps pushing against it, yet the bottom is reported once.
    drag(Vec2(160, 150), Vec2(160, 330), 6);
    drag(Vec2(160, 150), Vec2(160, 330), 6);
    drag(Vec2(160, 150), Vec2(160, 330), 6);
    EXPECT_EQ(y(view), 0.0f);
    EXPECT_EQ(count(Event::SCROLL_TO_BOTTOM), 1);
    drag(Vec2(160, 330), Vec2(160, 150), 6);
    drag(Vec2(160, 330), Vec2(160, 150), 6);
    drag(Vec2(160, 330), Vec2(160, 150), 6);
    EXPECT_EQ(y(view), -400.0f);
    EXPECT_EQ(count(Event::SCROLL_TO_TOP), 1);
    EXPECT_EQ(count(Event::BOUNCE_TOP) + count(Event::BOUNCE_BOTTOM), 0);
}

TEST_F(ScrollViewTest, ScrollsToPercentsInTimeAndJumpsAtOnce)
{
    ScrollView* view = makeView();
    // From -400 to 50 percent is 200 points in 60 frames; halfway in time is halfway in distance,
    // -300, so passing false here gives an even speed.
    view->scrollToPercentVertical(50, 1.0f, false);
    step(30);
    EXPECT_NEAR(y(view), -300.0f, 0.01f);
    step(30);
    EXPECT_EQ(y(view), -200.0f);
    EXPECT_EQ(count(Event::AUTOSCROLL_ENDED), 1);

    view->jumpToBottom();
    EXPECT_EQ(y(view), 0.0f);
    EXPECT_EQ(count(Event::SCROLL_TO_BOTTOM), 1);
    view->jumpToTop();
    EXPECT_EQ(y(view), -400.0f);
    EXPECT_EQ(view->getScrolledPercentVertical(), 0.0f);
    // A percent above 100 stops at the bottom rather than running past it.
    view->jumpToPercentVertical(250);
    EXPECT_EQ(y(view), 0.0f);

    // A new press stops a scroll on its way.
    view->scrollToTop(1.0f, true);
    step(10);
    down(Vec2(160, 240));
    // Read after the press, since the press is what stops the scroll; 30 more frames must then
    // leave it unchanged.
    const float held = y(view);
    step(30);
    EXPECT_EQ(y(view), held);
    up(Vec2(160, 240));
}

TEST_F(ScrollViewTest, AnInnerContainerSmallerThanTheViewIsTheViewsSize)
{
    ScrollView* view = makeView();
    // A container smaller than the view is raised to 200 x 200, which leaves no travel, so even
    // with bouncing on it is back at 0 after the drag.
    view->setInnerContainerSize(Size(100, 50));
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 200));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    view->setBounceEnabled(true);
    drag(Vec2(160, 200), Vec2(160, 260), 3);
    step(30);
    EXPECT_EQ(y(view), 0.0f);
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheInnerContainer)
{
    ScrollView* view = makeView();
    engine::Node* item = engine::Node::create();
    view->addChild(item, 2, "item");
    EXPECT_EQ(item->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildrenCount(), 1u);
    EXPECT_EQ(view->getChildByName("item"), item);
    // Calling the Node versions by name gets past the view's own overrides and shows its one
    // direct child, the inner container. The plain calls answer for the container's children
    // instead.
    EXPECT_EQ(view->Node::getChildrenCount(), 1u);
    EXPECT_EQ(view->Node::getChildren().front(), view->getInnerContainer());
    view->removeChild(item);
    EXPECT_EQ(view->getChildrenCount(), 0u);
}

TEST_F(ScrollViewTest, ATapOnAButtonInsideClicksAndADragScrollsInstead)
{
    ScrollView* view = makeView();
    view->setInertiaScrollEnabled(false);
    Button* button = Button::create();
    button->setContentSize(Size(180, 100));
    button->setPosition(Vec2(100, 500)); // in the content: on screen (160, 240)
    view->addChild(button);
    PhaseRecorder phases;
    phases.attach(button);
    int clicks = 0;
    button->addClickEventListener([&](engine::Ref*) { ++clicks; });

    tap(Vec2(160, 240));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(phases.text(), "began ended");
    EXPECT_EQ(y(view), -400.0f);

    phases.clear();
    drag(Vec2(160, 220), Vec2(160, 270), 5);
    EXPECT_EQ(clicks, 1);
    // The button hears all five moves, and instead of "ended" it gets "cancelled", so the drag
    // adds no click.
    EXPECT_EQ(phases.text(), "began moved moved moved moved moved cancelled");
    // The first 10 points only tell a drag from a tap.
    EXPECT_GT(y(view), -370.0f);
    // A full 50-point follow would end at -350; the points used up in telling the drag from a tap
    // may leave the container somewhat lower.
    EXPECT_LE(y(view), -350.0f);

    // Coming back over the button after the view took the drag still gives no click.
    phases.clear();
    down(Vec2(160, 240));
    // 30 points of travel are past the 10-point limit, so the view has taken the gesture before
    // the finger returns to the button.
    move(Vec2(160, 270));
    move(Vec2(160, 240));
    up(Vec2(160, 240));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, ContentOutsideTheViewTakesNoTouch)
{
    ScrollView* view = makeView();
    Button* button = Button::create();
    button->setContentSize(Size(100, 100));
    // In the content at y 420: on screen from y 110 to 210, across the view's bottom edge at 140.
    button->setPosition(Vec2(100, 420));
    view->addChild(button);
    int clicks = 0;
    button->addClickEventListener([&](engine::Ref*) { ++clicks; });
    // This point is on the button but below the view's bottom edge at 140, so it gives no click;
    // the next tap, at 150, is inside both.
    tap(Vec2(160, 120));
    EXPECT_EQ(clicks, 0);
    tap(Vec2(160, 150));
    EXPECT_EQ(clicks, 1);
}

} // namespace
