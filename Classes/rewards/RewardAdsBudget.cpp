/*
 * Limits how often rewarded videos pay out, using a window start, a payout count and a cool-down
 * stamp in the settings store. A screen loads its own copies, asks them for the wait and records
 * each payout, while the static readiness check works from the store alone. A window start of 0 in
 * the copies means no payout has opened a window yet.
 */
#include "rewards/RewardAdsBudget.h"

#include <cstdlib>
#include <string>

#include "Component/helper/LmHelper.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "engine/base/Log.h"
#include "engine/files/SettingsStore.h"

namespace {

const char* const kWindowStartKey = "ONEDAY_CLICK_ADS_TIME_KEY";
const char* const kCountKey = "CLICK_ADS_COUNT_KEY";
const char* const kStampKey = "LAST_CLICK_ADS_TIME_KEY";

int64_t nowSeconds()
{
    return LmHelper::currentTimeMillis() / 1000;
}

// Distance in either direction, so a clock set far back also ends a window instead of freezing it.
int64_t absolute(int64_t value)
{
    return value < 0 ? -value : value;
}

// The cool-down stamp; a text that is not a number reads as 0, no cool-down.
int32_t readStamp()
{
    std::string text = engine::SettingsStore::getInstance()->getStringForKey(kStampKey, "0");
    return static_cast<int32_t>(std::strtoll(text.c_str(), nullptr, 10));
}

} // namespace

// On a restart the store gets the current time, but the caller gets 0 and 0, which the other
// methods take as a fresh window with no cool-down. A missing start reads as 0, far from now, so a
// first run takes this path too.
void RewardAdsBudget::checkWindow(bool logStart, int64_t* windowStart, int* count)
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    std::string startText = store->getStringForKey(kWindowStartKey, "0");
    if (logStart) engine::log("AdsRewardLayer::-lastTimeString------------>%s", startText.c_str());
    *windowStart = std::strtoll(startText.c_str(), nullptr, 10);
    *count = store->getIntegerForKey(kCountKey, 0);
    const int64_t now = nowSeconds();
    if (absolute(*windowStart - now) > kWindowSeconds) {
        store->setStringForKey(kWindowStartKey, std::to_string(now));
        store->setIntegerForKey(kCountKey, 0);
        store->flush();
        *windowStart = 0;
        *count = 0;
    }
}

void RewardAdsBudget::load()
{
    checkWindow(true, &m_llWindowStart, &m_iClickAdsCount);
}

int RewardAdsBudget::getNextAdsTime() const
{
    // The count passes 20 at the 21st payout. The wait returned is then a full day, not what is
    // left of the window.
    if (m_iClickAdsCount > kMaxCountToStart) return static_cast<int>(kWindowSeconds);
    if (m_llWindowStart == 0) return 0;
    const int64_t stamp = readStamp();
    const int64_t now = nowSeconds();
    if (now - stamp > kCoolDownSeconds) {
        engine::log("处理未达到当期最大次数");
        return 0;
    }
    // With a stamp of 1000 and a clock at 1200, 100 seconds remain; at exactly 1300 the result is
    // 0.
    const int64_t wait = stamp + kCoolDownSeconds - now;
    engine::log("lastClickTime--------->%ld", static_cast<long>(stamp));
    engine::log("nextTimeDistance--------->%ld", static_cast<long>(wait));
    return static_cast<int>(wait);
}

void RewardAdsBudget::recordPayout()
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    const int64_t now = nowSeconds();
    // After load has restarted a window the copy is 0, so the first payout lands here and the
    // window runs from that payout, not from when the screen opened.
    if (absolute(m_llWindowStart - now) > kWindowSeconds) {
        m_llWindowStart = now;
        m_iClickAdsCount = 1;
        store->setStringForKey(kWindowStartKey, std::to_string(now));
    } else {
        ++m_iClickAdsCount;
    }
    store->setIntegerForKey(kCountKey, m_iClickAdsCount);
    // Payouts 2, 4, 6 and so on set the stamp; after an odd one the older stamp stays.
    if (m_iClickAdsCount % 2 == 0) store->setStringForKey(kStampKey, std::to_string(now));
    store->flush();
}

bool RewardAdsBudget::isRewardAdsReady()
{
    int64_t windowStart = 0;
    int count = 0;
    checkWindow(false, &windowStart, &count);
    if (count > kMaxCountToStart) return false;
    // The window was restarted just now, so any older stamp is ignored.
    if (windowStart == 0) return true;
    const int64_t stamp = readStamp();
    const int64_t now = nowSeconds();
    if (now - stamp > kCoolDownSeconds) {
        engine::log("处理未达到当期最大次数");
        return true;
    }
    return stamp + kCoolDownSeconds - now <= 0 && RVAdsManager::getInstance()->isRewardAvailable();
}
