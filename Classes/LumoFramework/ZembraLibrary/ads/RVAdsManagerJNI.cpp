#include "LumoFramework/ZembraLibrary/ads/RVAdsManagerJNI.h"

#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/utils/JNIHelper.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"

namespace {

using Lookup = JNIHelper::MethodLookup<RVAdsManagerJNI>;

} // namespace

RVAdsManagerJNI* RVAdsManagerJNI::getInstance()
{
    static RVAdsManagerJNI* instance = new RVAdsManagerJNI();
    return instance;
}

void RVAdsManagerJNI::reset(JNIEnv* env)
{
    JNIHelper* helper = JNIHelper::getInstance();
    helper->deleteGlobalRef(env, m_jObject);
    helper->deleteGlobalRef(env, m_jClass);
    m_jObject = nullptr;
    m_jClass = nullptr;
    for (jmethodID* id : {&m_methodPreloadAllAds,
                          &m_methodShow,
                          &m_methodShowBannerAds,
                          &m_methodShowNative,
                          &m_methodHideNative,
                          &m_methodShowInterstitialAds,
                          &m_methodShowCrosspromoAds,
                          &m_methodShowRewardedAds,
                          &m_methodSetBannerAdsVisibility,
                          &m_methodRemoveBannerAds,
                          &m_methodSetLayout,
                          &m_methodSetDebugMode,
                          &m_methodSetAdsActive,
                          &m_methodIsRewardAdsAvailable,
                          &m_methodNeedShowAdsTips,
                          &m_methodIsAdsVersionPack,
                          &m_methodShowNativeIconAd,
                          &m_methodHideNativeIconAd,
                          &m_methodHasNativeAd,
                          &m_methodShowExit}) {
        *id = nullptr;
    }
}

bool RVAdsManagerJNI::init(JNIEnv* env, jobject obj)
{
    static const Lookup kLookups[] = {
        {&RVAdsManagerJNI::m_methodPreloadAllAds, "preloadAllAds", "()V", "JNI get Java method preload Failed!"},
        {&RVAdsManagerJNI::m_methodShow, "show", "(I)V", "JNI get Java method show Failed!"},
        {&RVAdsManagerJNI::m_methodShowBannerAds, "showBannerAds", "()V", "JNI get Java method showBannerAds Failed!"},
        {&RVAdsManagerJNI::m_methodShowNative, "showNative", "(IIIILjava/lang/String;)V",
         "JNI get Java method showNative Failed!"},
        {&RVAdsManagerJNI::m_methodHideNative, "hideNative", "()V", "JNI get Java method hideNative Failed!"},
        {&RVAdsManagerJNI::m_methodShowInterstitialAds, "showInterstitialAds", "(Ljava/lang/String;)V",
         "JNI get Java method showInterstitialAds Failed!"},
        {&RVAdsManagerJNI::m_methodShowCrosspromoAds, "showCrosspromoAds", "()V",
         "JNI get Java method showCrosspromoAds Failed!"},
        {&RVAdsManagerJNI::m_methodShowRewardedAds, "showRewardedAds", "()Z",
         "JNI get Java method showRewardedAds Failed!"},
        {&RVAdsManagerJNI::m_methodSetBannerAdsVisibility, "setBannerAdsVisibility", "(Z)V",
         "JNI get Java method setBannerAdsVisibility Failed!"},
        {&RVAdsManagerJNI::m_methodRemoveBannerAds, "removeBannerAds", "()V",
         "JNI get Java method removeBannerAds Failed!"},
        {&RVAdsManagerJNI::m_methodSetLayout, "setLayout", "(I)V", "JNI get Java method setLayout Failed!"},
        {&RVAdsManagerJNI::m_methodSetDebugMode, "setDebugMode", "(Z)V", "JNI get Java method setDebugMode Failed!"},
        {&RVAdsManagerJNI::m_methodSetAdsActive, "setAdsActive", "(Z)V", "JNI get Java method setAdsActive Failed!"},
        {&RVAdsManagerJNI::m_methodIsRewardAdsAvailable, "isRewardAdsAvailable", "()Z",
         "JNI get Java method isRewardAdsAvailable Failed!"},
        {&RVAdsManagerJNI::m_methodNeedShowAdsTips, "needShowAdsTips", "()Z",
         "JNI get Java method _methodneedShowAdsTips Failed!"},
        {&RVAdsManagerJNI::m_methodIsAdsVersionPack, "isAdsVersionPack", "()Z",
         "JNI get Java method _methodIsAdsVersionPack Failed!"},
        {&RVAdsManagerJNI::m_methodShowNativeIconAd, "showNativeIconAd", "(IIII)V",
         "JNI get Java method _methodShowNativeIcon Failed!"},
        {&RVAdsManagerJNI::m_methodHideNativeIconAd, "hideNativeIconAd", "()V",
         "JNI get Java method _methodHideNativeIcon Failed!"},
        {&RVAdsManagerJNI::m_methodHasNativeAd, "hasNativeAd", "(Ljava/lang/String;)Z",
         "JNI get Java method _methodeHasNativeAd Failed!"},
    };

    JNIHelper* helper = JNIHelper::getInstance();
    helper->init(env);
    // A second initialisation (the other Java class) replaces the first.
    reset(env);
    if (!helper->keepClassOf(env, obj, m_jClass, "initial JNI BannerAds class Failed!")) return false;
    m_jObject = helper->makeGlobalRef(env, obj);
    JNIHelper::log("Cache JNI jobject Java _adsJava");
    if (!m_jObject) {
        JNIHelper::log("Cache JNI jobject Java Failed!");
        reset(env);
        return false;
    }
    if (!JNIHelper::lookupMethods(env, m_jClass, this, kLookups)) {
        reset(env);
        return false;
    }
    return true;
}

void RVAdsManagerJNI::preload()
{
    JNIHelper::log("RVAdsManagerJNI------------------->call preload!");
    if (!m_jObject) return;
    JNIHelper::log("RVAdsManagerJNI------------------->call preload");
    JNIHelper::callVoidMethod(m_jObject, m_methodPreloadAllAds, "preloadAllAds");
}

void RVAdsManagerJNI::show(int type)
{
    JNIHelper::callVoidMethod(m_jObject, m_methodShow, "show", type);
}

void RVAdsManagerJNI::showBannerAds()
{
    JNIHelper::callVoidMethod(m_jObject, m_methodShowBannerAds, "showBannerAds");
}

void RVAdsManagerJNI::showNativeAds(int x, int y, int width, int height, const char* place)
{
    JNIHelper::callVoidMethod(m_jObject, m_methodShowNative, "showNative", x, y, width, height, place);
}

void RVAdsManagerJNI::hideNativeAds()
{
    JNIHelper::callVoidMethod(m_jObject, m_methodHideNative, "hideNative");
}

void RVAdsManagerJNI::showInterstitialAds(const char* place)
{
    JNIHelper::callVoidMethod(m_jObject, m_methodShowInterstitialAds, "showInterstitialAds", place);
}

void RVAdsManagerJNI::showCrosspromoAds()
{
    JNIHelper::callVoidMethod(m_jObject, m_methodShowCrosspromoAds, "showCrosspromoAds");
}

bool RVAdsManagerJNI::showRewardedAds()
{
    return JNIHelper::callBooleanMethod(m_jObject, m_methodShowRewardedAds, "showRewardedAds", false);
}

void RVAdsManagerJNI::showExit(std::function<void(bool)> onResult)
{
    if (!m_jObject) return;
    {
        std::lock_guard<std::mutex> lock(m_exitMutex);
        m_exitCallback = std::move(onResult);
    }
    JNIHelper::JavaCall call("showExitPrompt");
    if (!call) return;
    if (!m_methodShowExit) {
        m_methodShowExit = call.env()->GetMethodID(m_jClass, "showExitPrompt", "()V");
        // A Java side without an exit prompt leaves only the stored function.
        if (!m_methodShowExit) {
            call.failed();
            return;
        }
    }
    call.env()->CallVoidMethod(m_jObject, m_methodShowExit);
    call.failed();
}

void RVAdsManagerJNI::setVisible(bool visible)
{
    JNIHelper::callVoidMethod(m_jObject, m_methodSetBannerAdsVisibility, "setBannerAdsVisibility", visible);
}

void RVAdsManagerJNI::removeBannerAds()
{
    JNIHelper::callVoidMethod(m_jObject, m_methodRemoveBannerAds, "removeBannerAds");
}

void RVAdsManagerJNI::setLayout(int layout)
{
    JNIHelper::callVoidMethod(m_jObject, m_methodSetLayout, "setLayout", layout);
}

void RVAdsManagerJNI::setDebugMode(bool debug)
{
    JNIHelper::callVoidMethod(m_jObject, m_methodSetDebugMode, "setDebugMode", debug);
}

void RVAdsManagerJNI::setAdsActive(bool active)
{
    JNIHelper::callVoidMethod(m_jObject, m_methodSetAdsActive, "setAdsActive", active);
}

bool RVAdsManagerJNI::isRewardAvailable()
{
    return JNIHelper::callBooleanMethod(m_jObject, m_methodIsRewardAdsAvailable, "isRewardAdsAvailable", false);
}

bool RVAdsManagerJNI::needShowAdsTips()
{
    return JNIHelper::callBooleanMethod(m_jObject, m_methodNeedShowAdsTips, "needShowAdsTips", false);
}

bool RVAdsManagerJNI::isAdsVersionPack()
{
    return JNIHelper::callBooleanMethod(m_jObject, m_methodIsAdsVersionPack, "isAdsVersionPack", false);
}

void RVAdsManagerJNI::showNativeIconAd(int a, int b, int c, int d)
{
    JNIHelper::callVoidMethod(m_jObject, m_methodShowNativeIconAd, "showNativeIconAd", a, b, c, d);
}

void RVAdsManagerJNI::hideNativeIconAd()
{
    JNIHelper::log("hideNativeIconAd===");
    if (!m_jObject) return;
    JNIHelper::log("hideNativeIconAd");
    JNIHelper::callVoidMethod(m_jObject, m_methodHideNativeIconAd, "hideNativeIconAd");
}

bool RVAdsManagerJNI::hasNativeAd(const char* place)
{
    return JNIHelper::callBooleanMethod(m_jObject, m_methodHasNativeAd, "hasNativeAd", false, place);
}

bool RVAdsManagerJNI::post(std::function<void()> work)
{
    if (!m_bLumoPrepared) return false;
    engine::Director::getInstance()->getScheduler()->performFunctionInGLThread(std::move(work));
    return true;
}

// Each posted report first reaches the listeners, then the facade's function member; the member is
// copied before the call, since a handler may clear it while it runs.
void RVAdsManagerJNI::onAdsLoaded(int type)
{
    post([type] {
        RVAdsManager* manager = RVAdsManager::getInstance();
        manager->dispatchDelegateEvent(&ZBAdsDelegate::onAdsLoaded, type);
        auto callback = manager->onAdsLoadedCallback;
        if (callback) callback(type);
    });
}

void RVAdsManagerJNI::onAdsLoadFailed(int type, std::string message)
{
    post([type, message] {
        RVAdsManager* manager = RVAdsManager::getInstance();
        manager->dispatchDelegateEvent(&ZBAdsDelegate::onAdsLoadFailed, type, message);
        auto callback = manager->onAdsLoadFailedCallback;
        if (callback) callback(type, message);
    });
}

void RVAdsManagerJNI::onAdsClicked(int type)
{
    post([type] {
        RVAdsManager* manager = RVAdsManager::getInstance();
        manager->dispatchDelegateEvent(&ZBAdsDelegate::onAdsClicked, type);
        auto callback = manager->onAdsClickedCallback;
        if (callback) callback(type);
    });
}

void RVAdsManagerJNI::onAdsExpanded(int type)
{
    post([type] {
        RVAdsManager* manager = RVAdsManager::getInstance();
        manager->dispatchDelegateEvent(&ZBAdsDelegate::onAdsExpanded, type);
        auto callback = manager->onAdsExpandedCallback;
        if (callback) callback(type);
    });
}

void RVAdsManagerJNI::onAdsCollapsed(int type)
{
    post([type] {
        RVAdsManager* manager = RVAdsManager::getInstance();
        manager->dispatchDelegateEvent(&ZBAdsDelegate::onAdsCollapsed, type);
        auto callback = manager->onAdsCollapsedCallback;
        if (callback) callback(type);
    });
}

void RVAdsManagerJNI::onAdsRewarded(std::string name, int amount, bool skipped)
{
    post([name, amount, skipped] {
        RVAdsManager* manager = RVAdsManager::getInstance();
        manager->dispatchDelegateEvent(&ZBAdsDelegate::onAdsRewarded, static_cast<int>(ADS_TYPE_REWARDED), name, amount,
                                       skipped);
        auto callback = manager->onAdsRewardedCallback;
        if (callback) callback(name, amount, skipped);
    });
}

void RVAdsManagerJNI::onExitCallback(bool leave)
{
    JNIHelper::log("RVAdsManagerJNI::onExitCallback");
    std::function<void(bool)> callback;
    {
        std::lock_guard<std::mutex> lock(m_exitMutex);
        callback = m_exitCallback;
    }
    if (!callback) return;
    JNIHelper::log("RVAdsManagerJNI::onExitCallback---->in");
    callback(leave);
}

void RVAdsManagerJNI::onNativeIconAdShow(std::string first, std::string second)
{
    JNIHelper::log("RVAdsManagerJNI::onNativeIconAdShow");
    post([first, second] {
        RVAdsManager* manager = RVAdsManager::getInstance();
        manager->dispatchDelegateEvent(&ZBAdsDelegate::onNativeIconAdShow, first, second);
        auto callback = manager->onNativeIconAdShowCallback;
        if (callback) callback(first, second);
    });
}

void RVAdsManagerJNI::onNativeIconAdError(int code, std::string message)
{
    JNIHelper::log("RVAdsManagerJNI::onNativeIconAdError");
    post([code, message] {
        RVAdsManager* manager = RVAdsManager::getInstance();
        manager->dispatchDelegateEvent(&ZBAdsDelegate::onNativeIconAdError, code, message);
        auto callback = manager->onNativeIconAdErrorCallback;
        if (callback) callback(code, message);
    });
}

namespace {

void JNICALL nativeInit(JNIEnv* env, jobject thiz)
{
    RVAdsManagerJNI::getInstance()->init(env, thiz);
}

void JNICALL nativeAdsLoaded(JNIEnv*, jobject, jint type)
{
    RVAdsManagerJNI::getInstance()->onAdsLoaded(type);
}

void JNICALL nativeAdsFailed(JNIEnv* env, jobject, jint type, jstring message)
{
    RVAdsManagerJNI::getInstance()->onAdsLoadFailed(type, JNIHelper::toString(env, message));
}

void JNICALL nativeAdsClicked(JNIEnv*, jobject, jint type)
{
    RVAdsManagerJNI::getInstance()->onAdsClicked(type);
}

void JNICALL nativeAdsExpanded(JNIEnv*, jobject, jint type)
{
    RVAdsManagerJNI::getInstance()->onAdsExpanded(type);
}

void JNICALL nativeAdsCollapsed(JNIEnv*, jobject, jint type)
{
    RVAdsManagerJNI::getInstance()->onAdsCollapsed(type);
}

void JNICALL nativeAdsRewarded(JNIEnv* env, jobject, jstring name, jint amount, jboolean skipped)
{
    RVAdsManagerJNI::getInstance()->onAdsRewarded(JNIHelper::toString(env, name), amount, skipped != 0);
}

void JNICALL nativeExitCallback(JNIEnv*, jobject, jboolean leave)
{
    RVAdsManagerJNI::getInstance()->onExitCallback(leave == 1);
}

void JNICALL nativeIconAdShow(JNIEnv* env, jobject, jstring first, jstring second)
{
    RVAdsManagerJNI::getInstance()->onNativeIconAdShow(JNIHelper::toString(env, first),
                                                       JNIHelper::toString(env, second));
}

void JNICALL nativeIconAdError(JNIEnv* env, jobject, jint code, jstring message)
{
    RVAdsManagerJNI::getInstance()->onNativeIconAdError(code, JNIHelper::toString(env, message));
}

} // namespace

std::vector<android::NativeMethod> RVAdsManagerJNI::nativeMethods(bool kavroLine)
{
    std::vector<android::NativeMethod> methods = {
        {"navtiveInit", "()V", reinterpret_cast<void*>(&nativeInit)},
        {"onAdsLoaded", "(I)V", reinterpret_cast<void*>(&nativeAdsLoaded)},
        {"onAdsFailed", "(ILjava/lang/String;)V", reinterpret_cast<void*>(&nativeAdsFailed)},
        {"onAdsClicked", "(I)V", reinterpret_cast<void*>(&nativeAdsClicked)},
        {"onAdsExpanded", "(I)V", reinterpret_cast<void*>(&nativeAdsExpanded)},
        {"onAdsCollapsed", "(I)V", reinterpret_cast<void*>(&nativeAdsCollapsed)},
        {"onAdsRewarded", "(Ljava/lang/String;IZ)V", reinterpret_cast<void*>(&nativeAdsRewarded)},
    };
    if (kavroLine) {
        methods.push_back({"onExitCallback", "(Z)V", reinterpret_cast<void*>(&nativeExitCallback)});
    } else {
        methods.push_back({"onNativeIconAdShow", "(Ljava/lang/String;Ljava/lang/String;)V",
                           reinterpret_cast<void*>(&nativeIconAdShow)});
        methods.push_back(
            {"onNativeIconAdError", "(ILjava/lang/String;)V", reinterpret_cast<void*>(&nativeIconAdError)});
    }
    return methods;
}
