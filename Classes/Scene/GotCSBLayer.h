#pragma once
// The shared reward popup: the picture and amount of what the player got, a short celebration, and on
// collecting an overlay with the item. It grants nothing itself.

#include <functional>
#include <string>

#include "Component/ui/StudioLayer.h"
#include "LumoFramework/ZembraLibrary/ads/ZBRewardAdsDelegate.h"

// 1 currency, 2 item.
enum GiftType {
    GiftTypeCurrency = 1,
    GiftTypeItem = 2
};

class GotCSBLayer : public StudioLayer, public ZBRewardAdsDelegate {
public:
    static constexpr const char* kLayoutFile = "got.csb";
    static constexpr const char* kGetLayoutFile = "get.csb";
    static constexpr int kZOrder = 200;
    static constexpr int kOverlayZOrder = 110;

    // The popup in parent at z order 200; a parent that hears video results stops hearing them.
    static GotCSBLayer* showGotCSBLayer(engine::Node* parent, GiftType type, std::string icon, int quantity, bool flag,
                                        std::function<void()> onDone);
    static GotCSBLayer* create(GiftType type, std::string icon, int quantity, bool flag, std::function<void()> onDone);

    ~GotCSBLayer() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override {}
    void onExit() override;
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void onRewardAdsPlayed(const std::string& adName, int code, bool skipped, const std::string& rewardName,
                           int rewardIndex, int amount) override;
    void onRewardAdsStateChanged() override;
    using StudioLayer::init;
    virtual bool init(GiftType type, std::string icon, int quantity, bool flag, std::function<void()> onDone);

    // Collects: "getit" then leaves (not doubled), and the item overlay at once; only the first call
    // gives the reward.
    void clickBtnGet(bool doubled);
    // The "get.csb" overlay with the item over the running scene; removes itself after "in".
    void loadGetCSB();

    GiftType getGiftType() const { return m_type; }
    const std::string& getIcon() const { return m_sIcon; }
    int getQuantity() const { return m_iQuantity; }

protected:
    GotCSBLayer();

private:
    int m_iQuantity = 0;
    GiftType m_type = GiftTypeItem;
    std::string m_sIcon;
    std::function<void()> m_onDone;
    bool m_bCollected = false;
};
