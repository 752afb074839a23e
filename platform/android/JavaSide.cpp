/*
 * Implements the native methods of one Java class and the calls that go back to it. Java's
 * requests for log lines, alerts, toasts and the end of the game arrive here as JNI calls. Showing
 * the built-in dialog and ending the game are queued for the GL thread, while the button chosen
 * returns through a static method of the same class. Installed handlers take the place of the
 * built-in alert and toast.
 */
#include "android/JavaSide.h"

#include <mutex>
#include <vector>

#include "android/AlertDialog.h"
#include "android/AndroidLog.h"
#include "android/JavaLauncher.h"
#include "android/JavaRuntime.h"
#include "android/JniException.h"
#include "android/JniString.h"
#include "android/JniThread.h"
#include "android/NativeMethods.h"
#include "engine/app/Application.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"

namespace android {

namespace {

const char* const kJavaSideClass = "com/lumo/salon/JavaSide";

// Guards both handlers, which may be set on one thread while Java calls in on another.
std::mutex g_handlerMutex;
AlertHandler g_alertHandler;
ToastHandler g_toastHandler;

void JNICALL nativeLog(JNIEnv* env, jclass, jint priority, jstring tag, jstring text)
{
    // The temporary strings live until the end of the whole call expression, so both pointers stay
    // valid throughout it.
    __android_log_write(priority, toUtf8(env, tag).c_str(), toUtf8(env, text).c_str());
}

// The button pressed goes back to the Java side, which decides what it does.
void answerAlert(int id, int button)
{
    JNIEnv* env = getJavaEnv();
    if (!env) return;
    // On a native thread with no Java caller, FindClass uses the system class loader, which finds
    // this class because its jar is on the VM's class path.
    jclass entry = env->FindClass(kJavaSideClass);
    jmethodID answered = entry ? env->GetStaticMethodID(entry, "alertAnswered", "(II)V") : nullptr;
    if (answered) env->CallStaticVoidMethod(entry, answered, static_cast<jint>(id), static_cast<jint>(button));
    // Clears whatever the lookups or the call threw, so that the next JNI call on this thread does
    // not start with an exception pending.
    takePendingException(env);
    if (entry) env->DeleteLocalRef(entry);
}

void JNICALL nativeShowAlert(JNIEnv* env, jclass, jint id, jstring message, jobjectArray buttons)
{
    std::string messageText = toUtf8(env, message);
    std::vector<std::string> buttonTexts;
    const jsize count = buttons ? env->GetArrayLength(buttons) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(buttons, i));
        buttonTexts.push_back(toUtf8(env, text));
        // Local references would otherwise pile up until the native method returns, one for each
        // button.
        if (text) env->DeleteLocalRef(text);
    }
    // Only the number is captured, so the answer can be given long after this call and its Java
    // references have ended.
    AlertAnswer answer = [id](int button) { answerAlert(id, button); };
    AlertHandler handler;
    {
        // The handler is copied under the lock and called after it is released, so it may itself
        // call setAlertHandler without a deadlock.
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        handler = g_alertHandler;
    }
    // A handler takes over completely: nothing is logged or drawn, and giving the answer is left
    // to it.
    if (handler) return handler(messageText, buttonTexts, answer);
    std::string line = messageText;
    for (const std::string& text : buttonTexts) line += " | " + text;
    __android_log_print(ANDROID_LOG_INFO, "alert", "%s", line.c_str());
    // Drawn by the GL thread, in the game's window, at the next frame.
    engine::Director::getInstance()->getScheduler()->performFunctionInGLThread(
        [messageText, buttonTexts, answer] { AlertDialog::show(messageText, buttonTexts, answer); });
}

void JNICALL nativeFinish(JNIEnv*, jclass)
{
    finishActivity();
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

jstring JNICALL nativeSystemLanguage(JNIEnv* env, jclass)
{
    return newJavaString(env, engine::Application::getSystemLanguageCode());
}

// Initialised with the program's static objects, so the table is handed over before startJavaSide
// binds the classes. The casts hide the function types from the compiler, so each signature must
// be matched to its function by hand: "(I[...)"-style text lists the Java arguments only, without
// JNIEnv and jclass.
const bool g_registered = addNativeMethods(
    kJavaSideClass,
    {
        {"nativeLog", "(ILjava/lang/String;Ljava/lang/String;)V", reinterpret_cast<void*>(&nativeLog)},
        {"nativeShowAlert", "(ILjava/lang/String;[Ljava/lang/String;)V", reinterpret_cast<void*>(&nativeShowAlert)},
        {"nativeFinish", "()V", reinterpret_cast<void*>(&nativeFinish)},
        {"nativeShowToast", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&nativeShowToast)},
        {"nativeAssetRoot", "()Ljava/lang/String;", reinterpret_cast<void*>(&nativeAssetRoot)},
        {"nativeSystemLanguage", "()Ljava/lang/String;", reinterpret_cast<void*>(&nativeSystemLanguage)},
    });

} // namespace

// A JNIEnv belongs to one thread, so ask for it on the thread that uses it and do not pass it on.
JNIEnv* getJavaEnv()
{
    return attachCurrentThread(getJavaVM(), "NativeThread");
}

void setAlertHandler(AlertHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_alertHandler = std::move(handler);
}

void finishActivity()
{
    // The activity's finish: the saves are flushed and the game ends on its own thread, after the
    // frame it is in.
    engine::Director::getInstance()->getScheduler()->performFunctionInGLThread([] {
        engine::SettingsStore::getInstance()->flush();
        engine::Director::getInstance()->end();
    });
}

void setToastHandler(ToastHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_toastHandler = std::move(handler);
}

bool waitForJavaSide(int timeoutMillis)
{
    // No thread is attached unless the launcher has started successfully.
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
        // The cast is needed because the argument travels through a variable argument list: "J"
        // makes the VM read 64 bits, and a plain int would supply only 32.
        idle = env->CallStaticBooleanMethod(entry, id, static_cast<jlong>(timeoutMillis)) == JNI_TRUE;
    }
    takePendingException(env);
    env->DeleteLocalRef(entry);
    // False covers a timeout as well as a method that is missing, so it does not prove that Java
    // is still busy.
    return idle;
}

} // namespace android
