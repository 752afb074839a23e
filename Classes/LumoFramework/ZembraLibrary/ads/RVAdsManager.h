#pragma once
// Every advertising request of the game. The show-ads switch gates the banner, the full-screen ads,
// the native ad and the rewarded video; questions to the Java side and the icon ad are not gated.
// Java's reports reach the registered listeners, then the matching function member, on the GL thread.

#include <functional>
#include <string>

#include "LumoFramework/ZembraLibrary/ads/AdsType.h"
#include "LumoFramework/ZembraLibrary/ads/ZBAdsDelegate.h"
#include "LumoFramework/ZembraLibrary/utils/DelegateManager.h"

class RVAdsManager : public DelegateManager<ZBAdsDelegate> {
public:
    // Made on first use, never freed.
    static RVAdsManager* getInstance();

    void setShowAds(bool show) { m_bShowAds = show; }
    bool isShowAds() const { return m_bShowAds; }
    // Java's callbacks are dropped until this is true.
    void setLumoPrepared(bool prepared);

    void preload();
    void showBannerAds();
    void showFullAds(const char* place);
    void showCrosspromoAds();
    // False without asking Java while the switch is off; else whether Java shows a video.
    bool showRewardAds();
    void showExit(std::function<void(bool)> onResult);
    // With the switch off the banner is always told to hide.
    void setBannerVisibility(bool visible);
    void setLayout(LAYOUT_TYPE layout);
    void setAdsActive(bool active);
    void removeBannerAds();
    bool isRewardAvailable();
    void setDebugMode(bool debug);
    // A native ad of 600 x 640 at (x, y) for the place.
    void showNativeAds(int x, int y, const char* place);
    void hideNativeAds();
    bool needShowAdsTips();
    bool isAdsVersionPack();
    void showNativeIconAd(int a, int b, int c, int d);
    void hideNativeIconAd();
    bool hasNativeAd(const char* place);

    // Called after the listeners, on the GL thread, when set.
    std::function<void(int)> onAdsLoadedCallback;
    std::function<void(int, std::string)> onAdsLoadFailedCallback;
    std::function<void(int)> onAdsClickedCallback;
    std::function<void(int)> onAdsExpandedCallback;
    std::function<void(int)> onAdsCollapsedCallback;
    std::function<void(std::string, int, bool)> onAdsRewardedCallback;
    std::function<void(std::string, std::string)> onNativeIconAdShowCallback;
    std::function<void(int, std::string)> onNativeIconAdErrorCallback;

private:
    RVAdsManager() = default;

    bool m_bShowAds = true;
};
