#include "android/JavaSide.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "android/AndroidLog.h"
#include "android/JavaRuntime.h"
#include "android/JniException.h"
#include "android/JniString.h"
#include "android/JniThread.h"
#include "android/NativeMethods.h"
#include "engine/files/FileUtils.h"

namespace android {

namespace {

const char* const kJavaSideClass = "com/lumo/salon/JavaSide";
const char* const kTag = "JavaSide";

std::atomic<bool> g_started{false};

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

bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Every entry of a class path ("a.jar:b.jar") is a jar that exists.
bool jarsExist(const std::string& classPath)
{
    if (classPath.empty()) return false;
    size_t start = 0;
    while (true) {
        size_t end = classPath.find(':', start);
        if (!isRegularFile(classPath.substr(start, end == std::string::npos ? std::string::npos : end - start))) {
            return false;
        }
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

// Calls a static method of the Java side's entry class; false (logged) when it is missing or throws.
bool callJavaSide(JNIEnv* env, const char* method, const char* signature, jvalue* args)
{
    jclass entry = env->FindClass(kJavaSideClass);
    if (!entry) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "Java class %s not found: %s", kJavaSideClass,
                            takePendingException(env).c_str());
        return false;
    }
    bool done = false;
    jmethodID id = env->GetStaticMethodID(entry, method, signature);
    if (!id) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "Java method %s%s not found: %s", method, signature,
                            takePendingException(env).c_str());
    } else {
        env->CallStaticVoidMethodA(entry, id, args);
        std::string thrown = takePendingException(env);
        if (!thrown.empty()) {
            __android_log_print(ANDROID_LOG_ERROR, kTag, "%s failed: %s", method, thrown.c_str());
        } else {
            done = true;
        }
    }
    env->DeleteLocalRef(entry);
    return done;
}

} // namespace

bool startJavaSide(const std::string& jarPath, const std::string& writablePath,
                   const std::vector<std::string>& vmOptions)
{
    if (g_started) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "the Java side is running already");
        return false;
    }
    if (!jarsExist(jarPath)) {
        __android_log_print(ANDROID_LOG_WARN, kTag, "no Java side: no jar at \"%s\"", jarPath.c_str());
        return false;
    }
    if (!createJavaVM(jarPath, vmOptions)) return false;
    JNIEnv* env = getJavaEnv();
    if (!env) return false;

    int unbound = registerAllNativeMethods(env);
    if (unbound > 0) {
        __android_log_print(ANDROID_LOG_WARN, kTag, "%d Java classes run without their natives", unbound);
    }

    jstring folder = newJavaString(env, writablePath);
    jvalue args[1];
    args[0].l = folder;
    bool started = folder && callJavaSide(env, "start", "(Ljava/lang/String;)V", args);
    if (folder) env->DeleteLocalRef(folder);
    g_started = started;
    if (started) __android_log_print(ANDROID_LOG_INFO, kTag, "Java side started from %s", jarPath.c_str());
    return started;
}

bool isJavaSideStarted()
{
    return g_started;
}

std::string defaultJarPath()
{
    const char* chosen = std::getenv("SALON_JAVA_JAR");
    if (chosen && *chosen) return chosen;
#ifdef SALON_JAVA_JAR
    return SALON_JAVA_JAR;
#else
    return std::string();
#endif
}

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
    JNIEnv* env = g_started ? getJavaEnv() : nullptr;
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
