#include "LumoFramework/ZembraLibrary/analytics/AnalyticsJNI.h"

#include "LumoFramework/ZembraLibrary/utils/JNIHelper.h"

AnalyticsJNI* AnalyticsJNI::m_pInstance = nullptr;

namespace {

using Lookup = JNIHelper::MethodLookup<AnalyticsJNI>;

std::function<void(const std::string&)>& adjustEventObserver()
{
    static std::function<void(const std::string&)> observer;
    return observer;
}

} // namespace

void AnalyticsJNI::sendAdjustEvent(std::string token)
{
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

void AnalyticsJNI::reset(JNIEnv* env)
{
    JNIHelper* helper = JNIHelper::getInstance();
    helper->deleteGlobalRef(env, m_jObject);
    helper->deleteGlobalRef(env, m_jClass);
    m_jObject = nullptr;
    m_jClass = nullptr;
    m_methodSendEvent = m_methodSendEventMap = m_methodSetDebugMode = m_methodEndSession = m_methodGetDebugMode =
        nullptr;
}

bool AnalyticsJNI::init(JNIEnv* env, jobject obj)
{
    static const Lookup kLookups[] = {
        {&AnalyticsJNI::m_methodSendEvent, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         "JNI get Java method sendEvent(String, String) Failed!"},
        {&AnalyticsJNI::m_methodSendEventMap, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/util/HashMap;)V",
         "JNI get Java method sendEvent(String, HashMap) Failed!"},
        {&AnalyticsJNI::m_methodSetDebugMode, "setDebugMode", "(Z)V", "JNI get Java method setDubugMode Failed!"},
        {&AnalyticsJNI::m_methodEndSession, "endSession", "()V", "JNI get Java method endSession Failed!"},
        {&AnalyticsJNI::m_methodGetDebugMode, "getDebugMode", "()Z", "JNI get Java method getDebugMode Failed!"},
    };

    JNIHelper::log("AnalyticsJNI::init");
    JNIHelper* helper = JNIHelper::getInstance();
    helper->init(env);
    reset(env);
    if (!helper->keepClassOf(env, obj, m_jClass, "initial JNI Analytics class Failed!")) return false;
    m_jObject = helper->makeGlobalRef(env, obj);
    if (!m_jObject) {
        JNIHelper::log("Cache JNI Analytics jobject Java Failed!");
        reset(env);
        return false;
    }
    if (!JNIHelper::lookupMethods(env, m_jClass, this, kLookups)) {
        reset(env);
        return false;
    }
    return true;
}

void AnalyticsJNI::sendEvent(std::string name, std::string value)
{
    if (!m_jObject) return;
    JNIHelper::log("AnalyticsJNI::sendEvent(std::string eventName, std::string value)");
    JNIHelper::callVoidMethod(m_jObject, m_methodSendEvent, "sendEvent", name, value, std::string());
}

void AnalyticsJNI::sendEvent(std::string name, std::string value, std::map<std::string, std::string> params)
{
    JNIHelper::log("AnalyticsJNI::sendEvent(std::string eventName, std::string value)2");
    if (!m_jObject || !m_methodSendEventMap) return;
    JNIHelper::JavaCall call("sendEvent");
    if (!call) return;
    JNIEnv* env = call.env();

    jclass mapClass = static_cast<jclass>(call.keep(env->FindClass("java/util/HashMap")));
    jmethodID mapInit = mapClass ? env->GetMethodID(mapClass, "<init>", "()V") : nullptr;
    jmethodID put = mapClass
                        ? env->GetMethodID(mapClass, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;")
                        : nullptr;
    jclass stringClass = static_cast<jclass>(call.keep(env->FindClass("java/lang/String")));
    jmethodID stringInit = stringClass ? env->GetMethodID(stringClass, "<init>", "([B)V") : nullptr;
    if (!mapInit || !put || !stringInit) {
        call.failed();
        return;
    }
    jobject map = call.keep(env->NewObject(mapClass, mapInit));
    if (!map || call.failed()) return;

    // The texts are handed over as UTF-8 bytes; the VM decodes them as UTF-8 (its default charset).
    auto makeString = [&](const std::string& text) -> jobject {
        jbyteArray bytes = env->NewByteArray(static_cast<jsize>(text.size()));
        if (!bytes) return nullptr;
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<const jbyte*>(text.data()));
        jobject string = env->NewObject(stringClass, stringInit, bytes);
        env->DeleteLocalRef(bytes);
        return string;
    };
    for (const auto& entry : params) {
        jobject key = makeString(entry.first);
        jobject item = key ? makeString(entry.second) : nullptr;
        if (key && item) {
            jobject previous = env->CallObjectMethod(map, put, key, item);
            if (previous) env->DeleteLocalRef(previous);
        }
        // One entry's references at a time: a large map must not fill the local reference table.
        if (key) env->DeleteLocalRef(key);
        if (item) env->DeleteLocalRef(item);
        if (!key || !item || call.failed()) {
            call.failed();
            return;
        }
    }
    env->CallVoidMethod(m_jObject, m_methodSendEventMap, call.string(name), call.string(value), map);
    call.failed();
}

void AnalyticsJNI::setDebugMode(bool debug)
{
    JNIHelper::callVoidMethod(m_jObject, m_methodSetDebugMode, "setDebugMode", debug);
}

bool AnalyticsJNI::getDebugMode()
{
    return JNIHelper::callBooleanMethod(m_jObject, m_methodGetDebugMode, "getDebugMode", false);
}

void AnalyticsJNI::endSession()
{
    JNIHelper::callVoidMethod(m_jObject, m_methodEndSession, "endSession");
}

namespace {

void JNICALL nativeInit(JNIEnv* env, jobject thiz)
{
    AnalyticsJNI::getInstance()->init(env, thiz);
}

} // namespace

std::vector<android::NativeMethod> AnalyticsJNI::nativeMethods()
{
    return {{"nativeInit", "()V", reinterpret_cast<void*>(&nativeInit)}};
}
