#pragma once
// The analytics bridge: calls the Java class RVAnalytics.

#include <jni.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/JNIBridge.h"
#include "android/NativeMethods.h"

class AnalyticsJNI : public JNIBridge {
public:
    static constexpr const char* kJavaClass = "com/lumo/salon/analytics/RVAnalytics";

    static AnalyticsJNI* getInstance();

    // From the native init entry "nativeInit" of RVAnalytics; true when every lookup succeeded.
    bool init(JNIEnv* env, jobject obj);

    void sendEvent(std::string name, std::string value);
    // The parameters travel as a java.util.HashMap.
    void sendEvent(std::string name, std::string value, std::map<std::string, std::string> params);
    // Attribution tokens have no Java method on this platform: nothing goes to Java.
    void sendAdjustEvent(std::string token);
    // Test seam: sees every token handed to sendAdjustEvent (empty: none).
    static void setAdjustEventObserver(std::function<void(const std::string& token)> observer);
    void setDebugMode(bool debug);
    bool getDebugMode();
    void endSession();

    static std::vector<android::NativeMethod> nativeMethods();

    static AnalyticsJNI* m_pInstance;

private:
    AnalyticsJNI();
};
