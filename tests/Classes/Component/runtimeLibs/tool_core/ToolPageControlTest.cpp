/*
 * Drives a paged shelf of tools and checks who gets a touch: the shelf, which scrolls its pages,
 * or ToolManager, which lets the tool be pulled out. Page positions are read from the page nodes,
 * page turns from the list that the shelf's callback fills, and the tools' activity from the
 * shared journal. Pages are laid out at the next frame, so tests step once before reading them.
 * Page numbers start at 0 in addTool but at 1 in getTool, setPage, scrollToPage and the callback.
 */
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"

#include <gtest/gtest.h>

#include "Classes/Component/runtimeLibs/tool_core/ToolTestSupport.h"

using engine::Vec2;
using tool_test::journal;
using tool_test::journalWith;

namespace {

// A shelf 160 wide (the visible width) and 100 high over the bottom of the screen, so that its space is
// the world's; tools stand 10 points above its bottom, the upper half of the shelf is empty.
class PagedShelf : public tool_test::ToolTest {
protected:
    static constexpr float kWidth = 160.0f;

    void SetUp() override
    {
        ToolTest::SetUp();
        if (IsSkipped()) return;
        shelf = ToolPageControl::create(100);
        shelf->setPosition(Vec2(80, 50));
        shelf->setMarginBottom(10);
        // Collects the page numbers, counted from 1, that the shelf reports when a swipe turns the
        // page.
        shelf->setPageChaneCallback([this](int page) { changes.push_back(page); });
        _studio->addChild(shelf, 60);
        recordCallbacks();
    }
    // A registered tool on the shelf's page (0-based; past the last: a new page).
    Tool* shelved(const std::string& tag, int page)
    {
        // The tool is made unregistered and taken off its first parent, so that it already stands
        // on its page when the manager gets to know it.
        Tool* tool = makeTool(tag, Vec2(), false);
        tool->removeFromParent();
        shelf->addTool(tool, page);
        manager()->registerTool(tool);
        return tool;
    }
    // The index counts from 0, so pageX(1) is the second page; it is at 0 when that page is the
    // one shown.
    float pageX(int index) const { return shelf->getPages().at(static_cast<size_t>(index))->getPositionX(); }
    // A drag on the empty upper half of the shelf, from x by the steps, then released.
    void swipe(float x, const std::vector<float>& steps, bool release = true)
    {
        Vec2 p(x, 80);
        down(p);
        for (float dx : steps) {
            p.x += dx;
            move(p);
        }
        if (release) up(p);
    }

    ToolPageControl* shelf = nullptr;
    std::vector<int> changes;
};

TEST_F(PagedShelf, ToolsAreSpreadEvenlyOverTheirPage)
{
    Tool* a = shelved("a", 0);
    Tool* b = shelved("b", 0);
    Tool* c = shelved("c", 0);
    EXPECT_EQ(shelf->getPageCount(), 1);
    // Each of the n tools stands in the middle of its share of the width: for three on 160 points
    // that is 26.7, 80 and 133.3.
    const float xs[] = {kWidth / 6, kWidth / 2, 5 * kWidth / 6};
    Tool* tools[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(tools[i]->getPositionX(), xs[i]);
        EXPECT_FLOAT_EQ(tools[i]->getPositionY(), 10.0f);
        EXPECT_EQ(tools[i]->getAnchorPoint(), Vec2(0.5f, 0.0f));
    }
    EXPECT_EQ(shelf->getTool(1, 2), b);
    EXPECT_EQ(shelf->getTool(1, "c"), c);
    EXPECT_EQ(shelf->getTool("a"), a);
    // The answer holds the page in x and the place on it in y, both counted from 1.
    EXPECT_EQ(shelf->getPageIndexByTool(c), Vec2(1, 3));
}

TEST_F(PagedShelf, PageIndicesPastTheLastOpenOneNewPage)
{
    // A negative page means the first one, which is opened if the shelf is empty. 5 does not
    // create the pages in between: with one page it opens the second, and asked for again it opens
    // the third. Without a page argument the tool gets a new page too.
    Tool* first = shelved("first", -1);
    Tool* second = shelved("second", 5);
    Tool* third = shelved("third", 5);
    Tool* low = shelved("low", -4);
    Tool* own = makeTool("own", Vec2(), false);
    own->removeFromParent();
    shelf->addTool(own);
    EXPECT_EQ(shelf->getPageCount(), 4);
    EXPECT_EQ(shelf->getPageIndexByTool(first), Vec2(1, 1));
    EXPECT_EQ(shelf->getPageIndexByTool(second), Vec2(2, 1));
    EXPECT_EQ(shelf->getPageIndexByTool(third), Vec2(3, 1));
    EXPECT_EQ(shelf->getPageIndexByTool(low), Vec2(1, 2));
    EXPECT_EQ(shelf->getPageIndexByTool(own), Vec2(4, 1));
    EXPECT_EQ(shelf->getTool(5, 1), nullptr);
    EXPECT_EQ(shelf->getTool(1, 3), nullptr);
    EXPECT_EQ(shelf->getTool(0, 1), nullptr);
    EXPECT_EQ(shelf->getTool(2, "first"), nullptr);
    EXPECT_EQ(shelf->getTool("none"), nullptr);
    // Since pages and places count from 1, (0, 0) can stand for not found.
    EXPECT_EQ(shelf->getPageIndexByTool(nullptr), Vec2(0, 0));
    // Laid out at the next frame: page i at W x (i - current).
    step();
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(pageX(i), kWidth * i);
    EXPECT_FLOAT_EQ(shelf->getPositionXByIndex(2), 2 * kWidth);
}

TEST_F(PagedShelf, DotsAreCentredAndShowTheCurrentPage)
{
    // Page 9 lies past the end each time, so the four tools open four pages and there are four
    // dots.
    for (int i = 0; i < 4; ++i) shelved("t", 9);
    auto dot = [](int, int) { return engine::Color4B(255, 255, 255, 255); };
    testing_support::writePicture(_files.file("dot.png"), 20, 20, dot);
    testing_support::writePicture(_files.file("dot_on.png"), 20, 20, dot);
    shelf->setIndicateOffsetY(5);
    shelf->setIndicate(_files.file("dot.png"), _files.file("dot_on.png"));
    shelf->setPage(3);
    step();
    ASSERT_EQ(shelf->getDots().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* d = shelf->getDots()[static_cast<size_t>(i)];
        // Four dots of 20 with gaps of 20 take 140 of the 160 points. The row starts at 10, and
        // the centres stand at 20, 60, 100 and 140.
        EXPECT_FLOAT_EQ(d->getPositionX(), (kWidth - 140) / 2 + 10 + 40 * i);
        EXPECT_FLOAT_EQ(d->getPositionY(), 15.0f);
        EXPECT_EQ(d->getTag(), ToolPageControl::kDotTag);
        // Page 3 counts from 1, so the third dot, index 2, shows its selected picture.
        EXPECT_EQ(d->getChildByTag(ToolPageControl::kSelectedDotTag)->isVisible(), i == 2);
    }
    // Set again: the old dots go.
    shelf->setIndicate(_files.file("dot.png"), _files.file("missing_on.png"));
    EXPECT_TRUE(_log.contains("not found img:" + _files.file("missing_on.png")));
    int dots = 0;
    for (engine::Node* child : shelf->getChildren()) dots += child->getTag() == ToolPageControl::kDotTag ? 1 : 0;
    // Four and not eight: the earlier dots were removed. A missing selected picture is logged but
    // does not keep the dots from being made.
    EXPECT_EQ(dots, 4);
}

TEST_F(PagedShelf, WithoutANormalDotPictureNoDotsAreMade)
{
    shelved("t", 0);
    shelf->setIndicate(_files.file("missing.png"), _files.file("missing_on.png"));
    EXPECT_TRUE(_log.contains("not found img:" + _files.file("missing.png")));
    // Adding a page later must not bring up dots either.
    shelved("u", 3);
    EXPECT_TRUE(shelf->getDots().empty());
}

// With a single page there is nowhere to swipe to, so even a flat drag, which would turn pages on
// a fuller shelf, goes to the tool and the page stays at 0.
TEST_F(PagedShelf, OnOnePageEveryMovePastTenPointsPullsTheToolOut)
{
    Tool* a = shelved("a", 0);
    step();
    const Vec2 at = a->convertToWorldSpace(Vec2(20, 20));
    down(at);
    move(at + Vec2(-11, 0));
    EXPECT_EQ(journalWith("down"), (std::vector<std::string>{"down(a)"}));
    move(at + Vec2(-40, 0));
    EXPECT_FLOAT_EQ(pageX(0), 0.0f);
    up(at + Vec2(-40, 0));
    EXPECT_EQ(journalWith("end("), (std::vector<std::string>{"end(a)"}));
    frames(20);
    EXPECT_FLOAT_EQ(pageX(0), 0.0f);
}

// Two pages with one tool each, the first page showing. The point at lies on tool a, so each
// gesture starting there could become a swipe or a pull.
class PagedShelfOfTwo : public PagedShelf {
protected:
    void SetUp() override
    {
        PagedShelf::SetUp();
        if (IsSkipped()) return;
        a = shelved("a", 0);
        b = shelved("b", 1);
        step();
        journal().clear();
        at = a->convertToWorldSpace(Vec2(20, 20));
    }
    Tool* a = nullptr;
    Tool* b = nullptr;
    Vec2 at;
};

TEST_F(PagedShelfOfTwo, AFlatFirstMoveSwipesAndTheToolStaysOnTheShelf)
{
    down(at);
    // The travel is about 12 points, past the limit of 10, and more of it is sideways than upward,
    // which makes it a swipe.
    move(at + Vec2(-11, -5));
    EXPECT_FALSE(manager()->isToolUsable());
    // The decision move itself does not move the pages; the next ones do.
    EXPECT_FLOAT_EQ(pageX(0), 0.0f);
    move(at + Vec2(-31, -5));
    // The pages follow from the deciding move on: -31 less -11 is -20.
    EXPECT_FLOAT_EQ(pageX(0), -20.0f);
    up(at + Vec2(-31, -5));
    EXPECT_TRUE(journalWith("down").empty());
    EXPECT_TRUE(journalWith("tapped").empty());
    // Released 20 points (more than a tenth of 160) to the left: the next page, told at once.
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_EQ(shelf->getCurPageIndex(), 2);
    frames(13);
    EXPECT_NEAR(pageX(1), 0.0f, 0.01f);
    EXPECT_FALSE(shelf->isAutoScrolling());
}

TEST_F(PagedShelfOfTwo, ASteepFirstMovePullsTheToolOut)
{
    down(at);
    // The same distance as in the swipe test, but more upward than sideways, so the tool is pulled
    // out. The 60 points to the left that follow leave the page at 0.
    move(at + Vec2(-5, 11));
    EXPECT_TRUE(manager()->isToolUsable());
    EXPECT_EQ(journalWith("down"), (std::vector<std::string>{"down(a)"}));
    move(at + Vec2(-60, 40));
    EXPECT_FLOAT_EQ(pageX(0), 0.0f);
    up(at + Vec2(-60, 40));
    EXPECT_TRUE(changes.empty());
}

TEST_F(PagedShelfOfTwo, ThirtyPointsUpAfterASwipePullTheToolOutAndThePagesSettle)
{
    down(at);
    move(at + Vec2(-12, 0));
    move(at + Vec2(-30, 10));
    EXPECT_FALSE(manager()->isToolUsable());
    // The swipe was decided at -12, so the page has moved by 18. A rise of 10 is not enough to
    // take the tool out; 30 is.
    EXPECT_FLOAT_EQ(pageX(0), -18.0f);
    move(at + Vec2(-30, 30));
    EXPECT_TRUE(manager()->isToolUsable());
    EXPECT_TRUE(shelf->isAutoScrolling());
    // The tool follows the finger from here; use begins once its own travel passes 10 points.
    move(at + Vec2(-30, 45));
    EXPECT_EQ(journalWith("down"), (std::vector<std::string>{"down(a)"}));
    frames(12);
    EXPECT_NEAR(pageX(0), 0.0f, 0.01f);
    up(at + Vec2(-30, 45));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(journalWith("end("), (std::vector<std::string>{"end(a)"}));
}

TEST_F(PagedShelfOfTwo, AToolWhoseHoldHasFiredIsPulledOutWhateverTheDirection)
{
    down(at);
    // The 18 frames complete the 0.3 second hold. The move of -12 that follows is as flat as one
    // that swipes, but a tool already in use takes it.
    frames(18);
    move(at + Vec2(-12, 0));
    EXPECT_TRUE(manager()->isToolUsable());
    move(at + Vec2(-50, 0));
    EXPECT_FLOAT_EQ(pageX(0), 0.0f);
    // Use had begun: the deciding move already drives the tool.
    EXPECT_EQ(journalWith("move("), (std::vector<std::string>{"move(a)", "move(a)"}));
    up(at + Vec2(-50, 0));
}

TEST_F(PagedShelfOfTwo, ReleasedATenthOfTheWidthAwayThePagesTurn)
{
    struct Case {
        std::vector<float> steps;
        int page;
        std::vector<int> told;
    };
    // On the empty part of the shelf every move swipes.
    for (const Case& c : {Case{{-7, -8}, 1, {}}, Case{{-8, -8}, 2, {2}}, Case{{15}, 2, {}}, Case{{16}, 1, {1}}}) {
        SCOPED_TRACE(c.page);
        changes.clear();
        swipe(100, c.steps);
        EXPECT_EQ(shelf->getCurPageIndex(), c.page);
        EXPECT_EQ(changes, c.told);
        frames(13);
        EXPECT_NEAR(pageX(c.page - 1), 0.0f, 0.01f);
    }
}

TEST_F(PagedShelfOfTwo, TheLastPageStopsHalfOffTheShelfAndReturns)
{
    shelf->setPage(2);
    step();
    changes.clear();
    // The steps add up to -161, but the page stops at -80, half the width. There is no third page,
    // so the release reports nothing and the page returns.
    swipe(100, {-11, -50, -50, -50}, false);
    EXPECT_FLOAT_EQ(pageX(1), -kWidth / 2);
    up(Vec2(100 - 161, 80));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(shelf->getCurPageIndex(), 2);
    frames(13);
    EXPECT_NEAR(pageX(1), 0.0f, 0.01f);
}

TEST_F(PagedShelfOfTwo, ScrollToPageWithADurationCallsBackWhenItIsOver)
{
    std::vector<int> heard;
    auto callback = [&](int page) { heard.push_back(page); };
    // A page past the last and a negative duration are both ignored, and their callbacks are never
    // called: the list further down holds only the valid scroll.
    shelf->scrollToPage(3, 0.5f, callback);
    shelf->scrollToPage(2, -1.0f, callback);
    EXPECT_EQ(shelf->getCurPageIndex(), 1);
    shelf->scrollToPage(2, 0.5f, callback);
    // Half a second is 30 frames, so nothing is heard after 29 and the callback has come after 31.
    // A duration of 0 calls back before scrollToPage returns.
    frames(29);
    EXPECT_TRUE(heard.empty());
    frames(2);
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_NEAR(pageX(1), 0.0f, 0.01f);
    shelf->scrollToPage(1, 0.0f, callback);
    EXPECT_EQ(heard, (std::vector<int>{2, 1}));
    EXPECT_EQ(shelf->getCurPageIndex(), 1);
    // Scrolling by call reports to its own callback only; the page change callback is not used.
    EXPECT_TRUE(changes.empty());
}

TEST_F(PagedShelfOfTwo, AHiddenShelfOrATouchOutsideItIsNotTaken)
{
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++below;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    // The shelf is 100 high, so a touch at 150 is above it and goes on to the listener below.
    down(Vec2(80, 150));
    up(Vec2(80, 150));
    EXPECT_EQ(below, 1);
    // The parent is hidden and not the shelf itself, so the shelf has to take its ancestors'
    // visibility into account.
    _studio->setVisible(false);
    down(at);
    up(at);
    EXPECT_EQ(below, 2);
    EXPECT_TRUE(journal().empty());
    _studio->setVisible(true);
    // On the empty part of the shelf the touch is taken all the same.
    down(Vec2(80, 80));
    up(Vec2(80, 80));
    EXPECT_EQ(below, 2);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

} // namespace
