/*
 * Checks the JNI helper from the native side: attaching threads, converting texts, and holding
 * global references. The first test starts a thread of its own and asks Java for the names of its
 * threads, while it runs and after it has ended. The others work on the test thread and compare
 * contents and reference types directly through the JNI environment. Local references are mostly
 * deleted by hand, since native code that does not return to Java has no frame that would release
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "LumoFramework/ZembraLibrary/analytics/RVAnalysis.h"
#include "LumoFramework/ZembraLibrary/utils/JNIHelper.h"
#include "platform/android/JavaTestSupport.h"

using namespace testing_support;

namespace {

// The name Java gives the calling thread.
std::string javaThreadName(JNIEnv* env)
{
    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID current = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jmethodID getName = env->GetMethodID(threadClass, "getName", "()Ljava/lang/String;");
    // Java's own view of the current thread, so the name is the one given when the thread was
    // attached.
    jobject thread = env->CallStaticObjectMethod(threadClass, current);
    EXPECT_FALSE(env->ExceptionCheck());
    auto name = static_cast<jstring>(env->CallObjectMethod(thread, getName));
    EXPECT_FALSE(env->ExceptionCheck());
    std::string text = JNIHelper::toString(env, name);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(thread);
    env->DeleteLocalRef(threadClass);
    return text;
}

// How many live Java threads carry the name.
int liveJavaThreadsNamed(const std::string& wanted)
{
    JNIEnv* env = javaEnv();
    jclass threadClass = env->FindClass("java/lang/Thread");
    // The keys of this map are the live threads, so a thread that has been detached and is gone
    // does not appear.
    jmethodID all = env->GetStaticMethodID(threadClass, "getAllStackTraces", "()Ljava/util/Map;");
    jobject map = env->CallStaticObjectMethod(threadClass, all);
    EXPECT_FALSE(env->ExceptionCheck());
    jclass mapClass = env->FindClass("java/util/Map");
    jobject keys = env->CallObjectMethod(map, env->GetMethodID(mapClass, "keySet", "()Ljava/util/Set;"));
    EXPECT_FALSE(env->ExceptionCheck());
    jclass setClass = env->FindClass("java/util/Set");
    auto array = static_cast<jobjectArray>(
        env->CallObjectMethod(keys, env->GetMethodID(setClass, "toArray", "()[Ljava/lang/Object;")));
    EXPECT_FALSE(env->ExceptionCheck());
    jmethodID getName = env->GetMethodID(threadClass, "getName", "()Ljava/lang/String;");
    int found = 0;
    for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
        jobject thread = env->GetObjectArrayElement(array, i);
        auto name = static_cast<jstring>(env->CallObjectMethod(thread, getName));
        EXPECT_FALSE(env->ExceptionCheck());
        if (JNIHelper::toString(env, name) == wanted) ++found;
        // Released in each round so that the number of local references does not grow with the
        // number of threads.
        env->DeleteLocalRef(name);
        env->DeleteLocalRef(thread);
    }
    // The list type is spelled out because the elements have different JNI types, which all
    // convert to jobject.
    for (jobject local : std::initializer_list<jobject>{array, setClass, keys, mapClass, map, threadClass}) {
        env->DeleteLocalRef(local);
    }
    return found;
}

} // namespace

TEST(JNIHelper, AThreadJavaNeverSawIsAttachedAsNativeThreadAndStaysSoWhileItRuns)
{
    drainJavaCalls();
    std::string firstName, secondName;
    bool sameEnv = false;
    int whileRunning = 0;
    // The worker only stores what it sees, and the checks on those values follow after the join.
    std::thread worker([&] {
        JNIEnv* env = JNIHelper::getInstance()->getJNIEnv();
        // Inside the lambda this leaves only the worker's function. The names then stay empty and
        // the checks after the join fail.
        ASSERT_NE(env, nullptr);
        firstName = javaThreadName(env);
        // An ordinary bridge call in between, to show that it neither detaches the thread nor
        // changes its environment.
        RVAnalysis::getInstance()->sendEvent("from", "worker");
        sameEnv = JNIHelper::getInstance()->getJNIEnv() == env;
        secondName = javaThreadName(env);
        // Counted by the worker itself, so at least this one thread must be found.
        whileRunning = liveJavaThreadsNamed("NativeThread");
    });
    worker.join();
    EXPECT_EQ(firstName, "NativeThread");
    EXPECT_EQ(secondName, "NativeThread");
    EXPECT_TRUE(sameEnv);
    EXPECT_GE(whileRunning, 1);
    // With true, each recorded call begins with the name of the Java thread it ran on.
    EXPECT_EQ(drainJavaCalls(true), std::vector<std::string>{"NativeThread: sendEvent(from, worker, )"});
    // Detached when it ended: the VM does not keep a thread that is gone.
    EXPECT_EQ(liveJavaThreadsNamed("NativeThread"), 0);
}

TEST(JNIHelper, TextsCrossTheBorderUnchangedAndBrokenOnesSafely)
{
    JNIEnv* env = javaEnv();
    struct Case {
        std::string native;
        std::u16string java;
        std::string back;
    };
    // U+1F485 takes four bytes in UTF-8 but two UTF-16 units in Java. The zero byte needs explicit
    // lengths, or the literals would end at "a". The lone lead byte C3 is followed by a space, so
    // it becomes U+FFFD and comes back as EF BF BD, not as the original byte.
    const Case cases[] = {
        {"plain", u"plain", "plain"},
        {"视频暂时无法播放，请稍后再试！", u"视频暂时无法播放，请稍后再试！", "视频暂时无法播放，请稍后再试！"},
        // Past U+FFFF, where modified UTF-8 and UTF-8 part ways.
        {"nail \xF0\x9F\x92\x85", u"nail \U0001F485", "nail \xF0\x9F\x92\x85"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"bad \xC3 byte", u"bad \uFFFD byte", "bad \xEF\xBF\xBD byte"},
        {"", u"", ""},
    };
    for (const Case& c : cases) {
        jstring text = JNIHelper::newString(env, c.native);
        ASSERT_NE(text, nullptr);
        const jchar* chars = env->GetStringChars(text, nullptr);
        // Built from the length, because the characters from GetStringChars need not end in a zero
        // and one case contains a zero itself.
        std::u16string seen(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(env->GetStringLength(text)));
        env->ReleaseStringChars(text, chars);
        EXPECT_EQ(seen, c.java) << c.native;
        EXPECT_EQ(JNIHelper::toString(env, text), c.back);
        env->DeleteLocalRef(text);
    }
    // A null Java string reads as empty text.
    EXPECT_EQ(JNIHelper::toString(env, nullptr), "");
}

TEST(JNIHelper, GlobalReferencesOutliveTheirLocalAndNullStaysNull)
{
    JNIHelper* helper = JNIHelper::getInstance();
    EXPECT_EQ(helper->makeGlobalRef(nullptr), nullptr);
    JNIEnv* env = javaEnv();
    jobject global = helper->makeGlobalRef(env, JNIHelper::newString(env, "kept"));
    ASSERT_NE(global, nullptr);
    // The reference type is asked for directly, since a local reference would read back the same
    // text here.
    EXPECT_EQ(env->GetObjectRefType(global), JNIGlobalRefType);
    EXPECT_EQ(JNIHelper::toString(env, static_cast<jstring>(global)), "kept");
    helper->deleteGlobalRef(global);
    // Deleting null must be harmless, so callers need not test for it.
    helper->deleteGlobalRef(nullptr);
}

TEST(JNIHelper, ABridgeKeepsItsObjectsClassGloballyOrLogsItsTextAndKeepsWhatItHad)
{
    JNIHelper* helper = JNIHelper::getInstance();
    JNIEnv* env = javaEnv();
    jclass kept = nullptr;
    {
        LogCapture log;
        jobject text = JNIHelper::newString(env, "x");
        // Either a missing environment or a missing object is refused, each with the text its
        // caller passed in.
        EXPECT_FALSE(helper->keepClassOf(nullptr, text, kept, "no env Failed!"));
        EXPECT_FALSE(helper->keepClassOf(env, nullptr, kept, "no object Failed!"));
        env->DeleteLocalRef(text);
        EXPECT_EQ(log.jniErrors(), (std::vector<std::string>{"no env Failed!", "no object Failed!"}));
    }
    // A refused call leaves the caller's variable as it was.
    EXPECT_EQ(kept, nullptr);

    LogCapture log;
    jobject text = JNIHelper::newString(env, "x");
    ASSERT_TRUE(helper->keepClassOf(env, text, kept, "unused Failed!"));
    // The object goes away first, so the checks below show that the class reference does not
    // depend on it.
    env->DeleteLocalRef(text);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(env->GetObjectRefType(kept), JNIGlobalRefType);
    jclass stringClass = env->FindClass("java/lang/String");
    // Two references to one class may differ as pointers, so identity has to be asked of the VM.
    EXPECT_TRUE(env->IsSameObject(kept, stringClass));
    env->DeleteLocalRef(stringClass);
    // The failure text is logged only on failure.
    EXPECT_EQ(log.jniErrors(), std::vector<std::string>{});
    // The caller owns the global reference it was given and has to delete it.
    helper->deleteGlobalRef(env, kept);
}
