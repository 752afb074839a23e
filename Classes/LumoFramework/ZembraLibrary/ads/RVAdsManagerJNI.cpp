/*
 * Joins the C++ advertising code to its Java counterpart in both directions. Outgoing calls name a
 * Java method by its JavaMethod value and go through the callVoid and callBoolean of JNIBridge.
 * Incoming calls enter at the native functions near the end, which convert the JNI types and pass
 * them to the on... methods. Those post the report to the GL thread, where the listeners and then
 * the function members of RVAdsManager get it. The exit answer takes a path of its own: it goes
 * straight to the function stored by showExit, guarded by m_exitMutex.
 */
#include "LumoFramework/ZembraLibrary/ads/RVAdsManagerJNI.h"

#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/utils/JNIHelper.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"

namespace {

// The values stand in the same order as the rows of kMethods: kShowNative is 3, and row 3, counted
// from 0, is showNative. A method added or moved in one list has to be added or moved at the same
// place in the other, or calls would reach the wrong Java method.
enum JavaMethod : size_t {
    kPreloadAllAds,
    kShow,
    kShowBannerAds,
    kShowNative,
    kHideNative,
    kShowInterstitialAds,
    kShowCrosspromoAds,
    kShowRewardedAds,
    kSetBannerAdsVisibility,
    kRemoveBannerAds,
    kSetLayout,
    kSetDebugMode,
    kSetAdsActive,
    kIsRewardAdsAvailable,
    kNeedShowAdsTips,
    kIsAdsVersionPack,
    kShowNativeIconAd,
    kHideNativeIconAd,
    kHasNativeAd,
    kShowExitPrompt,
};

// Each row starts with the Java name and the JNI signature, and JNI finds a method only when both
// match. The signature also fixes what the wrapper has to pass: "(IIIILjava/lang/String;)V" means
// four ints and a string, which is what showNativeAds sends.
const JNIBridge::Method kMethods[] = {
    {"preloadAllAds", "()V", "JNI get Java method preload Failed!"},
    {"show", "(I)V", "JNI get Java method show Failed!"},
    {"showBannerAds", "()V", "JNI get Java method showBannerAds Failed!"},
    {"showNative", "(IIIILjava/lang/String;)V", "JNI get Java method showNative Failed!"},
    {"hideNative", "()V", "JNI get Java method hideNative Failed!"},
    {"showInterstitialAds", "(Ljava/lang/String;)V", "JNI get Java method showInterstitialAds Failed!"},
    {"showCrosspromoAds", "()V", "JNI get Java method showCrosspromoAds Failed!"},
    {"showRewardedAds", "()Z", "JNI get Java method showRewardedAds Failed!"},
    {"setBannerAdsVisibility", "(Z)V", "JNI get Java method setBannerAdsVisibility Failed!"},
    {"removeBannerAds", "()V", "JNI get Java method removeBannerAds Failed!"},
    {"setLayout", "(I)V", "JNI get Java method setLayout Failed!"},
    {"setDebugMode", "(Z)V", "JNI get Java method setDebugMode Failed!"},
    {"setAdsActive", "(Z)V", "JNI get Java method setAdsActive Failed!"},
    {"isRewardAdsAvailable", "()Z", "JNI get Java method isRewardAdsAvailable Failed!"},
    {"needShowAdsTips", "()Z", "JNI get Java method _methodneedShowAdsTips Failed!"},
    {"isAdsVersionPack", "()Z", "JNI get Java method _methodIsAdsVersionPack Failed!"},
    {"showNativeIconAd", "(IIII)V", "JNI get Java method _methodShowNativeIcon Failed!"},
    {"hideNativeIconAd", "()V", "JNI get Java method _methodHideNativeIcon Failed!"},
    {"hasNativeAd", "(Ljava/lang/String;)Z", "JNI get Java method _methodeHasNativeAd Failed!"},
    // The exit prompt is optional on the Java side: looked up when first asked for, never at init.
    {"showExitPrompt", "()V", nullptr},
};

const JNIBridge::Setup kSetup{"initial JNI BannerAds class Failed!", "Cache JNI jobject Java Failed!", true,
                              "Cache JNI jobject Java _adsJava"};

} // namespace

RVAdsManagerJNI::RVAdsManagerJNI() : JNIBridge(kSetup, kMethods) {}

RVAdsManagerJNI* RVAdsManagerJNI::getInstance()
{
    static RVAdsManagerJNI* instance = new RVAdsManagerJNI();
    return instance;
}

void RVAdsManagerJNI::preload()
{
    JNIHelper::log("RVAdsManagerJNI------------------->call preload!");
    // The second log line appears only past this check, so a log with the first line alone shows
    // that the call stopped here.
    if (!ready(kPreloadAllAds)) return;
    JNIHelper::log("RVAdsManagerJNI------------------->call preload");
    callVoid(kPreloadAllAds);
}

void RVAdsManagerJNI::show(int type)
{
    callVoid(kShow, type);
}

void RVAdsManagerJNI::showBannerAds()
{
    callVoid(kShowBannerAds);
}

void RVAdsManagerJNI::showNativeAds(int x, int y, int width, int height, const char* place)
{
    // The four ints share one type in the signature, so a changed order would go unnoticed by JNI;
    // x, y, width, height has to stay as the Java method expects it.
    callVoid(kShowNative, x, y, width, height, place);
}

void RVAdsManagerJNI::hideNativeAds()
{
    callVoid(kHideNative);
}

void RVAdsManagerJNI::showInterstitialAds(const char* place)
{
    callVoid(kShowInterstitialAds, place);
}

void RVAdsManagerJNI::showCrosspromoAds()
{
    callVoid(kShowCrosspromoAds);
}

bool RVAdsManagerJNI::showRewardedAds()
{
    return callBoolean(kShowRewardedAds, false);
}

void RVAdsManagerJNI::showExit(std::function<void(bool)> onResult)
{
    // Before the bridge is initialised the request is dropped: onResult is neither stored nor
    // called.
    if (!isInitialised()) return;
    {
        // The lock covers only the store and is released before Java is called. If Java answered
        // at once on this same thread, onExitCallback would lock m_exitMutex again, and a
        // std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(m_exitMutex);
        // Replaces the function of an earlier request, so only the latest one gets an answer.
        m_exitCallback = std::move(onResult);
    }
    // A Java side without an exit prompt leaves only the stored function.
    callVoid(kShowExitPrompt);
}

void RVAdsManagerJNI::setVisible(bool visible)
{
    callVoid(kSetBannerAdsVisibility, visible);
}

void RVAdsManagerJNI::removeBannerAds()
{
    callVoid(kRemoveBannerAds);
}

void RVAdsManagerJNI::setLayout(int layout)
{
    callVoid(kSetLayout, layout);
}

void RVAdsManagerJNI::setDebugMode(bool debug)
{
    callVoid(kSetDebugMode, debug);
}

void RVAdsManagerJNI::setAdsActive(bool active)
{
    callVoid(kSetAdsActive, active);
}

bool RVAdsManagerJNI::isRewardAvailable()
{
    return callBoolean(kIsRewardAdsAvailable, false);
}

bool RVAdsManagerJNI::needShowAdsTips()
{
    return callBoolean(kNeedShowAdsTips, false);
}

bool RVAdsManagerJNI::isAdsVersionPack()
{
    return callBoolean(kIsAdsVersionPack, false);
}

void RVAdsManagerJNI::showNativeIconAd(int a, int b, int c, int d)
{
    callVoid(kShowNativeIconAd, a, b, c, d);
}

void RVAdsManagerJNI::hideNativeIconAd()
{
    JNIHelper::log("hideNativeIconAd===");
    if (!ready(kHideNativeIconAd)) return;
    JNIHelper::log("hideNativeIconAd");
    callVoid(kHideNativeIconAd);
}

bool RVAdsManagerJNI::hasNativeAd(const char* place)
{
    return callBoolean(kHasNativeAd, false, place);
}

// Takes a report from the calling thread to the GL thread. The result tells whether the work was
// queued; work refused before setLumoPrepared(true) is dropped and not kept for later.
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
    // The lambda runs after this method may have returned, so it holds its own copy of the value;
    // the other reports do the same with their strings.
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
        // The manager is looked up when the work runs, so listeners and members are those set at
        // that time, not those set when Java made the report.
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
        // Listeners get the ad type in front, the constant ADS_TYPE_REWARDED, since Java sends
        // none with this report; the function member gets just name, amount and skipped.
        manager->dispatchDelegateEvent(&ZBAdsDelegate::onAdsRewarded, static_cast<int>(ADS_TYPE_REWARDED), name, amount,
                                       skipped);
        auto callback = manager->onAdsRewardedCallback;
        if (callback) callback(name, amount, skipped);
    });
}

// Does not go through post: the stored function runs on the thread Java calls from, and
// m_bLumoPrepared does not hold it back. A function that touches the scene has to move to the GL
// thread by itself.
void RVAdsManagerJNI::onExitCallback(bool leave)
{
    JNIHelper::log("RVAdsManagerJNI::onExitCallback");
    std::function<void(bool)> callback;
    {
        std::lock_guard<std::mutex> lock(m_exitMutex);
        // Copied under the lock and called after its release, so the function may call showExit
        // again without locking the mutex twice. The stored one stays in place, and a further
        // report calls it again until showExit replaces it.
        callback = m_exitCallback;
    }
    if (!callback) return;
    JNIHelper::log("RVAdsManagerJNI::onExitCallback---->in");
    callback(leave);
}

void RVAdsManagerJNI::onNativeIconAdShow(std::string first, std::string second)
{
    // Logged before post, so the report leaves a trace even when it is dropped.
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

// Called by the Java object, which hands itself over as thiz for the bridge to call later. Until
// the bridge is initialised, showExit does nothing.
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
    // The string is converted here, during the native call, because env belongs to this thread and
    // message is a local reference that ends with the call; neither could be used in the work
    // posted to the GL thread.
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
    // A jboolean is an unsigned 8-bit number, so it is compared to get a bool; any value other
    // than 0 counts as skipped.
    RVAdsManagerJNI::getInstance()->onAdsRewarded(JNIHelper::toString(env, name), amount, skipped != 0);
}

void JNICALL nativeExitCallback(JNIEnv*, jobject, jboolean leave)
{
    // Only the value 1, which is JNI_TRUE, counts as leaving.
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

// Builds the table that ties native methods declared in Java to the functions above. Name and
// signature have to equal the Java declaration letter for letter, so an entry such as
// "navtiveInit" cannot be respelled on this side alone.
std::vector<android::NativeMethod> RVAdsManagerJNI::nativeMethods(bool kavroLine)
{
    // The casts remove the compiler's check of the parameters, so each signature has to be kept in
    // step with its function by hand: "(Ljava/lang/String;IZ)V" arrives as jstring, jint and
    // jboolean after the env and the object.
    std::vector<android::NativeMethod> methods = {
        {"navtiveInit", "()V", reinterpret_cast<void*>(&nativeInit)},
        {"onAdsLoaded", "(I)V", reinterpret_cast<void*>(&nativeAdsLoaded)},
        {"onAdsFailed", "(ILjava/lang/String;)V", reinterpret_cast<void*>(&nativeAdsFailed)},
        {"onAdsClicked", "(I)V", reinterpret_cast<void*>(&nativeAdsClicked)},
        {"onAdsExpanded", "(I)V", reinterpret_cast<void*>(&nativeAdsExpanded)},
        {"onAdsCollapsed", "(I)V", reinterpret_cast<void*>(&nativeAdsCollapsed)},
        {"onAdsRewarded", "(Ljava/lang/String;IZ)V", reinterpret_cast<void*>(&nativeAdsRewarded)},
    };
    // The two lines differ in their last rows: the exit answer makes 8 entries in all, the two
    // icon ad reports make 9. JNI registration fails for a method the Java class does not declare,
    // so the rows cannot simply be merged.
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
