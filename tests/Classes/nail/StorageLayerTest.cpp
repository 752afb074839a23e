// The saved-designs popup over the design store: the row of cards, storing into a free slot with the
// flying thumbnail, using and deleting a stored design, the slot opened by videos, the advertising
// listeners it takes over and closing. The store is read afresh from this test's writable folder.
#include "nail/StorageLayer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "Classes/nail/StorageTestStage.h"
#include "Component/ui/PopupRegistry.h"
#include "Component/ui/StudioLayer.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "depends/component/data/StorageManager.h"
#include "editor/layout/Timeline.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "nail/NailDecoSprite.h"
#include "nail/NailHand.h"
#include "nail/NailItem.h"

namespace {

using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

// Drives the popup without touches: presses go straight to a click handler and advertising notices
// straight to the popup's callbacks. The fixture reloads the design store, puts five nails on a
// hand layer and gives the first a sticker; a test then opens the popup on some nails, acts, lets
// frames run and reads back the cards, the store, the nails or the scene. The store and the ads
// manager are singletons that outlive a test, so the one is reloaded before it and the other's
// listeners are cleared after it.
const char* const kSticker = "content/Nail/hint/bling.png";

class Listener : public ZBAdsDelegate {};

class StorageLayerTest : public nail_test::StorageTest {
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        // A skip inside the base SetUp ends that function alone, so it is asked for again before
        // the stage is used.
        if (IsSkipped()) return;
        // The manager would still hold the designs of an earlier test. It reloads after the base
        // SetUp, which prepares the folder.
        StorageManager::getInstance()->reload();
        hand = engine::Layer::create();
        scene()->addChild(hand);
        for (int i = 0; i < 5; ++i) {
            NailItem* nail = NailItem::create();
            // Shapes run from 1 to 5, so nail 0 has shape 1 and nail 3 shape 4; the test of using
            // a design counts on these numbers.
            nail->updateNailShape(1 + i);
            nail->setScale(0.3f);
            nail->setPosition(Vec2(100.0f * i, 0));
            hand->addChild(nail);
            nails.push_back(nail);
        }
        nails[0]->addSticker(TransformInfo{kSticker, Vec2(120, 160), 1.5f, 20.0f, 3});
        step();
    }
    void TearDown() override
    {
        // Listeners made inside a test body are gone by now while the manager may still hold their
        // pointers, so the list is emptied first.
        RVAdsManager::getInstance()->clearDelegates();
        StorageTest::TearDown();
    }

    // Lets half a second pass, so the popup has had time to come in. The null check is an EXPECT
    // because an ASSERT can't stand in a function that returns a value.
    StorageLayer* open(StorageLayer::ItemType type, std::vector<NailItem*> given)
    {
        StorageLayer* popup = StorageLayer::show(type, given, nullptr);
        EXPECT_NE(popup, nullptr);
        run(0.5f);
        return popup;
    }
    // Sums up the row by layout file, which tells stored, free and locked cards apart.
    static std::vector<std::string> layouts(StorageLayer* popup)
    {
        std::vector<std::string> files;
        for (StorageItem* card : popup->getCards()) files.push_back(card->getLayoutFile());
        return files;
    }
    // Calls the card's handler directly, so neither the button's position nor its touch switch
    // matters. A missing button ends press alone; the calling test goes on with the failure
    // recorded.
    static void press(StorageItem* card, const std::string& name)
    {
        auto* button = StudioLayer::findViewByName<engine::ui::Button>(card->getRootNode(), name);
        ASSERT_NE(button, nullptr) << name;
        card->onButtonClick(button, TouchType::ENDED);
    }
    static bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
    // Counts direct children of the scene, where the flying thumbnail is put, and not sprites
    // inside the cards. Callers compare with an earlier count, not with zero.
    int spritesInScene()
    {
        int count = 0;
        for (engine::Node* child : scene()->getChildren()) count += dynamic_cast<engine::Sprite*>(child) != nullptr;
        return count;
    }

    engine::Layer* hand = nullptr;
    std::vector<NailItem*> nails;
};

// The row while nothing is stored and no slot has been opened by videos.
const std::vector<std::string> kTwoFree = {StorageItem::kFreeLayout, StorageItem::kFreeLayout,
                                           StorageItem::kLockedLayout};

TEST_F(StorageLayerTest, ARowOfTwoFreeSlotsAndTheLockedOneWithItsTitle)
{
    StorageLayer* popup = open(StorageLayer::kWholeHand, nails);
    ASSERT_NE(popup->getScrollView(), nullptr);
    EXPECT_EQ(layouts(popup), kTwoFree);
    std::vector<StorageItem*> cards = popup->getCards();
    const float w = cards[0]->getContentSize().width;
    // Cards stand edge to edge and are placed by their centres: at a width of 200 the three would
    // be at x 100, 300 and 500.
    for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i]->getPosition(), Vec2(w * (i + 0.5f), 130)) << i;
    // The width is cut to a whole number before it is multiplied: 200.7 would give 600, not 602.
    EXPECT_EQ(popup->getScrollView()->getInnerContainerSize().width, static_cast<int>(w) * 3);
    EXPECT_EQ(popup->getLockedCard(), cards[2]);
    auto* bar = StudioLayer::findViewByName<engine::ui::Text>(cards[2]->getRootNode(), "Text_2");
    EXPECT_EQ(bar->getString(), "2");
    auto* title = StudioLayer::findViewByName<engine::ui::Text>(popup->getRootNode(), "Text");
    EXPECT_EQ(title->getString(), "My hand designs");
    StorageLayer* single = open(StorageLayer::kSingleNail, {nails[0]});
    EXPECT_EQ(StudioLayer::findViewByName<engine::ui::Text>(single->getRootNode(), "Text")->getString(),
              "My nail designs");
}

// The second free card is touched: the design becomes the first stored card once its thumbnail has flown.
TEST_F(StorageLayerTest, StoringFliesTheThumbnailAndTheDesignTakesTheFirstFreePlace)
{
    StorageLayer* popup = open(StorageLayer::kSingleNail, {nails[0]});
    const int spritesBefore = spritesInScene();
    // The second slot is pressed on purpose: were the design kept where it was touched, the row
    // would end up free, stored, locked.
    press(popup->getCards()[1], "btn_plus");
    EXPECT_FALSE(popup->getCards()[1]->getEventEnable()) << "the slot being stored into ignores touches";
    // The record is in the store as soon as the slot is pressed, with the flight still to come.
    ASSERT_EQ(StorageManager::getInstance()->getSingleFingerDatas().size(), 1u);
    const std::string thumbnail = StorageManager::getInstance()->getSingleFingerDatas()[0]->getThumbnailPath();
    EXPECT_TRUE(exists(_files.file(thumbnail)));
    EXPECT_EQ(spritesInScene(), spritesBefore + 1) << "the thumbnail flies in the scene";
    EXPECT_EQ(nails[0]->getParent(), hand) << "the nail is back on the hand";
    EXPECT_FLOAT_EQ(nails[0]->getScale(), 0.3f);
    run(1.0f);
    EXPECT_EQ(spritesInScene(), spritesBefore);
    EXPECT_EQ(layouts(popup), (std::vector<std::string>{StorageItem::kStoredLayout, StorageItem::kFreeLayout,
                                                        StorageItem::kLockedLayout}));
    EXPECT_EQ(popup->getCards()[0]->getItemID(), StorageManager::getInstance()->getSingleFingerDatas()[0]->getDataID());
    EXPECT_EQ(playedEffects().back(), "sounds/ui/save.mp3");
}

TEST_F(StorageLayerTest, UsingPutsTheDesignBackOnItsNailsAndDeletingFreesTheSlot)
{
    // Stored without the popup, so the first card is a stored one from the start. Five nails go to
    // the whole-hand list, a single nail to the other.
    StorageManager::getInstance()->storeFingerNail(nails);
    StorageLayer* popup = open(StorageLayer::kWholeHand, nails);
    std::vector<StorageItem*> cards = popup->getCards();
    ASSERT_EQ(cards[0]->getLayoutFile(), StorageItem::kStoredLayout);

    nails[0]->clearStickers();
    nails[0]->updateNailShape(4);
    // Nails 0 and 3 now have each other's stored shapes, so a design put back on the wrong nails,
    // or not at all, fails the checks.
    nails[3]->updateNailShape(1);
    press(cards[0], "btn_use");
    EXPECT_EQ(nails[0]->getNailIndex(), 1);
    EXPECT_EQ(nails[3]->getNailIndex(), 4);
    ASSERT_EQ(nails[0]->getStickers().size(), 1u);
    NailDecoSprite* sticker = nails[0]->getStickers().begin()->first;
    EXPECT_EQ(nails[0]->getStickers().begin()->second, kSticker);
    EXPECT_EQ(sticker->getPosition(), Vec2(120, 160));
    EXPECT_FLOAT_EQ(sticker->getScale(), 1.5f);
    EXPECT_EQ(sticker->getLocalZOrder(), 3);
    EXPECT_EQ(popup->getParent(), scene()) << "the popup stays open";

    // Fetched before the deletion, after which the manager's list is empty.
    const std::vector<StorageDataItem*> records = StorageManager::getInstance()->getFullFingerDatas()[0];
    // Deleting takes two presses on the same card: btn_delete asks, and btn_affirm carries it out.
    press(cards[0], "btn_delete");
    run(0.5f);
    press(cards[0], "btn_affirm");
    EXPECT_TRUE(StorageManager::getInstance()->getFullFingerDatas().empty());
    EXPECT_EQ(layouts(popup), kTwoFree);
    EXPECT_TRUE(exists(_files.file(records[0]->getThumbnailPath()))) << "a deleted design's pictures stay";
    EXPECT_TRUE(exists(_files.file(records[4]->getCanvasPath())));
}

TEST_F(StorageLayerTest, TouchingAnotherCardPutsTheSelectedOneToRest)
{
    StorageManager::getInstance()->storeFingerNail({nails[1]});
    StorageLayer* popup = open(StorageLayer::kSingleNail, {nails[1]});
    std::vector<StorageItem*> cards = popup->getCards();
    press(cards[0], "btn_nail");
    auto* frame = StudioLayer::findViewByName<engine::Node>(cards[0]->getRootNode(), "icon_select");
    EXPECT_TRUE(frame->isVisible());
    press(cards[2], "btn_lock");
    EXPECT_FALSE(frame->isVisible());
    // The start frame belongs to the range the timeline was last told to play, so this shows that
    // "out" has begun without waiting for frames.
    EXPECT_EQ(cards[0]->getAction()->getStartFrame(), cards[0]->getAction()->getAnimationInfo("out").startIndex);
}

TEST_F(StorageLayerTest, EnoughWatchedVideosOpenOneMoreSlotAndTheNextNeedsTwiceAsMany)
{
    StorageLayer* popup = open(StorageLayer::kSingleNail, {nails[0]});
    popup->onAdsRewarded(3571, "", 1, true);
    EXPECT_EQ(StorageManager::getInstance()->getCurrentVideoWatchCount(StorageManager::SINGLE_FINGER), 0)
        << "a skipped video counts nothing";
    // A click counts as a watched video under kWatchedVideoClick; this other number leaves the
    // counter at 0.
    popup->onAdsClicked(3570);
    EXPECT_EQ(StorageManager::getInstance()->getCurrentVideoWatchCount(StorageManager::SINGLE_FINGER), 0);
    popup->onAdsRewarded(3571, "", 1, false);
    // Looks the locked card up at each call, because opening a slot changes the row.
    auto watched = [&] {
        return StudioLayer::findViewByName<engine::ui::Text>(popup->getLockedCard()->getRootNode(), "Text_1")
            ->getString();
    };
    EXPECT_EQ(watched(), "1");
    EXPECT_EQ(layouts(popup), kTwoFree);
    // The second video brings the count to the 2 needed: a free slot is added before the locked
    // card, the count returns to 0 and the next need is 4.
    popup->onAdsClicked(StorageLayer::kWatchedVideoClick);
    EXPECT_EQ(layouts(popup), (std::vector<std::string>{StorageItem::kFreeLayout, StorageItem::kFreeLayout,
                                                        StorageItem::kFreeLayout, StorageItem::kLockedLayout}));
    EXPECT_EQ(watched(), "0");
    EXPECT_EQ(
        StudioLayer::findViewByName<engine::ui::Text>(popup->getLockedCard()->getRootNode(), "Text_2")->getString(),
        "4");
    EXPECT_EQ(StorageManager::getInstance()->getMaxStoreCount(StorageManager::FULL_FINGER), 2) << "only its own kind";
    EXPECT_EQ(playedEffects().back(), "sounds/ui/got.mp3");
}

TEST_F(StorageLayerTest, OnStageItIsTheOnlyAdvertisingListenerAndClosingGivesTheOthersBack)
{
    Listener first;
    Listener second;
    RVAdsManager::getInstance()->addDelegate(&first);
    RVAdsManager::getInstance()->addDelegate(&second);
    // The copy keeps the order too, so the last check fails if the two come back swapped.
    const std::vector<ZBAdsDelegate*> before = RVAdsManager::getInstance()->getStoredDelegates();
    StorageLayer* popup = open(StorageLayer::kWholeHand, nails);
    EXPECT_EQ(RVAdsManager::getInstance()->getStoredDelegates(), (std::vector<ZBAdsDelegate*>{popup}));
    auto* close = StudioLayer::findViewByName<engine::ui::Button>(popup->getRootNode(), "btn_close");
    ASSERT_NE(close, nullptr);
    popup->onButtonClick(close, TouchType::ENDED);
    EXPECT_EQ(playedEffects().back(), "sounds/ui/close.mp3");
    EXPECT_EQ(popup->getParent(), scene()) << "it plays its way out first";
    run(1.0f);
    // Searches by type instead of asking popup, which may be destroyed once it has left the scene.
    for (engine::Node* child : scene()->getChildren()) EXPECT_EQ(dynamic_cast<StorageLayer*>(child), nullptr);
    EXPECT_EQ(RVAdsManager::getInstance()->getStoredDelegates(), before);
}

TEST_F(StorageLayerTest, ClosingWhileTheThumbnailFliesKeepsTheDesign)
{
    StorageLayer* popup = open(StorageLayer::kSingleNail, {nails[2]});
    const int spritesBefore = spritesInScene();
    press(popup->getCards()[0], "btn_plus");
    // No frame has run since the press, so the flight has barely begun. It can go on without the
    // popup because its sprite is a child of the scene.
    popup->dismiss();
    run(1.5f);
    EXPECT_EQ(spritesInScene(), spritesBefore) << "the flight ends by removing its sprite";
    EXPECT_EQ(StorageManager::getInstance()->getSingleFingerDatas().size(), 1u);
    StorageLayer* again = open(StorageLayer::kSingleNail, {nails[2]});
    EXPECT_EQ(layouts(again).front(), StorageItem::kStoredLayout);
}

// Without a video to show (no advertising side here) the locked card's video sign is grey and dead; a
// banner's notice changes nothing.
TEST_F(StorageLayerTest, TheVideoSignIsGreyWhileNoVideoCanBeShown)
{
    StorageLayer* popup = open(StorageLayer::kWholeHand, nails);
    engine::Node* currency =
        StudioLayer::findViewByName<engine::Node>(popup->getLockedCard()->getRootNode(), "currency");
    auto* sign = StudioLayer::findViewByName<engine::ui::Widget>(currency, "Button");
    ASSERT_NE(sign, nullptr);
    // The banner's notice has to come first: the sign starts white and touchable, and the later
    // notice changes both.
    popup->onAdsLoaded(StorageLayer::kBannerAds);
    EXPECT_EQ(currency->getColor(), engine::Color3B::WHITE);
    EXPECT_TRUE(sign->isTouchEnabled());
    popup->onAdsLoaded(3571);
    EXPECT_EQ(currency->getColor(), engine::Color3B::GRAY);
    EXPECT_FALSE(sign->isTouchEnabled());
}

TEST_F(StorageLayerTest, OpenedByNameItShowsTheWholeHandOfTheSalonsHand)
{
    NailHand* salonHand = NailHand::create();
    ASSERT_NE(salonHand, nullptr);
    // Goes on stage before the opening, since no nails are handed over when a popup is opened by
    // name. The fixture's own hand is a plain layer and isn't taken.
    scene()->addChild(salonHand);
    ASSERT_TRUE(PopupRegistry::open("StorageLayer"));
    StorageLayer* popup = nullptr;
    for (engine::Node* child : scene()->getChildren()) {
        if (auto* found = dynamic_cast<StorageLayer*>(child)) popup = found;
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getItemType(), StorageLayer::kWholeHand);
    EXPECT_EQ(popup->getNails(), salonHand->allFingers());
}

TEST_F(StorageLayerTest, UsingAStoredNailReplacesWhatWasPutOnItSince)
{
    StorageManager::getInstance()->storeFingerNail({nails[0]});
    // Designed on after the save: another sticker and a decoration.
    nails[0]->addSticker(TransformInfo{kSticker, Vec2(40, 40), 1.0f, 0.0f, 4});
    nails[0]->addDecorate(TransformInfo{kSticker, Vec2(60, 60), 1.0f, 0.0f, 5});
    // Equal picture paths count separately, as the sprite is the key. Adding the stored sticker to
    // these would make 3, while replacing them leaves 1.
    ASSERT_EQ(nails[0]->getStickers().size(), 2u);
    StorageLayer* popup = open(StorageLayer::kSingleNail, {nails[0]});
    std::vector<StorageItem*> cards = popup->getCards();
    ASSERT_EQ(cards[0]->getLayoutFile(), StorageItem::kStoredLayout);

    press(cards[0], "btn_use");
    ASSERT_EQ(nails[0]->getStickers().size(), 1u) << "only the stored sticker";
    EXPECT_EQ(nails[0]->getStickers().begin()->first->getPosition(), Vec2(120, 160));
    EXPECT_TRUE(nails[0]->getDecorates().empty());
}

} // namespace
