#pragma once
// The lucky wheel: six sectors drawn by weight, one free spin every 86400 s and any other for 30
// diamonds; the wheel turns 6 s, stops on the drawn sector and a prize popup offers its prize (50 or 20
// diamonds, or an item that is only shown).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Component/ui/StudioLayer.h"

namespace engine {
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

class FortuneWheel : public StudioLayer {
public:
    static constexpr const char* kLayoutFile = "raffle.csb";
    static constexpr const char* kPrizeLayoutFile = "got.csb";
    static constexpr int kZOrder = 2147483647 - 10;
    static constexpr int kPrizeZOrder = 2147483647;
    static constexpr int kSpinPrice = 30;
    static constexpr int kFreeSpinSeconds = 86400;
    static constexpr float kSpinSeconds = 6.0f;

    // The sectors' weights, sector 0 first.
    static const std::vector<int>& getWeights();

    // The wheel over the running scene, or null when it cannot be made (then nothing is shown).
    static FortuneWheel* show(std::function<void()> onSpin);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    virtual bool initlize();

    void startWheel();
    void refreshTimer(float dt);
    void updateCountDownRecord();
    // hh:mm:ss
    static std::string getTimeString(long seconds);
    void showRewardPopup(int sector);
    // The prize popup; an empty picture is a diamond prize.
    void showGetAnimation(int quantity, std::string picture);
    void dismiss();
    void onRewardedAdsCallback(std::string name, int amount, bool skipped);

    // A free spin is due: "key_timer" is more than 86400 s old.
    static bool isFreeSpinAvailable();
    // The sector of the last spin, -1 before the first.
    int getLastSector() const { return m_iLastSector; }
    engine::Node* getRaffle() const { return m_pRaffle; }
    engine::ui::Button* getStartButton() const { return m_pBtnStart; }
    // The prize popup last shown (it may have been collected since).
    engine::Node* getPrizePopup() const { return m_pPrizePopup; }

protected:
    FortuneWheel();
    ~FortuneWheel() override;

private:
    void scheduleRefresh();

    float m_fCurrentAngle = 150.0f;
    engine::Node* m_pRaffle = nullptr;
    engine::ui::Button* m_pBtnStart = nullptr;
    engine::ui::Text* m_pTimeText = nullptr;
    engine::Node* m_pHint = nullptr;
    std::function<void()> m_spinCallback;
    std::map<std::string, std::string> m_modeFolders;
    int m_iLastSector = -1;
    engine::Node* m_pPrizePopup = nullptr;
};
