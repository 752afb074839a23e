#include "LumoFramework/ZembraLibrary/share/RVSocialNetworkJNI.h"

#include "LumoFramework/ZembraLibrary/share/RVSocialNetwork.h"
#include "LumoFramework/ZembraLibrary/utils/JNIHelper.h"

RVSocialNetworkJNI* RVSocialNetworkJNI::m_pInstance = nullptr;

RVSocialNetworkJNI* RVSocialNetworkJNI::getInstance()
{
    static RVSocialNetworkJNI* instance = m_pInstance = new RVSocialNetworkJNI();
    return instance;
}

void RVSocialNetworkJNI::reset(JNIEnv* env)
{
    JNIHelper* helper = JNIHelper::getInstance();
    helper->deleteGlobalRef(env, m_jObject);
    helper->deleteGlobalRef(env, m_jClass);
    m_jObject = nullptr;
    m_jClass = nullptr;
    m_methodShareWithImage = nullptr;
}

bool RVSocialNetworkJNI::init(JNIEnv* env, jobject obj)
{
    JNIHelper* helper = JNIHelper::getInstance();
    helper->init(env);
    reset(env);
    if (!helper->keepClassOf(env, obj, m_jClass, "initial JNI SocialNetwork class Failed!")) return false;
    m_jObject = helper->makeGlobalRef(env, obj);
    if (!m_jObject) {
        JNIHelper::log("Cache JNI jobject Java Failed!");
        reset(env);
        return false;
    }
    m_methodShareWithImage = JNIHelper::getMethod(env, m_jClass, "shareWithImage", "(Ljava/lang/String;)V",
                                                  "JNI get Java method shareWithImage(String) Failed!");
    if (!m_methodShareWithImage) {
        reset(env);
        return false;
    }
    return true;
}

void RVSocialNetworkJNI::shareWithImage(std::string path)
{
    JNIHelper::callVoidMethod(m_jObject, m_methodShareWithImage, "shareWithImage", path);
}

void RVSocialNetworkJNI::onNetworkResult(int result)
{
    JNIHelper::log("RVSocialNetworkJNI::onNetworkResult");
    std::function<void(int)> callback = RVSocialNetwork::getInstance()->getOnSocialNeworkResult();
    if (!callback) return;
    callback(result);
    JNIHelper::log("RVSocialNetworkJNI::onNetworkResult");
}

namespace {

void JNICALL nativeInit(JNIEnv* env, jobject thiz)
{
    RVSocialNetworkJNI::getInstance()->init(env, thiz);
}

void JNICALL nativeNetworkResult(JNIEnv*, jobject, jint result)
{
    RVSocialNetworkJNI::getInstance()->onNetworkResult(result);
}

} // namespace

std::vector<android::NativeMethod> RVSocialNetworkJNI::nativeMethods()
{
    return {
        {"nativeInit", "()V", reinterpret_cast<void*>(&nativeInit)},
        {"nativeNetworkResult", "(I)V", reinterpret_cast<void*>(&nativeNetworkResult)},
    };
}
