// The shared daily budget of rewarded videos: the one-day window, the cool-down after every second
// payout, the cap of 21, and what a damaged or future stored value does. The wall clock is the test's.

#include "rewards/RewardAdsBudget.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Clock.h"
#include "engine/files/SettingsStore.h"
#include "platform/android/JavaTestSupport.h"
#include "support/TempDir.h"

namespace {

using namespace testing_support;

// The tests' present, in whole seconds, the unit in which the stored window start and stamp are
// written.
const int64_t kNow = 1780000000;

// Gives each test an empty settings store in a folder of its own, a clock that stands still until
// at() moves it, and a Java side whose answer about videos the test chooses. A test usually writes
// the stored keys, loads a budget from them, moves the clock and then checks both the object and
// the store.
class Budget : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path has to change before the reload, so that the store is read from this test's
        // folder.
        engine::FileUtils::getInstance()->setWritablePath(_writable.path());
        store()->reload();
        at(kNow);
        setVideoAvailable(true);
        // Drops the calls recorded so far, so that a test counts only its own.
        drainJavaCalls();
    }
    void TearDown() override
    {
        // A negative value takes the override off again. Clock, video answer and store are shared
        // by the whole process, so later tests would otherwise inherit them.
        engine::setTimeOverrideMillis(-1);
        setVideoAvailable(false);
        engine::FileUtils::getInstance()->setWritablePath(JavaSideEnvironment::writablePath());
        store()->reload();
    }

    static engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }
    // The extra 999 ms put the clock at the very end of the second: code that rounded instead of
    // cutting off would be one second ahead in the exact comparisons below.
    static void at(int64_t seconds) { engine::setTimeOverrideMillis(seconds * 1000 + 999); }
    static void setVideoAvailable(bool available)
    {
        // The signature takes one boolean, so the value is cast to exactly that type.
        callStatic("com/lumo/salon/ads/DesktopAds", "setRewardAvailable", "(Z)V",
                   static_cast<jboolean>(available ? JNI_TRUE : JNI_FALSE));
    }
    static int askedForVideo()
    {
        int asked = 0;
        // Draining empties the record, so the result covers the calls since the previous drain.
        for (const std::string& call : drainJavaCalls()) asked += call == "isRewardAdsAvailable()";
        return asked;
    }
    // Has to run before load(), which copies these values into the budget. The start is stored as
    // text, the count as an integer.
    static void storeWindow(int64_t start, int count)
    {
        store()->setStringForKey("ONEDAY_CLICK_ADS_TIME_KEY", std::to_string(start));
        store()->setIntegerForKey("CLICK_ADS_COUNT_KEY", count);
    }

    // Destroyed with the fixture, after TearDown() has pointed the store elsewhere.
    TempDir _writable;
};

TEST_F(Budget, AFreshWindowCoolsDownAfterEverySecondPayout)
{
    RewardAdsBudget budget;
    LogCapture log;
    budget.load();
    EXPECT_EQ(log.count("AdsRewardLayer::-lastTimeString------------>0"), 1);
    // The first check ever restarts the window: stored now, but the screen's copy reads 0.
    EXPECT_EQ(store()->getStringForKey("ONEDAY_CLICK_ADS_TIME_KEY"), std::to_string(kNow));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store()->getIntegerForKey("CLICK_ADS_COUNT_KEY", -1), 0);
    EXPECT_EQ(budget.getWindowStart(), 0);
    EXPECT_EQ(budget.getNextAdsTime(), 0);

    budget.recordPayout();
    EXPECT_EQ(budget.getWindowStart(), kNow);
    EXPECT_EQ(budget.getClickAdsCount(), 1);
    EXPECT_FALSE(store()->hasKey("LAST_CLICK_ADS_TIME_KEY")) << "an odd count writes no stamp";
    EXPECT_EQ(budget.getNextAdsTime(), 0);

    at(kNow + 10);
    budget.recordPayout();
    EXPECT_EQ(store()->getIntegerForKey("CLICK_ADS_COUNT_KEY"), 2);
    EXPECT_EQ(store()->getStringForKey("LAST_CLICK_ADS_TIME_KEY"), std::to_string(kNow + 10));
    // The second payout starts the wait of 300 s, counted from its own stamp at kNow + 10.
    EXPECT_EQ(budget.getNextAdsTime(), 300);
    at(kNow + 110);
    // 100 s after the stamp, 300 - 100 = 200 remain.
    EXPECT_EQ(budget.getNextAdsTime(), 200);
    at(kNow + 310);
    EXPECT_EQ(budget.getNextAdsTime(), 0);

    // The keys outlive the screen: a reopened one reloads the window.
    RewardAdsBudget reopened;
    reopened.load();
    EXPECT_EQ(reopened.getWindowStart(), kNow);
    EXPECT_EQ(reopened.getClickAdsCount(), 2);
}

TEST_F(Budget, ReadinessAroundTheEndOfTheCoolDown)
{
    // An even count with a stamp is what makes a cool-down run, here until kNow + 300.
    storeWindow(kNow, 2);
    store()->setStringForKey("LAST_CLICK_ADS_TIME_KEY", std::to_string(kNow));
    struct Case {
        int64_t after;
        bool video;
        bool ready;
        int asked;
    } cases[] = {
        {299, true, false, 0}, // still cooling down: the bridge is not asked
        {300, true, true, 1}, // exactly over: the bridge decides
        {300, false, false, 1},
        {301, false, true, 0}, // past it: ready without asking
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.after) + (c.video ? " with a video" : " without a video"));
        setVideoAvailable(c.video);
        drainJavaCalls();
        at(kNow + c.after);
        // Static, so it works from the stored keys and needs no loaded budget.
        EXPECT_EQ(RewardAdsBudget::isRewardAdsReady(), c.ready);
        EXPECT_EQ(askedForVideo(), c.asked);
    }
}

TEST_F(Budget, TheTwentyFirstPayoutCapsTheWindowUntilItRunsOut)
{
    storeWindow(kNow, 20);
    RewardAdsBudget budget;
    budget.load();
    EXPECT_TRUE(RewardAdsBudget::isRewardAdsReady());
    // Twenty is even, but no stamp was stored, so no cool-down runs either.
    EXPECT_EQ(budget.getNextAdsTime(), 0) << "twenty still lets the twenty-first start";
    budget.recordPayout();
    EXPECT_EQ(budget.getClickAdsCount(), 21);
    EXPECT_EQ(budget.getNextAdsTime(), 86400);
    at(kNow + 50000);
    EXPECT_EQ(budget.getNextAdsTime(), 86400) << "the cap's wait does not run down";
    EXPECT_FALSE(RewardAdsBudget::isRewardAdsReady());

    // More than a day after the window began, the next check restarts it.
    at(kNow + 86401);
    // The check itself writes the restart to the store, as the next two lines show.
    EXPECT_TRUE(RewardAdsBudget::isRewardAdsReady());
    EXPECT_EQ(store()->getIntegerForKey("CLICK_ADS_COUNT_KEY", -1), 0);
    EXPECT_EQ(store()->getStringForKey("ONEDAY_CLICK_ADS_TIME_KEY"), std::to_string(kNow + 86401));
}

TEST_F(Budget, OddStoredValuesRestartOrLiftWhatTheyWouldBlock)
{
    struct Case {
        const char* what;
        std::string start;
        std::string stamp;
        bool restarted;
    } cases[] = {
        {"a window start that is no number", "soon", "", true},
        {"a window start set back more than a day", std::to_string(kNow + 86401), "", true},
        {"a window start within the day ahead", std::to_string(kNow + 600), "", false},
        {"a stamp that is no number", std::to_string(kNow - 60), "later", false},
    };
    // Each case writes the three keys anew, so nothing carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store()->setStringForKey("ONEDAY_CLICK_ADS_TIME_KEY", c.start);
        // Six is even, so a usable recent stamp would start a cool-down; it also lies below the
        // cap and differs from the 0 of a restart.
        store()->setIntegerForKey("CLICK_ADS_COUNT_KEY", 6);
        store()->setStringForKey("LAST_CLICK_ADS_TIME_KEY", c.stamp);
        RewardAdsBudget budget;
        budget.load();
        EXPECT_EQ(budget.getClickAdsCount(), c.restarted ? 0 : 6);
        // A stamp that reads as 0 runs no cool-down.
        EXPECT_EQ(budget.getNextAdsTime(), 0);
        EXPECT_TRUE(RewardAdsBudget::isRewardAdsReady());
    }
}

// A payout a whole day after the window began still counts in it; one second later it starts a new one.
TEST_F(Budget, APayoutAfterTheWindowRanOutStartsANewOne)
{
    struct Case {
        int64_t sinceStart;
        int64_t windowStart;
        int count;
    };
    // With 9 payouts stored, 86400 s still gives 9 + 1 = 10 in the old window, while 86401 s gives
    // 1 in a window that starts now.
    const Case cases[] = {{86400, kNow - 86400, 10}, {86401, kNow, 1}, {90000, kNow, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sinceStart);
        storeWindow(kNow - c.sinceStart, 9);
        // The budget is loaded 10 s into the window, while it is still valid. The end of the
        // window is therefore noticed by recordPayout() and not by load().
        at(kNow - c.sinceStart + 10);
        RewardAdsBudget budget;
        budget.load();
        EXPECT_EQ(budget.getClickAdsCount(), 9);
        at(kNow);
        budget.recordPayout();
        EXPECT_EQ(budget.getWindowStart(), c.windowStart);
        EXPECT_EQ(budget.getClickAdsCount(), c.count);
        EXPECT_EQ(store()->getIntegerForKey("CLICK_ADS_COUNT_KEY", -1), c.count);
        EXPECT_EQ(store()->getStringForKey("ONEDAY_CLICK_ADS_TIME_KEY"), std::to_string(c.windowStart));
    }
}

} // namespace
