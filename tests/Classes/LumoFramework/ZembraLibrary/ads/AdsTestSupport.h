/*
 * Turns each ads callback into a line of text, so that a test can compare a whole sequence at
 * once. Listeners write to a log they are pointed at; sharing one log keeps the order between
 * them, and with that of anything else the test adds to it.
 */
#pragma once
// Listeners that note what they hear, in one shared order, and on which thread.

#include <string>
#include <thread>
#include <vector>

#include "LumoFramework/ZembraLibrary/ads/ZBAdsDelegate.h"
#include "LumoFramework/ZembraLibrary/ads/ZBRewardAdsDelegate.h"

// The two lists grow together, so threads[i] is the thread that delivered lines[i]. Nothing is
// locked, so add must not run on two threads at once.
struct HeardLog {
    std::vector<std::string> lines;
    std::vector<std::thread::id> threads;
    void add(const std::string& line)
    {
        lines.push_back(line);
        threads.push_back(std::this_thread::get_id());
    }
};

class RecordingAdsListener : public ZBAdsDelegate {
public:
    // Must be set before any callback arrives, as it is used without a null check, and the log
    // must outlive the listener.
    HeardLog* log = nullptr;
    std::string name;
    void onAdsLoaded(int type) override { log->add(name + " loaded " + std::to_string(type)); }
    void onAdsLoadFailed(int type, std::string message) override
    {
        // Brackets make an empty message visible, as in "failed 3569 []".
        log->add(name + " failed " + std::to_string(type) + " [" + message + "]");
    }
    void onAdsClicked(int type) override { log->add(name + " clicked " + std::to_string(type)); }
    void onAdsRewarded(int type, std::string reward, int amount, bool skipped) override
    {
        log->add(name + " rewarded " + std::to_string(type) + " " + reward + " " + std::to_string(amount) + " " +
                 (skipped ? "skipped" : "watched"));
    }
    void onNativeIconAdShow(std::string first, std::string second) override
    {
        log->add(name + " icon [" + first + "] [" + second + "]");
    }
};

class RecordingRewardListener : public ZBRewardAdsDelegate {
public:
    HeardLog* log = nullptr;
    void onRewardAdsStateChanged() override { log->add("state changed"); }
    void onRewardAdsPlayed(const std::string& adName, int code, bool skipped, const std::string& rewardName,
                           int rewardIndex, int amount) override
    {
        log->add("played [" + adName + "] code " + std::to_string(code) + (skipped ? " skipped " : " watched ") +
                 rewardName + " " + std::to_string(rewardIndex) + " " + std::to_string(amount));
    }
};
