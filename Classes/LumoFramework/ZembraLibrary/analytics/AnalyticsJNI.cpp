/*
 * Sends analytics calls to the Java object that nativeInit hands over. init has to come first,
 * since the lookups for the rows of kMethods belong to it; a JavaMethod value then picks the row
 * to call. Most calls go through the helpers of JNIBridge, while the event with parameters builds
 * its java.util.HashMap step by step through JNI. Adjust tokens stay in native code and reach only
 * the observer, if one is set.
 */
#include "LumoFramework/ZembraLibrary/analytics/AnalyticsJNI.h"

#include "LumoFramework/ZembraLibrary/utils/JNIHelper.h"

AnalyticsJNI* AnalyticsJNI::m_pInstance = nullptr;

namespace {

// Each value is the index of its row in kMethods, so both lists must change together:
// kSetDebugMode is 2, and row 2, counted from 0, is setDebugMode.
enum JavaMethod : size_t {
    kSendEvent,
    kSendEventMap,
    kSetDebugMode,
    kEndSession,
    kGetDebugMode,
};

const JNIBridge::Method kMethods[] = {
    {"sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
     "JNI get Java method sendEvent(String, String) Failed!"},
    {"sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/util/HashMap;)V",
     "JNI get Java method sendEvent(String, HashMap) Failed!"},
    {"setDebugMode", "(Z)V", "JNI get Java method setDubugMode Failed!"},
    {"endSession", "()V", "JNI get Java method endSession Failed!"},
    {"getDebugMode", "()Z", "JNI get Java method getDebugMode Failed!"},
};

const JNIBridge::Setup kSetup{"initial JNI Analytics class Failed!", "Cache JNI Analytics jobject Java Failed!", true};

std::function<void(const std::string&)>& adjustEventObserver()
{
    // Made on first use, so it exists even if another static initialiser sets the observer.
    static std::function<void(const std::string&)> observer;
    return observer;
}

} // namespace

AnalyticsJNI::AnalyticsJNI() : JNIBridge(kSetup, kMethods) {}

void AnalyticsJNI::sendAdjustEvent(std::string token)
{
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (adjustEventObserver()) adjustEventObserver()(token);
}

void AnalyticsJNI::setAdjustEventObserver(std::function<void(const std::string& token)> observer)
{
    adjustEventObserver() = std::move(observer);
}

AnalyticsJNI* AnalyticsJNI::getInstance()
{
    static AnalyticsJNI* instance = m_pInstance = new AnalyticsJNI();
    return instance;
}

bool AnalyticsJNI::init(JNIEnv* env, jobject obj)
{
    JNIHelper::log("AnalyticsJNI::init");
    return initBridge(env, obj);
}

void AnalyticsJNI::sendEvent(std::string name, std::string value)
{
    // Tested before logging, so the log names only calls whose Java method is ready.
    if (!ready(kSendEvent)) return;
    JNIHelper::log("AnalyticsJNI::sendEvent(std::string eventName, std::string value)");
    callVoid(kSendEvent, name, value, std::string());
}

void AnalyticsJNI::sendEvent(std::string name, std::string value, std::map<std::string, std::string> params)
{
    JNIHelper::log("AnalyticsJNI::sendEvent(std::string eventName, std::string value)2");
    jmethodID sendEventMap = readyMethod(kSendEventMap);
    if (!sendEventMap) return;
    JNIHelper::JavaCall call("sendEvent");
    if (!call) return;
    JNIEnv* env = call.env();

    // Each lookup only after the one before it succeeded: a failed one leaves its error pending.
    jclass mapClass = static_cast<jclass>(call.keep(env->FindClass("java/util/HashMap")));
    jmethodID mapInit = mapClass ? env->GetMethodID(mapClass, "<init>", "()V") : nullptr;
    jmethodID put = mapInit
                        ? env->GetMethodID(mapClass, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;")
                        : nullptr;
    jclass stringClass = put ? static_cast<jclass>(call.keep(env->FindClass("java/lang/String"))) : nullptr;
    jmethodID stringInit = stringClass ? env->GetMethodID(stringClass, "<init>", "([B)V") : nullptr;
    // A null anywhere in the chain carries through to stringInit, so this one test covers all five
    // lookups.
    if (!stringInit) {
        call.failed();
        return;
    }
    jobject map = call.keep(env->NewObject(mapClass, mapInit));
    if (!map || call.failed()) return;

    // The texts are handed over as UTF-8 bytes; the VM decodes them as UTF-8 (its default charset).
    auto makeString = [&](const std::string& text) -> jobject {
        // NewStringUTF expects modified UTF-8, which encodes characters above U+FFFF differently,
        // so the text goes through the byte array constructor of String instead.
        jbyteArray bytes = env->NewByteArray(static_cast<jsize>(text.size()));
        if (!bytes) return nullptr;
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<const jbyte*>(text.data()));
        jobject string = env->NewObject(stringClass, stringInit, bytes);
        // JNI allows DeleteLocalRef while an exception is pending, so this may run even when
        // NewObject failed.
        env->DeleteLocalRef(bytes);
        return string;
    };
    for (const auto& entry : params) {
        jobject key = makeString(entry.first);
        jobject item = key ? makeString(entry.second) : nullptr;
        if (key && item) {
            // HashMap.put returns the value it replaced, as a new local reference that would
            // otherwise stay in the table.
            jobject previous = env->CallObjectMethod(map, put, key, item);
            if (previous) env->DeleteLocalRef(previous);
        }
        // One entry's references at a time: a large map must not fill the local reference table.
        if (key) env->DeleteLocalRef(key);
        if (item) env->DeleteLocalRef(item);
        if (!key || !item || call.failed()) {
            // With a null key or item the condition stops before call.failed(), so it is called
            // here for that case. The event is then not sent at all, rather than with part of its
            // parameters.
            call.failed();
            return;
        }
    }
    env->CallVoidMethod(m_jObject, sendEventMap, call.string(name), call.string(value), map);
    call.failed();
}

void AnalyticsJNI::setDebugMode(bool debug)
{
    callVoid(kSetDebugMode, debug);
}

bool AnalyticsJNI::getDebugMode()
{
    return callBoolean(kGetDebugMode, false);
}

void AnalyticsJNI::endSession()
{
    callVoid(kEndSession);
}

namespace {

void JNICALL nativeInit(JNIEnv* env, jobject thiz)
{
    AnalyticsJNI::getInstance()->init(env, thiz);
}

} // namespace

std::vector<android::NativeMethod> AnalyticsJNI::nativeMethods()
{
    // Name and signature must match the native method as RVAnalytics declares it.
    return {{"nativeInit", "()V", reinterpret_cast<void*>(&nativeInit)}};
}
