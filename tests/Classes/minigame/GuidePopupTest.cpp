// The how-to-play guide: shown once ever, its pages turning by themselves, the arrows and swipes, closing,
// and a pack without its layout or a page.

#include "minigame/GuidePopup.h"

#include <gtest/gtest.h>

#include "Classes/minigame/CandyPopupsTestStage.h"
#include "engine/files/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"

namespace {

using testing_support::LogCapture;

// The guide is driven in two ways: by itself, as each page's animation ends and the view moves on,
// and by the arrows through click(). Page indexes start at 0, so the last of the four pages is 3.
class Guide : public candy_test::CandyPopupTest {
protected:
    // The guide on a fresh install, over a board.
    GuidePopup* open()
    {
        // show() hands nothing back, so the guide is looked for among the board's children. Null
        // means that none was added.
        _board = pushBoard();
        GuidePopup::show();
        for (engine::Node* child : _board->getChildren()) {
            if (auto* guide = dynamic_cast<GuidePopup*>(child)) return guide;
        }
        return nullptr;
    }
    static ssize_t page(GuidePopup* guide) { return guide->getPageView()->getCurrentPageIndex(); }
    // The index alone is not enough, since it may already match while the view is still moving.
    // Waiting for the scroll to stop as well lets the tests check which page's timeline plays.
    bool waitForPage(GuidePopup* guide, ssize_t index)
    {
        return stepUntil([guide, index] { return page(guide) == index && !guide->getPageView()->isAutoScrolling(); },
                         400);
    }
    // Calls the guide's handler directly rather than sending a touch, so it also works on an arrow
    // that is hidden or lies off the small stage.
    static void click(GuidePopup* guide, engine::ui::Button* button)
    {
        ASSERT_NE(button, nullptr);
        guide->onButtonClick(button);
    }

    engine::Scene* _board = nullptr;
};

TEST_F(Guide, OpensOnceEverAboveEverything)
{
    GuidePopup* guide = open();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getLocalZOrder(), GuidePopup::kZOrder);
    EXPECT_EQ(playCount("audio/menu_come_in.mp3"), 1);
    EXPECT_EQ(guide->getPageView()->getPageCount(), 4u);
    // Written through: a restart of the game reads it too.
    engine::SettingsStore::getInstance()->reload();
    // The default is true, so false can come only from a value that was really saved.
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("SHOW_GUIDE_KEY", true));
    GuidePopup::show();
    // The first guide is still open, so one child means that the second call added nothing.
    EXPECT_EQ(_board->getChildrenCount(), 1u) << "not a second time";
}

TEST_F(Guide, PagesTurnByThemselvesAndStopOnTheLast)
{
    GuidePopup* guide = open();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(page(guide), 0);
    EXPECT_TRUE(isPlaying(guide->getPageTimeline(0), "standby"));
    for (ssize_t next = 1; next <= 3; ++next) {
        ASSERT_TRUE(waitForPage(guide, next)) << next;
        EXPECT_TRUE(isPlaying(guide->getPageTimeline(static_cast<int>(next)), "standby"));
        // The page just left has index next - 1; on the first round that is page 0.
        EXPECT_FALSE(guide->getPageTimeline(static_cast<int>(next) - 1)->isPlaying()) << "only the page shown plays";
    }
    // As long as waitForPage would wait for a turn, so a guide that wrapped round to the first
    // page would show up here.
    step(400);
    EXPECT_EQ(page(guide), 3);
    EXPECT_FALSE(guide->getRightButton()->isVisible());
    EXPECT_TRUE(guide->getLeftButton()->isVisible());
}

TEST_F(Guide, ArrowsStopAtTheEnds)
{
    GuidePopup* guide = open();
    ASSERT_NE(guide, nullptr);
    // On the first page the left arrow must do nothing, neither wrap to the last page nor go below
    // 0.
    click(guide, guide->getLeftButton());
    step(30);
    EXPECT_EQ(page(guide), 0);
    // Three presses are enough to go from page 0 to page 3; the other two try to go past the end.
    for (int press = 0; press < 5; ++press) {
        click(guide, guide->getRightButton());
        step(20);
    }
    EXPECT_EQ(page(guide), 3);
    EXPECT_FALSE(guide->getRightButton()->isVisible());
}

TEST_F(Guide, GoingBackReplaysThatPageAndMovesOnAgain)
{
    GuidePopup* guide = open();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(waitForPage(guide, 2));
    // As a swipe back ends: the view turns to page 2 (index 1).
    guide->getPageView()->scrollToPage(1);
    // Turning the view without an arrow must still start the page's animation and stop the one
    // left behind, so the guide has to follow the view and not just its own buttons.
    ASSERT_TRUE(waitForPage(guide, 1));
    EXPECT_TRUE(isPlaying(guide->getPageTimeline(1), "standby"));
    EXPECT_FALSE(guide->getPageTimeline(2)->isPlaying());
    EXPECT_TRUE(guide->getLeftButton()->isVisible());
    EXPECT_TRUE(guide->getRightButton()->isVisible());
    EXPECT_TRUE(waitForPage(guide, 2)) << "page 2's animation ends and the view moves on";
}

TEST_F(Guide, CloseDuringTheOpeningPlaysOutThenGoes)
{
    GuidePopup* guide = open();
    ASSERT_NE(guide, nullptr);
    guide->retain();
    // Five frames in, the opening is still playing; closing must take over from it at once rather
    // than be ignored.
    step(5);
    click(guide, find<engine::ui::Button>(guide, "btn_close"));
    EXPECT_EQ(playCount("sounds/ui/close.mp3"), 1);
    step(5);
    // Five frames after the click the guide must still be there, because it leaves when "out" ends
    // and not on the click.
    EXPECT_EQ(guide->getParent(), _board) << "while \"out\" plays";
    EXPECT_TRUE(stepUntil([guide] { return guide->getParent() == nullptr; }, 40));
    guide->release();
}

class GuideWithOddPack : public Guide {};

TEST_F(GuideWithOddPack, NoLayoutShowsNothingAndIsNotOfferedAgain)
{
    // The pack is taken out here rather than in a searchPaths override, because the other test of
    // this fixture still needs it.
    engine::FileUtils::getInstance()->setSearchPaths({_files.path()});
    LogCapture log;
    EXPECT_EQ(open(), nullptr);
    EXPECT_TRUE(_board->getChildren().empty());
    EXPECT_TRUE(log.contains("eliminate_guide.csb"));
    // The guide counts as shown even though it could not be, so a broken pack does not try it
    // again at each board.
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("SHOW_GUIDE_KEY", true));
}

TEST_F(GuideWithOddPack, ABrokenPageStaysEmptyAndTheArrowsStillReachTheLast)
{
    engine::FileUtils::getInstance()->writeStringToFile("not a layout", _files.file("eliminate_guide_2.csb"));
    LogCapture log;
    GuidePopup* guide = open();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getPageView()->getPageCount(), 4u);
    // The broken page keeps its place among the four, so the indexes of the pages after it do not
    // shift; its timeline is null and must be checked before use.
    EXPECT_EQ(guide->getPageTimeline(1), nullptr);
    ASSERT_TRUE(waitForPage(guide, 1));
    // Page 0 still turned by itself to page 1. From there nothing can end, so the guide waits for
    // the arrow.
    step(300);
    EXPECT_EQ(page(guide), 1) << "a page without its animation does not turn by itself";
    click(guide, guide->getRightButton());
    step(20);
    click(guide, guide->getRightButton());
    EXPECT_TRUE(waitForPage(guide, 3));
}


// The guide at the board's 640 x 960 design size, where its arrows, close button and pages answer fingers
// on the screen.
class GuideOnTheScreen : public Guide {
protected:
    void SetUp() override
    {
        Guide::SetUp();
        if (IsSkipped()) return;
        // Both sizes are set together, after the base SetUp and before a guide is opened, so that
        // the stage and the game's own screen size agree while the popup is laid out.
        stage().setDesignResolution(640, 960);
        lumoFramework::SCREEN_SIZE = engine::Size(640, 960);
    }
    void tapButton(engine::ui::Button* button)
    {
        ASSERT_NE(button, nullptr);
        // Unlike click(), this goes through a real touch, which a hidden button would not get.
        ASSERT_TRUE(button->isVisible());
        const engine::Size size = button->getContentSize();
        // The centre is worked out in the button's own space and then turned into world
        // coordinates, so the button's anchor and the scale of its parents do not matter.
        tap(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        step();
    }
    // A finger across the middle of the pages by a part of their width (negative: to the left).
    void swipe(GuidePopup* guide, float part)
    {
        engine::ui::PageView* view = guide->getPageView();
        const engine::Size size = view->getContentSize();
        const engine::Vec2 from = view->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        stage().touchDown(1, stage().designToScreen(from));
        step();
        // Ten moves with a frame after each imitate a drag. For a part of -0.5 each move goes a
        // twentieth of the width to the left, and the last lands where the finger is lifted, so
        // there is no jump at the end.
        for (int i = 1; i <= 10; ++i) {
            // The product is a float before it is divided by 10, so the early moves are not
            // rounded down to 0.
            stage().touchMove(1, stage().designToScreen(from + engine::Vec2(size.width * part * i / 10, 0)));
            step();
        }
        stage().touchUp(1, stage().designToScreen(from + engine::Vec2(size.width * part, 0)));
        step();
    }
};

TEST_F(GuideOnTheScreen, TappedArrowsTurnThePagesAndTappedCloseTakesTheGuideAway)
{
    GuidePopup* guide = open();
    ASSERT_NE(guide, nullptr);
    guide->retain();
    // Lets the guide come in before the first touch.
    step(30);
    tapButton(guide->getRightButton());
    ASSERT_TRUE(waitForPage(guide, 1)) << "right: the next page";
    tapButton(guide->getRightButton());
    ASSERT_TRUE(waitForPage(guide, 2));
    tapButton(guide->getLeftButton());
    // The page is read as soon as the scroll stops, because page 1 plays its animation again and
    // would then move on to page 2 by itself.
    stepUntil([guide] { return !guide->getPageView()->isAutoScrolling(); }, 60);
    EXPECT_EQ(page(guide), 1) << "left: the page before, as soon as the pages stop";
    tapButton(find<engine::ui::Button>(guide, "btn_close"));
    EXPECT_EQ(playCount("sounds/ui/close.mp3"), 1);
    EXPECT_TRUE(stepUntil([guide] { return guide->getParent() == nullptr; }, 60)) << "gone after \"out\"";
    guide->release();
}

TEST_F(GuideOnTheScreen, ASwipeTurnsThePageEitherWay)
{
    GuidePopup* guide = open();
    ASSERT_NE(guide, nullptr);
    step(30);
    swipe(guide, -0.5f);
    EXPECT_TRUE(waitForPage(guide, 1)) << "half the width to the left: the next page";
    EXPECT_TRUE(isPlaying(guide->getPageTimeline(1), "standby"));
    // The finger goes the other way by the same half width, which must undo the first swipe.
    swipe(guide, 0.5f);
    EXPECT_TRUE(waitForPage(guide, 0)) << "and back";
}

} // namespace
