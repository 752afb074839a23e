// The girl picker's page view: the timed slide to a 1-based page and a re-layout that leaves it running.

#include "Scene/ZBPageView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/UiStage.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Layout;
using engine::ui::PageView;

// Four 200 x 100 pages; page turns heard as the page then current, callbacks as their index.
class ZBPageViewTest : public ui_test::UiStageTest {
protected:
    // Builds the view and steps one frame so that the pages are laid out with page 0 current. A
    // call with 0 pages gives the empty view of one test below.
    ZBPageView* makeView(int pages = 4)
    {
        ZBPageView* view = ZBPageView::create();
        view->setContentSize(Size(200, 100));
        view->setPosition(Vec2(60, 200));
        for (int i = 0; i < pages; ++i) view->addPage(Layout::create());
        // Stores the current page as it is when the event arrives, counted from 0, unlike the
        // 1-based index that scrollToPageIndex() takes.
        view->addEventListener([this](engine::Ref* sender, PageView::EventType) {
            _turns.push_back(static_cast<int>(static_cast<PageView*>(sender)->getCurrentPageIndex()));
        });
        scene()->addChild(view);
        step();
        return view;
    }
    // Stores the index just as the view passes it, which is the 1-based number given to
    // scrollToPageIndex(). An empty list means that the callback has not run.
    std::function<void(long)> record()
    {
        return [this](long index) { _called.push_back(index); };
    }
    // At rest page i stands at (i - current) * 200, so with page 3 current the first page is at
    // -600.
    static float pageX(PageView* view, int i) { return view->getPage(i)->getPositionX(); }

    std::vector<int> _turns;
    std::vector<long> _called;
};

TEST_F(ZBPageViewTest, AnIndexOutsideThePagesOrANegativeDurationDoesNothing)
{
    ZBPageView* view = makeView();
    // With four pages 1 to 4 are valid: 0 and 5 lie just outside, -0.1 is a bad duration for a
    // valid page, and the last case shows that index 0 is refused on the immediate path too.
    const struct {
        long index;
        float duration;
    } cases[] = {{0, 0.6f}, {5, 0.6f}, {2, -0.1f}, {0, 0.0f}};
    for (const auto& c : cases) view->scrollToPageIndex(c.index, c.duration, record());
    // A whole second, longer than the 0.6 s asked for, so a delayed callback or turn would have
    // been seen.
    step(60);
    EXPECT_TRUE(_called.empty());
    EXPECT_TRUE(_turns.empty());
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(ZBPageViewTest, DurationZeroTurnsAtOnceAndCallsBackBeforeReturning)
{
    ZBPageView* view = makeView();
    // Page 4 counted from 1 is index 3. Both the index and the callback are checked before any
    // frame is stepped.
    view->scrollToPageIndex(4, 0.0f, record());
    EXPECT_EQ(view->getCurrentPageIndex(), 3) << "the last page is accepted";
    EXPECT_EQ(_called, (std::vector<long>{4}));
    step(60);
    EXPECT_FLOAT_EQ(pageX(view, 3), 0.0f);
    EXPECT_EQ(_turns, (std::vector<int>{3}));
}

// Follows the slide at its middle, just after its end, and well after it, when the closing turn
// has set the current page.
TEST_F(ZBPageViewTest, TheOpeningSlideGoesFromTheLastPageBackToTheFirstIn0_6Seconds)
{
    ZBPageView* view = makeView();
    view->setCurrentPageIndex(3);
    view->scrollToPageIndex(1, 0.6f, record());
    EXPECT_EQ(view->getCurrentPageIndex(), 3) << "the current page changes only when the slide is over";
    step(18); // 0.3 s
    // The first page travels from -600 to 0 in 36 frames, so after 18 it is at -300. One frame
    // moves it about 17, so the tolerance of 12 allows for less than a frame.
    EXPECT_NEAR(pageX(view, 0), -300.0f, 12.0f) << "half way: three page widths over 0.6 s";
    // 18 + 19 = 37 frames, one past the 36 of the slide.
    step(19);
    EXPECT_EQ(_called, (std::vector<long>{1})) << "called back after 0.6 s";
    EXPECT_NEAR(pageX(view, 0), 0.0f, 1.0f);
    // The extra frames let the view settle on its new page and show that the callback is not made
    // a second time.
    step(30);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(pageX(view, 0), 0.0f);
    EXPECT_FLOAT_EQ(pageX(view, 3), 600.0f);
    EXPECT_EQ(_called, (std::vector<long>{1}));
    ASSERT_FALSE(_turns.empty());
    EXPECT_EQ(_turns.back(), 0) << "the last turn reports the new page";
}

TEST_F(ZBPageViewTest, AReLayoutDuringASlideLeavesItRunning)
{
    ZBPageView* view = makeView();
    view->setCurrentPageIndex(3);
    view->scrollToPageIndex(1, 0.6f, record());
    // Six of the 36 frames, so the layout request falls in the middle of the movement.
    step(6);
    view->requestDoLayout();
    step();
    EXPECT_TRUE(view->isAutoScrolling());
    step(120);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(pageX(view, 0), 0.0f) << "the closing turn puts the page in place";
    EXPECT_EQ(_called, (std::vector<long>{1}));
}

TEST_F(ZBPageViewTest, ASlideToTheCurrentPageStillCallsBackAfterTheDuration)
{
    ZBPageView* view = makeView();
    view->scrollToPageIndex(1, 0.5f, record());
    step(2);
    EXPECT_FALSE(view->isAutoScrolling()) << "nothing to move";
    EXPECT_TRUE(_called.empty());
    // 2 + 30 = 32 frames, just past the 30 of half a second. The delay is kept even though no page
    // has to move.
    step(30);
    EXPECT_EQ(_called, (std::vector<long>{1}));
}

TEST_F(ZBPageViewTest, AViewRemovedBeforeTheDelayNeverCallsBack)
{
    ZBPageView* view = makeView();
    view->setCurrentPageIndex(2);
    view->scrollToPageIndex(1, 0.5f, record());
    // Removed without a single frame in between, so the callback is still waiting when the view
    // goes.
    view->removeFromParent();
    step(60);
    EXPECT_TRUE(_called.empty());
}

TEST_F(ZBPageViewTest, WithoutPagesTheCurrentIndexStaysMinusOne)
{
    ZBPageView* view = makeView(0);
    view->requestDoLayout();
    view->doLayout();
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
}

// The view's own placement: pages a view's size apart around the current one, down the screen when
// vertical, and a current page past the last one brought back to it.
TEST_F(ZBPageViewTest, PagesAreLaidOutAroundTheCurrentOne)
{
    ZBPageView* view = makeView(3);
    view->setDirection(PageView::Direction::VERTICAL);
    view->setCurrentPageIndex(1);
    view->requestDoLayout();
    // Called by hand after the request, so the placement can be checked without stepping a frame.
    view->doLayout();
    // Vertical pages go down from the current one, page i at y = (1 - i) * 100: 100, 0 and -100.
    EXPECT_EQ(view->getPage(0)->getPosition(), Vec2(0, 100));
    EXPECT_EQ(view->getPage(1)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(view->getPage(2)->getPosition(), Vec2(0, -100));

    view->setDirection(PageView::Direction::HORIZONTAL);
    // Removes a page after the current one, so index 1 is still valid and becomes the last page.
    view->removePageAtIndex(2);
    view->requestDoLayout();
    view->doLayout();
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_EQ(pageX(view, 0), -200);
    EXPECT_EQ(pageX(view, 1), 0);
    // Now the current page itself goes. One page is left, so index 1 is brought back to 0 and that
    // page moves from -200 to 0.
    view->removePageAtIndex(1);
    view->requestDoLayout();
    view->doLayout();
    EXPECT_EQ(view->getCurrentPageIndex(), 0) << "past the last page: the last one";
    EXPECT_EQ(pageX(view, 0), 0);
}

} // namespace
