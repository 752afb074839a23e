#pragma once
// The remote switches' bridge: the Java object RemoteSwitches hands itself over at start-up, and the
// wallet manager asks it for a switch by name and for the rating entrance.

#include <jni.h>

#include <vector>

#include "LumoFramework/ZembraLibrary/utils/JNIBridge.h"
#include "android/NativeMethods.h"

class RemoteSwitchJNI : public JNIBridge {
public:
    static constexpr const char* kJavaClass = "com/lumo/salon/switches/RemoteSwitches";

    static RemoteSwitchJNI* getInstance();

    // From the Java class's native init "nativeInit"; true when both methods were found.
    bool init(JNIEnv* env, jobject obj) { return initBridge(env, obj); }

    // False before the Java side registered, or when its methods were not found.
    bool getSwitchState(const char* name);
    bool showRatingntrance();

    static std::vector<android::NativeMethod> nativeMethods();

private:
    RemoteSwitchJNI();
};
