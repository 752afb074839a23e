/*
 * Forwards two yes/no questions to a Java object through the shared JNI bridge. Java calls
 * nativeInit first, which hands over its object to the single instance; the queries then go
 * through the methods looked up at that point.
 */
#include "rewards/RemoteSwitchJNI.h"

namespace {

// These values pick entries of kMethods, so both lists must keep the same order.
enum JavaMethod : size_t {
    kGetSwitchState,
    kShowRatingntrance,
};

const JNIBridge::Method kMethods[] = {
    {"getSwitchState", "(Ljava/lang/String;)Z", "get method_getSwitchState id Failed!"},
    {"showRatingntrance", "()Z", "get method_showRatingntrance id Failed!"},
};

const JNIBridge::Setup kSetup{"initial JNI RemoteSwitches class Failed!", "Cache JNI jobject Java Failed!", true};

} // namespace

RemoteSwitchJNI::RemoteSwitchJNI() : JNIBridge(kSetup, kMethods) {}

RemoteSwitchJNI* RemoteSwitchJNI::getInstance()
{
    static RemoteSwitchJNI* instance = new RemoteSwitchJNI();
    return instance;
}

bool RemoteSwitchJNI::getSwitchState(const char* name)
{
    // The false is the answer used when the Java side cannot be asked.
    return callBoolean(kGetSwitchState, false, name);
}

bool RemoteSwitchJNI::showRatingntrance()
{
    return callBoolean(kShowRatingntrance, false);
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
