#pragma once
// The one place where the game asks for a rewarded video. Every outcome reaches the reward listeners
// on the GL thread, never inside the request; availability changes are passed on as they come.

#include <string>

#include "Component/controller/SceneManager.h"
#include "LumoFramework/ZembraLibrary/ads/ZBAdsDelegate.h"
#include "LumoFramework/ZembraLibrary/ads/ZBRewardAdsDelegate.h"
#include "LumoFramework/ZembraLibrary/utils/DelegateManager.h"
#include "engine/base/Ref.h"

class RVRewardManager : public engine::Ref, public ZBAdsDelegate, public DelegateManager<ZBRewardAdsDelegate> {
public:
    // Built on first use, destroyed at exit; an advertising listener all its life.
    static RVRewardManager* getInstance();
    ~RVRewardManager() override;

    // Checks the network and the availability of a video (an alert when either is missing), then asks
    // the advertising bridge to play one; the outcome arrives later through onRewardAdsPlayed.
    void showRewardAd(const std::string& name, long index);
    // Posts a report to the GL thread for every reward listener.
    void exitRewardAD(const std::string& adName, int amount, bool skipped, SceneManager::RewardCode code);

    void onAdsLoaded(int type) override;
    void onAdsLoadFailed(int type, std::string message) override;
    void onAdsRewarded(int type, std::string name, int amount, bool skipped) override;

    virtual std::string getRewardName() const { return m_rewardName; }
    virtual void setRewardName(std::string name) { m_rewardName = std::move(name); }
    virtual long getRewardIndex() const { return m_rewardIndex; }
    virtual void setRewardIndex(long index) { m_rewardIndex = index; }
    virtual bool getRewardAvailable() const { return m_rewardAvailable; }
    virtual void setRewardAvailable(bool available) { m_rewardAvailable = available; }

private:
    RVRewardManager();
    // A video's availability may have changed: tell the listeners when it did.
    void checkAvailability(int type);

    std::string m_rewardName;
    long m_rewardIndex = 0;
    bool m_rewardAvailable = false;
};
