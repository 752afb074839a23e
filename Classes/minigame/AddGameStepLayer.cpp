#include "minigame/AddGameStepLayer.h"

#include <algorithm>

#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/ads/RVRewardManager.h"
#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "minigame/CandyPopupLayout.h"

namespace {

const bool g_registered = PopupRegistry::add("AddGameStepLayer", [](engine::Node* parent) {
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    AddGameStepLayer* offer = parent ? AddGameStepLayer::create(false) : nullptr;
    if (offer) parent->addChild(offer, AddGameStepLayer::kZOrder);
    return offer != nullptr;
});

const int kCodeRewarded = 1;
const int kCodeRewardedToo = 5;

} // namespace

AddGameStepLayer::AddGameStepLayer() = default;

AddGameStepLayer::~AddGameStepLayer() = default;

AddGameStepLayer* AddGameStepLayer::create(bool flag)
{
    return engine::createWith(
        new AddGameStepLayer(), [](AddGameStepLayer& layer, bool f) { return layer.init(f); }, flag);
}

void AddGameStepLayer::showAddGameStepLayer(engine::Node* parent, bool flag)
{
    if (!parent) return;
    if (AddGameStepLayer* offer = create(flag)) parent->addChild(offer, kZOrder);
}

bool AddGameStepLayer::isRewardAdsReady()
{
    return RewardAdsBudget::isRewardAdsReady();
}

bool AddGameStepLayer::init(bool)
{
    if (!RVAdsManager::getInstance()->isRewardAvailable()) return false;
    if (!RVSystemFunction().checkNetworkAvailable()) return false;
    if (!isRewardAdsReady()) return false;
    if (!initWithCSBFile(kLayoutFile)) return false;
    if (!m_pRootNode) return false;
    // Only "standby" ending or "btn_close" can end a waiting offer; with neither the board would wait forever.
    const bool lapses = m_pActionTimeLine && m_pActionTimeLine->isAnimationInfoExists("standby");
    if (!lapses && !findViewByName<engine::ui::Button>(m_pRootNode, "btn_close")) {
        engine::log("AddGameStepLayer: %s can neither lapse nor be closed", kLayoutFile);
        return false;
    }
    m_budget.load();
    return true;
}

void AddGameStepLayer::onEnter()
{
    StudioLayer::onEnter();
    RVRewardManager* manager = RVRewardManager::getInstance();
    // An earlier offer of the board that still holds the list stands for the list it saved, so the list
    // given back never names an offer that may be gone.
    m_vSavedDelegates.clear();
    for (ZBRewardAdsDelegate* listener : manager->getStoredDelegates()) {
        const auto* offer = dynamic_cast<AddGameStepLayer*>(listener);
        const std::vector<ZBRewardAdsDelegate*> saved =
            offer ? offer->m_vSavedDelegates : std::vector<ZBRewardAdsDelegate*>{listener};
        for (ZBRewardAdsDelegate* kept : saved) {
            if (std::find(m_vSavedDelegates.begin(), m_vSavedDelegates.end(), kept) == m_vSavedDelegates.end())
                m_vSavedDelegates.push_back(kept);
        }
    }
    manager->clearDelegates();
    manager->addDelegate(this);
}

void AddGameStepLayer::onEnterTransitionDidFinish()
{
    StudioLayer::onEnterTransitionDidFinish();
    engine::editor::Timeline* timeline = m_pActionTimeLine;
    auto wait = [this, timeline] {
        if (!candy::playOnceThen(timeline, "standby", [this] { close(false); }))
            engine::log("AddGameStepLayer: the offer waits for its close button");
    };
    if (!candy::playOnceThen(timeline, "in", wait)) wait();
}

void AddGameStepLayer::onExit()
{
    RVRewardManager* manager = RVRewardManager::getInstance();
    manager->removeDelegate(this);
    manager->addDelegates(m_vSavedDelegates);
    StudioLayer::onExit();
}

void AddGameStepLayer::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "btn_close") {
        close(false);
    } else if (name == "btn_watch") {
        // The waiting time stops for good once a video is asked for.
        if (m_pActionTimeLine) m_pActionTimeLine->pause();
        RVRewardManager::getInstance()->showRewardAd(kRewardName, kRewardIndex);
    }
}

void AddGameStepLayer::onRewardAdsPlayed(const std::string&, int code, bool skipped, const std::string&, int, int)
{
    if (code == kCodeRewarded || code == kCodeRewardedToo) {
        if (!skipped) dealAdsReward();
        close(!skipped);
    }
    RVAudioUtil::getInstance()->resumeBackgroundMusic();
}

void AddGameStepLayer::onRewardAdsStateChanged() {}

void AddGameStepLayer::dealAdsReward()
{
    m_budget.recordPayout();
}

void AddGameStepLayer::close(bool granted)
{
    // Kept to the end: the answer may take the board, and this offer with it, off the stage.
    retain();
    if (m_resultCallback) m_resultCallback(granted);
    if (m_pRootNode) {
        // Let go at the end of the frame: a button or the timeline of the layout may be calling.
        m_pRootNode->removeFromParent();
        m_pRootNode->autorelease();
        m_pRootNode = nullptr;
        if (m_pActionTimeLine) m_pActionTimeLine->autorelease();
        m_pActionTimeLine = nullptr;
    }
    release();
}
