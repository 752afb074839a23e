// The shared reward popup: the amount and picture it shows, collecting (the item overlay at once, the
// popup gone when "getit" ends), a reward given once whichever collect buttons are pressed, a layout
// that cannot play "getit" still closing, and a parent that listened for videos no longer hearing them.

#include "Scene/GotCSBLayer.h"

#include <gtest/gtest.h>

#include "Classes/Scene/SharedScreensStage.h"
#include "LumoFramework/ZembraLibrary/ads/RVRewardManager.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/UQCManager.h"
#include "rewards/VirtualCurrencyLayer.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

// A parent that can be registered with RVRewardManager and also hold the popup as a child. It is
// created as it stands, so the delegate's methods need no override here.
class Listener : public engine::Node, public ZBRewardAdsDelegate {};

// The popups go into scene() itself, except in the listener test, where the parent is a Listener.
// Most tests call onButtonClick directly, which goes past the button's own touch switch: a
// disabled button still reaches the handler.
class RewardPopup : public screens_test::SharedScreenTest {
protected:
    // Finds the overlay by its z-order among the scene's direct children, as no pointer to it is
    // handed out. Null means none is up. It stops at the first match, so it cannot tell one
    // overlay from two.
    engine::Node* overlay()
    {
        for (engine::Node* child : scene()->getChildren()) {
            if (child->getLocalZOrder() == GotCSBLayer::kOverlayZOrder) return child;
        }
        return nullptr;
    }
};

TEST_F(RewardPopup, AnItemOfThreeShowsThreeAndTheOverlayOne)
{
    const char* icon = "content/makeup/bow/icon/2.png";
    GotCSBLayer* popup = GotCSBLayer::showGotCSBLayer(scene(), GiftTypeItem, icon, 3, false, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), GotCSBLayer::kZOrder);
    step();
    EXPECT_EQ(StudioLayer::findViewByName<engine::ui::Text>(popup->getRootNode(), "quantity")->getString(), "3");
    auto* picture = StudioLayer::findViewByName<engine::Sprite>(popup->getRootNode(), "gift_candie");
    ASSERT_NE(picture->getTexture(), nullptr);
    EXPECT_FLOAT_EQ(picture->getScale(), 1.5f);
    EXPECT_EQ(playCount("sounds/ui/magic.mp3"), 1);

    auto* get = StudioLayer::findViewByName<engine::ui::Button>(popup->getRootNode(), "btn_get");
    // Closing takes the popup off the scene, which may drop the last reference to it. The extra
    // one keeps the pointer valid for the getParent() checks until release().
    popup->retain();
    popup->onButtonClick(get, TouchType::ENDED);
    EXPECT_FALSE(get->isTouchEnabled());
    ASSERT_NE(overlay(), nullptr) << "the overlay comes at once";
    // The overlay has a "quantity" of its own: it reads 1 here although the popup was opened with
    // 3.
    EXPECT_EQ(StudioLayer::findViewByName<engine::ui::Text>(overlay(), "quantity")->getString(), "1");
    EXPECT_FALSE(StudioLayer::findViewByName<engine::Node>(overlay(), "star")->isVisible());
    EXPECT_EQ(popup->getParent(), scene()) << "until \"getit\" has played";
    step(30);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
    // With the 30 frames before, the overlay has had 110 frames since the press.
    step(80);
    EXPECT_EQ(overlay(), nullptr) << "the overlay goes after its \"in\"";
}

TEST_F(RewardPopup, AParentThatHeardVideosHearsThemNoMore)
{
    auto* parent = new Listener();
    // The reference from new is given up to the pool, which leaves the scene's addChild as the one
    // that keeps the node alive.
    parent->autorelease();
    scene()->addChild(parent);
    RVRewardManager::getInstance()->addDelegate(parent);
    GotCSBLayer* popup = GotCSBLayer::showGotCSBLayer(parent, GiftTypeItem, "", 1, false, nullptr);
    ASSERT_NE(popup, nullptr);
    step();
    std::vector<ZBRewardAdsDelegate*> heard = RVRewardManager::getInstance()->getStoredDelegates();
    // The whole list is compared, so it fails if the parent is still in it, if the popup is
    // missing or if the popup is in it twice.
    EXPECT_EQ(heard, std::vector<ZBRewardAdsDelegate*>{popup});
    // "btn_ok" closes it at once.
    popup->onButtonClick(StudioLayer::findViewByName<engine::ui::Button>(popup->getRootNode(), "btn_ok"),
                         TouchType::ENDED);
    // The popup takes itself off the list on closing, and the parent is not put back in its place.
    EXPECT_TRUE(RVRewardManager::getInstance()->getStoredDelegates().empty());
}

// Each case presses two different buttons on one popup with no frame between them, and the first
// press alone may count. Guarding each button by itself would not be enough, since the second
// press comes from another one.
TEST_F(RewardPopup, BothCollectButtonsGiveTheRewardOnce)
{
    struct Case {
        GiftType type;
        std::vector<const char*> buttons;
        // The currency total expected at the end, for an amount of 4: "btn_get" first gives 4,
        // "btn_ok" first gives 2 x 4 = 8. Were both presses paid, the first row would end at 4 + 8
        // = 12. Items leave the total at 0.
        int paid;
    };
    // "btn_ok" collects the doubled amount.
    const Case cases[] = {
        {GiftTypeCurrency, {"btn_get", "btn_ok"}, 4},
        {GiftTypeCurrency, {"btn_get", "btn_get_1"}, 4},
        {GiftTypeCurrency, {"btn_ok", "btn_get"}, 8},
        {GiftTypeItem, {"btn_get_1", "btn_ok"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.buttons[0] << " then " << c.buttons[1]);
        // The manager is shared by all the cases, so the total starts from 0 each time and can be
        // compared with paid directly.
        UQCManager::getInstance()->setTotalVGC(0);
        VirtualCurrencyLayer* bar = VirtualCurrencyLayer::create();
        ASSERT_NE(bar, nullptr);
        scene()->addChild(bar);
        int done = 0;
        GotCSBLayer* popup = GotCSBLayer::showGotCSBLayer(scene(), c.type, "", 4, false, [&] { ++done; });
        ASSERT_NE(popup, nullptr);
        step();
        popup->retain();
        for (const char* name : c.buttons) {
            popup->onButtonClick(StudioLayer::findViewByName<engine::ui::Button>(popup->getRootNode(), name),
                                 TouchType::ENDED);
        }
        // Counted before the long wait below, because an overlay goes away by itself and would be
        // missed after it.
        int overlays = 0;
        // Each comparison adds 0 or 1. All children are looked at, unlike in overlay(), so a
        // second overlay shows up as 2.
        for (engine::Node* child : scene()->getChildren())
            overlays += child->getLocalZOrder() == GotCSBLayer::kOverlayZOrder;
        // The total and the done count are read after these frames, so the test does not fix the
        // moment within them when the payment lands.
        step(240);
        EXPECT_EQ(popup->getParent(), nullptr);
        popup->release();
        if (c.type == GiftTypeCurrency) {
            EXPECT_EQ(UQCManager::getInstance()->getTotalVGC(), c.paid) << "paid once";
            EXPECT_EQ(done, 1);
        } else {
            EXPECT_EQ(overlays, 1) << "one item overlay";
            EXPECT_EQ(UQCManager::getInstance()->getTotalVGC(), 0);
        }
        // Removes the bar and whatever else is left, so that the next case counts only its own
        // overlays.
        scene()->removeAllChildren();
    }
}

TEST_F(RewardPopup, ALayoutWithoutGetitStillCloses)
{
    // Written before the popup is made, which reads it on creation. The timeline has "in" alone,
    // and nodes such as "gift_candie" and "btn_ok" are left out too, so the popup has to open
    // without them.
    writeLayout("got.csb", R"({"version": 1, "node": {"kind": "Node", "name": "root", "children": [
        {"kind": "Button", "name": "btn_get"}, {"kind": "Text", "name": "quantity"}]},
        "timeline": {"duration": 10, "animations": [{"name": "in", "start": 0, "end": 5}]}})");
    GotCSBLayer* popup = GotCSBLayer::showGotCSBLayer(scene(), GiftTypeItem, "", 1, false, nullptr);
    ASSERT_NE(popup, nullptr);
    step(10);
    popup->retain();
    popup->onButtonClick(StudioLayer::findViewByName<engine::ui::Button>(popup->getRootNode(), "btn_get"),
                         TouchType::ENDED);
    // No frame is stepped after the click, so the popup must leave within the click itself.
    EXPECT_EQ(popup->getParent(), nullptr) << "no \"getit\" to wait for";
    popup->release();
}

TEST_F(RewardPopup, AGetitThatNeverEndsDoesNotKeepThePopupForGood)
{
    GotCSBLayer* popup = GotCSBLayer::showGotCSBLayer(scene(), GiftTypeItem, "", 1, false, nullptr);
    ASSERT_NE(popup, nullptr);
    step();
    popup->retain();
    popup->clickBtnGet(false);
    // Cuts "getit" short on the layout's root, so its end cannot be what closes the popup.
    popup->getRootNode()->stopAllActions();
    // Five times the 30 frames that are enough when "getit" plays to its end, which leaves room
    // for a slower way of closing.
    step(150);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

// The video button: the music stops for the request only, since no video comes, and the button is spent.
TEST_F(RewardPopup, TheFreeVideoButtonPausesTheMusicOnlyForTheRefusedRequest)
{
    RVAudioUtil::getInstance()->playBackGroundMusic("sounds/bg/Vuraza Zerud.mp3");
    GotCSBLayer* popup = GotCSBLayer::showGotCSBLayer(scene(), GiftTypeItem, "", 1, false, nullptr);
    ASSERT_NE(popup, nullptr);
    step(30);
    _audio->clearCalls();
    auto* free = StudioLayer::findViewByName<engine::ui::Button>(popup->getRootNode(), "btn_getfree");
    ASSERT_NE(free, nullptr);
    popup->onButtonClick(free, TouchType::ENDED);
    ASSERT_EQ(_audio->getCalls(engine::AudioCall::Kind::PauseMusic).size(), 1u);
    EXPECT_EQ(_audio->getCalls(engine::AudioCall::Kind::ResumeMusic).size(), 1u) << "resumed at once";
    EXPECT_TRUE(_audio->isMusicPlaying());
    EXPECT_FALSE(free->isTouchEnabled());
    EXPECT_EQ(playCount("sounds/ui/bt_common.mp3"), 1);
    EXPECT_EQ(popup->getParent(), scene()) << "no reward, the popup waits";
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(RewardPopup, WithoutItsLayoutThereIsNoPopup)
{
    // A lone brace is not valid JSON, so the layout cannot be read.
    writeLayout("got.csb", "{");
    EXPECT_EQ(GotCSBLayer::create(GiftTypeItem, "", 1, false, nullptr), nullptr);
    EXPECT_EQ(GotCSBLayer::showGotCSBLayer(scene(), GiftTypeItem, "", 1, false, nullptr), nullptr);
    // A failed show leaves nothing half-built on the scene.
    EXPECT_EQ(scene()->getChildrenCount(), 0);
}

} // namespace
