/*
 * Holds the process's Java VM and wraps the JNI steps that bridges repeat. init stores the VM, and
 * getJNIEnv then derives an environment for whichever thread asks, so init has to succeed before
 * calls from other threads can work. A JavaCall covers one call: it clears old exceptions on
 * construction, collects local references while arguments and answers are handled, and deletes
 * them on destruction. Static initialisation also registers the native methods of the bridges.
 */
#include "LumoFramework/ZembraLibrary/utils/JNIHelper.h"

#include <cstdarg>

#include "LumoFramework/ZembraLibrary/ads/RVAdsManagerJNI.h"
#include "LumoFramework/ZembraLibrary/analytics/AnalyticsJNI.h"
#include "LumoFramework/ZembraLibrary/moregame/ZBMoreGameKavroJNI.h"
#include "LumoFramework/ZembraLibrary/share/RVSocialNetworkJNI.h"
#include "LumoFramework/ZembraLibrary/systemfunction/android/SystemFunctionManager.h"
#include "android/AndroidLog.h"
#include "android/JniException.h"
#include "android/JniString.h"
#include "android/JniThread.h"
#include "android/NativeMethods.h"
#include "rewards/RemoteSwitchJNI.h"

std::atomic<JavaVM*> JNIHelper::stJavaVM{nullptr};

namespace {

// Every bridge's natives are handed over here, together: any bridge linked into a program links
// them all, so the Java side never meets a wrapper whose natives are missing.
const bool g_nativesAdded = [] {
    // Two Java classes share the RVAdsManagerJNI natives, so it is registered once for each, with
    // the flag telling them apart.
    android::addNativeMethods(RVAdsManagerJNI::kKavroClass, RVAdsManagerJNI::nativeMethods(true));
    android::addNativeMethods(RVAdsManagerJNI::kVornClass, RVAdsManagerJNI::nativeMethods(false));
    android::addNativeMethods(AnalyticsJNI::kJavaClass, AnalyticsJNI::nativeMethods());
    android::addNativeMethods(SystemFunctionManager::kJavaClass, SystemFunctionManager::nativeMethods());
    android::addNativeMethods(RVSocialNetworkJNI::kJavaClass, RVSocialNetworkJNI::nativeMethods());
    android::addNativeMethods(ZBMoreGameKavroJNI::kJavaClass, ZBMoreGameKavroJNI::nativeMethods());
    android::addNativeMethods(RemoteSwitchJNI::kJavaClass, RemoteSwitchJNI::nativeMethods());
    return true;
}();

} // namespace

JNIHelper* JNIHelper::getInstance()
{
    // Allocated once and not deleted here, so threads still running at exit do not meet a
    // destroyed helper. C++ makes the first initialisation thread-safe.
    static JNIHelper* instance = new JNIHelper();
    return instance;
}

JNIHelper::~JNIHelper()
{
    stJavaVM = nullptr;
}

void JNIHelper::init(JNIEnv* env)
{
    JavaVM* vm = nullptr;
    // On failure the VM stored earlier, if any, stays in place.
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) {
        log("get JavaVM Failed!");
        return;
    }
    stJavaVM = vm;
}

JNIEnv* JNIHelper::getJNIEnv()
{
    return android::attachCurrentThread(stJavaVM.load(), "NativeThread");
}

jobject JNIHelper::makeGlobalRef(JNIEnv* env, jobject obj)
{
    if (!env || !obj) return nullptr;
    jobject global = env->NewGlobalRef(obj);
    // The local reference goes even when NewGlobalRef answered null, so the caller must not use
    // obj after this call.
    env->DeleteLocalRef(obj);
    return global;
}

jobject JNIHelper::makeGlobalRef(jobject obj)
{
    return makeGlobalRef(getJNIEnv(), obj);
}

bool JNIHelper::keepClassOf(JNIEnv* env, jobject obj, jclass& cls, const char* missingText)
{
    jclass local = env && obj ? env->GetObjectClass(obj) : nullptr;
    if (!local) {
        log("%s", missingText);
        return false;
    }
    // cls is overwritten without releasing what it held; initBridge therefore resets the bridge
    // before calling this.
    cls = static_cast<jclass>(makeGlobalRef(env, local));
    return true;
}

void JNIHelper::deleteGlobalRef(JNIEnv* env, jobject obj)
{
    if (env && obj) env->DeleteGlobalRef(obj);
}

void JNIHelper::deleteGlobalRef(jobject obj)
{
    if (obj) deleteGlobalRef(getJNIEnv(), obj);
}

jmethodID JNIHelper::getMethod(JNIEnv* env, jclass cls, const char* name, const char* signature,
                               const char* missingText)
{
    // GetMethodID finds instance methods, inherited ones included; a static Java method would
    // count as missing.
    jmethodID id = env && cls ? env->GetMethodID(cls, name, signature) : nullptr;
    if (!id) {
        // The lookup left a NoSuchMethodError pending; no JNI call may follow it uncleared.
        android::takePendingException(env);
        log("%s", missingText);
    }
    return id;
}

jstring JNIHelper::newString(JNIEnv* env, const std::string& text)
{
    return android::newJavaString(env, text);
}

std::string JNIHelper::toString(JNIEnv* env, jstring text)
{
    return android::toUtf8(env, text);
}

bool JNIHelper::clearException(JNIEnv* env, const char* operation)
{
    if (!env || !env->ExceptionCheck()) return false;
    // The exception is taken, and so cleared, before logging; its text is all that remains of it.
    std::string thrown = android::takePendingException(env);
    log("JNI call %s threw %s", operation, thrown.c_str());
    return true;
}

bool JNIHelper::clearPendingBefore(JNIEnv* env, const char* operation)
{
    if (!env || !env->ExceptionCheck()) return false;
    std::string thrown = android::takePendingException(env);
    log("JNI call %s found %s pending, cleared it first", operation, thrown.c_str());
    return true;
}

void JNIHelper::log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The v-variant is needed because the arguments arrive here as a va_list.
    __android_log_vprint(ANDROID_LOG_ERROR, "from jni", format, args);
    va_end(args);
}

JNIHelper::JavaCall::JavaCall(const char* operation)
    : _operation(operation), _env(JNIHelper::getInstance()->getJNIEnv())
{
    // Most JNI functions must not be called with an exception pending, so an older one is removed
    // first. That also means a later failed() reports only what arose during this call.
    clearPendingBefore(_env, operation);
}

JNIHelper::JavaCall::~JavaCall()
{
    // A native thread attached to the VM does not return to Java after each call, so its local
    // references would pile up until it detaches.
    for (jobject local : _locals) {
        if (local) _env->DeleteLocalRef(local);
    }
}

jstring JNIHelper::JavaCall::string(const std::string& text)
{
    return static_cast<jstring>(keep(newString(_env, text)));
}

jobject JNIHelper::JavaCall::keep(jobject local)
{
    // Null is passed through unrecorded, so a Java answer can be wrapped without a check.
    if (local) _locals.push_back(local);
    return local;
}

bool JNIHelper::JavaCall::failed()
{
    // Clears as it checks: a second failed() after the same exception answers false.
    return clearException(_env, _operation);
}
