#pragma once
// The offer of five more moves for a rewarded video when a candy level runs out of moves with missions
// open. It opens only when a video can be asked for now; while on stage it is the only listener of video
// results and gives the list back when it leaves. Its answer goes to the board once per close.

#include <functional>
#include <vector>

#include "Component/ui/StudioLayer.h"
#include "LumoFramework/ZembraLibrary/ads/ZBRewardAdsDelegate.h"
#include "rewards/RewardAdsBudget.h"

class AddGameStepLayer : public StudioLayer, public ZBRewardAdsDelegate {
public:
    static constexpr const char* kLayoutFile = "res-normal/csbFile/ending_continue.csb";
    static constexpr const char* kRewardName = "addStep";
    static constexpr int kRewardIndex = 0;
    static constexpr int kExtraSteps = 5;
    static constexpr int kZOrder = 200;

    // The offer, or null when no video can be asked for (or the layout is missing). The flag has no effect.
    static AddGameStepLayer* create(bool flag);
    // The offer added to parent at z order 200; nothing when it cannot open.
    static void showAddGameStepLayer(engine::Node* parent, bool flag);

    ~AddGameStepLayer() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void onRewardAdsPlayed(const std::string& adName, int code, bool skipped, const std::string& rewardName,
                           int rewardIndex, int amount) override;
    void onRewardAdsStateChanged() override;
    using StudioLayer::init;
    virtual bool init(bool flag);

    // Called with true when the video was watched, false otherwise; may stay empty.
    void setResultCallback(std::function<void(bool)> callback) { m_resultCallback = std::move(callback); }
    // Gives the answer and takes the layout away; the empty offer stays until its parent leaves.
    void close(bool granted);

    // Whether the daily video budget lets a video start now.
    static bool isRewardAdsReady();
    // Counts one paid-out video in the budget.
    void dealAdsReward();

    const RewardAdsBudget& getBudget() const { return m_budget; }

protected:
    AddGameStepLayer();

private:
    std::function<void(bool)> m_resultCallback;
    RewardAdsBudget m_budget;
    // The listeners before the first offer on stage took the list over.
    std::vector<ZBRewardAdsDelegate*> m_vSavedDelegates;
};
