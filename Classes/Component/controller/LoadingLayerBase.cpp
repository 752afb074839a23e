/*
 * Keeps the loading controller informed while a loading layer is on stage and connects it with the
 * advertising bridge. showAd and showRewardAd install callbacks in the bridge's single set of
 * slots; these turn ad events into the controller's shown and closed flags, on which the end of a
 * loading depends. closeReward is the common end of a rewarded video: it sends the result as an
 * event, frees the slots and lets the loading go on. The callbacks hold a raw pointer to the
 * layer, so they are cleared on exit and in the destructor.
 */
#include "Component/controller/LoadingLayerBase.h"

#include "Component/controller/LoadingScene.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "engine/actions/CallFunc.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

namespace {

const char* const kNoNetworkMessage = "Sorry, the network connection failed.Please check your network settings.";

// Only these two kinds move the ad-closed flag in the load-failed, clicked and collapsed
// callbacks; a banner event leaves the loading alone.
bool isFullScreen(int type)
{
    return type == ADS_TYPE_INTERSTITIAL || type == ADS_TYPE_CROSSPROMO;
}

} // namespace

const char* const LoadingLayerBase::kRewardEvent = "reward_callback";

LoadingLayerBase* LoadingLayerBase::_adInstance = nullptr;

LoadingLayerBase::LoadingLayerBase() = default;

LoadingLayerBase::~LoadingLayerBase()
{
    unregisterAdsHandlers();
}

LoadingLayerBase* LoadingLayerBase::create()
{
    return engine::create(new LoadingLayerBase());
}

bool LoadingLayerBase::init()
{
    if (!engine::Layer::init()) return false;
    // The new instance is retained before the old one is released; a repeated init of the same
    // layer must not add a second reference.
    if (_adInstance != this) {
        retain();
        if (_adInstance) _adInstance->release();
        _adInstance = this;
    }
    return true;
}

std::string LoadingLayerBase::getRewardName()
{
    return m_sRewardName;
}

void LoadingLayerBase::setRewardName(std::string name)
{
    m_sRewardName = std::move(name);
}

long LoadingLayerBase::getRewardIdx()
{
    return m_lRewardIdx;
}

void LoadingLayerBase::setRewardIdx(long index)
{
    m_lRewardIdx = index;
}

void LoadingLayerBase::onRewardAdsPlayed(const std::string& adName, int code, bool skipped, const std::string&, int,
                                         int)
{
    // The code is passed on rather than closed as 1: a video that failed or never played (2, 3) must not
    // grant its reward. Some video networks report a reward as 5.
    if (code == 5) code = SceneManager::REWARD_SUCCEED;
    closeReward(adName, skipped, static_cast<SceneManager::RewardCode>(code));
}

void LoadingLayerBase::showAd(ADS_TYPE type, bool)
{
    SceneManager* manager = SceneManager::getInstance();
    if (!m_bForeground) {
        m_bForeground = true;
        manager->enterForeground();
        return;
    }
    // One rewarded video at a time; closeReward clears the flag.
    if (manager->isShowRewardingAds()) return;
    registerAdsHandlers();
    if (type == ADS_TYPE_REWARDED) {
        if (RVAdsManager::getInstance()->showRewardAds()) {
            manager->setShowRewardingAds(true);
            manager->setAdsShow(true);
            manager->setAdClose(false);
        } else {
            // Without a video the pending next scene is forgotten and the layer is not put on
            // stage.
            manager->setNextScene(nullptr);
            return;
        }
    }
    if (!getParent()) {
        LoadingScene* scene = LoadingScene::create();
        if (scene) {
            scene->addLoadingLayer(this);
            manager->pushLoaing(scene);
        }
    }
    m_adsType = type;
    m_bAdRequested = true;
}

void LoadingLayerBase::showRewardAd(const std::string& name, long index)
{
    RVSystemFunction system;
    if (!system.checkNetworkAvailable()) {
        system.popAlertDialog(kNoNetworkMessage, "");
        return;
    }
    // Stored before the video is asked for, because closeReward copies both into the event, also
    // when the request fails at once.
    m_sRewardName = name;
    m_lRewardIdx = index;
    registerAdsHandlers();
    SceneManager* manager = SceneManager::getInstance();
    if (RVAdsManager::getInstance()->showRewardAds()) {
        manager->setShowRewardingAds(true);
        manager->setAdsShow(true);
        manager->setAdClose(false);
    } else {
        // A refused request still sends the event, with code 2, so listeners get an answer.
        closeReward("", false, SceneManager::REWARD_FAILED);
    }
}

void LoadingLayerBase::registerAdsHandlers()
{
    RVAdsManager* ads = RVAdsManager::getInstance();
    SceneManager* manager = SceneManager::getInstance();
    ads->onAdsLoadedCallback = [](int) {};
    ads->onAdsLoadFailedCallback = [manager](int type, std::string) {
        // A full-screen ad that failed to load counts as closed, otherwise the loading would wait
        // for its time limit.
        if (isFullScreen(type)) manager->setAdClose(true);
    };
    ads->onAdsClickedCallback = [manager](int type) {
        if (isFullScreen(type)) manager->setAdClose(true);
    };
    ads->onAdsExpandedCallback = [manager](int type) {
        if (isFullScreen(type)) {
            manager->setAdClose(false);
            manager->setAdsShow(true);
        } else if (type == ADS_TYPE_REWARDED) {
            manager->setShowRewardingAds(true);
            manager->setAdsShow(true);
            manager->setAdClose(false);
        }
    };
    ads->onAdsCollapsedCallback = [this, manager](int type) {
        if (!isFullScreen(type)) return;
        manager->setAdClose(true);
        unregisterAdsHandlers();
    };
    ads->onAdsRewardedCallback = [this](std::string name, int, bool skipped) {
        closeReward(name, skipped, SceneManager::REWARD_SUCCEED);
    };
    m_bHandlersRegistered = true;
}

void LoadingLayerBase::unregisterAdsHandlers()
{
    // Only this layer's own handlers: the slots may belong to someone else now.
    if (!m_bHandlersRegistered) return;
    m_bHandlersRegistered = false;
    RVAdsManager* ads = RVAdsManager::getInstance();
    ads->onAdsLoadedCallback = nullptr;
    ads->onAdsLoadFailedCallback = nullptr;
    ads->onAdsClickedCallback = nullptr;
    ads->onAdsExpandedCallback = nullptr;
    ads->onAdsCollapsedCallback = nullptr;
    ads->onAdsRewardedCallback = nullptr;
}

void LoadingLayerBase::closeReward(const std::string& adName, bool skipped, SceneManager::RewardCode code)
{
    RewardAdsInfo info;
    info.adName = adName;
    info.skipped = skipped;
    info.code = code;
    info.rewardName = m_sRewardName;
    info.rewardIndex = m_lRewardIdx;
    // info lives on the stack, so a listener must copy what it needs rather than keep the pointer.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kRewardEvent, &info);
    unregisterAdsHandlers();
    SceneManager* manager = SceneManager::getInstance();
    manager->setShowRewardingAds(false);
    manager->setAdClose(true);
}

void LoadingLayerBase::onEnter()
{
    engine::Layer::onEnter();
    SceneManager* manager = SceneManager::getInstance();
    manager->enterLoading();
    // Without an ad request the ad condition is met at once. A rewarded request takes neither
    // branch and leaves the flag to the video's callbacks.
    if (!m_bAdRequested) {
        manager->setAdClose(true);
    } else if (isFullScreen(m_adsType)) {
        // The loading waits for the ad to close.
        runAction(engine::CallFunc::create([manager] { manager->setAdClose(false); }));
    }
}

void LoadingLayerBase::onExit()
{
    engine::Layer::onExit();
    unregisterAdsHandlers();
    SceneManager::getInstance()->exitLoading();
    // The request counts for one stay on stage; entering again without a new showAd does not wait
    // for an ad.
    m_bAdRequested = false;
}
