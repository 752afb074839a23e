/*
 * Keeps tables of native methods by Java class name and binds them to their classes through JNI.
 * Static initialisers fill the registry with addNativeMethods(); registerAllNativeMethods() later
 * goes through the class names and binds each table. The registry's mutex guards every access to
 * the map, and tables are handed out as copies.
 */
#include "android/NativeMethods.h"

#include <map>
#include <mutex>

#include "android/AndroidLog.h"

namespace android {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::vector<NativeMethod>> tables;
};

// Built on first use: the tables arrive from other files' static initialisers.
Registry& registry()
{
    static Registry r;
    return r;
}

const char* const kTag = "JavaSide";

} // namespace

bool addNativeMethods(const std::string& className, const std::vector<NativeMethod>& methods)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A second table for the same class replaces the first; the two are not merged.
    r.tables[className] = methods;
    return true;
}

std::vector<NativeMethod> getNativeMethods(const std::string& className)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.tables.find(className);
    return it == r.tables.end() ? std::vector<NativeMethod>() : it->second;
}

bool registerNativeMethods(JNIEnv* env, jclass javaClass, const std::string& className,
                           const std::vector<NativeMethod>& methods)
{
    if (!env || !javaClass) return false;
    std::vector<JNINativeMethod> table;
    for (const NativeMethod& m : methods) {
        // Copies pointers, not text: the name and signature strings must stay alive until
        // RegisterNatives returns.
        table.push_back({const_cast<char*>(m.name), const_cast<char*>(m.signature), m.function});
    }
    if (env->RegisterNatives(javaClass, table.data(), static_cast<jint>(table.size())) != JNI_OK) {
        // A failed bind may leave a Java exception pending, which would upset the JNI calls for
        // the next class.
        if (env->ExceptionCheck()) env->ExceptionClear();
        __android_log_print(ANDROID_LOG_ERROR, kTag, "cannot bind the natives of %s", className.c_str());
        return false;
    }
    return true;
}

bool registerNativeMethods(JNIEnv* env, const std::string& className)
{
    if (!env) return false;
    jclass javaClass = env->FindClass(className.c_str());
    if (!javaClass) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        __android_log_print(ANDROID_LOG_ERROR, kTag, "Java class %s not found", className.c_str());
        return false;
    }
    bool bound = registerNativeMethods(env, javaClass, className, getNativeMethods(className));
    env->DeleteLocalRef(javaClass);
    return bound;
}

int registerAllNativeMethods(JNIEnv* env)
{
    std::vector<std::string> names;
    {
        // Only the names are gathered under the lock. registerNativeMethods() reaches
        // getNativeMethods(), which takes the same non-recursive mutex, so holding it through the
        // binding loop would deadlock.
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        for (const auto& entry : r.tables) names.push_back(entry.first);
    }
    int failed = 0;
    for (const std::string& name : names) {
        // One class that fails does not stop the others; the caller gets the number of failures, 0
        // when all were bound.
        if (!registerNativeMethods(env, name)) ++failed;
    }
    return failed;
}

} // namespace android
