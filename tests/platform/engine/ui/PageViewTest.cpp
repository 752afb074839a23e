/*
 * Checks how a PageView places its pages, chooses one at the end of a drag and reports the turn.
 * Tests build a four-page view with makeView(), move it by touches or calls, then run frames with
 * step() until the scroll has finished. The listener stores the current page index at each event
 * in _turns, so a test can tell the moment a page is chosen from the later moment its turn is
 * reported. A small subclass starts the automatic scroll directly to check that path on its own.
 */
#include "engine/ui/PageView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "platform/engine/ui/UiStage.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::PageView;

// Drives the automatic scroll by hand, as a timed slide of a game's page view does.
class SlidingPageView : public PageView {
public:
    // Has its own create() because the inherited one would return a plain PageView; makeView()
    // calls View::create() on whichever class it is given.
    static SlidingPageView* create()
    {
        auto* view = new SlidingPageView();
        view->init();
        view->autorelease();
        return view;
    }
    // The base scroll takes a signed distance and a positive speed, so slide(600, 0.6f) asks for
    // 1000 points a second. The seconds must not be zero.
    void slide(float distance, float seconds) { beginAutoScroll(distance, std::abs(distance) / seconds); }
    bool isSlidingRight() const { return _autoScrollDirection == AutoScrollDirection::RIGHT; }
    float remaining() const { return _autoScrollDistance; }
};

// Four 200 x 100 pages in a view from (60, 200) to (260, 300); turns heard as the page then current.
class PageViewTest : public ui_test::UiStageTest {
protected:
    template <class View = PageView>
    View* makeView(PageView::Direction direction = PageView::Direction::HORIZONTAL)
    {
        View* view = View::create();
        view->setDirection(direction);
        view->setContentSize(Size(200, 100));
        view->setPosition(Vec2(60, 200));
        for (int i = 0; i < 4; ++i) {
            Layout* page = Layout::create();
            page->setName("page" + std::to_string(i));
            view->addPage(page);
        }
        view->addEventListener([this](engine::Ref* sender, PageView::EventType) {
            _turns.push_back(static_cast<int>(static_cast<PageView*>(sender)->getCurrentPageIndex()));
        });
        scene()->addChild(view);
        // Page positions and sizes are read only after this frame has run. Tests that insert or
        // remove pages also step before reading positions or the current index.
        step();
        return view;
    }
    static float pageX(PageView* view, int i) { return view->getPage(i)->getPositionX(); }

    std::vector<int> _turns;
};

TEST_F(PageViewTest, PagesAreTheViewsSizeSideBySideFromTheCurrentOne)
{
    PageView* view = makeView();
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(view->getPage(i)->getPosition(), Vec2(200.0f * i, 0)) << i;
        EXPECT_EQ(view->getPage(i)->getContentSize(), Size(200, 100));
    }
    view->setCurrentPageIndex(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    // With page 2 at x = 0, page 0 lies two widths to the left: (0 - 2) * 200 = -400.
    EXPECT_EQ(pageX(view, 0), -400.0f);
    EXPECT_EQ(pageX(view, 2), 0.0f);
    step(30);
    // Setting the index directly places the pages at once and reports no turn, even after 30
    // frames.
    EXPECT_TRUE(_turns.empty());
}

TEST_F(PageViewTest, AReleaseTurnsThePageWhenTheDragPassedTheThreshold)
{
    struct Case {
        const char* name;
        float threshold; // < 0: the default, half the view
        float drag; // points, negative towards the next page
        int page;
    };
    // Half of the 200-point view is 100, so a drag of 90 falls short by default yet turns the page
    // once the threshold is 80.
    const Case cases[] = {
        {"past half the view", -1, -110, 1},
        {"short of half the view", -1, -90, 0},
        {"past a custom threshold", 80, -90, 1},
        {"short of a custom threshold", 80, -70, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case shares _turns, so what the previous one recorded has to go first.
        _turns.clear();
        PageView* view = makeView();
        if (c.threshold >= 0) view->setCustomScrollThreshold(c.threshold);
        drag(Vec2(230, 250), Vec2(230 + c.drag, 250), 5);
        EXPECT_FLOAT_EQ(pageX(view, 0), c.drag);
        // The page is chosen at the release; the turn is reported when the scroll has placed it.
        EXPECT_EQ(view->getCurrentPageIndex(), c.page);
        EXPECT_TRUE(_turns.empty());
        EXPECT_TRUE(view->isAutoScrolling());
        // Twenty frames are more than the 15 that scrollToPage() needs for a whole page.
        step(20);
        EXPECT_FALSE(view->isAutoScrolling());
        EXPECT_EQ(pageX(view, c.page), 0.0f);
        // Sliding back counts as a turn too: the cases that fall short expect one report of page
        // 0.
        EXPECT_EQ(_turns, std::vector<int>{c.page});
        // The next case puts its view in the same place, so this one must leave the scene before
        // new touches arrive.
        view->removeFromParent();
    }
}

TEST_F(PageViewTest, TheFirstAndLastPagesHoldTheDrag)
{
    PageView* view = makeView();
    drag(Vec2(100, 250), Vec2(200, 250), 5);
    // There is no page before the first, so the drag to the right moves nothing; page 3 holds the
    // same way against a drag to the left.
    EXPECT_EQ(pageX(view, 0), 0.0f);
    view->setCurrentPageIndex(3);
    drag(Vec2(200, 250), Vec2(100, 250), 5);
    EXPECT_EQ(pageX(view, 3), 0.0f);
    step(20);
    EXPECT_EQ(view->getCurrentPageIndex(), 3);
}

TEST_F(PageViewTest, ScrollToPageMakesItCurrentAtOnceAndReportsTheTurnWhenInPlace)
{
    PageView* view = makeView();
    view->scrollToPage(3);
    EXPECT_EQ(view->getCurrentPageIndex(), 3);
    // A page length takes kPageTurnTime: three of them 0.75 s (45 frames).
    step(44);
    EXPECT_TRUE(_turns.empty());
    // Page 3 starts 600 points away and covers 600 / 45 = 13.33 points a frame, so after 44 frames
    // one frame's worth is left.
    EXPECT_NEAR(pageX(view, 3), 600.0f / 45.0f, 0.01f);
    step();
    EXPECT_EQ(pageX(view, 3), 0.0f);
    EXPECT_EQ(_turns, std::vector<int>{3});

    // An index past the last page leaves page 3 current, but the request still ends with a report,
    // hence the second 3.
    view->scrollToPage(9);
    EXPECT_EQ(view->getCurrentPageIndex(), 3);
    step(2);
    EXPECT_EQ(_turns, (std::vector<int>{3, 3}));
}

TEST_F(PageViewTest, InsertingAndRemovingPages)
{
    PageView* view = makeView();
    Layout* first = Layout::create();
    // The test's own reference keeps the page alive after removePage(), so its parent can be
    // checked; it is given back by release() below.
    first->retain();
    view->insertPage(first, 0);
    EXPECT_EQ(view->getPageCount(), 5u);
    EXPECT_EQ(view->getPage(0), first);
    EXPECT_EQ(view->getPage(1)->getName(), "page0");
    step();
    EXPECT_EQ(pageX(view, 1), 200.0f);

    testing_support::LogCapture log;
    // A page already in the view and a null page are both refused, with one log line each and no
    // change in the count.
    view->addPage(first);
    view->addPage(nullptr);
    EXPECT_EQ(view->getPageCount(), 5u);
    EXPECT_EQ(log.lines().size(), 2u);

    view->setCurrentPageIndex(4);
    // Removing the last page while it is current moves the current index back to the new last
    // page, 3.
    view->removePageAtIndex(4);
    step();
    EXPECT_EQ(view->getCurrentPageIndex(), 3);
    EXPECT_EQ(view->getPage(4), nullptr);
    EXPECT_EQ(view->getPage(-1), nullptr);
    view->removePage(first);
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();

    view->removeAllPages();
    step();
    EXPECT_EQ(view->getPageCount(), 0u);
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
    // With no pages the index stays -1, whatever page is asked for.
    view->scrollToPage(0);
    view->setCurrentPageIndex(0);
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
}

TEST_F(PageViewTest, ASubclassCanSlideThePagesItself)
{
    auto* view = makeView<SlidingPageView>();
    // Page 0 now sits at x = -600, so a slide of 600 to the right brings it exactly to 0.
    view->setCurrentPageIndex(3);
    // Three pages to the right in 0.6 s, then the turn.
    view->slide(600, 0.6f);
    EXPECT_TRUE(view->isSlidingRight());
    step(18);
    // Halfway through the 36 frames, 300 of the 600 points are done.
    EXPECT_NEAR(pageX(view, 0), -300.0f, 0.1f);
    EXPECT_NEAR(view->remaining(), 300.0f, 0.1f);
    EXPECT_TRUE(_turns.empty());
    step(18);
    EXPECT_FLOAT_EQ(pageX(view, 0), 0.0f);
    // The slide moves the pages but does not choose one: the index set above is what the listener
    // reads.
    EXPECT_EQ(_turns, std::vector<int>{3});
    EXPECT_FALSE(view->isAutoScrolling());

    // A slide of nothing ends at the next frame.
    view->slide(0, 0.5f);
    step();
    EXPECT_EQ(_turns.size(), 2u);
}

TEST_F(PageViewTest, AButtonOnAPageClicksOnATapAndADragTurnsThePageInstead)
{
    PageView* view = makeView();
    Button* button = Button::create();
    button->setContentSize(Size(180, 80));
    button->setPosition(Vec2(100, 50));
    view->getPage(0)->addChild(button);
    int clicks = 0;
    button->addClickEventListener([&](engine::Ref*) { ++clicks; });

    // The view starts at (60, 200), so this is the button's centre, (100, 50) on the page.
    tap(Vec2(160, 250));
    step(20);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(_turns.empty());

    // The press starts on the button, but 130 points of travel exceed half the view, so the page
    // turns and the click count stays at 1.
    drag(Vec2(230, 250), Vec2(100, 250), 5);
    step(20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
}

TEST_F(PageViewTest, AVerticalViewStacksPagesDownwardsAndTurnsUpwards)
{
    PageView* view = makeView(PageView::Direction::VERTICAL);
    EXPECT_EQ(view->getPage(1)->getPosition(), Vec2(0, -100));
    // Pages run downwards, so dragging up brings the next one in. The threshold follows the height
    // here: 60 points pass half of 100.
    drag(Vec2(160, 210), Vec2(160, 270), 5);
    step(20);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_EQ(view->getPage(1)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(_turns, std::vector<int>{1});
}

} // namespace
