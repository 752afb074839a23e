// The bonus calendar: one take per UTC day number, a streak kept over missed days and a clock set back,
// the seventh day ending it for good, the prize popup with the day's picture, closing, and damaged input
// (a short catalogue, a stored count that is no number) leaving days without pictures and no crash.

#include "rewards/DailyBoundsLayer.h"

#include <gtest/gtest.h>

#include "Classes/rewards/RewardsTestStage.h"
#include "LumoFramework/ZembraLibrary/ads/RVRewardManager.h"
#include "LumoFramework/ZembraLibrary/analytics/AnalyticsJNI.h"
#include "Scene/GotCSBLayer.h"
#include "engine/events/NotificationCenter.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {

using testing_support::LogCapture;
using TouchType = engine::ui::Widget::TouchEventType;

// Test times are built as kMidnight plus whole kDay steps, so adding one kDay moves the calendar
// by exactly one day number.
constexpr int64_t kDay = 86400;
// 00:00 UTC of the tests' noon.
constexpr int64_t kMidnight = rewards_test::kNoonSeconds / kDay * kDay;

// Clicks go straight to the layer's handler and the calendar's three notifications are kept in
// order, so a test can check both what was stored and what was announced.
class BonusCalendar : public rewards_test::RewardScreenTest {
protected:
    void SetUp() override
    {
        RewardScreenTest::SetUp();
        // A skip in the base set-up does not stop this function by itself. googletest still runs
        // TearDown afterwards, which therefore has to work with no observer registered.
        if (IsSkipped()) return;
        for (const char* name : {"daliy_bounds_finish", "daliy_bounds_close", "daliy_bounds_hide"}) {
            // The name is captured by value, so each observer keeps its own. The fixture is the
            // target, which lets TearDown drop all three with one call.
            engine::NotificationCenter::getInstance()->addObserver(
                this, [this, name](engine::Ref*) { _posted.push_back(name); }, name);
        }
    }
    void TearDown() override
    {
        // Observers go first: nothing posted while the children are removed below is written to
        // _posted.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        // The seventh-day test's observer holds a reference to a vector local to that test, which
        // is already gone here, so it must not stay registered.
        AnalyticsJNI::setAdjustEventObserver(nullptr);
        // Whatever a test left open goes, so the next starts without a calendar.
        scene()->removeAllChildren();
        RewardScreenTest::TearDown();
    }

    // Type 0 is the automatic opening and gives null when no prize is due. Type 1 opens on
    // request, even when today's prize is taken or the week is done.
    DailyBoundsLayer* open(DailyShowType type)
    {
        DailyBoundsLayer* layer = DailyBoundsLayer::showInNode(scene(), type, nullptr);
        step();
        return layer;
    }
    // Closes the calendar and lets its "out" and the reward popups run out.
    void closeAll()
    {
        if (DailyBoundsLayer* layer = DailyBoundsLayer::getOpenLayer()) layer->closeDailyBounds(0);
        // Sixty frames are one second at 60 frames a second.
        step(60);
        scene()->removeAllChildren();
        step();
    }
    // Null when the layout has no such slot; the test with the renamed slot relies on that.
    static engine::ui::Button* day(DailyBoundsLayer* layer, int n)
    {
        return StudioLayer::findViewByName<engine::ui::Button>(layer->getRootNode(), "day_" + std::to_string(n));
    }
    // Both the slot and its part must exist, as neither lookup is checked before it is used.
    static bool shown(DailyBoundsLayer* layer, int n, const char* part)
    {
        return StudioLayer::findViewByName<engine::Node>(day(layer, n), part)->isVisible();
    }
    // The handler is called directly, past hit testing and the enabled state, so a click also
    // reaches a slot that is disabled or already taken.
    void click(DailyBoundsLayer* layer, engine::ui::Widget* widget)
    {
        layer->onButtonClick(widget, TouchType::BEGAN);
        layer->onButtonClick(widget, TouchType::ENDED);
    }
    // Looks only at the scene's direct children. Null is the answer the tests use for "no prize
    // was shown".
    GotCSBLayer* rewardPopup()
    {
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* popup = dynamic_cast<GotCSBLayer*>(child)) return popup;
        }
        return nullptr;
    }
    // The default of -1 tells "never stored" from a stored 0. This is the raw value, while
    // getSavedDaily() brings damaged counts into 0 to 7.
    static int saved() { return engine::SettingsStore::getInstance()->getIntegerForKey("key_daily", -1); }
    static int lastDay() { return engine::SettingsStore::getInstance()->getIntegerForKey("key_last_get_day", -1); }
    // Takes today's prize through a fresh automatic opening; false when none opened.
    bool takeToday()
    {
        DailyBoundsLayer* layer = open(0);
        if (!layer) return false;
        // Slot 1 serves on every day of the week, since a click on any slot takes the first
        // unmarked day.
        click(layer, day(layer, 1));
        // The calendar has to be gone before the next take, because opening while one is open
        // returns that same layer and would not test whether a prize is due.
        closeAll();
        return true;
    }

    // Names in the order they were posted. Comparing the whole vector also proves that nothing
    // else of the three was posted.
    std::vector<std::string> _posted;
};

// The day number is the seconds divided by 86400, rounded down: 86399 gives 0 and 86400 gives 1,
// so the last second of a day still belongs to it.
TEST_F(BonusCalendar, DayNumbersAreWholeUtcDays)
{
    struct Case {
        int64_t seconds;
        int day;
    } cases[] = {{0, 0},
                 {kDay - 1, 0},
                 {kDay, 1},
                 {kMidnight - 1, int(kMidnight / kDay) - 1},
                 {kMidnight, int(kMidnight / kDay)},
                 {kMidnight + kDay - 1, int(kMidnight / kDay)}};
    for (const Case& c : cases) {
        setNowSeconds(c.seconds);
        EXPECT_EQ(DailyBoundsLayer::todayAwayFrom(), c.day) << c.seconds;
    }
    // At 23:59:00 UTC, 86400 - 86340 = 60 seconds are left until the number changes.
    setNowSeconds(kMidnight + kDay - 60);
    EXPECT_EQ(DailyBoundsLayer::getLeftTime(), 60);
}

TEST_F(BonusCalendar, FirstStartOffersDayOneWithItsPrizePictures)
{
    DailyBoundsLayer* layer = open(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), scene());
    EXPECT_EQ(layer->getLocalZOrder(), DailyBoundsLayer::kZOrder);
    EXPECT_TRUE(shown(layer, 1, "day_bg_s"));
    EXPECT_TRUE(shown(layer, 1, "content_light"));
    EXPECT_FALSE(shown(layer, 1, "day_bg"));
    EXPECT_FALSE(shown(layer, 1, "today"));
    // The part named "today" is visible on the days that are not highlighted and hidden on the one
    // that is.
    for (int n = 2; n <= 7; ++n) {
        EXPECT_FALSE(shown(layer, n, "day_bg_s")) << n;
        EXPECT_FALSE(shown(layer, n, "day_bg_d")) << n;
        EXPECT_TRUE(shown(layer, n, "today")) << n;
    }
    ASSERT_EQ(layer->getPrizeIcons().size(), 7u);
    // The icons count from 0 while the slots count from 1: index 0 is day 1 and index 6 is day 7.
    EXPECT_EQ(layer->getPrizeIcons()[0], "content/makeup/lipstick/icon/1.png");
    EXPECT_EQ(layer->getPrizeIcons()[6], "content/makeup/polish/icon/7.png");
    EXPECT_EQ(playCount("sounds/ui/bt_pop.mp3"), 1);
    // A second opening while it is open gives the same calendar.
    EXPECT_EQ(open(1), layer);
}

TEST_F(BonusCalendar, ATakeShowsTheDaysPrizeOnceADayNumber)
{
    // 23:59:59 UTC, so that a single second later on is enough to reach the next day number.
    setNowSeconds(kMidnight + kDay - 1);
    DailyBoundsLayer* layer = open(0);
    ASSERT_NE(layer, nullptr);
    // Any day slot takes the first unmarked one.
    click(layer, day(layer, 5));
    // Slot 5 was clicked, yet the count goes from nothing to 1 and the mark appears on day 1.
    EXPECT_EQ(saved(), 1);
    EXPECT_EQ(lastDay(), DailyBoundsLayer::todayAwayFrom());
    EXPECT_TRUE(shown(layer, 1, "day_bg_d"));
    EXPECT_EQ(_posted, std::vector<std::string>{"daliy_bounds_finish"});
    GotCSBLayer* popup = rewardPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getIcon(), "content/makeup/lipstick/icon/1.png");
    EXPECT_EQ(popup->getQuantity(), 1);
    EXPECT_EQ(popup->getGiftType(), GiftTypeItem);
    closeAll();
    EXPECT_EQ(DailyBoundsLayer::getOpenLayer(), nullptr);

    // The same day number: not due; asked for, it shows the taken day and no highlight, and takes nothing.
    EXPECT_EQ(open(0), nullptr);
    layer = open(1);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(shown(layer, 1, "day_bg_d"));
    // The taken slot is disabled, but the click helper ignores that, so the click on day 2 below
    // tests the handler's own refusal.
    EXPECT_FALSE(day(layer, 1)->isEnabled());
    EXPECT_FALSE(shown(layer, 2, "day_bg_s"));
    click(layer, day(layer, 2));
    EXPECT_EQ(saved(), 1);
    EXPECT_EQ(rewardPopup(), nullptr);
    closeAll();

    // One second later it is 00:00 UTC: day 2 is due.
    setNowSeconds(kMidnight + kDay);
    ASSERT_TRUE(takeToday());
    EXPECT_EQ(saved(), 2);
}

TEST_F(BonusCalendar, TheStreakSurvivesMissedDaysAndAClockSetBack)
{
    setNowSeconds(kMidnight);
    ASSERT_TRUE(takeToday());
    // Four day numbers pass without a take. The streak neither restarts nor skips ahead: day 2 is
    // offered, not day 1 or day 6.
    setNowSeconds(kMidnight + 5 * kDay);
    EXPECT_TRUE(DailyBoundsLayer::isStepOverDay());
    DailyBoundsLayer* layer = open(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(shown(layer, 2, "day_bg_s")) << "the slot after the last one taken";
    click(layer, day(layer, 2));
    closeAll();
    EXPECT_EQ(saved(), 2);
    // The take stored today's number as the last day, so no gap is left.
    EXPECT_FALSE(DailyBoundsLayer::isStepOverDay());

    // The clock set back three days: due again, and the count only goes on.
    setNowSeconds(kMidnight + 2 * kDay);
    // The stored last day is now three ahead of today. A prize is due although today is the
    // smaller number, so a plain "today is later than the last day" check would fail here.
    EXPECT_TRUE(DailyBoundsLayer::isBoundsTime());
    ASSERT_TRUE(takeToday());
    EXPECT_EQ(saved(), 3);
}

// A week of takes, each day's attribution token sent once as it is taken.
TEST_F(BonusCalendar, TheSeventhDayEndsItForGood)
{
    std::vector<std::string> sent;
    // The observer is set before the first take so that all seven tokens are caught in order.
    AnalyticsJNI::setAdjustEventObserver([&sent](const std::string& token) { sent.push_back(token); });
    for (int n = 0; n < 7; ++n) {
        setNowSeconds(kMidnight + n * kDay);
        ASSERT_TRUE(takeToday()) << n;
    }
    EXPECT_EQ(saved(), 7);
    EXPECT_EQ(sent, (std::vector<std::string>{"m9fa3t", "b6wqv2", "n4hzr8", "p7cxg3", "t2mvk9", "g8rjw5", "z3qpd6"}));
    EXPECT_TRUE(engine::SettingsStore::getInstance()->hasKey("key_wheel"));
    // The default is true, so false can only come from the store.
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("key_wheel", true));
    // Seven finishes and nothing more: closing through closeDailyBounds(0) posts neither the close
    // nor the hide name.
    EXPECT_EQ(_posted, std::vector<std::string>(7, "daliy_bounds_finish"));
    // The last take was on day number +6, so 24 days have gone by. The full count keeps the
    // calendar shut, not the date.
    setNowSeconds(kMidnight + 30 * kDay);
    EXPECT_EQ(open(0), nullptr);
    DailyBoundsLayer* layer = open(1);
    ASSERT_NE(layer, nullptr);
    for (int n = 1; n <= 7; ++n) EXPECT_TRUE(shown(layer, n, "day_bg_d")) << n;
    // The layer can still be opened on request, so the handler itself must refuse an eighth take.
    click(layer, day(layer, 7));
    EXPECT_EQ(saved(), 7);
    EXPECT_EQ(rewardPopup(), nullptr);
    EXPECT_EQ(sent.size(), 7u) << "nothing more once the week is done";
}

TEST_F(BonusCalendar, TheCloseButtonTellsTheBackKeyDoesNot)
{
    DailyBoundsLayer* layer = open(1);
    ASSERT_NE(layer, nullptr);
    // True means the calendar used the key itself and starts closing.
    EXPECT_TRUE(layer->onBackKeyDown());
    step(60);
    EXPECT_EQ(DailyBoundsLayer::getOpenLayer(), nullptr);
    EXPECT_TRUE(_posted.empty());
    EXPECT_EQ(playCount("sounds/ui/close.mp3"), 1);

    layer = open(1);
    ASSERT_NE(layer, nullptr);
    click(layer, StudioLayer::findViewByName<engine::ui::Button>(layer->getRootNode(), "btn_close"));
    // Checked before any frame runs: the name is posted by the click, not at the end of the
    // closing animation.
    EXPECT_EQ(_posted, std::vector<std::string>{"daliy_bounds_close"});
    step(60);
    EXPECT_EQ(DailyBoundsLayer::getOpenLayer(), nullptr);
    EXPECT_EQ(saved(), -1) << "nothing taken";
}

TEST_F(BonusCalendar, OnStageItIsTheOnlyVideoListenerAndAnEarlyResultShowsNothing)
{
    DailyBoundsLayer* layer = open(1);
    ASSERT_NE(layer, nullptr);
    // The layer is registered for video results while it is on stage, and closing must remove it
    // again, as the last check shows.
    EXPECT_EQ(RVRewardManager::getInstance()->getStoredDelegates().size(), 1u);
    // A result arriving when no prize has been taken must not open a popup or post anything.
    layer->onRewardAdsPlayed("video", 1, false, "", 0, 1);
    EXPECT_EQ(rewardPopup(), nullptr);
    EXPECT_TRUE(_posted.empty());
    closeAll();
    EXPECT_TRUE(RVRewardManager::getInstance()->getStoredDelegates().empty());
}

TEST_F(BonusCalendar, ALayoutWithoutADaysSlotOffersNothingPastTheGap)
{
    // The pack's calendar with its third slot renamed away.
    std::string layout = engine::FileUtils::getInstance()->getStringFromFile("daliybonus.csb");
    // The quotes are part of the search, so only the whole name matches. They also make up the
    // length of 7 in the replacement, which leaves the layout's size unchanged.
    const size_t third = layout.find("\"day_3\"");
    ASSERT_NE(third, std::string::npos);
    layout.replace(third, 7, "\"day_x\"");
    engine::FileUtils::getInstance()->writeStringToFile(layout, _files.file("daliybonus.csb"));
    // The name was just found in the pack: look again, finding this test's copy first.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    // Two days taken and the last one yesterday, which makes day 3 the one due.
    engine::SettingsStore::getInstance()->setIntegerForKey("key_daily", 2);
    engine::SettingsStore::getInstance()->setIntegerForKey("key_last_get_day", DailyBoundsLayer::todayAwayFrom() - 1);

    DailyBoundsLayer* layer = open(0);
    ASSERT_NE(layer, nullptr);
    // Proves that the copy without the slot was loaded; otherwise the checks below would pass or
    // fail for the wrong reason.
    ASSERT_EQ(day(layer, 3), nullptr);
    EXPECT_FALSE(shown(layer, 4, "day_bg_s")) << "the fourth day is not the one due";
    // Slot 4 is the first unmarked one, but 2 + 1 = 3 is due. Taking it would jump the count over
    // a day, so the click changes nothing.
    click(layer, day(layer, 4));
    EXPECT_EQ(saved(), 2) << "the first unmarked slot is not the day after the last taken";
    EXPECT_EQ(rewardPopup(), nullptr);
    EXPECT_TRUE(_posted.empty());
}

TEST_F(BonusCalendar, AShortCatalogueLeavesLaterDaysWithoutPictures)
{
    engine::FileUtils::getInstance()->createDirectory(_files.file("configs"));
    // Only one of these two rows becomes a calendar prize, so days 2 to 7 have no picture.
    rewards_test::writeTable(_files.file("configs/ItemCatalogue.csv"),
                             {"mode,sort,folder,id", "20,lipstick,content/makeup,2001", "2,mirror,content/makeup,208"});
    // Three days already taken, though the stored count is damaged text the fourth time round.
    engine::SettingsStore::getInstance()->setIntegerForKey("key_daily", 3);
    // Capturing starts before the calendar opens, since the first two messages are logged during
    // the opening.
    LogCapture log;
    DailyBoundsLayer* layer = open(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPrizeIcons().size(), 1u);
    EXPECT_EQ(log.count("DailyBoundsLayer: 1 prizes for 7 days"), 1);
    EXPECT_EQ(log.count("DailyBoundsLayer: no prize for day 4"), 1);
    click(layer, day(layer, 4));
    // A missing picture does not block the take: the count goes from 3 to 4 and the finish is
    // posted, and only the popup is left out.
    EXPECT_EQ(saved(), 4);
    EXPECT_EQ(rewardPopup(), nullptr);
    EXPECT_EQ(log.count("DailyBoundsLayer: no prize to show for day 4"), 1);
    EXPECT_EQ(_posted, std::vector<std::string>{"daliy_bounds_finish"});
    closeAll();

    engine::SettingsStore::getInstance()->setStringForKey("key_daily", "four");
    EXPECT_EQ(DailyBoundsLayer::getSavedDaily(), 0);
    EXPECT_EQ(log.count("DailyBoundsLayer: stored key_daily is not a number, read as 0"), 1);
    // A count above the week is cut to 7, which reads as a finished calendar.
    engine::SettingsStore::getInstance()->setIntegerForKey("key_daily", 12);
    EXPECT_EQ(DailyBoundsLayer::getSavedDaily(), 7);
}

} // namespace
