// The how-to-play guide: shown once ever, its pages turning by themselves, the arrows and swipes, closing,
// and a pack without its layout or a page.

#include "minigame/GuidePopup.h"

#include <gtest/gtest.h>

#include "Classes/minigame/CandyPopupsTestStage.h"
#include "engine/files/SettingsStore.h"
#include "engine/ui/Button.h"

namespace {

using testing_support::LogCapture;

class Guide : public candy_test::CandyPopupTest {
protected:
    // The guide on a fresh install, over a board.
    GuidePopup* open()
    {
        _board = pushBoard();
        GuidePopup::show();
        for (engine::Node* child : _board->getChildren()) {
            if (auto* guide = dynamic_cast<GuidePopup*>(child)) return guide;
        }
        return nullptr;
    }
    static ssize_t page(GuidePopup* guide) { return guide->getPageView()->getCurrentPageIndex(); }
    bool waitForPage(GuidePopup* guide, ssize_t index)
    {
        return stepUntil([guide, index] { return page(guide) == index && !guide->getPageView()->isAutoScrolling(); },
                         400);
    }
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
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("SHOW_GUIDE_KEY", true));
    GuidePopup::show();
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
        EXPECT_FALSE(guide->getPageTimeline(static_cast<int>(next) - 1)->isPlaying()) << "only the page shown plays";
    }
    step(400);
    EXPECT_EQ(page(guide), 3);
    EXPECT_FALSE(guide->getRightButton()->isVisible());
    EXPECT_TRUE(guide->getLeftButton()->isVisible());
}

TEST_F(Guide, ArrowsStopAtTheEnds)
{
    GuidePopup* guide = open();
    ASSERT_NE(guide, nullptr);
    click(guide, guide->getLeftButton());
    step(30);
    EXPECT_EQ(page(guide), 0);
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
    step(5);
    click(guide, find<engine::ui::Button>(guide, "btn_close"));
    EXPECT_EQ(playCount("sounds/ui/close.mp3"), 1);
    step(5);
    EXPECT_EQ(guide->getParent(), _board) << "while \"out\" plays";
    EXPECT_TRUE(stepUntil([guide] { return guide->getParent() == nullptr; }, 40));
    guide->release();
}

class GuideWithOddPack : public Guide {};

TEST_F(GuideWithOddPack, NoLayoutShowsNothingAndIsNotOfferedAgain)
{
    engine::FileUtils::getInstance()->setSearchPaths({_files.path()});
    LogCapture log;
    EXPECT_EQ(open(), nullptr);
    EXPECT_TRUE(_board->getChildren().empty());
    EXPECT_TRUE(log.contains("eliminate_guide.csb"));
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("SHOW_GUIDE_KEY", true));
}

TEST_F(GuideWithOddPack, ABrokenPageStaysEmptyAndTheArrowsStillReachTheLast)
{
    engine::FileUtils::getInstance()->writeStringToFile("not a layout", _files.file("eliminate_guide_2.csb"));
    LogCapture log;
    GuidePopup* guide = open();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getPageView()->getPageCount(), 4u);
    EXPECT_EQ(guide->getPageTimeline(1), nullptr);
    ASSERT_TRUE(waitForPage(guide, 1));
    step(300);
    EXPECT_EQ(page(guide), 1) << "a page without its animation does not turn by itself";
    click(guide, guide->getRightButton());
    step(20);
    click(guide, guide->getRightButton());
    EXPECT_TRUE(waitForPage(guide, 3));
}

} // namespace
