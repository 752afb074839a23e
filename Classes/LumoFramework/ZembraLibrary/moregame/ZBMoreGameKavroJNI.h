#pragma once
// The more-games bridge: calls the Java class ZBMoreGame (icon, page and offer wall).

#include <jni.h>

#include <functional>
#include <mutex>
#include <vector>

#include "android/NativeMethods.h"

class ZBMoreGameKavroJNI {
public:
    static constexpr const char* kJavaClass = "com/lumo/salon/moregame/ZBMoreGame";

    static ZBMoreGameKavroJNI* getInstance();

    // From the native init entry "nativeInit" of ZBMoreGame; true when every lookup succeeded.
    bool init(JNIEnv* env, jobject obj);
    bool isInitialised() const { return m_jObject != nullptr; }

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
    ZBMoreGameKavroJNI() = default;
    void reset(JNIEnv* env);

    jclass m_jClass = nullptr;
    jobject m_jObject = nullptr;
    jmethodID m_methodShowMoreGameIcon = nullptr;
    jmethodID m_methodHasMoreGameIcon = nullptr;
    jmethodID m_methodHideMoreGameIcon = nullptr;
    jmethodID m_methodShowMoreGame = nullptr;
    jmethodID m_methodHasMoreGame = nullptr;
    jmethodID m_methodShowIntegralWall = nullptr;
    jmethodID m_methodHasIntegralWall = nullptr;

    std::mutex m_callbackMutex;
    std::function<void(int)> m_integralWallCallback;
};
