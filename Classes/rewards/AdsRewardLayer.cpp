/*
 * Shows the free store popup, asks for a rewarded video and turns the ad callbacks into progress
 * on a row. A tap on "btn_watch" remembers the row in m_sPendingRewardName; the later callback
 * goes through dealWithRewardAction, which credits that row, records the payout in the budget and
 * redraws. A button belongs to a row through its parent node, whose name must equal the row's name
 * in the table. updateUI decides the state of the row buttons and starts the count-down, so it
 * runs on entry, after a payout or a taken reward, and when an ad loads.
 */
#include "rewards/AdsRewardLayer.h"

#include <cstdlib>

#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/analytics/RVAnalysis.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "editor/layout/ExtensionData.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "rewards/AdsRewardDataManager.h"

namespace {

const char* const kCountDownKey = "AdsRewardLayer::updateCountDownTime";
const char* const kPopSound = "sounds/ui/bt_pop.mp3";
const char* const kClickSound = "sounds/ui/bt_common.mp3";
const int kPromptTag = 5555;

// The initialiser runs for its side effect of registering the opener. Since show returns nothing,
// the opener tells success from the parent's child count: 4 before and 5 after means the popup was
// added.
const bool g_registered = PopupRegistry::add("AdsRewardLayer", [](engine::Node* parent) {
    engine::Node* target = parent ? parent : engine::Director::getInstance()->getRunningScene();
    const size_t before = target ? target->getChildrenCount() : 0;
    AdsRewardLayer::show(target);
    return target && target->getChildrenCount() > before;
});

void playEffect(const char* file)
{
    RVAudioUtil::getInstance()->playEffect(file, false);
}

} // namespace

AdsRewardLayer::AdsRewardLayer() = default;

AdsRewardLayer::~AdsRewardLayer() = default;

void AdsRewardLayer::show(engine::Node* parent)
{
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    AdsRewardLayer* layer = create();
    if (!layer || !parent) return;
    parent->addChild(layer, kZOrder);
}

AdsRewardLayer* AdsRewardLayer::create()
{
    return engine::create(new AdsRewardLayer());
}

bool AdsRewardLayer::init()
{
    if (!initWithCSBFile(kLayoutFile)) return false;
    // The budget must be loaded before onEnter, whose updateUI already asks it for the wait.
    m_budget.load();
    // Stays hidden until the first count-down tick shows it with fresh numbers.
    if (auto* panel = findViewByName<engine::Node>(m_pRootNode, "Panel_2")) panel->setVisible(false);
    if (auto* introduce = findViewByName<engine::Node>(m_pRootNode, "introduce")) introduce->setVisible(false);
    return true;
}

std::string AdsRewardLayer::getWidgetData(engine::Node* node) const
{
    if (!node) return "";
    // A node without the component takes the empty path too, because dynamic_cast of null gives
    // null.
    auto* data = dynamic_cast<engine::editor::ExtensionData*>(node->getComponent(engine::editor::ExtensionData::kName));
    return data ? data->getCustomProperty() : "";
}

void AdsRewardLayer::onEnter()
{
    PopLayerBase::onEnter();
    // Paired with removeDelegate in onExit, so ad results reach the popup while it is on stage.
    RVAdsManager::getInstance()->addDelegate(this);
    if (m_pActionTimeLine) m_pActionTimeLine->play("in", false);
    playEffect(kPopSound);
    updateUI();
    addChild(NoBannerNode::create());
}

void AdsRewardLayer::onExit()
{
    RVAdsManager::getInstance()->removeDelegate(this);
    // The count-down callback captures this, so it must not stay scheduled once the popup has
    // left.
    unscheduleAllCallbacks();
    PopLayerBase::onExit();
}

bool AdsRewardLayer::onBackKeyDown()
{
    closeAdsRewardLayer();
    return true;
}

void AdsRewardLayer::updateUI()
{
    AdsRewardDataManager* rows = AdsRewardDataManager::getInstance();
    engine::Node* panel = findViewByName<engine::Node>(m_pRootNode, "Panel_1");
    const int wait = getNextAdsTime();
    const bool videoAvailable = RVAdsManager::getInstance()->isRewardAvailable();
    // A wait of 0 hides the count-down and stops its timer. Otherwise the isScheduled check lets
    // updateUI run repeatedly without restarting the timer and delaying its next tick.
    if (wait == 0) {
        if (auto* countDown = findViewByName<engine::Node>(m_pRootNode, "Panel_2")) countDown->setVisible(false);
        unschedule(kCountDownKey);
    } else if (!isScheduled(kCountDownKey)) {
        schedule([this](float dt) { updateCountDownTime(dt); }, 1.0f, kCountDownKey);
    }
    for (const std::string& name : rows->getRewardItemName()) {
        engine::Node* row = findViewByName<engine::Node>(panel, name);
        // A table row without a node of its name in the layout is skipped.
        if (!row) continue;
        AdsRewardItemData* item = rows->getRewardItem(name);
        // A blank or non-numeric target becomes 0, so the row counts as reached from the start: 0
        // >= 0 shows "btn_get".
        const int target = std::atoi(item->getTarget().c_str());
        const int count = rows->getItemCurrentCount(name);
        auto* get = findViewByName<engine::ui::Button>(row, "btn_get");
        auto* watch = findViewByName<engine::ui::Button>(row, "btn_watch");
        if (get) get->setVisible(count >= target);
        if (watch) {
            watch->setVisible(count < target);
            // The button stays visible but disabled while no video is available, a wait is running
            // or the row is tied to a purchase.
            watch->setEnabled(videoAvailable && wait <= 0 && rows->canGetItemReward(name));
        }
        if (auto* text = findViewByName<engine::ui::Text>(row, "Text_1")) text->setString(std::to_string(count));
        if (auto* text = findViewByName<engine::ui::Text>(row, "Text_2")) text->setString(std::to_string(target));
        if (auto* bar = findViewByName<engine::ui::LoadingBar>(row, "LoadingBar_1")) {
            // A row with nothing to watch for is full.
            const double percent = target > 0 ? static_cast<double>(count) / target * 100.0 : 100.0;
            // The count was turned into a double before dividing: 3 of 5 gives 60, where integer
            // division would give 0.
            bar->setPercent(static_cast<float>(percent));
        }
        // No row has a prize picture: every item is the player's already, so "icon" keeps its own.
        rows->getRewardProductID(name);
    }
}

void AdsRewardLayer::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    if (engine::Node* prompt = button->getChildByTag(kPromptTag)) button->removeChild(prompt, true);
    const std::string name = button->getName();
    if (name == "btn_close") {
        playEffect(kClickSound);
        closeAdsRewardLayer();
    } else if (name == "btn_get") {
        const std::string row = button->getParent() ? button->getParent()->getName() : "";
        // The empty path selects the star picture instead of an icon. The count is cleared before
        // updateUI, so the redraw swaps "btn_get" back to "btn_watch" for a row with a positive
        // target.
        showGetAnimation(1, "");
        AdsRewardDataManager::getInstance()->clearCurrentRewardItemData(row);
        updateUI();
    } else if (name == "btn_watch") {
        playEffect(kClickSound);
        // Set before the video is requested, because the ad callbacks take no row from their
        // arguments and dealWithRewardAction reads it from here.
        m_sPendingRewardName = button->getParent() ? button->getParent()->getName() : "";
        RVAdsManager::getInstance()->showRewardAds();
        RVAnalysis::getInstance()->sendEvent("Click_Video", "Click_Video");
    }
}

void AdsRewardLayer::closeAdsRewardLayer()
{
    removeAfterAnimation("out");
}

void AdsRewardLayer::dealWithRewardAction()
{
    engine::log("AdsRewardDataManager::getInstance()->setInRewardAdsProgress(true);");
    AdsRewardDataManager* rows = AdsRewardDataManager::getInstance();
    rows->increaseItemSuccessCount(m_sPendingRewardName, 1);
    // Clearing the name once it is counted keeps a later interstitial click from crediting the
    // same row again.
    m_sPendingRewardName.clear();
    rows->setInRewardAdsProgress(true);
    // Recorded before updateUI, which would otherwise draw the buttons and the count-down from the
    // old wait.
    m_budget.recordPayout();
    updateUI();
}

void AdsRewardLayer::showGetAnimation(int quantity, const std::string& iconPath)
{
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* node = engine::editor::LayoutReader::createNode(kGetLayoutFile);
    if (!scene || !node) {
        engine::log("AdsRewardLayer: no reward animation %s", kGetLayoutFile);
        return;
    }
    node->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::ui::Helper::doLayout(node);
    // Added to the scene and not to the popup, so the animation can play on if the popup closes
    // meanwhile.
    scene->addChild(node, kGetAnimationZOrder);
    auto* icon = findViewByName<engine::Sprite>(node, "dress_icon");
    auto* star = findViewByName<engine::Node>(node, "star");
    // The star and the icon exclude each other: an empty path hides the icon, a given one hides
    // the star and becomes the icon's texture.
    if (iconPath.empty()) {
        if (icon) icon->setVisible(false);
    } else {
        if (star) star->setVisible(false);
        if (icon) icon->setTexture(iconPath);
    }
    if (auto* text = findViewByName<engine::ui::Text>(node, "quantity")) text->setString(std::to_string(quantity));
    engine::editor::Timeline* timeline = engine::editor::LayoutReader::createTimeline(kGetLayoutFile);
    // Without a timeline no last frame would come to remove the node, so it is taken off at once.
    if (!timeline) {
        node->removeFromParent();
        return;
    }
    node->runAction(timeline);
    timeline->setLastFrameCallFunc([node] { node->removeFromParentAndCleanup(true); });
    timeline->play("in", false);
}

void AdsRewardLayer::updateCountDownTime(float)
{
    engine::Node* panel = findViewByName<engine::Node>(m_pRootNode, "Panel_2");
    if (panel) panel->setVisible(true);
    const long wait = getNextAdsTime();
    // A wait of 3725 seconds splits into 1 hour, 2 minutes and 5 seconds.
    const long hours = wait / 3600;
    const long minutes = (wait % 3600) / 60;
    const long seconds = wait % 60;
    engine::log("hour--------->%ld", hours);
    engine::log("minute--------->%ld", minutes);
    engine::log("second--------->%ld", seconds);
    const char* names[] = {"time", "minute", "sec"};
    const long values[] = {hours, minutes, seconds};
    for (int i = 0; i < 3; ++i) {
        if (auto* text = findViewByName<engine::ui::Text>(panel, names[i])) text->setString(std::to_string(values[i]));
    }
    // At a wait of 0 all three parts are 0. The timer stops, and updateUI hides the panel and
    // enables the watch buttons whose other conditions hold.
    if (hours + minutes + seconds < 1) {
        unschedule(kCountDownKey);
        updateUI();
    }
}

void AdsRewardLayer::onAdsClicked(int type)
{
    // A click on an interstitial pays like a finished video, but only while a watch tap is still
    // waiting for its result; the name check keeps other interstitial clicks from paying.
    if (!m_sPendingRewardName.empty() && type == ADS_TYPE_INTERSTITIAL) dealWithRewardAction();
}

void AdsRewardLayer::onAdsLoaded(int type)
{
    // Banner loads are ignored because they have no bearing on the watch buttons; other loads may
    // have made a video available.
    if (type != ADS_TYPE_BANNER) updateUI();
}

void AdsRewardLayer::onAdsRewarded(int, std::string, int, bool skipped)
{
    // A skipped video adds no count, records no payout and leaves the pending name as it was.
    if (!skipped) dealWithRewardAction();
}
