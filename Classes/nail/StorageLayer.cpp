/*
 * Shows the stored designs as a row of StorageItem cards and carries out what the cards report.
 * createStorageItems builds the row from the design store; refresh throws it away and builds it
 * anew after a deletion, a finished store or a counted video, so a card pointer must not be kept
 * across a refresh. Reports go through onStorageItemClickEvent to storing, applying, deleting or a
 * reward video, whose result comes back later through the advertising callbacks and ends in
 * showReward. onEnter and onExit swap the advertising listeners so that those callbacks reach this
 * layer while it is on stage.
 */
#include "nail/StorageLayer.h"

#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "depends/component/data/StorageManager.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "nail/NailHand.h"
#include "nail/NailItem.h"
#include "rewards/UQCManager.h"

namespace {

const char* const kCloseSound = "sounds/ui/close.mp3";
const char* const kGotSound = "sounds/ui/got.mp3";

// The tour opens the whole hand's designs over the nail salon.
const bool g_registered = PopupRegistry::add("StorageLayer", [](engine::Node* parent) {
    // Walks the scene with a stack instead of recursion and stops at the first hand met; a missing
    // scene enters as null and is skipped.
    NailHand* hand = nullptr;
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    std::vector<engine::Node*> pending = {scene};
    while (!hand && !pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        if (!node) continue;
        hand = dynamic_cast<NailHand*>(node);
        for (engine::Node* child : node->getChildren()) pending.push_back(child);
    }
    // Without a hand the popup still opens, with an empty list; applying a design then changes
    // nothing.
    std::vector<NailItem*> nails = hand ? hand->allFingers() : std::vector<NailItem*>();
    return StorageLayer::show(StorageLayer::kWholeHand, nails, parent) != nullptr;
});

StorageManager* store()
{
    return StorageManager::getInstance();
}

// The two enums are separate types, so the choice is mapped by name and not cast; anything but
// kWholeHand counts as a single nail.
StorageManager::ItemType storeKind(StorageLayer::ItemType type)
{
    return type == StorageLayer::kWholeHand ? StorageManager::FULL_FINGER : StorageManager::SINGLE_FINGER;
}

} // namespace

StorageLayer* StorageLayer::show(ItemType type, std::vector<NailItem*> nails, engine::Node* parent)
{
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    if (!parent) return nullptr;
    StorageLayer* layer = createWithType(type, nails);
    if (layer) parent->addChild(layer);
    return layer;
}

StorageLayer* StorageLayer::createWithType(ItemType type, std::vector<NailItem*> nails)
{
    return engine::create(new StorageLayer(), type, nails);
}

bool StorageLayer::init(ItemType type, std::vector<NailItem*> nails)
{
    if (!initWithCSBFile(kLayoutFile)) return false;
    m_vNails = nails;
    // createStorageItems below picks its list and its limit by this type, so it is set first.
    m_eType = type;
    m_pScrollView = findViewByName<engine::ui::ScrollView>(m_pRootNode, "ScrollView");
    if (m_pScrollView) m_pScrollView->setScrollBarEnabled(false);
    if (auto* title = findViewByName<engine::ui::Text>(m_pRootNode, "Text")) {
        lumoFramework::Localization* strings = lumoFramework::Localization::getInstance();
        title->setFontName(strings->isChinese() ? kChineseTitleFont : kTitleFont);
        title->setString(strings->getString(type == kWholeHand ? kWholeHandTitleId : kSingleNailTitleId));
    }
    createStorageItems();
    return true;
}

void StorageLayer::createStorageItems()
{
    // Without the scroll view the popup still opens, just without cards.
    if (!m_pScrollView) {
        engine::log("StorageLayer: no \"ScrollView\" in %s", kLayoutFile);
        return;
    }
    m_vFullDatas = store()->getFullFingerDatas();
    m_vSingleDatas = store()->getSingleFingerDatas();
    int max = 0;
    int count = 0;
    if (m_eType == kWholeHand) {
        max = store()->getMaxStoreCount(StorageManager::FULL_FINGER);
        count = static_cast<int>(m_vFullDatas.size());
    } else if (m_eType == kSingleNail) {
        max = store()->getMaxStoreCount(StorageManager::SINGLE_FINGER);
        count = static_cast<int>(m_vSingleDatas.size());
    }
    float width = 0.0f;
    // Runs to max inclusive: one card per slot and one more for the locked slot. With max 3 and 2
    // designs, cards 0 and 1 are stored, 2 is free and 3 is locked.
    for (int i = 0; i <= max; ++i) {
        std::string thumbnail;
        std::string id;
        if (i < count) {
            // A whole-hand design is a list of nail records; the first supplies the card's
            // thumbnail and id, and useStroedNailsAction finds the design again by that same first
            // id.
            StorageDataItem* record = m_eType == kWholeHand ? m_vFullDatas[i].front() : m_vSingleDatas[i];
            thumbnail = record->getThumbnailPath();
            id = record->getDataID();
        }
        StorageItem* card = nullptr;
        // The thumbnail is tested before the position, so a design at index max would take the
        // place of the locked card, and m_pLockedCard would stay null.
        if (!thumbnail.empty()) {
            card = StorageItem::create(false, thumbnail, id);
        } else if (i == max) {
            card = StorageItem::create(true, "", "");
            m_pLockedCard = card;
            const StorageManager::ItemType kind = storeKind(m_eType);
            if (card)
                card->updateVideoCount(store()->getCurrentVideoWatchCount(kind), store()->getVideoTargetCount(kind));
        } else {
            card = StorageItem::create(false, "", "");
        }
        if (!card) continue;
        width = card->getContentSize().width;
        // The half puts a card's centre in the middle of its slot: cards 200 wide sit at 100, 300
        // and 500.
        card->setPosition(engine::Vec2(width * (i + 0.5f), kCardY));
        card->setEventCallback(
            [this](StorageItem* c, StorageItem::NailEventType event, StorageItem::NailEventChooseType choice) {
                onStorageItemClickEvent(c, event, choice);
            });
        m_pScrollView->addChild(card);
    }
    // The last card's width, cut to a whole number, stands for all of them: 200 with max 3 makes a
    // row of 800.
    m_pScrollView->setInnerContainerSize(
        engine::Size(static_cast<float>(static_cast<int>(width) * (max + 1)), m_pScrollView->getContentSize().height));
}

std::vector<StorageItem*> StorageLayer::getCards() const
{
    std::vector<StorageItem*> cards;
    if (!m_pScrollView) return cards;
    // Collected afresh from the scroll view on each call, so a refresh has no second list to keep
    // in step.
    for (engine::Node* child : m_pScrollView->getChildren()) {
        if (auto* card = dynamic_cast<StorageItem*>(child)) cards.push_back(card);
    }
    return cards;
}

void StorageLayer::refresh()
{
    // Both point at cards that removeAllChildren is about to let go, so they are cleared first.
    // createStorageItems sets the locked one again, while the selection starts empty.
    m_pSelectedCard = nullptr;
    m_pLockedCard = nullptr;
    m_vFullDatas.clear();
    m_vSingleDatas.clear();
    if (m_pScrollView) m_pScrollView->removeAllChildren();
    createStorageItems();
}

void StorageLayer::onEnter()
{
    StudioLayer::onEnter();
    *m_pOnStage = true;
    if (m_pActionTimeLine) m_pActionTimeLine->play("in", false);
    RVAdsManager* ads = RVAdsManager::getInstance();
    // The list must be taken before it is cleared; onExit puts the same listeners back.
    m_vSavedAdsDelegates = ads->getStoredDelegates();
    ads->clearDelegates();
    ads->addDelegate(this);
}

void StorageLayer::onExit()
{
    *m_pOnStage = false;
    RVAdsManager* ads = RVAdsManager::getInstance();
    // Clearing takes this layer off the list before the earlier listeners return, so the bridge
    // keeps no pointer to a popup that has left.
    ads->clearDelegates();
    ads->addDelegates(m_vSavedAdsDelegates);
    StudioLayer::onExit();
}

void StorageLayer::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button && button->getName() == "btn_close") {
        // Without an "out" animation this can remove and destroy the layer at once, so what
        // follows uses no member.
        dismiss();
        RVAudioUtil::getInstance()->playEffect(kCloseSound, false);
    }
}

void StorageLayer::dismiss()
{
    if (!m_pActionTimeLine || !m_pActionTimeLine->isAnimationInfoExists("out")) {
        removeFromParent();
        return;
    }
    // The layer stays on stage, and goes on listening to the advertising reports, until the last
    // frame of "out".
    m_pActionTimeLine->setLastFrameCallFunc([this] {
        m_pActionTimeLine->clearLastFrameCallFunc();
        removeFromParent();
    });
    m_pActionTimeLine->play("out", false);
}

void StorageLayer::onStorageItemClickEvent(StorageItem* card, StorageItem::NailEventType event,
                                           StorageItem::NailEventChooseType choice)
{
    // Only one card stays open: the one used before closes when another reports. A touch on
    // btn_delete is not reported, so it changes the selection only once it is confirmed or
    // cancelled.
    if (m_pSelectedCard && m_pSelectedCard != card) m_pSelectedCard->resetItemStatus();
    m_pSelectedCard = card;
    switch (event) {
    case StorageItem::VIDEO:
        if (choice == StorageItem::AFFIRM) {
            // Nothing is counted here; the video's outcome arrives through onAdsRewarded or
            // onAdsClicked.
            RVAdsManager::getInstance()->showRewardAds();
        } else if (choice == StorageItem::CANCEL) {
            card->resetItemStatus();
        }
        break;
    case StorageItem::STORE:
        storeInto(card);
        break;
    case StorageItem::USE:
        useStroedNailsAction(card->getItemID());
        break;
    case StorageItem::DELETE:
        if (choice == StorageItem::AFFIRM) {
            // A card whose design is being removed must neither animate on nor report again.
            if (card->getAction()) card->getAction()->pause();
            card->setEventEnable(false);
            store()->deleteStoredNailInfo(card->getItemID(), m_eType == kSingleNail);
            // Destroys the card that is reporting; it touches nothing of itself afterwards.
            refresh();
        }
        break;
    // A plain touch on btn_nail, with nothing pending, reports NONE and ends here: only the
    // selection has changed.
    default:
        break;
    }
}

void StorageLayer::storeInto(StorageItem* card)
{
    // Keeps a second touch from storing the nails twice while the thumbnail flies. The refresh at
    // the end replaces this card, so nothing here switches it on again.
    card->setEventEnable(false);
    const std::string thumbnail = store()->storeFingerNail(m_vNails);
    // The store made new records: the cards' lists follow at once, so no old record is used meanwhile.
    m_vFullDatas = store()->getFullFingerDatas();
    m_vSingleDatas = store()->getSingleFingerDatas();
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    const std::string path = thumbnail.empty() ? std::string()
                                               : engine::FileUtils::getInstance()->getWritablePathOfName(thumbnail);
    engine::Sprite* flying = path.empty() ? nullptr : engine::Sprite::create(path);
    if (!scene || !flying) {
        engine::log("StorageLayer: no thumbnail to show for the stored design");
        // Rebuilds the row at once, which also replaces the card switched off above.
        refresh();
        return;
    }
    flying->setPosition(engine::Vec2(lumoFramework::SCREEN_SIZE.width / 2, lumoFramework::SCREEN_SIZE.height / 2));
    // A child of the scene and not of the popup, so it can finish its flight after the popup has
    // gone.
    scene->addChild(flying);
    // The landing point is fixed here, in world coordinates; scrolling the row during the flight
    // does not move it.
    const engine::Vec2 target = card->convertToWorldSpace(card->getNailThumbnailPosition());
    // The copy in the callback keeps the flag alive when the layer is destroyed, so it can be read
    // without touching the layer. The sequence takes 0.5 + 0.1 + 0.1 + 0.1 = 0.8 seconds before
    // the row is rebuilt.
    std::shared_ptr<bool> onStage = m_pOnStage;
    flying->runAction(engine::Sequence::create(engine::MoveTo::create(kFlightTime, target),
                                               engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 0.9f),
                                               engine::ScaleTo::create(0.1f, 1.0f),
                                               engine::CallFunc::create([this, flying, onStage] {
                                                   flying->removeFromParent();
                                                   if (*onStage) refresh();
                                               })));
}

void StorageLayer::useStroedNailsAction(std::string id)
{
    if (m_eType == kSingleNail) {
        StorageDataItem* found = nullptr;
        for (StorageDataItem* record : m_vSingleDatas) {
            if (record->getDataID() == id) found = record;
        }
        // A single design goes onto the first nail given, whatever finger index its record holds;
        // an unknown id or an empty list changes nothing.
        if (found && !m_vNails.empty() && m_vNails.front()) updateNailWithStoreDataItem(m_vNails.front(), found);
        return;
    }
    const std::vector<StorageDataItem*>* found = nullptr;
    for (const std::vector<StorageDataItem*>& design : m_vFullDatas) {
        if (!design.empty() && design.front()->getDataID() == id) found = &design;
    }
    if (!found) return;
    for (StorageDataItem* record : *found) {
        // Finger indexes count from 1: with 10 nails, 1 goes to place 0 and 10 to place 9, while 0
        // and 11 are skipped. Nails the design has no record for stay as they are.
        const int place = record->getFingerIndex() - 1;
        if (place < 0 || place >= static_cast<int>(m_vNails.size()) || !m_vNails[place]) continue;
        updateNailWithStoreDataItem(m_vNails[place], record);
    }
}

void StorageLayer::updateNailWithStoreDataItem(NailItem* nail, StorageDataItem* record)
{
    nail->updateNailShape(record->getFingerShapeIndex());
    if (SmearNode* canvas = nail->getSmearNode()) {
        canvas->clearSelf();
        // A name that would reach outside the writable folder leaves the nail bare.
        const std::string path = engine::FileUtils::getInstance()->getWritablePathOfName(record->getCanvasPath());
        if (!path.empty()) nail->setSmearTarget(path);
        canvas->drawSelf();
    }
    // Old pieces go first, or the stored ones would be added to them. Unlike the paint, this also
    // runs for a nail without a canvas.
    nail->clearDecorates();
    nail->clearStickers();
    for (const TransformInfo& sticker : record->getStickers()) nail->addSticker(sticker);
    for (const TransformInfo& decoration : record->getDecorates()) nail->addDecorate(decoration);
}

void StorageLayer::onAdsClicked(int kind)
{
    // This kind counts as a watched video although it arrives as a click; other kinds are ignored.
    if (kind == kWatchedVideoClick) showReward();
}

void StorageLayer::onAdsLoaded(int kind)
{
    // A banner says nothing about videos, and a row without a locked card has nothing to update.
    if (kind == kBannerAds || !m_pLockedCard) return;
    engine::Node* currency = findViewByName<engine::Node>(m_pLockedCard->getRootNode(), "currency");
    if (!currency) return;
    RVAdsManager* ads = RVAdsManager::getInstance();
    const bool hasVideo = ads->isRewardAvailable();
    const bool tips = ads->needShowAdsTips();
    const bool switched = UQCManager::getInstance()->getSwitchState("incentive_ad");
    // All three must hold: if one is missing, the counter turns grey and its button takes no
    // touches.
    const bool available = hasVideo && tips && switched;
    currency->setColor(available ? engine::Color3B::WHITE : engine::Color3B::GRAY);
    if (auto* sign = findViewByName<engine::ui::Widget>(currency, "Button")) sign->setTouchEnabled(available);
}

void StorageLayer::onAdsRewarded(int, std::string, int, bool skipped)
{
    // A skipped video earns nothing, but the music comes back in both cases.
    if (!skipped) showReward();
    RVAudioUtil::getInstance()->resumeBackgroundMusic();
}

void StorageLayer::showReward()
{
    RVAudioUtil::getInstance()->resumeBackgroundMusic();
    RVAudioUtil::getInstance()->playEffect(kGotSound, false);
    const StorageManager::ItemType kind = storeKind(m_eType);
    store()->increaseVideoWatchCount(kind, 1);
    // The count grows by one per video, which is why equality can catch the target. With a target
    // of 3 and 2 watched, this video makes 3: the status is reset and a limit of 4 becomes 5, so
    // the rebuilt row has one more slot before the locked one.
    if (store()->getCurrentVideoWatchCount(kind) == store()->getVideoTargetCount(kind)) {
        store()->resetVideoStatus(kind);
        store()->increaseMaxStoreCount(kind, 1);
    }
    // Needed after each counted video, even below the target, since the locked card's counter is
    // written only when the card is made.
    refresh();
}
