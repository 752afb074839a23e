/*
 * Runs a prize wheel over the running scene. A tap on start uses the free spin or pays 30
 * diamonds, a weighted draw fixes the sector before anything turns, and six seconds later a popup
 * offers the prize. The stored time of the last free spin decides whether a spin is free;
 * refreshTimer turns that into the visibility of the price label, and the tap reads the label.
 * Diamonds are credited when the popup's collect button is tapped, through the currency bar if the
 * scene has one, otherwise through UQCManager.
 */
#include "rewards/FortuneWheel.h"

#include <cstdio>
#include <cstdlib>

#include "Component/helper/LmHelper.h"
#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "SharedConstants.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "rewards/ItemCatalogue.h"
#include "rewards/UQCManager.h"
#include "rewards/VirtualCurrencyLayer.h"
#include "rewards/Weight.h"

namespace {

// FortuneWheelUI reads the same settings key by its own literal, so the two must change together.
const char* const kTimerKey = "key_timer";
const char* const kRefreshKey = "FortuneWheel::refreshTimer";
const char* const kOpenSound = "sounds/ui/effect sound1.mp3";
const float kRefreshSeconds = 0.5f;
const int kSpinTag = 7001;

// Opens the wheel by name without a spin callback; startWheel checks for an empty one. The result
// tells the registry whether a wheel was really shown.
const bool g_registered =
    PopupRegistry::add("FortuneWheel", [](engine::Node*) { return FortuneWheel::show(nullptr) != nullptr; });

void playEffect(const char* file)
{
    RVAudioUtil::getInstance()->playEffect(file, false);
}

int64_t nowSeconds()
{
    return LmHelper::currentTimeMillis() / 1000;
}

// Unix seconds of the last free spin. A missing or non-numeric value reads as 0, which makes a
// free spin due at once for a new player.
int64_t lastFreeSpin()
{
    const std::string stored = engine::SettingsStore::getInstance()->getStringForKey(kTimerKey, "0");
    return std::atoll(stored.c_str());
}

int wallet()
{
    return UQCManager::getInstance()->getTotalVGC();
}

} // namespace

FortuneWheel::FortuneWheel() = default;

FortuneWheel::~FortuneWheel()
{
    // Its collect button calls back into the wheel: the prize popup goes with it.
    if (m_pPrizePopup && m_pPrizePopup->getParent()) m_pPrizePopup->removeFromParent();
    // Gives back the reference taken by the retain in showGetAnimation.
    engine::safeRelease(m_pPrizePopup);
}

// The weights add up to 100, so they read as percentages. With the sector % 3 rule of
// showRewardPopup, an item comes up in 10 + 3 = 13 of 100 spins, 50 diamonds in 12 + 6 = 18 and 20
// diamonds in 52 + 17 = 69.
const std::vector<int>& FortuneWheel::getWeights()
{
    static const std::vector<int> weights{10, 12, 52, 3, 6, 17};
    return weights;
}

FortuneWheel* FortuneWheel::show(std::function<void()> onSpin)
{
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    auto* wheel = new FortuneWheel();
    wheel->m_spinCallback = std::move(onSpin);
    // The new wheel still carries its creation reference here, so a failure must release it by
    // hand. On success autorelease gives that reference up and the scene keeps the wheel alive.
    if (!scene || !wheel->initlize()) {
        wheel->release();
        return nullptr;
    }
    wheel->autorelease();
    scene->addChild(wheel, kZOrder);
    return wheel;
}

bool FortuneWheel::initlize()
{
    if (!initWithCSBFile(kLayoutFile)) return false;
    if (auto* free = findViewByName<engine::Node>(m_pRootNode, "getfree_start")) free->setVisible(false);
    m_pBtnStart = findViewByName<engine::ui::Button>(m_pRootNode, "btn_start");
    m_pTimeText = findViewByName<engine::ui::Text>(m_pRootNode, "time");
    m_pHint = findViewByName<engine::Node>(m_pRootNode, "hint");
    m_pRaffle = findViewByName<engine::Node>(m_pRootNode, "raffle");
    auto* badge = findViewByName<engine::Node>(m_pRootNode, "diamond_start");
    if (auto* price = findViewByName<engine::ui::Text>(badge, "price")) price->setString(std::to_string(kSpinPrice));
    playEffect(kOpenSound);
    // Maps a catalogue mode to its picture folder. It is also the filter for item prizes: a mode
    // without an entry here is not drawn.
    m_modeFolders = {
        {"2", "content/makeup"}, {"3", "content/cake"}, {"4", "content/dress"}, {"5", "content/site design"}};
    return true;
}

void FortuneWheel::onEnter()
{
    StudioLayer::onEnter();
    // The callback slot is shared and the lambda holds this, so onExit has to empty it again.
    RVAdsManager::getInstance()->onAdsRewardedCallback = [this](std::string name, int amount, bool skipped) {
        onRewardedAdsCallback(std::move(name), amount, skipped);
    };
    m_pHint = findViewByName<engine::Node>(m_pRootNode, "hint");
    if (m_pBtnStart) m_pBtnStart->setEnabled(wallet() >= kSpinPrice || isFreeSpinAvailable());
    // Sets the price label before the first tap can read it. Without this call the label would
    // keep the state of the layout file.
    refreshTimer(0);
    auto* close = findViewByName<engine::ui::Button>(m_pRootNode, "btn_close");
    if (close) close->setEnabled(false);
    if (m_pHint && m_pActionTimeLine) {
        m_pActionTimeLine->play("in", false);
        m_pHint->setVisible(false);
        // The periodic refresh starts only after "in" has ended, because refreshTimer plays
        // "standby" when a spin is free and would cut the opening short.
        m_pActionTimeLine->setLastFrameCallFunc([this, close] {
            m_pActionTimeLine->clearLastFrameCallFunc();
            if (close) close->setEnabled(true);
            scheduleRefresh();
        });
    }
}

void FortuneWheel::onEnterTransitionDidFinish()
{
    engine::Node::onEnterTransitionDidFinish();
}

void FortuneWheel::onExit()
{
    if (NoBannerNode::_iBannerCount <= 0) RVAdsManager::getInstance()->showBannerAds();
    RVAdsManager::getInstance()->onAdsRewardedCallback = nullptr;
    StudioLayer::onExit();
}

// The comparison is strict: at exactly 86400 s the countdown shows 00:00:00 and the spin is not
// free yet, one second later it is.
bool FortuneWheel::isFreeSpinAvailable()
{
    return nowSeconds() > lastFreeSpin() + kFreeSpinSeconds;
}

// Switches between two states. When a free spin is due, hint and price are hidden and "standby"
// loops; otherwise the remaining time and the price are shown. A hidden price is what
// onButtonClick takes as the sign of a free spin.
void FortuneWheel::refreshTimer(float)
{
    if (m_pHint) m_pHint->setVisible(true);
    auto* price = findViewByName<engine::Node>(findViewByName<engine::Node>(m_pRootNode, "diamond_start"), "price");
    if (isFreeSpinAvailable()) {
        if (m_pHint) m_pHint->setVisible(false);
        if (price) price->setVisible(false);
        if (m_pActionTimeLine) m_pActionTimeLine->play("standby", true);
        // Nothing is left to count down, and a further tick would restart "standby".
        // updateCountDownRecord starts the refresh again once the free spin is used.
        unschedule(kRefreshKey);
        return;
    }
    const int64_t left = lastFreeSpin() + kFreeSpinSeconds - nowSeconds();
    if (m_pTimeText) m_pTimeText->setString(getTimeString(static_cast<long>(left)));
    if (price) price->setVisible(true);
}

// Hours are not wrapped into days: 3725 gives 01:02:05 and a full wait of 86400 gives 24:00:00.
std::string FortuneWheel::getTimeString(long seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    return text;
}

// Starts a new 86400 s wait from now. The price label comes back with the next refresh tick, up to
// half a second later.
void FortuneWheel::updateCountDownRecord()
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setStringForKey(kTimerKey, std::to_string(nowSeconds()));
    store->flush();
    scheduleRefresh();
}

void FortuneWheel::scheduleRefresh()
{
    // The key allows one refresh at a time, so repeated calls leave a running one undisturbed.
    if (!isScheduled(kRefreshKey)) schedule([this](float dt) { refreshTimer(dt); }, kRefreshSeconds, kRefreshKey);
}

void FortuneWheel::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    const std::string name = widget->getName();
    if (name == "btn_start") {
        engine::Node* badge = findViewByName<engine::Node>(m_pRootNode, "diamond_start");
        engine::Node* price = findViewByName<engine::Node>(badge, "price");
        if (price && !price->isVisible()) {
            // The free spin is stored and flushed before the wheel turns, so quitting during the
            // animation does not give it back.
            updateCountDownRecord();
            if (badge) badge->setVisible(true);
            startWheel();
        } else if (wallet() > kSpinPrice - 1) {
            // With a currency bar in the scene the payment goes through it, otherwise straight to
            // the wallet. One of the two must run, not both, or the spin would cost 60.
            if (VirtualCurrencyLayer* bar = VirtualCurrencyLayer::findInRunningScene()) {
                bar->addVirtualCurrency(-kSpinPrice);
            } else {
                UQCManager::getInstance()->addVGC(-kSpinPrice);
            }
            startWheel();
        }
    } else if (name == "btn_close") {
        dismiss();
    }
}

// Takes no payment itself; callers settle that first. The start button stays disabled from here
// until the prize is collected or could not be shown.
void FortuneWheel::startWheel()
{
    if (m_spinCallback) m_spinCallback();
    if (m_pBtnStart) m_pBtnStart->setEnabled(false);
    if (!m_pRaffle) return;
    m_fCurrentAngle = static_cast<float>(static_cast<int>(m_pRaffle->getRotation()) % 360);
    playEffect("sounds/ui/roulette.mp3");
    const int sector = Weight::GetWeightIndex(getWeights());
    m_iLastSector = sector;
    // Eight full turns, plus what is missing to a full circle from the present angle, plus 60
    // degrees a sector. Resting at 120 with sector 2 drawn: 120 + 2880 + 240 = 3240, ending at
    // 3360, which is 120 degrees past nine turns and so sector 2 again.
    const float turn = sector * 60.0f + 2880.0f + (360.0f - m_fCurrentAngle);
    m_pRaffle->runAction(engine::EaseExponentialOut::create(engine::RotateBy::create(kSpinSeconds, turn)));
    if (m_pActionTimeLine) m_pActionTimeLine->play("start", false);
    // The wait runs on the wheel layer beside the rotation on the raffle node. Both use
    // kSpinSeconds, so the popup appears as the wheel stops.
    auto* wait =
        engine::Sequence::create(engine::DelayTime::create(kSpinSeconds), engine::CallFunc::create([this, sector] {
                                     playEffect("sounds/ui/title_button.mp3");
                                     showRewardPopup(sector);
                                 }),
                                 nullptr);
    wait->setTag(kSpinTag);
    runAction(wait);
}

// The six sectors carry three prizes, each twice and opposite each other: 0 and 3 an item, 1 and 4
// fifty diamonds, 2 and 5 twenty.
void FortuneWheel::showRewardPopup(int sector)
{
    switch (sector % 3) {
    case 0: {
        // Only items of the wheel's own modes, whose folders it knows.
        const ItemCatalogue catalogue = ItemCatalogue::load();
        std::vector<CatalogueItem> items;
        for (const CatalogueItem& item : catalogue.getItems()) {
            if (m_modeFolders.count(item.mode)) items.push_back(item);
        }
        engine::seedRandom48(static_cast<long>(nowSeconds()));
        if (items.empty()) {
            engine::log("FortuneWheel: no item to draw");
            // No popup will follow whose collect button could enable start again, so it is done
            // here.
            if (m_pBtnStart) m_pBtnStart->setEnabled(wallet() > kSpinPrice - 1);
            return;
        }
        const CatalogueItem& item = items[static_cast<size_t>(engine::random48()) % items.size()];
        char path[512];
        // The picture is named by the last two digits of the id without padding: mode "3" and id
        // 2007 give content/cake, the item's sort, then icon/7.png.
        std::snprintf(path, sizeof path, "%s/%s/icon/%d.png", m_modeFolders[item.mode].c_str(), item.sort.c_str(),
                      item.id % 100);
        showGetAnimation(1, path);
        break;
    }
    case 1:
        showGetAnimation(50, "");
        break;
    default:
        showGetAnimation(20, "");
        break;
    }
}

// The popup hangs on the scene, not on the wheel, and its picture argument decides the kind of
// prize: empty means diamonds to credit, a path means an item for which collecting credits
// nothing.
void FortuneWheel::showGetAnimation(int quantity, std::string picture)
{
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* popup = engine::editor::LayoutReader::createNode(kPrizeLayoutFile);
    if (!scene || !popup) {
        engine::log("FortuneWheel: no prize popup %s", kPrizeLayoutFile);
        if (m_pBtnStart) m_pBtnStart->setEnabled(wallet() > kSpinPrice - 1);
        return;
    }
    if (m_pPrizePopup && m_pPrizePopup->getParent()) m_pPrizePopup->removeFromParent();
    engine::safeRelease(m_pPrizePopup);
    m_pPrizePopup = popup;
    // Our own reference keeps the node valid after it has left the scene, so getParent can still
    // be asked on a collected popup, and the collect handler can remove the popup it belongs to.
    m_pPrizePopup->retain();
    scene->addChild(popup, kPrizeZOrder);
    popup->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::ui::Helper::doLayout(popup);
    if (!picture.empty()) {
        if (auto* prize = findViewByName<engine::Sprite>(popup, "gift_rose")) prize->setTexture(picture);
    }
    for (const char* hidden : {"congratulation", "btn_get", "btn_getfree"}) {
        if (auto* node = findViewByName<engine::Node>(popup, hidden)) node->setVisible(false);
    }
    char text[32];
    std::snprintf(text, sizeof text, "+ %d", quantity);
    if (auto* count = findViewByName<engine::ui::Text>(popup, "quantity")) count->setString(text);
    if (engine::editor::Timeline* timeline = engine::editor::LayoutReader::createTimeline(kPrizeLayoutFile)) {
        popup->runAction(timeline);
        timeline->setLastFrameCallFunc([timeline] {
            timeline->clearLastFrameCallFunc();
            timeline->play("standby", true);
        });
        timeline->play("in", false);
    }
    const bool diamonds = picture.empty();
    auto* collect = findViewByName<engine::ui::Button>(popup, "btn_get_1");
    if (!collect) return;
    collect->setVisible(true);
    collect->addTouchEventListener(
        [this, popup, quantity, diamonds](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type != engine::ui::Widget::TouchEventType::ENDED || !popup->getParent()) return;
            if (diamonds) {
                if (VirtualCurrencyLayer* bar = VirtualCurrencyLayer::findInRunningScene()) {
                    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
                    bar->addVirtualCurrencyWithAction(quantity, engine::Vec2(visible.width / 2, visible.height / 2),
                                                      nullptr, false, false, false);
                    // The prize is counted on top of the wallet reading: with 15 diamonds and 20
                    // won, 35 is more than 29 and start is enabled.
                    if (m_pBtnStart) m_pBtnStart->setEnabled(wallet() + quantity > kSpinPrice - 1);
                } else {
                    UQCManager::getInstance()->addVGC(quantity);
                    if (m_pBtnStart) m_pBtnStart->setEnabled(wallet() > kSpinPrice - 1);
                }
            } else if (m_pBtnStart) {
                m_pBtnStart->setEnabled(wallet() > kSpinPrice - 1);
            }
            // Gone at once: a second tap finds no popup and pays nothing.
            popup->removeFromParent();
        });
}

void FortuneWheel::dismiss()
{
    // Stops a second tap from starting the closing animation again while "out" is playing.
    if (auto* close = findViewByName<engine::ui::Button>(m_pRootNode, "btn_close")) close->setEnabled(false);
    playEffect(kOpenSound);
    removeAfterAnimation("out");
}

// A rewarded ad watched to its end starts a spin directly, with no diamonds taken and the free
// spin's time left alone; a skipped one does nothing.
void FortuneWheel::onRewardedAdsCallback(std::string, int, bool skipped)
{
    if (skipped) return;
    RVAudioUtil::getInstance()->resumeBackgroundMusic();
    startWheel();
}
