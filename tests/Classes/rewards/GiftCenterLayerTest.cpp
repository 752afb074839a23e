// The gift room: a plain look from the hub, and the get animation that hands the drawn gift out: the box
// opens under a touch guard, the gift is collected as it opens, a tap on the open box brings the room in
// and the gift flies to its slot, after which the caller's completion runs once.

#include "rewards/GiftCenterLayer.h"

#include <gtest/gtest.h>

#include <climits>

#include "Classes/rewards/RewardsTestStage.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "rewards/GiftCenterDataManager.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

// Covers both ways into the room, with the completion calls counted so that a missing one and a
// repeated one both show.
class GiftRoom : public rewards_test::RewardScreenTest {
protected:
    // Null means that the room has closed, as it is looked for among the scene's direct children.
    GiftCenterLayer* room()
    {
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* layer = dynamic_cast<GiftCenterLayer*>(child)) return layer;
        }
        return nullptr;
    }
    static engine::Node* find(engine::Node* root, const std::string& name)
    {
        return StudioLayer::findViewByName<engine::Node>(root, name);
    }
    // Slot names are the same under each girl, so the search starts at the girl's own node.
    // Starting at the root could find another girl's slot.
    static engine::ui::ImageView* slot(GiftCenterLayer* layer, const std::string& girl, int n)
    {
        return StudioLayer::findViewByName<engine::ui::ImageView>(find(layer->getRootNode(), girl),
                                                                  "gifts_1_" + std::to_string(n));
    }
    // Passes both touch phases straight to the given handler, without hit testing.
    static void click(engine::ui::Widget* widget, const std::function<void(engine::Ref*, TouchType)>& handler)
    {
        handler(widget, TouchType::BEGAN);
        handler(widget, TouchType::ENDED);
    }
    // Opens the room with the get animation, its completion counted.
    GiftCenterLayer* openWithGift()
    {
        GiftCenterLayer::showWithGetAnimation(
            false, [this] { ++_completions; }, nullptr);
        step();
        return room();
    }
    int _completions = 0;
};

TEST_F(GiftRoom, FromTheHubEveryCollectedGiftShowsAndNothingIsHandedOut)
{
    // One gift each for two girls, to show that the plain look fills the slots of more than the
    // current girl.
    GiftCenterDataManager::getInstance()->markGiftCollected("102");
    GiftCenterDataManager::getInstance()->markGiftCollected("301");
    GiftCenterLayer::show(nullptr);
    step();
    GiftCenterLayer* layer = room();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(playCount("sounds/ui/bt_pop.mp3"), 1);
    EXPECT_EQ(layer->getGiftBoxNode(), nullptr);
    EXPECT_TRUE(layer->getRootNode()->isVisible());
    EXPECT_NE(layer->getNextGiftId(), "") << "drawn at every opening";
    EXPECT_FALSE(GiftCenterDataManager::getInstance()->isGiftCollected(layer->getNextGiftId())) << "but not given";

    // A slot's tag is its gift's number, here 102 for the second slot.
    EXPECT_EQ(slot(layer, "emma", 2)->getTag(), 102);
    EXPECT_EQ(slot(layer, "emma", 2)->getTextureFile(), "assets_ld/giftsroom/gift/gift_102.png");
    EXPECT_EQ(slot(layer, "sara", 1)->getTextureFile(), "assets_ld/giftsroom/gift/gift_301.png");
    EXPECT_EQ(slot(layer, "emma", 1)->getTextureFile(), "ui/giftsroom/slot.png") << "uncollected keeps the layout's";
    EXPECT_EQ(StudioLayer::findViewByName<engine::ui::Text>(find(layer->getRootNode(), "lisa"), "name")->getString(),
              "Lisa");

    // A slot wiggles for 0.4 s, collected or not; the back key goes to the screen below.
    engine::ui::Widget* empty = slot(layer, "emma", 1);
    click(empty, [layer](engine::Ref* s, TouchType t) { layer->onButtonClick(s, t); });
    // Six frames are 0.1 s, when the slot leans furthest. The 24 that follow make 0.5 s in all,
    // past the end of the wiggle, so it stands straight again.
    step(6);
    EXPECT_NEAR(empty->getRotation(), 15.0f, 0.5f);
    step(24);
    EXPECT_FLOAT_EQ(empty->getRotation(), 0.0f);
    // False passes the key on, unlike the bonus calendar, which uses it to close itself.
    EXPECT_FALSE(layer->onBackKeyDown());

    auto* close = StudioLayer::findViewByName<engine::ui::Button>(layer->getRootNode(), "btn_close");
    click(close, [layer](engine::Ref* s, TouchType t) { layer->onButtonClick(s, t); });
    EXPECT_EQ(playCount("sounds/ui/bt_common.mp3"), 1);
    step(30);
    EXPECT_EQ(room(), nullptr);
}

TEST_F(GiftRoom, TheGiftIsCollectedAsTheBoxOpensAndTheCompletionRunsOnceAfterItsFlight)
{
    GiftCenterLayer* layer = openWithGift();
    ASSERT_NE(layer, nullptr);
    const std::string gift = layer->getNextGiftId();
    ASSERT_EQ(gift.substr(0, 2), "10") << "one of Emma's";
    // Collected before any tap: leaving now keeps it.
    EXPECT_TRUE(GiftCenterDataManager::getInstance()->isGiftCollected(gift));
    EXPECT_FALSE(layer->getRootNode()->isVisible());
    engine::Node* box = layer->getGiftBoxNode();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), scene());
    // The highest order there is, so the box lies above the room and everything else on the scene.
    EXPECT_EQ(box->getLocalZOrder(), INT_MAX);
    // Sprites made from the same file share one texture, so equal pointers mean the same picture.
    EXPECT_EQ(StudioLayer::findViewByName<engine::Sprite>(box, "lid")->getTexture(),
              engine::Sprite::create("assets_ld/giftsroom/gifts_1/lid.png")->getTexture());
    EXPECT_EQ(playCount("sounds/ui/magic_zing.mp3"), 1);

    // The guard takes every touch while the box opens; "bg" is not touchable yet.
    auto* bg = StudioLayer::findViewByName<engine::ui::Widget>(box, "bg");
    EXPECT_FALSE(bg->isTouchEnabled());
    // A tap at this early moment must do nothing; the same tap after 70 frames opens the way to
    // the room.
    tap(engine::Vec2(80, 120));
    EXPECT_EQ(layer->getGiftBoxNode(), box);
    step(70);
    EXPECT_TRUE(bg->isTouchEnabled());
    EXPECT_EQ(playCount("sounds/ui/hd_fx_sys_newrecord.mp3"), 1);

    tap(engine::Vec2(80, 120));
    EXPECT_EQ(layer->getGiftBoxNode(), nullptr);
    EXPECT_TRUE(layer->getRootNode()->isVisible());
    engine::Node* flying = nullptr;
    // The gift is recognised by the order the box had. The check above that the box is gone keeps
    // the two from being mixed up.
    for (engine::Node* child : scene()->getChildren()) {
        if (child->getLocalZOrder() == INT_MAX) flying = child;
    }
    ASSERT_NE(flying, nullptr) << "the gift waits where the box was";
    // The gift leaves the scene when it lands, and its parent is read after that, so the test
    // holds its own reference until then.
    flying->retain();

    // The room closes only once the gift has landed.
    auto* close = StudioLayer::findViewByName<engine::ui::Button>(layer->getRootNode(), "btn_close");
    // This click comes while the gift is still flying and must be ignored; the last check finds
    // the same room still open.
    click(close, [layer](engine::Ref* s, TouchType t) { layer->onButtonClick(s, t); });
    step(21);
    EXPECT_EQ(playCount("sounds/ui/appear_gift.mp3"), 1);
    EXPECT_EQ(_completions, 0);
    // 21 + 20 = 41 frames after the tap, about 0.7 s, the gift has landed and the completion has
    // run.
    step(20);
    EXPECT_EQ(_completions, 1);
    EXPECT_EQ(flying->getParent(), nullptr);
    flying->release();
    // The last digit of the id is the slot number: "103" gives 3, which is the slot gifts_1_3.
    const int n = gift[2] - '0';
    EXPECT_EQ(slot(layer, "emma", n)->getTextureFile(), "assets_ld/giftsroom/gift/gift_" + gift + ".png");
    // Another second of frames would reveal a second completion call.
    step(60);
    EXPECT_EQ(_completions, 1);
    EXPECT_EQ(room(), layer) << "the room stays open after the gift";
}

TEST_F(GiftRoom, WithNothingLeftToGiveTheRoomOpensPlainlyAndTheCallerMovesOn)
{
    // Collects 101 to 105, all of Emma's gifts, so the draw comes back empty.
    for (int n = 1; n <= 5; ++n) GiftCenterDataManager::getInstance()->markGiftCollected("10" + std::to_string(n));
    GiftCenterLayer* layer = openWithGift();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getNextGiftId(), "");
    EXPECT_EQ(layer->getGiftBoxNode(), nullptr);
    EXPECT_TRUE(layer->getRootNode()->isVisible());
    step(25);
    // The completion still runs once although no gift flew; a caller waiting for it would
    // otherwise never go on.
    EXPECT_EQ(_completions, 1);
}

} // namespace
