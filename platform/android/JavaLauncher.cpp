/*
 * Brings up the Java half of the program. startJavaSide checks the jars, creates the VM, binds the
 * native methods and calls the launcher's static start method with the writable folder. It gives
 * up at the first step that fails, except that classes left without their natives only cause a
 * warning. The outcome is kept in one atomic flag, which isJavaSideStarted reads.
 */
#include "android/JavaLauncher.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>

#include "android/AndroidLog.h"
#include "android/JavaRuntime.h"
#include "android/JavaSide.h"
#include "android/JniException.h"
#include "android/JniString.h"
#include "android/NativeMethods.h"

namespace android {

namespace {

const char* const kLauncherClass = "com/lumo/salon/Launcher";
const char* const kTag = "JavaSide";

std::atomic<bool> g_started{false};

bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Every entry of a class path ("a.jar:b.jar") is a jar that exists.
bool jarsExist(const std::string& classPath)
{
    if (classPath.empty()) return false;
    // An empty entry fails the file test, so "a.jar:" and "a.jar::b.jar" are both refused.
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

// Calls a static method of the Java launcher; false (logged) when it is missing or throws.
bool callLauncher(JNIEnv* env, const char* method, const char* signature, jvalue* args)
{
    jclass entry = env->FindClass(kLauncherClass);
    if (!entry) {
        // A failed lookup leaves a Java exception pending, and it has to be taken before further
        // JNI calls are made.
        __android_log_print(ANDROID_LOG_ERROR, kTag, "Java class %s not found: %s", kLauncherClass,
                            takePendingException(env).c_str());
        return false;
    }
    bool done = false;
    jmethodID id = env->GetStaticMethodID(entry, method, signature);
    if (!id) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "Java method %s%s not found: %s", method, signature,
                            takePendingException(env).c_str());
    } else {
        // The VM reads as many values from args as the signature names, so the two must agree.
        env->CallStaticVoidMethodA(entry, id, args);
        // A void method returns nothing to test, so a pending exception is the only sign that it
        // failed.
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
    // This comes before createJavaVM because that can be tried only once in a process: after a
    // wrong path, a later call with the right one can still succeed.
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
    bool started = folder && callLauncher(env, "start", "(Ljava/lang/String;)V", args);
    if (folder) env->DeleteLocalRef(folder);
    // Set only once start has returned, so isJavaSideStarted is still false for code that start
    // itself calls.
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
    // The environment wins over the path built in, and a variable set to nothing counts as unset.
    // With neither, the result is empty, which startJavaSide refuses.
    const char* chosen = std::getenv("SALON_JAVA_JAR");
    if (chosen && *chosen) return chosen;
#ifdef SALON_JAVA_JAR
    return SALON_JAVA_JAR;
#else
    return std::string();
#endif
}

} // namespace android
