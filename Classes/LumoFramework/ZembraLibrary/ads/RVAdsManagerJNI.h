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

#include "android/NativeMethods.h"

class RVAdsManagerJNI {
public:
    static constexpr const char* kKavroClass = "com/lumo/salon/ads/kavro/ZBAdsManager";
    static constexpr const char* kVornClass = "com/lumo/salon/ads/vorn/ZBAdsManager";

    static RVAdsManagerJNI* getInstance();

    // From the native init entry "navtiveInit" of either Java class; true when every lookup succeeded.
    bool init(JNIEnv* env, jobject obj);
    bool isInitialised() const { return m_jObject != nullptr; }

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
    RVAdsManagerJNI() = default;
    // Drops the Java object, the class and every method ID.
    void reset(JNIEnv* env);
    // Hands work to the GL thread when callbacks are delivered; false when it was dropped.
    bool post(std::function<void()> work);

    std::atomic<bool> m_bLumoPrepared{false};
    std::mutex m_exitMutex;
    std::function<void(bool)> m_exitCallback;

    jclass m_jClass = nullptr;
    jobject m_jObject = nullptr;
    jmethodID m_methodPreloadAllAds = nullptr;
    jmethodID m_methodShow = nullptr;
    jmethodID m_methodShowBannerAds = nullptr;
    jmethodID m_methodShowNative = nullptr;
    jmethodID m_methodHideNative = nullptr;
    jmethodID m_methodShowInterstitialAds = nullptr;
    jmethodID m_methodShowCrosspromoAds = nullptr;
    jmethodID m_methodShowRewardedAds = nullptr;
    jmethodID m_methodSetBannerAdsVisibility = nullptr;
    jmethodID m_methodRemoveBannerAds = nullptr;
    jmethodID m_methodSetLayout = nullptr;
    jmethodID m_methodSetDebugMode = nullptr;
    jmethodID m_methodSetAdsActive = nullptr;
    jmethodID m_methodIsRewardAdsAvailable = nullptr;
    jmethodID m_methodNeedShowAdsTips = nullptr;
    jmethodID m_methodIsAdsVersionPack = nullptr;
    jmethodID m_methodShowNativeIconAd = nullptr;
    jmethodID m_methodHideNativeIconAd = nullptr;
    jmethodID m_methodHasNativeAd = nullptr;
    // The exit prompt is optional on the Java side: looked up when first asked for, never at init.
    jmethodID m_methodShowExit = nullptr;
};
