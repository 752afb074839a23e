#pragma once
// The more-games bridge: calls the Java class ZBMoreGame (icon, page and offer wall).

#include <jni.h>

#include <functional>
#include <mutex>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/JNIBridge.h"
#include "android/NativeMethods.h"

class ZBMoreGameKavroJNI : public JNIBridge {
public:
    static constexpr const char* kJavaClass = "com/lumo/salon/moregame/ZBMoreGame";

    static ZBMoreGameKavroJNI* getInstance();

    // From the native init entry "nativeInit" of ZBMoreGame; true when every lookup succeeded.
    bool init(JNIEnv* env, jobject obj) { return initBridge(env, obj); }

    // Java receives width, height, x, y in that order.
    void showMoreGameIcon(int x, int y, int width, int height);
    bool hasMoreGameIcon();
    void hideMoreGameIcon();
    void showMoreGame();
    bool hasMoreGame();
    bool hasIntegralWall();
    // onReward stays installed, even when the call fails, for every later reward report.
    void showIntegralWall(std::function<void(int)> onReward);
    // A reward report, on the Java thread that called the native.
    void onIntegralWallReward(int amount);

    static std::vector<android::NativeMethod> nativeMethods();

    static ZBMoreGameKavroJNI* m_pInstance;

private:
    ZBMoreGameKavroJNI();

    std::mutex m_callbackMutex;
    std::function<void(int)> m_integralWallCallback;
};
