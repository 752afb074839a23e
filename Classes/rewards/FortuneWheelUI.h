#pragma once
// A small layer with the button that opens the lucky wheel; while the free spin is due the button
// plays its animation and carries the guidance hand.

#include "Component/ui/StudioLayer.h"

namespace engine {
class Sprite;
}

class FortuneWheelUI : public StudioLayer {
public:
    static constexpr const char* kLayoutFile = "btn_raffle_ui.csb";

    static FortuneWheelUI* create();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    virtual bool initlize();

    void refreshTimer(float dt);

protected:
    FortuneWheelUI();
    ~FortuneWheelUI() override;

private:
    void scheduleRefresh();

    engine::Sprite* m_pLockGetFree = nullptr;
};
