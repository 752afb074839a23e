#pragma once
// A small reward popup for the end of a module: a random 5 to 10 diamonds, collected into the running
// scene's currency bar. At most one is open at a time.

#include <functional>

#include "Component/ui/StudioLayer.h"
#include "LumoFramework/ZembraLibrary/ads/ZBRewardAdsDelegate.h"

class ModuleSettlementLayer : public StudioLayer, public ZBRewardAdsDelegate {
public:
    static constexpr const char* kLayoutFile = "got.csb";
    static constexpr int kZOrder = 200;

    // Opens the popup over parent unless one is open; the click sound plays either way.
    static void showInNode(engine::Node* parent, std::function<void()> onClose);
    static ModuleSettlementLayer* create(engine::Node* parent, std::function<void()> onClose);

    using StudioLayer::init;
    virtual bool init(engine::Node* parent, std::function<void()> onClose);
    void onRewardAdsStateChanged() override;
    void onRewardAdsPlayed(const std::string& adName, int code, bool skipped, const std::string& rewardName,
                           int rewardIndex, int amount) override;
    void onEnter() override;
    void onExit() override;
    // The back key goes on to the screen below.
    bool onBackKeyDown() override;
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    // "in", then "standby" looped.
    void showModuleSettlementLayer();
    // After a watched video: the panel collects the doubled amount.
    void closeModuleSettlementLayer(bool watched);
    // Pays the amount (twice when doubled) into the currency bar, once, and closes.
    void getCoin(bool doubled);
    void onResultNodeClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    int getAmount() const { return m_iAmount; }

    // The popup that is open, or null.
    static ModuleSettlementLayer* m_pModuleSettlementLayer;

protected:
    ModuleSettlementLayer();
    ~ModuleSettlementLayer() override;

private:
    // Off the parent, no longer the open popup, then the close callback.
    void leave();

    engine::Node* m_pBg = nullptr;
    int m_iAmount = 0;
    std::function<void()> m_onClose;
    // Set by the first payout: a second collect button pays nothing.
    bool m_bPaid = false;
};
