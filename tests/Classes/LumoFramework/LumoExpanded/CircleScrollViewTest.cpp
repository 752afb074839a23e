/*
 * Drags simulated fingers across a looping horizontal scroll view and checks which items stand at
 * its two ends, how far apart they stay and how large they are drawn. Each test builds its view
 * through one helper that adds the items before the view joins the scene, because tags and places
 * are expected to be ready after the first frame. An item shows on screen at its own x plus the
 * container's x, which starts at minus half the loop width, so places are written relative to that
 * half. The drag helper runs a frame after each touch event and calls the test's own check after
 * each move.
 */
#include "LumoFramework/LumoExpanded/CircleScrollView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/engine/ui/UiStage.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using EventType = engine::ui::ScrollView::EventType;

// A 320 x 100 loop across the whole 320-point-wide screen at y 190, holding 100 x 100 items centred
// at x 50, 150, 250 and 350: the screen's centre is x 160.
class CircleScrollViewTest : public ui_test::UiStageTest {
protected:
    CircleScrollView* makeView(int count)
    {
        CircleScrollView* view = CircleScrollView::create(Size(320, 100));
        view->setPosition(Vec2(0, 190));
        // With inertia on, the container could travel on after the finger lifts, and the exact
        // offsets compared below would no longer follow from the finger's path alone.
        view->setInertiaScrollEnabled(false);
        for (int i = 0; i < count; ++i) {
            Node* item = Node::create();
            item->setContentSize(Size(100, 100));
            item->setAnchorPoint(Vec2(0.5f, 0.5f));
            item->setPosition(Vec2(50 + 100 * i, 50));
            view->addChild(item);
        }
        scene()->addChild(view);
        step();
        return view;
    }
    // Goes through the item's own content size, so the result is the middle of the item whatever
    // its anchor point, and includes the container's offset.
    static float worldCentreX(Node* item)
    {
        return item->convertToWorldSpace(Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2)).x;
    }
    // Drags sideways across the view in steps of dx points, total points in all (several strokes).
    void dragSideways(float dx, float total, const std::function<void()>& afterMove)
    {
        // Starting near the edge the finger moves away from leaves room for a full stroke: 25
        // moves of 10 points run from x 10 to 260, or from 310 to 60, still on the view.
        const float start = dx > 0 ? 10.0f : 310.0f;
        float done = 0;
        // The distance is summed without its sign, so total is positive for both directions. dx
        // must not be 0, or the loop would not end. A total of 900 in steps of 10 takes three
        // strokes of 25 moves and one of 15.
        while (done < total) {
            Vec2 finger(start, 240);
            down(finger);
            step();
            for (int i = 0; i < 25 && done < total; ++i) {
                finger.x += dx;
                done += std::fabs(dx);
                move(finger);
                step();
                afterMove();
            }
            up(finger);
            step();
        }
    }
    // The items' layout places are one item width apart, from the head to the tail.
    static void expectContiguous(CircleScrollView* view)
    {
        // Sorts a copy, so the view's own child order is left alone. The view must hold at least
        // one item, since front and back are read without a check.
        std::vector<Node*> items(view->getChildren().begin(), view->getChildren().end());
        std::sort(items.begin(), items.end(), [](Node* a, Node* b) { return a->getPositionX() < b->getPositionX(); });
        EXPECT_EQ(items.front(), view->getHeadItem());
        EXPECT_EQ(items.back(), view->getTailItem());
        for (size_t i = 1; i < items.size(); ++i) {
            EXPECT_FLOAT_EQ(items[i]->getPositionX() - items[i - 1]->getPositionX(), 100.0f);
        }
    }
};

TEST_F(CircleScrollViewTest, ComingOnStageTagsTheItemsAndSpreadsThemOverAWideContainer)
{
    CircleScrollView* view = makeView(4);
    const float half = CircleScrollView::kLoopWidth / 2;
    EXPECT_EQ(view->getInnerContainerSize(), Size(CircleScrollView::kLoopWidth, 100));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-half, 0));
    for (int tag = 1; tag <= 4; ++tag) {
        Node* item = view->getChildByTag(tag);
        ASSERT_NE(item, nullptr);
        // Item 3, for example, sits at half + 250 in the container, and the container's offset of
        // -half brings it back to 250 on screen.
        EXPECT_EQ(item->getPositionX(), half + 50 + 100 * (tag - 1));
        // They show where they were laid out.
        EXPECT_FLOAT_EQ(worldCentreX(item), 50.0f + 100 * (tag - 1));
    }
    EXPECT_EQ(view->getHeadItem()->getTag(), 1);
    EXPECT_EQ(view->getTailItem()->getTag(), 4);
}

TEST_F(CircleScrollViewTest, ScrolledRightTheTailComesRoundToTheFront)
{
    CircleScrollView* view = makeView(4);
    std::vector<int> heads;
    int events = 0;
    view->addEventListener([&](engine::Ref* sender, EventType) {
        EXPECT_EQ(sender, view);
        ++events;
    });
    dragSideways(10, 900, [&] {
        // Notes a head only when it changes, so the list holds the order of the swaps and not one
        // entry per move.
        if (heads.empty() || heads.back() != view->getHeadItem()->getTag())
            heads.push_back(view->getHeadItem()->getTag());
        expectContiguous(view);
        // The left end never opens a gap on screen.
        EXPECT_LE(view->getHeadItem()->convertToWorldSpace(Vec2::ZERO).x, 10.0f);
    });
    // Has to be an ASSERT: the next line takes the first seven entries and would read past the end
    // of a shorter list.
    ASSERT_GE(heads.size(), 7u);
    EXPECT_EQ(std::vector<int>(heads.begin(), heads.begin() + 7), (std::vector<int>{4, 3, 2, 1, 4, 3, 2}));
    // 900 points in steps of 10 are 90 moves, so the listener must hear more than one event per
    // move on average.
    EXPECT_GT(events, 90);
}

TEST_F(CircleScrollViewTest, ScrolledLeftTheHeadGoesRoundToTheBack)
{
    CircleScrollView* view = makeView(4);
    std::vector<int> tails;
    dragSideways(-10, 900, [&] {
        // The first entry is expected to be 1, not the starting tail 4: the head has already gone
        // round by the time of the first check.
        if (tails.empty() || tails.back() != view->getTailItem()->getTag())
            tails.push_back(view->getTailItem()->getTag());
        expectContiguous(view);
    });
    ASSERT_GE(tails.size(), 7u);
    EXPECT_EQ(std::vector<int>(tails.begin(), tails.begin() + 7), (std::vector<int>{1, 2, 3, 4, 1, 2, 3}));
}

TEST_F(CircleScrollViewTest, ItemsShrinkWithTheirDistanceFromTheScreenCentreDownToSevenTenths)
{
    struct Case {
        float centreX;
        float scale;
    };
    // The scale falls by 0.1 for every 80 points from x 160 and stops at 0.7. At x 80 the distance
    // is 80, giving 0.9; at x 400 it is 240, giving 0.7; at x 700 it is 540, which would give
    // 0.325 without the lower limit.
    const Case cases[] = {
        {160, 1.0f}, {80, 0.9f}, {0, 0.8f}, {320, 0.8f}, {400, 0.7f}, {-80, 0.7f}, {700, 0.7f},
    };
    CircleScrollView* view = makeView(static_cast<int>(std::size(cases)));
    const float half = CircleScrollView::kLoopWidth / 2;
    for (size_t i = 0; i < std::size(cases); ++i)
        view->getChildByTag(static_cast<int>(i) + 1)->setPositionX(half + cases[i].centreX);
    // No frame is run after the items are placed by hand, so this direct call is what brings the
    // scales up to date.
    view->udpateItemPositionAndScale();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(view->getChildByTag(static_cast<int>(i) + 1)->getScale(), cases[i].scale, 1e-5) << cases[i].centreX;
    }
}

TEST_F(CircleScrollViewTest, FingerMovesOfAFractionOfAPointStillScroll)
{
    CircleScrollView* view = makeView(4);
    Node* second = view->getChildByTag(2);
    Vec2 finger(100, 240);
    down(finger);
    step();
    // 40 moves of a quarter point add up to exactly 10 points, as 0.25 has no rounding error in a
    // float. If each move were rounded to whole points, the container would stay put.
    for (int i = 0; i < 40; ++i) {
        finger.x -= 0.25f;
        move(finger);
        step();
    }
    up(finger);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -CircleScrollView::kLoopWidth / 2 - 10);
    EXPECT_FLOAT_EQ(worldCentreX(second), 140.0f);
}

TEST_F(CircleScrollViewTest, ComingOnStageAgainKeepsTheLoopWhereItWas)
{
    CircleScrollView* view = makeView(4);
    // Moves the loop off its starting layout first; otherwise a view that laid itself out afresh
    // would pass as well.
    dragSideways(10, 150, [] {});
    const Vec2 container = view->getInnerContainerPosition();
    std::vector<float> places;
    for (Node* item : view->getChildren()) places.push_back(item->getPositionX());
    Node* head = view->getHeadItem();

    // Removal gives up the parent's reference, so this extra one keeps the view alive until the
    // scene holds it again.
    view->retain();
    view->removeFromParentAndCleanup(false);
    scene()->addChild(view);
    view->release();
    step();
    EXPECT_EQ(view->getInnerContainerPosition(), container);
    std::vector<float> after;
    for (Node* item : view->getChildren()) after.push_back(item->getPositionX());
    EXPECT_EQ(after, places);
    EXPECT_EQ(view->getHeadItem(), head);
}

TEST_F(CircleScrollViewTest, WithoutItemsItIsLoggedAndScrollingDoesNothing)
{
    // Capturing has to begin before the view is made, since the message is expected by the time
    // makeView returns.
    testing_support::LogCapture log;
    CircleScrollView* view = makeView(0);
    EXPECT_TRUE(log.contains("no items to loop"));
    EXPECT_EQ(view->getHeadItem(), nullptr);
    dragSideways(10, 100, [] {});
    view->udpateItemPositionAndScale();
    EXPECT_EQ(view->getHeadItem(), nullptr);
}

} // namespace
