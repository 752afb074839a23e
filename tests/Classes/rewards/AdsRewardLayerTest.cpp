// The free store popup: its rows from the table, the counts and payouts that the advertising callbacks
// bring, the budget's count-down, taking a reward and closing.

#include "rewards/AdsRewardLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/rewards/RewardsTestStage.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "editor/layout/LayoutReader.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "rewards/AdsRewardDataManager.h"

namespace {

using namespace testing_support;
using rewards_test::kNoonSeconds;
using TouchType = engine::ui::Widget::TouchEventType;

// Each test opens the popup in the stage's scene, calls its touch and advertising handlers
// directly, and reads the outcome from the widgets of a named row. Time moves in two separate
// ways: setNowSeconds sets the clock that waits are measured against, while step runs the frames
// in which ticks and animations happen. A video is available by default, so a disabled watch
// button has another cause unless a test withdraws the video.
class FreeStore : public rewards_test::RewardScreenTest {
protected:
    void SetUp() override
    {
        RewardScreenTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before it calls into Java.
        if (IsSkipped()) return;
        setVideoAvailable(true);
    }
    void TearDown() override
    {
        // Availability is set through a static Java method, not on the popup, so it is put back
        // before the base stage is taken down.
        setVideoAvailable(false);
        RewardScreenTest::TearDown();
    }
    static void setVideoAvailable(bool available)
    {
        // The signature "(Z)V" takes one boolean and returns nothing. The conditional alone would
        // have type int, hence the cast to jboolean.
        callStatic("com/lumo/salon/ads/DesktopAds", "setRewardAvailable", "(Z)V",
                   static_cast<jboolean>(available ? JNI_TRUE : JNI_FALSE));
    }

    AdsRewardLayer* open()
    {
        AdsRewardLayer::show(scene());
        step();
        // The popup is looked up among the scene's children and the first match wins, so an
        // earlier popup must have left the scene before open is called again.
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* popup = dynamic_cast<AdsRewardLayer*>(child)) return popup;
        }
        return nullptr;
    }
    template <class T>
    T* inRow(AdsRewardLayer* popup, const std::string& row, const std::string& name)
    {
        // The row is found first and the widget inside it second, because the rows use the same
        // widget names; a search from the root could not tell one row's Text_1 from another's.
        return StudioLayer::findViewByName<T>(StudioLayer::findViewByName<engine::Node>(popup->getRootNode(), row),
                                              name);
    }
    std::string count(AdsRewardLayer* popup, const std::string& row)
    {
        return inRow<engine::ui::Text>(popup, row, "Text_1")->getString();
    }
    engine::ui::Button* watch(AdsRewardLayer* popup, const std::string& row)
    {
        return inRow<engine::ui::Button>(popup, row, "btn_watch");
    }
    void click(AdsRewardLayer* popup, engine::ui::Widget* widget)
    {
        // The handler gets both phases of a tap. Acting on each of them would show up as a doubled
        // sound or count in the tests.
        popup->onButtonClick(widget, TouchType::BEGAN);
        popup->onButtonClick(widget, TouchType::ENDED);
    }
    engine::Node* countDown(AdsRewardLayer* popup)
    {
        return StudioLayer::findViewByName<engine::Node>(popup->getRootNode(), "Panel_2");
    }
    std::string countDownText(AdsRewardLayer* popup)
    {
        std::string text;
        // Every part is followed by a space, the last one too, so 4 minutes 59 seconds reads "0 4
        // 59 ".
        for (const char* part : {"time", "minute", "sec"}) {
            text += StudioLayer::findViewByName<engine::ui::Text>(countDown(popup), part)->getString() + " ";
        }
        return text;
    }
};

TEST_F(FreeStore, AFreshInstallShowsEveryRowEmptyAndWatchable)
{
    AdsRewardLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), AdsRewardLayer::kZOrder);
    EXPECT_EQ(playCount("sounds/ui/bt_pop.mp3"), 1);
    std::vector<ZBAdsDelegate*> listeners = RVAdsManager::getInstance()->getStoredDelegates();
    EXPECT_NE(std::find(listeners.begin(), listeners.end(), popup), listeners.end());

    EXPECT_TRUE(watch(popup, "freestore_1")->isVisible());
    EXPECT_TRUE(watch(popup, "freestore_1")->isEnabled());
    EXPECT_FALSE(inRow<engine::ui::Button>(popup, "freestore_1", "btn_get")->isVisible());
    EXPECT_EQ(count(popup, "freestore_1"), "0");
    EXPECT_EQ(inRow<engine::ui::Text>(popup, "freestore_1", "Text_2")->getString(), "3");
    EXPECT_FLOAT_EQ(inRow<engine::ui::LoadingBar>(popup, "freestore_1", "LoadingBar_1")->getPercent(), 0.0f);
    // A target that is no number is reached at once; a bought row can never be watched.
    EXPECT_TRUE(inRow<engine::ui::Button>(popup, "freestore_2", "btn_get")->isVisible());
    EXPECT_FLOAT_EQ(inRow<engine::ui::LoadingBar>(popup, "freestore_2", "LoadingBar_1")->getPercent(), 100.0f);
    EXPECT_FALSE(watch(popup, "freestore_3")->isEnabled());
    EXPECT_FALSE(countDown(popup)->isVisible());

    // Without a video nothing can be watched.
    popup->removeFromParent();
    // The old popup is already out of the scene, so the next open returns a new one whose rows are
    // built with no video available.
    setVideoAvailable(false);
    popup = open();
    EXPECT_FALSE(watch(popup, "freestore_1")->isEnabled());
}

TEST_F(FreeStore, PaidOutVideosCountForTheTappedRowThenTheBudgetCountsDown)
{
    AdsRewardLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    // Calls recorded while opening are thrown away, so the list read after the tap holds only what
    // came later.
    drainJavaCalls();
    click(popup, watch(popup, "freestore_1"));
    // The advertising callbacks carry no row name; this pending name is what ties a payout to the
    // tapped row.
    EXPECT_EQ(popup->getPendingRewardName(), "freestore_1");
    EXPECT_EQ(playCount("sounds/ui/bt_common.mp3"), 1);
    std::vector<std::string> calls = drainJavaCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "sendEvent(Click_Video, Click_Video, )"), calls.end());

    // A skipped video and a click on an ad with nothing pending pay nothing.
    popup->onAdsRewarded(ADS_TYPE_REWARDED, "video", 1, true);
    // The skipped video leaves the pending name in place, which is why the next call, differing
    // only in its last argument, can still pay freestore_1.
    EXPECT_EQ(count(popup, "freestore_1"), "0");
    popup->onAdsRewarded(ADS_TYPE_REWARDED, "video", 1, false);
    EXPECT_EQ(count(popup, "freestore_1"), "1");
    // One video of the three needed: 1 / 3 gives 33.333 percent.
    EXPECT_NEAR(inRow<engine::ui::LoadingBar>(popup, "freestore_1", "LoadingBar_1")->getPercent(), 33.333f, 0.01f);
    EXPECT_EQ(popup->getPendingRewardName(), "");
    popup->onAdsClicked(ADS_TYPE_INTERSTITIAL);
    EXPECT_EQ(count(popup, "freestore_1"), "1");

    // The window's second payout starts the 300 s wait: every row waits.
    click(popup, watch(popup, "freestore_1"));
    // The same callback paid nothing a moment ago; now a row is pending, so the click counts and
    // takes it from 1 to 2.
    popup->onAdsClicked(ADS_TYPE_INTERSTITIAL);
    EXPECT_EQ(count(popup, "freestore_1"), "2");
    // The button is disabled with the payout itself, while the count-down panel waits for a tick.
    EXPECT_FALSE(watch(popup, "freestore_1")->isEnabled());
    EXPECT_FALSE(countDown(popup)->isVisible()) << "shown at the first tick";
    setNowSeconds(kNoonSeconds + 1);
    step(61);
    EXPECT_TRUE(countDown(popup)->isVisible());
    // One second of the 300 has passed, leaving 299, which is 4 minutes 59 seconds.
    EXPECT_EQ(countDownText(popup), "0 4 59 ");

    // Exactly 300 seconds after the payout the wait is already over, so the boundary belongs to
    // the free side.
    setNowSeconds(kNoonSeconds + 300);
    step(61);
    EXPECT_FALSE(countDown(popup)->isVisible());
    EXPECT_TRUE(watch(popup, "freestore_1")->isEnabled());
}

TEST_F(FreeStore, WithTheDaysVideosUsedUpTheCountDownShowsAWholeDay)
{
    // 21 payouts in the window that began now: the cap holds for the rest of the day.
    engine::SettingsStore::getInstance()->setStringForKey("ONEDAY_CLICK_ADS_TIME_KEY", std::to_string(kNoonSeconds));
    // Both values are stored before the popup opens, so its rows start out blocked without any
    // payout being played through.
    engine::SettingsStore::getInstance()->setIntegerForKey("CLICK_ADS_COUNT_KEY", 21);
    AdsRewardLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(watch(popup, "freestore_1")->isEnabled());
    setNowSeconds(kNoonSeconds + 10);
    step(61);
    EXPECT_TRUE(countDown(popup)->isVisible());
    // The ten seconds that passed are not deducted: the text stays at a full 24 hours and does not
    // read 23 59 50.
    EXPECT_EQ(countDownText(popup), "24 0 0 ");
}

TEST_F(FreeStore, OnlyANewVideoRefreshesTheRows)
{
    AdsRewardLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    // The count is raised behind the popup's back. Its text keeps the old "0" through the banner's
    // callback and catches up only when a rewarded video loads.
    AdsRewardDataManager::getInstance()->increaseItemSuccessCount("freestore_1", 2);
    popup->onAdsLoaded(ADS_TYPE_BANNER);
    EXPECT_EQ(count(popup, "freestore_1"), "0");
    popup->onAdsLoaded(ADS_TYPE_REWARDED);
    EXPECT_EQ(count(popup, "freestore_1"), "2");
}

TEST_F(FreeStore, TakingARewardPlaysTheStarOnTopAndStartsTheRowAgain)
{
    // Three videos meet the target of 3 before the popup opens, so the row starts with btn_get in
    // place of btn_watch.
    AdsRewardDataManager::getInstance()->increaseItemSuccessCount("freestore_1", 3);
    AdsRewardLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    auto* get = inRow<engine::ui::Button>(popup, "freestore_1", "btn_get");
    EXPECT_TRUE(get->isVisible());
    EXPECT_FALSE(watch(popup, "freestore_1")->isVisible());
    click(popup, get);

    engine::Node* reward = nullptr;
    // The reward animation is a child of the scene, not of the popup, and is recognised by its
    // z-order alone.
    for (engine::Node* child : scene()->getChildren()) {
        if (child->getLocalZOrder() == AdsRewardLayer::kGetAnimationZOrder) reward = child;
    }
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(StudioLayer::findViewByName<engine::Sprite>(reward, "star")->isVisible());
    EXPECT_FALSE(StudioLayer::findViewByName<engine::Sprite>(reward, "dress_icon")->isVisible());
    EXPECT_EQ(StudioLayer::findViewByName<engine::ui::Text>(reward, "quantity")->getString(), "1");
    // Taking the reward clears the row's count, and with 0 of 3 the watch button returns in the
    // same call, before any frame runs.
    EXPECT_EQ(count(popup, "freestore_1"), "0");
    EXPECT_TRUE(watch(popup, "freestore_1")->isVisible());
    EXPECT_EQ(playCount("sounds/ui/bt_common.mp3"), 0) << "taking has no sound of its own";

    // Leaving the scene drops the scene's reference; without this extra one the getParent check
    // below could read a destroyed node. The release afterwards balances it.
    reward->retain();
    step(80);
    EXPECT_EQ(reward->getParent(), nullptr) << "gone when its \"in\" ended";
    reward->release();
}

TEST_F(FreeStore, TheBackKeyClosesLikeTheCloseButtonWithoutItsSound)
{
    AdsRewardLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    // The reference keeps the popup alive after it closes. It also makes the listener check
    // stricter: the popup must leave the list on leaving the scene, since its destructor cannot
    // have run yet.
    popup->retain();
    EXPECT_TRUE(popup->onBackKeyDown());
    step(40);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(playCount("sounds/ui/bt_common.mp3"), 0);
    std::vector<ZBAdsDelegate*> listeners = RVAdsManager::getInstance()->getStoredDelegates();
    EXPECT_EQ(std::find(listeners.begin(), listeners.end(), popup), listeners.end()) << "off the bridge once gone";
    popup->release();

    popup = open();
    popup->retain();
    click(popup, StudioLayer::findViewByName<engine::ui::Button>(popup->getRootNode(), "btn_close"));
    step(40);
    EXPECT_EQ(popup->getParent(), nullptr);
    // The play count runs on through the whole test, so this 1 belongs to the close button; the
    // back key had left it at 0.
    EXPECT_EQ(playCount("sounds/ui/bt_common.mp3"), 1);
    popup->release();
}

// The text a layout gives a node for the game is read back from it; nodes without one give nothing.
TEST_F(FreeStore, AWidgetsDataIsTheTextItsLayoutGaveIt)
{
    // The three buttons cover a text that is present, extension data without a text, and no
    // extension data at all.
    engine::FileUtils::getInstance()->writeStringToFile(
        R"({"version": 1, "node": {"kind": "Node", "name": "root", "children": [
        {"kind": "Button", "name": "tagged", "extensionData": {"customProperty": "freestore_2"}},
        {"kind": "Button", "name": "emptied", "extensionData": {}},
        {"kind": "Button", "name": "plain"}]}})",
        _files.file("extension_test.csb"));
    engine::Node* root = engine::editor::LayoutReader::createNode("extension_test.csb");
    ASSERT_NE(root, nullptr);
    // The popup is created but never shown: getWidgetData needs only the node it is given, and a
    // null node yields the empty text too.
    AdsRewardLayer* store = AdsRewardLayer::create();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getWidgetData(root->getChildByName("tagged")), "freestore_2");
    EXPECT_EQ(store->getWidgetData(root->getChildByName("emptied")), "");
    EXPECT_EQ(store->getWidgetData(root->getChildByName("plain")), "");
    EXPECT_EQ(store->getWidgetData(nullptr), "");
}

} // namespace
