#pragma once
// The base of the loading layers: while it is on stage the loading controller is in loading, and it
// can hold the loading for an advertisement (a full-screen ad or a rewarded video) through the
// advertising bridge's callback slots. Finished rewards are announced with the custom event
// "reward_callback", whose user data is a RewardAdsInfo.

#include <string>

#include "Component/controller/SceneManager.h"
#include "LumoFramework/ZembraLibrary/ads/AdsType.h"
#include "LumoFramework/ZembraLibrary/ads/ZBRewardAdsDelegate.h"
#include "engine/scene/Layer.h"

// What "reward_callback" carries.
struct RewardAdsInfo {
    std::string adName;
    bool skipped = false;
    SceneManager::RewardCode code = SceneManager::REWARD_FAILED;
    std::string rewardName;
    long rewardIndex = 0;
};

class LoadingLayerBase : public engine::Layer, public ZBRewardAdsDelegate {
public:
    // The custom event of a finished reward.
    static const char* const kRewardEvent;

    // The loading layer initialised last, kept alive until the next one replaces it.
    static LoadingLayerBase* _adInstance;

    // A bare loading layer, or null.
    static LoadingLayerBase* create();
    bool init() override;

    virtual std::string getRewardName();
    virtual void setRewardName(std::string name);
    virtual long getRewardIdx();
    virtual void setRewardIdx(long index);
    // Ends the reward with the code of the video's outcome.
    void onRewardAdsPlayed(const std::string& adName, int code, bool skipped, const std::string& rewardName,
                           int rewardIndex, int amount) override;

    // Holds the loading for an ad of the type (a rewarded video is asked for at once; a layer without a
    // parent goes on stage in a pushed loading scene). Coming back from the background only clears that.
    void showAd(ADS_TYPE type, bool unused = false);
    // Asks for a rewarded video for the reward; without network the player is told so.
    void showRewardAd(const std::string& name, long index);

    void onEnter() override;
    void onExit() override;

protected:
    LoadingLayerBase();
    ~LoadingLayerBase() override;

    void registerAdsHandlers();
    void unregisterAdsHandlers();
    // Announces the reward and lets the loading go on.
    void closeReward(const std::string& adName, bool skipped, SceneManager::RewardCode code);

    std::string m_sRewardName;
    long m_lRewardIdx = 0;
    ADS_TYPE m_adsType = ADS_TYPE_NONE;
    bool m_bForeground = true;
    bool m_bAdRequested = false;
    bool m_bHandlersRegistered = false;
};
