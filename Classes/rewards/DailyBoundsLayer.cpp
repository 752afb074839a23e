/*
 * Runs a seven-day reward calendar from two saved numbers: how many days were taken, and the UTC
 * day of the last take. showInNode shares one instance through m_pDBLayer, and showDailyBounds
 * paints the slots from the saved count when that instance is added. A tap on a day goes through
 * onButtonClick, which must save the take before calling showReward, since showReward picks the
 * prize from the saved count. isBoundsTime guards both the highlighting of the next day and the
 * take, so a second take on the same UTC day is refused.
 */
#include "rewards/DailyBoundsLayer.h"

#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/ads/RVRewardManager.h"
#include "LumoFramework/ZembraLibrary/analytics/RVAnalysis.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "Scene/GotCSBLayer.h"
#include "depends/component/data/GameData.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/NotificationCenter.h"
#include "engine/files/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "rewards/ItemCatalogue.h"

namespace {

const char* const kDailyKey = "key_daily";
const char* const kLastDayKey = "key_last_get_day";
const char* const kWheelKey = "key_wheel";
// The day number is added to this, so days 1 to 7 use strings 12001 to 12007.
const int kFirstCaptionId = 12000;
const int kSecondsPerDay = 86400;
const int kQuantities[DailyBoundsLayer::kDays] = {1, 1, 1, 1, 1, 1, 1};
const char* const kEventTokens[DailyBoundsLayer::kDays] = {"m9fa3t", "b6wqv2", "n4hzr8", "p7cxg3",
                                                           "t2mvk9", "g8rjw5", "z3qpd6"};

// Opens with type 1, which skips the checks made for type 0, so the calendar appears even when no
// day is due.
const bool g_registered = PopupRegistry::add("DailyBoundsLayer", [](engine::Node* parent) {
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    return parent && DailyBoundsLayer::showInNode(parent, 1, nullptr) != nullptr;
});

void playEffect(const char* file)
{
    RVAudioUtil::getInstance()->playEffect(file, false);
}

void post(const char* name)
{
    engine::NotificationCenter::getInstance()->postNotification(name);
}

template <class T>
T* child(engine::Node* node, const char* name)
{
    return StudioLayer::findViewByName<T>(node, name);
}

void showChild(engine::Node* node, const char* name, bool visible)
{
    if (engine::Node* found = child<engine::Node>(node, name)) found->setVisible(visible);
}

} // namespace

DailyBoundsLayer* DailyBoundsLayer::m_pDBLayer = nullptr;

DailyBoundsLayer::DailyBoundsLayer() = default;

DailyBoundsLayer::~DailyBoundsLayer()
{
    // Another calendar may have been made since this one was dropped from the pointer; the check
    // keeps its entry intact.
    if (m_pDBLayer == this) m_pDBLayer = nullptr;
}

DailyBoundsLayer* DailyBoundsLayer::showInNode(engine::Node* parent, DailyShowType type, engine::Node* origin)
{
    if (!parent) return nullptr;
    // A calendar made here lives in the frame's autorelease pool until a parent takes it.
    if (!m_pDBLayer) m_pDBLayer = create(origin);
    DailyBoundsLayer* layer = m_pDBLayer;
    if (!layer) return nullptr;
    // Type 0 is refused when today's day is already taken or all seven are.
    if (type == 0 && (!isBoundsTime() || getSavedDaily() >= kDays)) {
        // A calendar without a parent is about to be freed by the pool, so it is forgotten at
        // once; one already on stage stays registered.
        if (!layer->getParent()) m_pDBLayer = nullptr;
        return nullptr;
    }
    // A calendar that already has a parent is returned as it stands, without being moved or
    // painted again.
    if (!layer->getParent()) {
        parent->addChild(layer, kZOrder);
        layer->showDailyBounds();
    }
    return layer;
}

DailyBoundsLayer* DailyBoundsLayer::create(engine::Node* origin)
{
    return engine::createWith(
        new DailyBoundsLayer(), [](DailyBoundsLayer& layer, engine::Node* node) { return layer.init(node); }, origin);
}

bool DailyBoundsLayer::init(engine::Node*)
{
    if (!initWithCSBFile(kLayoutFile)) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches that reach this listener are claimed and go no further, so nodes beneath the
    // calendar do not react. The calendar's own buttons lie in front and are asked first.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_pPanel = findViewByName<engine::Node>(m_pRootNode, "Panel");
    return true;
}

void DailyBoundsLayer::showDailyBounds()
{
    const std::string font = GameData::getInstance()->getLanguageFont();
    // Every slot is first put back to its plain look; the passes below then mark the taken days
    // and the next one on top of that.
    for (int day = 1; day <= kDays; ++day) {
        engine::Node* slot = findViewByName<engine::ui::Button>(m_pRootNode, "day_" + std::to_string(day));
        if (!slot) continue;
        showChild(slot, "day_bg_d", false);
        showChild(slot, "content_light", false);
        showChild(slot, "day_bg_s", false);
        if (auto* caption = child<engine::ui::Text>(slot, "today")) {
            caption->setString(lumoFramework::Localization::getInstance()->getString(kFirstCaptionId + day));
            caption->setFontName(font);
        }
    }
    const int saved = getSavedDaily();
    engine::log("saveDaily===>%d", saved);
    // With 3 saved, days 3, 2 and 1 are disabled and marked taken, and day 4 becomes the next
    // slot.
    for (int day = saved; day >= 1; --day) {
        auto* slot = findViewByName<engine::ui::Button>(m_pRootNode, "day_" + std::to_string(day));
        if (!slot) continue;
        slot->setEnabled(false);
        showChild(slot, "day_bg_d", true);
    }
    // When all 7 are taken this asks for "day_8", past the end of the calendar; the null check
    // below covers a missing slot.
    auto* next = findViewByName<engine::ui::Button>(m_pRootNode, "day_" + std::to_string(saved + 1));
    if (next && isBoundsTime()) {
        showChild(next, "today", false);
        showChild(next, "day_bg_s", true);
        showChild(next, "day_bg", false);
        if (auto* light = child<engine::Node>(next, "content_light")) {
            light->setVisible(true);
            // Starts invisible and then pulses in a one-second cycle, 0.6 s out and 0.4 s in.
            light->setOpacity(0);
            light->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::FadeOut::create(0.6f), engine::FadeIn::create(0.4f), nullptr)));
        }
        next->setTouchEnabled(true);
    }
    // Must run before the loop below, which reads m_vPrizeIcons.
    initEveryDayIcon();
    for (int day = 1; day <= kDays; ++day) {
        engine::Node* slot = findViewByName<engine::ui::Button>(m_pRootNode, "day_" + std::to_string(day));
        auto* icon = slot ? child<engine::ui::ImageView>(slot, "icon") : nullptr;
        if (!icon) continue;
        // Day 1 uses entry 0. A day beyond the end of the prize list keeps the picture from the
        // layout.
        if (static_cast<size_t>(day) <= m_vPrizeIcons.size()) {
            icon->loadTexture(m_vPrizeIcons[day - 1]);
        } else {
            engine::log("DailyBoundsLayer: no prize for day %d", day);
        }
        if (auto* quantity = child<engine::ui::TextAtlas>(slot, "quantity"))
            quantity->setString(std::to_string(kQuantities[day - 1]));
    }
    if (m_pPanel) {
        // FadeIn raises the opacity from its current value, so the panel is made transparent
        // first.
        m_pPanel->setOpacity(0);
        m_pPanel->runAction(engine::FadeIn::create(0.2f));
    }
    playEffect("sounds/ui/bt_pop.mp3");
}

void DailyBoundsLayer::initEveryDayIcon()
{
    m_vPrizeIcons.clear();
    // The order of the catalogue's items decides which prize falls on which day; items after the
    // seventh are not used.
    for (const CatalogueItem& item : ItemCatalogue::load().getItemsOfMode(kPrizeMode))
        m_vPrizeIcons.push_back(item.iconPath());
    if (m_vPrizeIcons.size() < static_cast<size_t>(kDays))
        engine::log("DailyBoundsLayer: %zu prizes for %d days", m_vPrizeIcons.size(), kDays);
}

void DailyBoundsLayer::onEnter()
{
    PopLayerBase::onEnter();
    RVRewardManager* rewards = RVRewardManager::getInstance();
    // Has to come before addDelegate, or this layer would be dropped along with the others.
    rewards->clearDelegates();
    rewards->addDelegate(this);
    RVAdsManager::getInstance()->showBannerAds();
}

void DailyBoundsLayer::onEnterTransitionDidFinish()
{
    PopLayerBase::onEnterTransitionDidFinish();
    // Held back until the scene transition is over, so the entrance is not lost behind it.
    if (m_pActionTimeLine) m_pActionTimeLine->play("in", false);
}

void DailyBoundsLayer::onExit()
{
    RVRewardManager::getInstance()->removeDelegate(this);
    // The banner is asked for again only when no NoBannerNode is counted, so a screen that still
    // holds one stays without it.
    if (NoBannerNode::_iBannerCount <= 0) RVAdsManager::getInstance()->showBannerAds();
    PopLayerBase::onExit();
}

bool DailyBoundsLayer::onBackKeyDown()
{
    closeDailyBounds(0);
    return true;
}

void DailyBoundsLayer::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    const std::string name = button->getName();
    engine::log("btnName =======>%s", name.c_str());
    if (name == "btn_close") {
        // Keeps a second tap during the "out" animation from closing the calendar twice.
        button->setTouchEnabled(false);
        closeDailyBounds(0);
        post("daliy_bounds_close");
        return;
    }
    if (name.find("day") == std::string::npos || !isBoundsTime()) return;
    button->setTouchEnabled(false);
    int found = 0;
    engine::ui::Widget* slot = nullptr;
    // Looks for the first slot not yet marked as taken, whichever day was tapped, and turns off
    // touch on the slots it passes. With 3 days taken it goes by days 1 to 3 and stops with found
    // = 4.
    for (int day = 1; day <= kDays; ++day) {
        slot = findViewByName<engine::ui::Widget>(m_pRootNode, "day_" + std::to_string(day));
        if (!slot) continue;
        slot->setTouchEnabled(false);
        showChild(slot, "today", true);
        auto* taken = child<engine::Node>(slot, "day_bg_d");
        if (taken && !taken->isVisible()) {
            found = day;
            break;
        }
    }
    const int saved = getSavedDaily();
    engine::log("savedDay========>%d", saved);
    // The painted marks and the saved count must agree: found = 4 needs 3 saved. Otherwise nothing
    // is stored or given.
    if (found == 0 || saved + 1 != found) return;
    showChild(slot, "day_bg_d", true);
    if (auto* light = child<engine::Node>(slot, "content_light")) {
        // The endless pulse is stopped as well as hidden, since it would go on running on the
        // invisible node.
        light->stopAllActions();
        light->setVisible(false);
    }
    // Once this is stored isBoundsTime turns false, so further taps are ignored until the UTC day
    // changes.
    updateTodayAwayFrom();
    updateDaily(saved + 1);
    showReward();
    playEffect("sounds/ui/bt_common.mp3");
}

void DailyBoundsLayer::onCheckBoxClick(engine::Ref*, engine::ui::CheckBox::EventType) {}

void DailyBoundsLayer::showReward()
{
    // After a take the count equals the day just taken: taking day 4 stores 4, and the prize is
    // entry 3.
    const int day = getSavedDaily();
    if (day < 1) return;
    closeDailyBounds(0);
    RVAnalysis::getInstance()->sendAdjustEvent(getDayEventToken(day));
    // The prize is given the running scene and not this layer, which is already on its way out.
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    if (static_cast<size_t>(day) <= m_vPrizeIcons.size() && scene) {
        GotCSBLayer::showGotCSBLayer(scene, GiftTypeItem, m_vPrizeIcons[day - 1], kQuantities[day - 1], false, nullptr);
    } else {
        engine::log("DailyBoundsLayer: no prize to show for day %d", day);
    }
    // Sent whether or not there was a prize to show, so listeners still learn that the day was
    // taken.
    post("daliy_bounds_finish");
}

void DailyBoundsLayer::closeDailyBounds(float)
{
    removeAfterAnimation("out");
    RVAdsManager::getInstance()->showFullAds("main");
    playEffect("sounds/ui/close.mp3");
}

void DailyBoundsLayer::hideDailyBonuds()
{
    // Only the panel is hidden; the layer keeps its parent and remains the instance that
    // showInNode returns.
    if (m_pPanel) m_pPanel->setVisible(false);
    post("daliy_bounds_hide");
}

void DailyBoundsLayer::onRewardAdsPlayed(const std::string&, int code, bool, const std::string&, int, int)
{
    // Other codes show no prize, but the background music is resumed whatever the code.
    if (code == 1 || code == 5) showReward();
    RVAudioUtil::getInstance()->resumeBackgroundMusic();
}

void DailyBoundsLayer::updateCountDownTime(float)
{
    const int left = getLeftTime();
    // 7384 seconds left become 2 hours, 3 minutes and 4 seconds.
    const int values[] = {left / 3600, (left % 3600) / 60, left % 60};
    auto* hours = findViewByName<engine::ui::Text>(m_pRootNode, "time");
    auto* minutes = findViewByName<engine::ui::Text>(m_pRootNode, "minute");
    auto* seconds = findViewByName<engine::ui::Text>(m_pRootNode, "sec");
    if (hours && minutes && seconds) {
        hours->setString(std::to_string(values[0]));
        minutes->setString(std::to_string(values[1]));
        seconds->setString(std::to_string(values[2]));
    }
    if (values[0] + values[1] + values[2] <= 0) showCountDown(false);
}

int DailyBoundsLayer::getLeftTime()
{
    const int64_t now = engine::currentTimeSeconds();
    // Counts to the next 00:00 UTC: at 23:59:50 it gives 10, and exactly at midnight a full 86400,
    // so the result stays between 1 and 86400.
    return static_cast<int>(kSecondsPerDay - now % kSecondsPerDay);
}

bool DailyBoundsLayer::isBoundsTime()
{
    const int last = engine::SettingsStore::getInstance()->getIntegerForKey(kLastDayKey, 0);
    // 0 stands for no take so far. Any day number other than the stored one counts as a new day,
    // an earlier one included.
    return last == 0 || todayAwayFrom() != last;
}

bool DailyBoundsLayer::isStepOverDay()
{
    const int last = engine::SettingsStore::getInstance()->getIntegerForKey(kLastDayKey, 0);
    // True when at least one whole day was missed: after a take on day 20000, day 20001 gives
    // false and day 20002 true. The subtraction is done in 64 bits, so an extreme stored value
    // cannot overflow it.
    return last != 0 && static_cast<int64_t>(todayAwayFrom()) - last > 1;
}

int DailyBoundsLayer::getSavedDaily()
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    const int saved = store->getIntegerForKey(kDailyKey, 0);
    // A damaged count (not a number, or out of range) is read as the nearest sound one.
    if (store->hasKey(kDailyKey) && store->getStringForKey(kDailyKey) != std::to_string(saved)) {
        // The stored text is compared with the number written back out, so "abc" read as 0 differs
        // from "0" and is logged. The number that was read is still used.
        engine::log("DailyBoundsLayer: stored %s is not a number, read as %d", kDailyKey, saved);
    }
    if (saved < 0 || saved > kDays) {
        engine::log("DailyBoundsLayer: stored %s %d is out of range", kDailyKey, saved);
        // A stored -2 becomes 0 and a 9 becomes 7. Callers rely on this range when they index the
        // seven-entry tables with day - 1.
        return saved < 0 ? 0 : kDays;
    }
    return saved;
}

void DailyBoundsLayer::updateDaily(int count)
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // Holds from a count of 7 up, so taking the last day also sets the wheel key to false, and
    // that is flushed before the count is written.
    if (count > kDays - 1) {
        store->setBoolForKey(kWheelKey, false);
        store->flush();
    }
    store->setIntegerForKey(kDailyKey, count);
    store->flush();
}

void DailyBoundsLayer::updateTodayAwayFrom()
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey(kLastDayKey, todayAwayFrom());
    store->flush();
}

// The division drops the time of day: second 172799 still belongs to day 1, and 172800 begins day
// 2.
int DailyBoundsLayer::todayAwayFrom()
{
    // Local time and back gives the same count: the day turns at 00:00 UTC.
    return static_cast<int>(engine::currentTimeSeconds() / kSecondsPerDay);
}

const char* DailyBoundsLayer::getDayEventToken(int day)
{
    // The range check keeps the table from being read outside its seven entries; other days give
    // an empty string, not null.
    return day >= 1 && day <= kDays ? kEventTokens[day - 1] : "";
}
