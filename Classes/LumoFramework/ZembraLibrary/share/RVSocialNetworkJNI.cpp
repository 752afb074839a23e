/*
 * Carries share requests to Java and share results back. A request goes through the method table
 * of the bridge base; a result enters at nativeNetworkResult and runs the function held by
 * RVSocialNetwork on the reporting thread. Java's nativeInit has to come first, as it gives the
 * bridge its Java object.
 */
#include "LumoFramework/ZembraLibrary/share/RVSocialNetworkJNI.h"

#include "LumoFramework/ZembraLibrary/share/RVSocialNetwork.h"
#include "LumoFramework/ZembraLibrary/utils/JNIHelper.h"

RVSocialNetworkJNI* RVSocialNetworkJNI::m_pInstance = nullptr;

namespace {

// Each value is the position of its row in kMethods, so both change together.
enum JavaMethod : size_t {
    kShareWithImage,
};

const JNIBridge::Method kMethods[] = {
    {"shareWithImage", "(Ljava/lang/String;)V", "JNI get Java method shareWithImage(String) Failed!"},
};

const JNIBridge::Setup kSetup{"initial JNI SocialNetwork class Failed!", "Cache JNI jobject Java Failed!", true};

} // namespace

RVSocialNetworkJNI::RVSocialNetworkJNI() : JNIBridge(kSetup, kMethods) {}

RVSocialNetworkJNI* RVSocialNetworkJNI::getInstance()
{
    static RVSocialNetworkJNI* instance = m_pInstance = new RVSocialNetworkJNI();
    return instance;
}

void RVSocialNetworkJNI::shareWithImage(std::string path)
{
    callVoid(kShareWithImage, path);
}

void RVSocialNetworkJNI::onNetworkResult(int result)
{
    JNIHelper::log("RVSocialNetworkJNI::onNetworkResult");
    // A copy, taken under the facade's lock and called outside it: the function may install
    // another one while it runs. Without a function the result is dropped.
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
    // The casts drop the function types, so the compiler cannot check that each descriptor fits
    // its function: "(I)V" stands for the one jint after the two standard arguments.
    return {
        {"nativeInit", "()V", reinterpret_cast<void*>(&nativeInit)},
        {"nativeNetworkResult", "(I)V", reinterpret_cast<void*>(&nativeNetworkResult)},
    };
}
