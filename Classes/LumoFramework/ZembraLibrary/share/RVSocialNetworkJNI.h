#pragma once
// The share bridge: calls the Java class SocialNetworkCenter and receives its share results.

#include <jni.h>

#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/JNIBridge.h"
#include "android/NativeMethods.h"

class RVSocialNetworkJNI : public JNIBridge {
public:
    static constexpr const char* kJavaClass = "com/lumo/salon/share/SocialNetworkCenter";

    static RVSocialNetworkJNI* getInstance();

    // From the native init entry "nativeInit" of SocialNetworkCenter; true when the lookup succeeded.
    bool init(JNIEnv* env, jobject obj) { return initBridge(env, obj); }

    void shareWithImage(std::string path);
    // A share result, on the Java thread that reported it: handed to the facade's result function.
    void onNetworkResult(int result);

    static std::vector<android::NativeMethod> nativeMethods();

    static RVSocialNetworkJNI* m_pInstance;

private:
    RVSocialNetworkJNI();
};
