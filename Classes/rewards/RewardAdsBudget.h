#pragma once
// The daily budget of rewarded videos shared by the free store and the candy board's extra-moves
// offer: at most 21 payouts in a one-day window, and a 300 s cool-down after every second payout.
// Times are whole wall-clock seconds. The window start and count copied here are the screen's own:
// the readiness check reads the store afresh.

#include <cstdint>

class RewardAdsBudget {
public:
    static constexpr int64_t kWindowSeconds = 86400;
    static constexpr int kMaxCountToStart = 20;
    static constexpr int64_t kCoolDownSeconds = 300;

    // The window check of a screen being built: loads the copies, restarting an expired window
    // (the copies then read 0 and 0).
    void load();
    // Seconds to wait before the next video may start; 0 = no wait.
    int getNextAdsTime() const;
    // Counts one paid-out video and flushes.
    void recordPayout();
    // Whether the budget lets a video start now; runs the window check on the store.
    static bool isRewardAdsReady();

    int64_t getWindowStart() const { return m_llWindowStart; }
    int getClickAdsCount() const { return m_iClickAdsCount; }

private:
    // Reads the stored window, restarting it when more than a day lies between it and now.
    static void checkWindow(bool logStart, int64_t* windowStart, int* count);

    int64_t m_llWindowStart = 0;
    int m_iClickAdsCount = 0;
};
