#pragma once
// The on-screen diamond counter with its heart-level bar. Screens find it by its node name
// (VirtualCurrencyLayerCommonName) and let it show what they grant or take.

#include "Component/ui/StudioLayer.h"
#include "engine/label/TrueTypeLabel.h"

namespace engine {
namespace ui {
class Text;
}
} // namespace engine

class VirtualCurrencyLayer : public StudioLayer {
public:
    static constexpr const char* kLayoutFile = "currency.csb";
    static constexpr const char* kFlyPicture = "assets_ld/public/currency/candies.png";
    static constexpr int kFlyZOrder = 65534;

    // The counter, or null when its layout cannot be set up.
    static VirtualCurrencyLayer* create();
    // The counter the running scene holds under its common name, or null.
    static VirtualCurrencyLayer* findInRunningScene();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Adds to the wallet (negative: takes) and shows it.
    void addVirtualCurrency(int amount);
    // A candy (or flyNode) flies from `from` into the star, then the amount is counted (unless already
    // counted) and shown.
    void addVirtualCurrencyWithAction(int amount, engine::Vec2 from, engine::Node* flyNode, bool flyGivenNode,
                                      bool hideAfter, bool alreadyCounted);
    void updateUI();
    // Raises the heart level when the wallet reaches its requirement, then shows the bar.
    void updateHeartUI();
    void uiClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void show() {}
    void hide() {}
    void roseDefault() {}
    void showText(int, engine::Vec2, engine::Vec2, engine::TextHAlignment, engine::TextVAlignment) {}
    void showClickTipAnimation(engine::Vec2) {}

    // Where flying currency ends, in world space; set when "in" ends.
    const engine::Vec2& getFlyTarget() const { return m_flyTarget; }

protected:
    VirtualCurrencyLayer();
    ~VirtualCurrencyLayer() override;

private:
    void onInFinished();
    // The bar, the wallet and the requirement as they stand.
    void refreshHeartBar();

    engine::ui::Text* m_pCurrencyText = nullptr;
    engine::Vec2 m_flyTarget;
};
