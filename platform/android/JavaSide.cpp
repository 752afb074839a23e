#include "android/JavaSide.h"

#include <mutex>

#include "android/AndroidLog.h"
#include "android/JavaLauncher.h"
#include "android/JavaRuntime.h"
#include "android/JniException.h"
#include "android/JniString.h"
#include "android/JniThread.h"
#include "android/NativeMethods.h"
#include "engine/files/FileUtils.h"

namespace android {

namespace {

const char* const kJavaSideClass = "com/lumo/salon/JavaSide";

std::mutex g_handlerMutex;
AlertHandler g_alertHandler;
ToastHandler g_toastHandler;

void JNICALL nativeLog(JNIEnv* env, jclass, jint priority, jstring tag, jstring text)
{
    __android_log_write(priority, toUtf8(env, tag).c_str(), toUtf8(env, text).c_str());
}

void JNICALL nativeShowAlert(JNIEnv* env, jclass, jstring message, jstring second)
{
    std::string messageText = toUtf8(env, message);
    std::string secondText = toUtf8(env, second);
    AlertHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        handler = g_alertHandler;
    }
    if (handler) {
        handler(messageText, secondText);
    } else {
        __android_log_print(ANDROID_LOG_INFO, "alert", "%s%s%s", messageText.c_str(), secondText.empty() ? "" : " | ",
                            secondText.c_str());
    }
}

void JNICALL nativeShowToast(JNIEnv* env, jclass, jstring text)
{
    std::string toastText = toUtf8(env, text);
    ToastHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        handler = g_toastHandler;
    }
    if (handler) {
        handler(toastText);
    } else {
        __android_log_print(ANDROID_LOG_INFO, "toast", "%s", toastText.c_str());
    }
}

jstring JNICALL nativeAssetRoot(JNIEnv* env, jclass)
{
    return newJavaString(env, engine::FileUtils::getInstance()->getAssetRoot());
}

const bool g_registered = addNativeMethods(
    kJavaSideClass,
    {
        {"nativeLog", "(ILjava/lang/String;Ljava/lang/String;)V", reinterpret_cast<void*>(&nativeLog)},
        {"nativeShowAlert", "(Ljava/lang/String;Ljava/lang/String;)V", reinterpret_cast<void*>(&nativeShowAlert)},
        {"nativeShowToast", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&nativeShowToast)},
        {"nativeAssetRoot", "()Ljava/lang/String;", reinterpret_cast<void*>(&nativeAssetRoot)},
    });

} // namespace

JNIEnv* getJavaEnv()
{
    return attachCurrentThread(getJavaVM(), "NativeThread");
}

void setAlertHandler(AlertHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_alertHandler = std::move(handler);
}

void setToastHandler(ToastHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_toastHandler = std::move(handler);
}

bool waitForJavaSide(int timeoutMillis)
{
    JNIEnv* env = isJavaSideStarted() ? getJavaEnv() : nullptr;
    if (!env) return false;
    jclass entry = env->FindClass(kJavaSideClass);
    if (!entry) {
        takePendingException(env);
        return false;
    }
    jmethodID id = env->GetStaticMethodID(entry, "awaitIdle", "(J)Z");
    bool idle = false;
    if (id) {
        idle = env->CallStaticBooleanMethod(entry, id, static_cast<jlong>(timeoutMillis)) == JNI_TRUE;
    }
    takePendingException(env);
    env->DeleteLocalRef(entry);
    return idle;
}

} // namespace android
