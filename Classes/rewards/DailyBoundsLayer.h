#pragma once
// The seven-day bonus calendar: one prize a day number (whole UTC days since 1970), day 1 to day 7 in
// order; missed days never reset the streak and after the seventh prize it stays complete. The prizes
// are the catalogue's entries of mode "20"; a take shows the shared reward popup.

#include <string>
#include <vector>

#include "Component/ui/PopLayerBase.h"
#include "LumoFramework/ZembraLibrary/ads/ZBRewardAdsDelegate.h"

// 0: the hub's own opening, only when a prize is due; anything else: the player asked, always shown.
using DailyShowType = int;

class DailyBoundsLayer : public PopLayerBase, public ZBRewardAdsDelegate {
public:
    static constexpr const char* kLayoutFile = "daliybonus.csb";
    static constexpr int kZOrder = 65534;
    static constexpr int kDays = 7;
    // The catalogue mode of the calendar's prizes.
    static constexpr const char* kPrizeMode = "20";

    // The calendar in parent, or null when it is not due (type 0) or cannot be made. origin is unused.
    static DailyBoundsLayer* showInNode(engine::Node* parent, DailyShowType type, engine::Node* origin);
    static DailyBoundsLayer* create(engine::Node* origin);
    // The open calendar, or null.
    static DailyBoundsLayer* getOpenLayer() { return m_pDBLayer; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // Closes like the close button, without its notification.
    bool onBackKeyDown() override;
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void onCheckBoxClick(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;
    using PopLayerBase::init;
    virtual bool init(engine::Node* origin);

    void onRewardAdsPlayed(const std::string& adName, int code, bool skipped, const std::string& rewardName,
                           int rewardIndex, int amount) override;

    // Prepares the seven slots: taken marks, the takeable one, pictures and counts.
    void showDailyBounds();
    // The prize picture of every catalogue entry of the prize mode, in order.
    void initEveryDayIcon();
    // Closes, reports the day just taken and shows its prize.
    void showReward();
    // Plays "out" and removes the calendar at its end.
    void closeDailyBounds(float);
    // Hides the backdrop and posts "daliy_bounds_hide".
    void hideDailyBonuds();
    void updateUI() {}
    void showCountDown(bool) {}
    // Writes the time left to the next due day into "time", "minute" and "sec".
    void updateCountDownTime(float dt);
    // Seconds to the next 00:00 UTC.
    static int getLeftTime();

    const std::vector<std::string>& getPrizeIcons() const { return m_vPrizeIcons; }

    // A prize is due: today's day number is not the stored one, or none is stored.
    static bool isBoundsTime();
    // A day was skipped since the last take.
    static bool isStepOverDay();
    // Prizes taken, 0 to 7 (a stored value out of that range counts as 0 or 7).
    static int getSavedDaily();
    static void updateDaily(int count);
    static void updateTodayAwayFrom();
    // Whole UTC days since 1 January 1970.
    static int todayAwayFrom();
    // The attribution token of day 1 to 7, "" for other days.
    static const char* getDayEventToken(int day);

protected:
    DailyBoundsLayer();
    ~DailyBoundsLayer() override;

private:
    static DailyBoundsLayer* m_pDBLayer;
    engine::Node* m_pPanel = nullptr;
    std::vector<std::string> m_vPrizeIcons;
};
