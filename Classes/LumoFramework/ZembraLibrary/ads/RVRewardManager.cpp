/*
 * Requests enter through showRewardAd and results through the onAds callbacks. Refusals and
 * rewards both end in exitRewardAD, which queues the report to the listeners. The load callbacks
 * feed checkAvailability, which compares the current answer of RVAdsManager with
 * m_rewardAvailable. The name and index of a request wait in members until the report reads them,
 * so they describe one request at a time.
 */
#include "LumoFramework/ZembraLibrary/ads/RVRewardManager.h"

#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/analytics/RVAnalysis.h"
#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"

RVRewardManager* RVRewardManager::getInstance()
{
    static RVRewardManager instance;
    return &instance;
}

RVRewardManager::RVRewardManager()
{
    // The starting value for checkAvailability, so that the first load callback reports a change
    // only if there was one since construction.
    m_rewardAvailable = RVAdsManager::getInstance()->isRewardAvailable();
    RVAdsManager::getInstance()->addDelegate(this);
}

RVRewardManager::~RVRewardManager()
{
    RVAdsManager::getInstance()->removeDelegate(this);
}

void RVRewardManager::showRewardAd(const std::string& name, long index)
{
    RVSystemFunction system;
    if (!system.checkNetworkAvailable()) {
        system.popAlertDialog("对不起，网络连接失败，请检查你的网络设置！", "");
        exitRewardAD("", 0, true, SceneManager::REWARD_NO_NETWORK);
        return;
    }
    if (!RVAdsManager::getInstance()->isRewardAvailable()) {
        system.popAlertDialog("视频暂时无法播放，请稍后再试！", "");
        exitRewardAD("", 0, true, SceneManager::REWARD_FAILED);
        return;
    }
    // Stored before the video is asked for, since the report takes both from the members.
    setRewardName(name);
    setRewardIndex(index);
    if (!RVAdsManager::getInstance()->showRewardAds()) exitRewardAD("", 0, true, SceneManager::REWARD_FAILED);
    RVAnalysis::getInstance()->sendEvent("Click_Video", "Click_Video");
}

void RVRewardManager::exitRewardAD(const std::string& adName, int amount, bool skipped, SceneManager::RewardCode code)
{
    // The lambda holds its own copy of adName because the caller's string may be gone when the GL
    // thread runs it.
    engine::Director::getInstance()->getScheduler()->performFunctionInGLThread([this, adName, code, skipped, amount] {
        // The reward name and index are those of the latest request when the report runs.
        dispatchDelegateEvent(&ZBRewardAdsDelegate::onRewardAdsPlayed, adName, static_cast<int>(code), skipped,
                              m_rewardName, static_cast<int>(m_rewardIndex), amount);
        if (!skipped) RVAnalysis::getInstance()->sendEvent("Video_Sucess", "Video_Sucess");
    });
}

void RVRewardManager::onAdsRewarded(int type, std::string name, int amount, bool skipped)
{
    if (type != ADS_TYPE_REWARDED) return;
    exitRewardAD(name, amount, skipped, SceneManager::REWARD_SUCCEED);
}

void RVRewardManager::onAdsLoaded(int type)
{
    checkAvailability(type);
}

void RVRewardManager::onAdsLoadFailed(int type, std::string message)
{
    checkAvailability(type);
}

void RVRewardManager::checkAvailability(int type)
{
    if (type != ADS_TYPE_REWARDED) return;
    if (RVAdsManager::getInstance()->isRewardAvailable() == m_rewardAvailable) return;
    // Stored before the listeners are told, so one that calls getRewardAvailable sees the new
    // value. Starting from false, a rewarded load that makes a video available stores true and
    // dispatches once; the next load finds true equal to true and returns above.
    setRewardAvailable(RVAdsManager::getInstance()->isRewardAvailable());
    dispatchDelegateEvent(&ZBRewardAdsDelegate::onRewardAdsStateChanged);
}
