#pragma once
// The advertising bridge: calls the Java class ZBAdsManager and receives its callbacks, which it moves
// to the GL thread for the listeners of RVAdsManager. Two Java classes of that name (one per service
// library line) bind to this one bridge; the one that initialises last is the one called.

#include <jni.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/JNIBridge.h"
#include "android/NativeMethods.h"

class RVAdsManagerJNI : public JNIBridge {
public:
    static constexpr const char* kKavroClass = "com/lumo/salon/ads/kavro/ZBAdsManager";
    static constexpr const char* kVornClass = "com/lumo/salon/ads/vorn/ZBAdsManager";

    static RVAdsManagerJNI* getInstance();

    // From the native init entry "navtiveInit" of either Java class; true when every lookup succeeded.
    bool init(JNIEnv* env, jobject obj) { return initBridge(env, obj); }

    // While false, Java callbacks other than the exit result are dropped.
    void setLumoPrepared(bool prepared) { m_bLumoPrepared = prepared; }

    void preload();
    void show(int type);
    void showBannerAds();
    void showNativeAds(int x, int y, int width, int height, const char* place);
    void hideNativeAds();
    void showInterstitialAds(const char* place);
    void showCrosspromoAds();
    bool showRewardedAds();
    void showExit(std::function<void(bool)> onResult);
    void setVisible(bool visible);
    void removeBannerAds();
    void setLayout(int layout);
    void setDebugMode(bool debug);
    void setAdsActive(bool active);
    bool isRewardAvailable();
    bool needShowAdsTips();
    bool isAdsVersionPack();
    void showNativeIconAd(int a, int b, int c, int d);
    void hideNativeIconAd();
    bool hasNativeAd(const char* place);

    // Receivers of the Java callbacks, on the Java thread that called the native.
    void onAdsLoaded(int type);
    void onAdsLoadFailed(int type, std::string message);
    void onAdsClicked(int type);
    void onAdsExpanded(int type);
    void onAdsCollapsed(int type);
    void onAdsRewarded(std::string name, int amount, bool skipped);
    void onExitCallback(bool leave);
    void onNativeIconAdShow(std::string first, std::string second);
    void onNativeIconAdError(int code, std::string message);

    // The natives of the Kavro line (with the exit result) or of the Vorn line (with the icon ad).
    static std::vector<android::NativeMethod> nativeMethods(bool kavroLine);

private:
    RVAdsManagerJNI();
    // Hands work to the GL thread when callbacks are delivered; false when it was dropped.
    bool post(std::function<void()> work);

    std::atomic<bool> m_bLumoPrepared{false};
    std::mutex m_exitMutex;
    std::function<void(bool)> m_exitCallback;
};
