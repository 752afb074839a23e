#pragma once
// The rewarded-video listener; both operations do nothing unless overridden. Called on the GL thread.
// code: 1 rewarded, 2 not available or failed, 3 no network (SceneManager::RewardCode; 5 also means rewarded).

#include <string>

class ZBRewardAdsDelegate {
public:
    // The availability of a video changed.
    virtual void onRewardAdsStateChanged() {}
    virtual void onRewardAdsPlayed(const std::string& adName, int code, bool skipped, const std::string& rewardName,
                                   int rewardIndex, int amount)
    {}

protected:
    ~ZBRewardAdsDelegate() = default;
};
