/*
 * Decides whether the player may be asked for a rating, shows the prompt and hands out the reward
 * once. showInNode goes through its conditions before it builds anything, and onButtonClick sends
 * the player on or closes the prompt. The store result comes back through the static
 * showRatingReward, which moves to the GL thread, lets giveRatingReward check and clear the stored
 * flag, and then takes away the prompt found in s_pOnStage, if there is one.
 */
#include "Scene/RatingGuideLayer.h"

#include <cstdlib>

#include "Component/helper/LmHelper.h"
#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "Scene/GotCSBLayer.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/files/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "rewards/UQCManager.h"

namespace {

const char* kInstallTimeKey = "first install game time key";
const char* kRewardIcon = "content/makeup/hair/icon/22.png";
// The prompt waits this long after the first install, in milliseconds.
const int64_t kWaitMillis = 86399999;

// showInNode refuses a null parent, so the running scene is filled in here. The usual conditions
// still apply, and the result is false when they turn the prompt down.
const bool g_registered = PopupRegistry::add("RatingGuideLayer", [](engine::Node* parent) {
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    return RatingGuideLayer::showInNode(parent, 0) != nullptr;
});

void playEffect(const char* file)
{
    RVAudioUtil::getInstance()->playEffect(file, false);
}

} // namespace

bool RatingGuideLayer::s_bClosedThisRun = false;
RatingGuideLayer* RatingGuideLayer::s_pOnStage = nullptr;

RatingGuideLayer::RatingGuideLayer() = default;

RatingGuideLayer::~RatingGuideLayer() = default;

RatingGuideLayer* RatingGuideLayer::showInNode(engine::Node* parent, int unused)
{
    if (!parent || s_bClosedThisRun) return nullptr;
    // The default is true, so a player with nothing stored yet can still be asked.
    if (!engine::SettingsStore::getInstance()->getBoolForKey(kRatedFlagKey, true)) return nullptr;
    if (!isShowRateCountTime() || !UQCManager::getInstance()->showRatingntrance()) return nullptr;
    RatingGuideLayer* layer = create(parent, unused);
    if (!layer) return nullptr;
    parent->addChild(layer, kZOrder);
    layer->showRatingGuideLayer();
    playEffect("sounds/ui/bt_pop.mp3");
    return layer;
}

RatingGuideLayer* RatingGuideLayer::create(engine::Node* parent, int unused)
{
    return engine::create(new RatingGuideLayer(), parent, unused);
}

// Neither argument is used. A layout that loads without a root node counts as a failure too, and
// showInNode then returns null.
bool RatingGuideLayer::init(engine::Node*, int)
{
    return initWithCSBFile(kLayoutFile) && m_pRootNode;
}

void RatingGuideLayer::onEnter()
{
    PopLayerBase::onEnter();
    s_pOnStage = this;
}

void RatingGuideLayer::onExit()
{
    // A second prompt may enter before the first one leaves; the test keeps the first from wiping
    // the second's entry.
    if (s_pOnStage == this) s_pOnStage = nullptr;
    PopLayerBase::onExit();
}

bool RatingGuideLayer::onBackKeyDown()
{
    return false;
}

bool RatingGuideLayer::isShowRateCountTime()
{
    // With no stored time the default is now, the difference is about 0 and the answer is false.
    // Text that is no number reads as 0, which makes the wait look very long.
    const std::string installed =
        engine::SettingsStore::getInstance()->getStringForKey(kInstallTimeKey, LmHelper::currentTimeMillisString());
    const int64_t since = LmHelper::currentTimeMillis() - std::strtoll(installed.c_str(), nullptr, 10);
    // The first value to pass is 86400000 ms, exactly 24 * 60 * 60 * 1000. A clock set back before
    // the install time gives a negative difference and no prompt.
    return since > kWaitMillis;
}

void RatingGuideLayer::showRatingGuideLayer()
{
    playThenLoop("in", "standby");
}

void RatingGuideLayer::removeRatingBag()
{
    removeAfterAnimation("out");
}

void RatingGuideLayer::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "btn_close") {
        // Only closing sets this; after a rating, the stored flag is what keeps the prompt away,
        // also in later runs.
        s_bClosedThisRun = true;
        removeRatingBag();
    } else if (name == "btn_rateit") {
        // A static function is passed, so the result can arrive after the prompt has gone. The
        // prompt itself stays up until then.
        RVSystemFunction().go2MarketDetail(&RatingGuideLayer::showRatingReward);
    } else if (name == "btn_watch") {
        RVSystemFunction().rateUs();
    }
    playEffect("sounds/ui/bt_common.mp3");
}

void RatingGuideLayer::showRatingReward()
{
    engine::Director::getInstance()->getScheduler()->performFunctionInGLThread([] {
        engine::log("rate=====rate======>");
        // The return value is not needed: on a repeated result nothing is given, yet a prompt
        // still on stage leaves all the same.
        giveRatingReward();
        if (s_pOnStage) s_pOnStage->removeRatingBag();
    });
}

bool RatingGuideLayer::giveRatingReward()
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    if (!store->getBoolForKey(kRatedFlagKey, true)) return false;
    // Stored and flushed before the reward popup opens, so an app that stops in between cannot
    // give the reward again at the next start.
    store->setBoolForKey(kRatedFlagKey, false);
    store->flush();
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        GotCSBLayer::showGotCSBLayer(scene, GiftTypeItem, kRewardIcon, 1, false, nullptr);
    return true;
}
