#pragma once
// A test program that includes this header runs with the application's Java side: one Java VM for
// the whole program (a process holds one), started with -Xcheck:jni on the Java side's jar and the
// test wrappers' jar, a fresh writable folder and an album of its own. The VM's own warnings (the
// -Xcheck:jni reports) fail the program.

#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "android/JavaLauncher.h"
#include "android/JavaRuntime.h"
#include "android/JavaSide.h"
#include "android/JniException.h"
#include "android/JniString.h"
#include "android/NativeMethods.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace testing_support {

class JavaSideEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        android::setJavaVMOutputObserver([this](const std::string& line) {
            if (line.find("in native method") == std::string::npos) return;
            std::lock_guard<std::mutex> lock(_mutex);
            _jniWarnings.push_back(line);
        });
        engine::FileUtils::getInstance()->setWritablePath(writablePath());
        engine::SettingsStore::getInstance()->reload();
        std::string jar = android::defaultJarPath();
        std::string testJar = jar.substr(0, jar.rfind('/') + 1) + "salon-java-tests.jar";
        // No JVM or no jars: every test of the program skips (and fails a CI run, see CiRun.h).
        if (!android::startJavaSide(jar + ":" + testJar, writablePath(), {"-Xcheck:jni"}))
            GTEST_SKIP() << "no JVM: the Java side did not start from " << jar << " (its reason is logged above)";
        JNIEnv* env = android::getJavaEnv();
        jclass entry = env->FindClass("com/lumo/salon/JavaSide");
        jstring pictures = android::newJavaString(env, picturesPath());
        env->CallStaticVoidMethod(entry, env->GetStaticMethodID(entry, "setPicturesFolder", "(Ljava/lang/String;)V"),
                                  pictures);
        ASSERT_EQ(android::takePendingException(env), "");
        env->DeleteLocalRef(pictures);
        env->DeleteLocalRef(entry);
    }

    void TearDown() override
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            for (const std::string& warning : _jniWarnings) ADD_FAILURE() << "the VM reported: " << warning;
        }
        // Java's own threads may still write into the folder until they are idle.
        android::waitForJavaSide(5000);
        folderSlot().reset();
    }

    static std::string writablePath() { return folder().path() + "writable/"; }
    static std::string picturesPath() { return folder().path() + "Pictures/BeautySalon/"; }

private:
    static std::unique_ptr<TempDir>& folderSlot()
    {
        static std::unique_ptr<TempDir> dir(new TempDir());
        return dir;
    }
    static TempDir& folder() { return *folderSlot(); }

    std::mutex _mutex;
    std::vector<std::string> _jniWarnings;
};

inline ::testing::Environment* const kJavaSideEnvironment =
    ::testing::AddGlobalTestEnvironment(new JavaSideEnvironment);

// The main thread's environment (the thread that started the VM).
inline JNIEnv* javaEnv()
{
    return android::getJavaEnv();
}

// Calls a static Java method returning void or boolean, failing the test on an exception.
template <class... Args>
void callStatic(const char* className, const char* method, const char* signature, Args... args)
{
    JNIEnv* env = javaEnv();
    jclass cls = env->FindClass(className);
    ASSERT_NE(cls, nullptr) << className << " " << android::takePendingException(env);
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    ASSERT_NE(id, nullptr) << method << " " << android::takePendingException(env);
    env->CallStaticVoidMethod(cls, id, args...);
    std::string thrown = android::takePendingException(env);
    EXPECT_EQ(thrown, "") << method;
    env->DeleteLocalRef(cls);
}

// A Java string for a test argument, deleted when it goes out of scope (the main thread has no
// native frame that would free it).
class JavaString {
public:
    explicit JavaString(const std::string& text) : _text(android::newJavaString(javaEnv(), text)) {}
    ~JavaString() { javaEnv()->DeleteLocalRef(_text); }
    JavaString(const JavaString&) = delete;
    JavaString& operator=(const JavaString&) = delete;
    operator jstring() const { return _text; }

private:
    jstring _text;
};

// The Java side's record of the calls it received, oldest first, emptied by the read.
inline std::vector<std::string> drainJavaCalls(bool withThreads = false)
{
    JNIEnv* env = javaEnv();
    jclass cls = env->FindClass("com/lumo/salon/CallRecord");
    jmethodID id = env->GetStaticMethodID(cls, withThreads ? "drainWithThreads" : "drain", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(cls, id));
    EXPECT_EQ(android::takePendingException(env), "");
    std::vector<std::string> calls;
    jsize count = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        calls.push_back(android::toUtf8(env, item));
        env->DeleteLocalRef(item);
    }
    if (array) env->DeleteLocalRef(array);
    env->DeleteLocalRef(cls);
    return calls;
}

// The same calls as Java's own UTF-16 texts, read without the code under test's conversions.
inline std::vector<std::u16string> drainJavaCallsUtf16()
{
    JNIEnv* env = javaEnv();
    jclass cls = env->FindClass("com/lumo/salon/CallRecord");
    jmethodID id = env->GetStaticMethodID(cls, "drain", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(cls, id));
    EXPECT_EQ(android::takePendingException(env), "");
    std::vector<std::u16string> calls;
    jsize count = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        const jchar* chars = env->GetStringChars(item, nullptr);
        calls.emplace_back(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(env->GetStringLength(item)));
        env->ReleaseStringChars(item, chars);
        env->DeleteLocalRef(item);
    }
    if (array) env->DeleteLocalRef(array);
    env->DeleteLocalRef(cls);
    return calls;
}

// Starts a wrapper of the test jar ("com/lumo/salon/testing/AdsMissingThird") whose native init is
// the one of a real wrapper class: the bridge then initialises from the test wrapper.
inline void startTestWrapper(const char* testClass, const char* realClass, const char* nativeInit)
{
    JNIEnv* env = javaEnv();
    jclass cls = env->FindClass(testClass);
    ASSERT_NE(cls, nullptr) << android::takePendingException(env);
    std::vector<android::NativeMethod> init;
    for (const android::NativeMethod& m : android::getNativeMethods(realClass)) {
        if (std::string(m.name) == nativeInit) init.push_back(m);
    }
    ASSERT_EQ(init.size(), 1u);
    ASSERT_TRUE(android::registerNativeMethods(env, cls, testClass, init));
    jmethodID constructor = env->GetMethodID(cls, "<init>", "()V");
    jobject wrapper = env->NewObject(cls, constructor);
    ASSERT_EQ(android::takePendingException(env), "");
    jmethodID start = env->GetMethodID(cls, "start", "()V");
    env->CallVoidMethod(wrapper, start);
    EXPECT_EQ(android::takePendingException(env), "");
    env->DeleteLocalRef(wrapper);
    env->DeleteLocalRef(cls);
}

// Starts a real wrapper again ("com/lumo/salon/analytics/RVAnalytics"), as the Java side does.
inline void restartWrapper(const char* className)
{
    callStatic(className, "start", "()V");
}

// Runs the GL thread's posted work once, as one frame does.
inline void runFrame()
{
    engine::Director::getInstance()->getScheduler()->update(1.0f / 60.0f);
}

} // namespace testing_support
