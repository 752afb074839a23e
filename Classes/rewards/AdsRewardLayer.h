#pragma once
// The free store: one row per line of the free store table, each counting rewarded videos toward its
// reward. All rows draw on the daily video budget, whose wait the popup counts down. Videos are asked
// of the advertising bridge directly and their results heard as its listener.

#include <string>

#include "Component/ui/PopLayerBase.h"
#include "LumoFramework/ZembraLibrary/ads/ZBAdsDelegate.h"
#include "rewards/RewardAdsBudget.h"

class AdsRewardLayer : public PopLayerBase, public ZBAdsDelegate {
public:
    static constexpr const char* kLayoutFile = "freestore.csb";
    static constexpr const char* kGetLayoutFile = "get.csb";
    // Above every screen; the reward animation above the popup.
    static constexpr int kZOrder = 2147483637;
    static constexpr int kGetAnimationZOrder = 2147483647;

    // The popup in parent (null: the running scene); nothing when it cannot be made.
    static void show(engine::Node* parent);
    static AdsRewardLayer* create();

    ~AdsRewardLayer() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    // Closes the popup like its close button, without the sound.
    bool onBackKeyDown() override;
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    void onAdsClicked(int type) override;
    void onAdsLoaded(int type) override;
    void onAdsRewarded(int type, std::string name, int amount, bool skipped) override;

    // Refreshes every row of the table and the count-down.
    void updateUI();
    // Plays "out" and leaves.
    void closeAdsRewardLayer();
    // One paid-out video for the pending row, counted in the budget too.
    void dealWithRewardAction();
    // The "get.csb" reward animation on top of everything; removes itself when "in" ends.
    void showGetAnimation(int quantity, const std::string& iconPath);
    // Seconds before the next video may start (the budget's rules).
    int getNextAdsTime() const { return m_budget.getNextAdsTime(); }
    static bool isRewardAdsReady() { return RewardAdsBudget::isRewardAdsReady(); }
    // The custom property the layout gave the node ("ComExtensionData"); empty without one.
    std::string getWidgetData(engine::Node* node) const;
    // The count-down tick, every 1 s while there is a wait.
    void updateCountDownTime(float dt);

    const std::string& getPendingRewardName() const { return m_sPendingRewardName; }

protected:
    AdsRewardLayer();

private:
    std::string m_sPendingRewardName;
    RewardAdsBudget m_budget;
};
