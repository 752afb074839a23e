#include "rewards/RemoteSwitchJNI.h"

#include "LumoFramework/ZembraLibrary/utils/JNIHelper.h"

RemoteSwitchJNI* RemoteSwitchJNI::getInstance()
{
    static RemoteSwitchJNI* instance = new RemoteSwitchJNI();
    return instance;
}

void RemoteSwitchJNI::reset(JNIEnv* env)
{
    JNIHelper* helper = JNIHelper::getInstance();
    helper->deleteGlobalRef(env, m_jObject);
    helper->deleteGlobalRef(env, m_jClass);
    m_jObject = nullptr;
    m_jClass = nullptr;
    m_methodGetSwitchState = nullptr;
    m_methodShowRatingntrance = nullptr;
}

bool RemoteSwitchJNI::init(JNIEnv* env, jobject obj)
{
    JNIHelper* helper = JNIHelper::getInstance();
    helper->init(env);
    reset(env);
    if (!helper->keepClassOf(env, obj, m_jClass, "initial JNI RemoteSwitches class Failed!")) return false;
    m_jObject = helper->makeGlobalRef(env, obj);
    if (!m_jObject) {
        JNIHelper::log("Cache JNI jobject Java Failed!");
        reset(env);
        return false;
    }
    // Each switch answers on its own: a missing one leaves the other working and reads false.
    m_methodGetSwitchState = JNIHelper::getMethod(env, m_jClass, "getSwitchState", "(Ljava/lang/String;)Z",
                                                  "get method_getSwitchState id Failed!");
    m_methodShowRatingntrance =
        JNIHelper::getMethod(env, m_jClass, "showRatingntrance", "()Z", "get method_showRatingntrance id Failed!");
    return m_methodGetSwitchState && m_methodShowRatingntrance;
}

bool RemoteSwitchJNI::getSwitchState(const char* name)
{
    return JNIHelper::callBooleanMethod(m_jObject, m_methodGetSwitchState, "getSwitchState", false, name);
}

bool RemoteSwitchJNI::showRatingntrance()
{
    return JNIHelper::callBooleanMethod(m_jObject, m_methodShowRatingntrance, "showRatingntrance", false);
}

namespace {

void JNICALL nativeInit(JNIEnv* env, jobject thiz)
{
    RemoteSwitchJNI::getInstance()->init(env, thiz);
}

} // namespace

std::vector<android::NativeMethod> RemoteSwitchJNI::nativeMethods()
{
    return {{"nativeInit", "()V", reinterpret_cast<void*>(&nativeInit)}};
}
