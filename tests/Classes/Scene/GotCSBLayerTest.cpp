// The shared reward popup: the amount and picture it shows, collecting (the item overlay at once, the
// popup gone when "getit" ends), and a parent that listened for videos no longer hearing them.

#include "Scene/GotCSBLayer.h"

#include <gtest/gtest.h>

#include "Classes/rewards/RewardsTestStage.h"
#include "LumoFramework/ZembraLibrary/ads/RVRewardManager.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

class Listener : public engine::Node, public ZBRewardAdsDelegate {};

class RewardPopup : public rewards_test::RewardScreenTest {
protected:
    void TearDown() override
    {
        scene()->removeAllChildren();
        RewardScreenTest::TearDown();
    }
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
    popup->retain();
    popup->onButtonClick(get, TouchType::ENDED);
    EXPECT_FALSE(get->isTouchEnabled());
    ASSERT_NE(overlay(), nullptr) << "the overlay comes at once";
    EXPECT_EQ(StudioLayer::findViewByName<engine::ui::Text>(overlay(), "quantity")->getString(), "1");
    EXPECT_FALSE(StudioLayer::findViewByName<engine::Node>(overlay(), "star")->isVisible());
    EXPECT_EQ(popup->getParent(), scene()) << "until \"getit\" has played";
    step(30);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
    step(80);
    EXPECT_EQ(overlay(), nullptr) << "the overlay goes after its \"in\"";
}

TEST_F(RewardPopup, AParentThatHeardVideosHearsThemNoMore)
{
    auto* parent = new Listener();
    parent->autorelease();
    scene()->addChild(parent);
    RVRewardManager::getInstance()->addDelegate(parent);
    GotCSBLayer* popup = GotCSBLayer::showGotCSBLayer(parent, GiftTypeItem, "", 1, false, nullptr);
    ASSERT_NE(popup, nullptr);
    step();
    std::vector<ZBRewardAdsDelegate*> heard = RVRewardManager::getInstance()->getStoredDelegates();
    EXPECT_EQ(heard, std::vector<ZBRewardAdsDelegate*>{popup});
    // "btn_ok" closes it at once.
    popup->onButtonClick(StudioLayer::findViewByName<engine::ui::Button>(popup->getRootNode(), "btn_ok"),
                         TouchType::ENDED);
    EXPECT_TRUE(RVRewardManager::getInstance()->getStoredDelegates().empty());
}

} // namespace
