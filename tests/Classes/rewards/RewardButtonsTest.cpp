// The free-store and lucky-wheel button layers: the guidance hand follows the video budget and the free
// spin, and each button opens its popup.

#include <gtest/gtest.h>

#include "Classes/rewards/RewardsTestStage.h"
#include "Component/helper/LmHelper.h"
#include "editor/layout/Timeline.h"
#include "rewards/AdsRewardLayer.h"
#include "rewards/AdsRewardUILayer.h"
#include "rewards/FortuneWheel.h"
#include "rewards/FortuneWheelUI.h"

namespace {

using rewards_test::kNoonSeconds;
using TouchType = engine::ui::Widget::TouchEventType;

// Puts each button layer into the test scene, presses its button through the layer's own handler
// and looks for the popup among the scene's direct children. Whether the hand shows depends on the
// stored ad count for the free store and on the recorded spin for the wheel, so the tests prepare
// or change that state and then let steps pass before they look at the button.
class RewardButtons : public rewards_test::RewardScreenTest {
protected:
    void TearDown() override
    {
        // Layers and popups go while the stage still stands; the base class takes it down
        // afterwards.
        scene()->removeAllChildren();
        RewardScreenTest::TearDown();
    }
    template <class T>
    T* popupOnScene()
    {
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* popup = dynamic_cast<T*>(child)) return popup;
        }
        return nullptr;
    }
    // A null node counts as having no hand.
    static bool hasHand(engine::Node* node) { return node && node->getChildByTag(LmHelper::kGuidanceTag); }
    static void click(StudioLayer* layer, engine::Node* button)
    {
        // Sends the press and the release, as a finger would, without depending on the button's
        // position.
        layer->onButtonClick(button, TouchType::BEGAN);
        layer->onButtonClick(button, TouchType::ENDED);
    }
};

TEST_F(RewardButtons, TheFreeStoreButtonShowsTheHandOnlyWhileAVideoMayStart)
{
    struct Case {
        int count;
        // Twenty payouts still allow the twenty-first; at 21 the day's cap is reached.
        bool hand;
    } cases[] = {{0, true}, {20, true}, {21, false}};
    for (const Case& c : cases) {
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        // The window began a minute ago, so the count below is still valid. A window older than a
        // day would be restarted and its count lost.
        store->setStringForKey("ONEDAY_CLICK_ADS_TIME_KEY", std::to_string(kNoonSeconds - 60));
        store->setIntegerForKey("CLICK_ADS_COUNT_KEY", c.count);
        AdsRewardUILayer* layer = AdsRewardUILayer::showInNode(scene());
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getLocalZOrder(), AdsRewardUILayer::kZOrder);
        step();
        engine::Node* button = StudioLayer::findViewByName<engine::Node>(layer->getRootNode(), "btn_freestore");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(hasHand(button), c.hand) << c.count;
        click(layer, button);
        EXPECT_FALSE(hasHand(button));
        EXPECT_NE(popupOnScene<AdsRewardLayer>(), nullptr) << "a click opens the free store all the same";
        // Without this the popup of one case would be found by the next and hide a click that
        // opened nothing.
        scene()->removeAllChildren();
        step();
    }
    EXPECT_EQ(AdsRewardUILayer::showInNode(nullptr), nullptr);
}

TEST_F(RewardButtons, TheWheelButtonPlaysWhileTheFreeSpinIsDue)
{
    FortuneWheelUI* layer = FortuneWheelUI::create();
    ASSERT_NE(layer, nullptr);
    scene()->addChild(layer);
    engine::Node* button = StudioLayer::findViewByName<engine::Node>(layer->getRootNode(), "btn_raffle");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(StudioLayer::findViewByName<engine::Node>(layer->getRootNode(), "lock_getfree")->isVisible());
    // Gives the button time to refresh itself; the hand and the animation depend on that.
    step(40);
    EXPECT_TRUE(hasHand(button)) << "no spin recorded: the free spin is due";
    EXPECT_TRUE(layer->getActionTimeLine()->isPlaying());

    click(layer, button);
    FortuneWheel* wheel = popupOnScene<FortuneWheel>();
    ASSERT_NE(wheel, nullptr);
    // The free spin records its second; the button's next refresh stops it.
    wheel->onButtonClick(StudioLayer::findViewByName<engine::Node>(wheel->getRootNode(), "btn_start"),
                         TouchType::ENDED);
    // The spin does not reach the button directly: it notices the recorded time at its next
    // refresh, which these steps allow for.
    step(40);
    EXPECT_FALSE(hasHand(button));
    EXPECT_FALSE(layer->getActionTimeLine()->isPlaying());
}

} // namespace
