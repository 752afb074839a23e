/*
 * Drives JNIBridge over a real java.util.ArrayList, whose size shows independently whether a call
 * reached Java. A bridge is built from a table of methods, must be given its Java object by
 * initBridge() before calls get through, and falls back to defaults when it is not ready or when
 * Java throws. The tests follow it through these states: not initialised, failed, working, reset,
 * and entered with an exception already pending. LogCapture checks which texts each state logs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/JNIBridge.h"
#include "platform/android/JavaTestSupport.h"

using namespace testing_support;

namespace {

// A bridge over a java.util.ArrayList: its guard, calls and initialisation, seen from outside.
class ListBridge : public JNIBridge {
public:
    // Indexes into the method tables below, so the order must match the order of the rows.
    // kMissingThird has only three rows; with it only the indexes up to kSize are valid.
    enum Row : size_t {
        kAdd,
        kAddAt,
        kSize,
        kToString,
        kOptional
    };

    // Takes the table by reference to an array, so the number of rows is deduced and cannot
    // disagree with the table.
    template <size_t N>
    explicit ListBridge(const Method (&methods)[N]) : JNIBridge(kSetup, methods)
    {}
    // Tests may end with the bridge still initialised, so it lets go of its Java side here.
    ~ListBridge() { reset(javaEnv()); }

    using JNIBridge::callBoolean;
    using JNIBridge::callInt;
    using JNIBridge::callString;
    using JNIBridge::callVoid;
    using JNIBridge::initBridge;
    using JNIBridge::reset;
    // Shows whether the bridge still holds its Java class, which isInitialised() alone does not
    // tell after a failure.
    bool keepsClass() const { return m_jClass != nullptr; }

    // The first text is the one logged when initBridge() gets no Java object.
    static constexpr Setup kSetup{"list class Failed!", "list object Failed!", false};
};

// A row holds the method name, its JNI signature, the text for a failed lookup and the text for a
// call on a bridge that is not ready. Without the last text such a call stays silent; a null
// lookup text marks the method as optional.
const JNIBridge::Method kListMethods[] = {
    {"add", "(Ljava/lang/Object;)Z", "add Failed!", "add not ready"},
    {"add", "(ILjava/lang/Object;)V", "add at Failed!"},
    {"size", "()I", "size Failed!", "size not ready"},
    {"toString", "()Ljava/lang/String;", "toString Failed!"},
    // Optional: looked up when first called.
    {"trimToSize", "()V", nullptr, "trimToSize not ready"},
};

// The third row is not a method of the list.
const JNIBridge::Method kMissingThird[] = {
    {"add", "(Ljava/lang/Object;)Z", "add Failed!", "add not ready"},
    {"add", "(ILjava/lang/Object;)V", "add at Failed!"},
    {"sizeOfNothing", "()I", "sizeOfNothing Failed!", "size not ready"},
};

// An optional method the list does not have.
const JNIBridge::Method kOptionalMissing[] = {
    {"add", "(Ljava/lang/Object;)Z", "add Failed!"},
    {"add", "(ILjava/lang/Object;)V", "add at Failed!"},
    {"size", "()I", "size Failed!"},
    {"toString", "()Ljava/lang/String;", "toString Failed!"},
    {"flyAway", "()V", nullptr, "flyAway not ready"},
};

// Gives each test a new empty list, and checks afterwards that no exception was left pending on
// the thread.
class JNIBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        JNIEnv* env = javaEnv();
        jclass listClass = env->FindClass("java/util/ArrayList");
        jobject local = env->NewObject(listClass, env->GetMethodID(listClass, "<init>", "()V"));
        ASSERT_EQ(android::takePendingException(env), "");
        // A global reference keeps the list alive for the whole test, whatever happens to the
        // local references handed to the bridge.
        list = env->NewGlobalRef(local);
        env->DeleteLocalRef(local);
        env->DeleteLocalRef(listClass);
    }
    void TearDown() override
    {
        EXPECT_FALSE(javaEnv()->ExceptionCheck());
        javaEnv()->DeleteGlobalRef(list);
    }

    // A fresh local reference to the list, as a native init receives its Java object.
    jobject listObject() { return javaEnv()->NewLocalRef(list); }

    // The list's size, asked without the bridge.
    int sizeOfList()
    {
        JNIEnv* env = javaEnv();
        jclass listClass = env->GetObjectClass(list);
        int size = env->CallIntMethod(list, env->GetMethodID(listClass, "size", "()I"));
        env->DeleteLocalRef(listClass);
        return size;
    }

    // Leaves an exception pending on this thread, as a careless caller of the bridge might.
    void throwPending(const char* message)
    {
        JNIEnv* env = javaEnv();
        jclass exceptionClass = env->FindClass("java/lang/IllegalStateException");
        ASSERT_EQ(env->ThrowNew(exceptionClass, message), 0);
        // Deleting a local reference is one of the few JNI calls allowed while an exception is
        // pending.
        env->DeleteLocalRef(exceptionClass);
        ASSERT_TRUE(env->ExceptionCheck());
    }

    jobject list = nullptr;
};

bool anyLineHas(const std::vector<std::string>& lines, const std::string& part)
{
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

} // namespace

TEST_F(JNIBridgeTest, AnUninitialisedBridgeAnswersItsDefaultsAndLogsOnlyTheNotReadyTexts)
{
    ListBridge bridge(kListMethods);
    LogCapture log;
    EXPECT_FALSE(bridge.isInitialised());
    // The same call with both defaults shows that the answer is the caller's value and not a fixed
    // one.
    EXPECT_TRUE(bridge.callBoolean(ListBridge::kAdd, true, "a"));
    EXPECT_FALSE(bridge.callBoolean(ListBridge::kAdd, false, "a"));
    EXPECT_EQ(bridge.callInt(ListBridge::kSize), 0);
    EXPECT_EQ(bridge.callString(ListBridge::kToString), "");
    bridge.callVoid(ListBridge::kAddAt, 0, "a");
    bridge.callVoid(ListBridge::kOptional);
    // Six calls but four lines: the rows for toString and the indexed add have no text for this
    // state.
    EXPECT_EQ(log.jniErrors(),
              (std::vector<std::string>{"add not ready", "add not ready", "size not ready", "trimToSize not ready"}));
    EXPECT_EQ(sizeOfList(), 0);
}

TEST_F(JNIBridgeTest, AFailedInitialisationLogsItsTextOnceAndLeavesTheBridgeInert)
{
    ListBridge bridge(kMissingThird);
    {
        LogCapture log;
        EXPECT_FALSE(bridge.initBridge(javaEnv(), listObject()));
        EXPECT_EQ(log.jniErrors(), std::vector<std::string>{"sizeOfNothing Failed!"});
    }
    EXPECT_FALSE(bridge.isInitialised());
    // The class is taken before the methods are looked up, so a failure must also give it back.
    EXPECT_FALSE(bridge.keepsClass());
    // The rows found before the missing one are dropped with it.
    LogCapture log;
    EXPECT_FALSE(bridge.callBoolean(ListBridge::kAdd, false, "a"));
    bridge.callVoid(ListBridge::kAddAt, 0, "a");
    // Two calls but one line, since only the first row has a text. The size check below shows that
    // neither call reached the list.
    EXPECT_EQ(log.jniErrors(), std::vector<std::string>{"add not ready"});
    EXPECT_EQ(sizeOfList(), 0);

    // No Java object: the class text.
    LogCapture noObject;
    // A bridge that has failed once may be initialised again, and the null object is refused
    // before any method is looked up.
    EXPECT_FALSE(bridge.initBridge(javaEnv(), nullptr));
    EXPECT_EQ(noObject.jniErrors(), std::vector<std::string>{"list class Failed!"});
    EXPECT_FALSE(bridge.isInitialised());
}

TEST_F(JNIBridgeTest, AnInitialisedBridgeCallsJavaAndAThrownExceptionAnswersTheDefault)
{
    ListBridge bridge(kListMethods);
    ASSERT_TRUE(bridge.initBridge(javaEnv(), listObject()));
    EXPECT_TRUE(bridge.keepsClass());
    // Text outside ASCII goes in as an argument here and comes back through toString() below.
    EXPECT_TRUE(bridge.callBoolean(ListBridge::kAdd, false, "艾玛"));
    EXPECT_EQ(bridge.callInt(ListBridge::kSize), 1);
    EXPECT_EQ(bridge.callString(ListBridge::kToString), "[艾玛]");
    bridge.callVoid(ListBridge::kOptional);
    {
        LogCapture log;
        // Out of range: the list throws.
        bridge.callVoid(ListBridge::kAddAt, 5, "b");
        // Index 5 is past the end of a list of one element. The exception yields a single log
        // line, and the size checked below stays 1.
        EXPECT_EQ(log.jniErrors().size(), 1u);
        EXPECT_TRUE(anyLineHas(log.jniErrors(), "JNI call add threw java.lang.IndexOutOfBoundsException"));
    }
    EXPECT_FALSE(javaEnv()->ExceptionCheck());
    EXPECT_EQ(sizeOfList(), 1);

    bridge.reset(javaEnv());
    EXPECT_FALSE(bridge.isInitialised());
    // After a reset the answer is the default 0 although the list still holds one element.
    EXPECT_EQ(bridge.callInt(ListBridge::kSize), 0);
}

TEST_F(JNIBridgeTest, AnExceptionLeftPendingIsClearedBeforeTheNextLookupOrCall)
{
    ListBridge bridge(kListMethods);
    // Taken before the exception is thrown, because NewLocalRef may not be called while one is
    // pending.
    jobject object = listObject();
    throwPending("left by the caller");
    {
        LogCapture log;
        ASSERT_TRUE(bridge.initBridge(javaEnv(), object));
        // The leftover exception is logged as pending and does not make the initialisation fail.
        EXPECT_TRUE(anyLineHas(log.jniErrors(), "java.lang.IllegalStateException: left by the caller pending"));
    }
    throwPending("left again");
    {
        LogCapture log;
        // The call still goes through and returns Java's own answer, since the default passed is
        // false.
        EXPECT_TRUE(bridge.callBoolean(ListBridge::kAdd, false, "a"));
        EXPECT_TRUE(anyLineHas(log.jniErrors(), "java.lang.IllegalStateException: left again pending"));
    }
    // The optional method's lookup comes after the pending exception is gone.
    throwPending("before a lookup");
    {
        LogCapture log;
        bridge.callVoid(ListBridge::kOptional);
        // Exactly one line: the old exception is reported, and the lookup of trimToSize then
        // succeeds without a text of its own.
        EXPECT_EQ(log.jniErrors().size(), 1u);
        EXPECT_TRUE(anyLineHas(log.jniErrors(), "before a lookup pending"));
    }
    EXPECT_EQ(sizeOfList(), 1);
}

TEST_F(JNIBridgeTest, AMissingOptionalMethodIsClearedLoggedAndLeavesTheRestWorking)
{
    ListBridge bridge(kOptionalMissing);
    // The missing optional row does not fail the start, because it is not looked up until it is
    // called.
    ASSERT_TRUE(bridge.initBridge(javaEnv(), listObject()));
    {
        LogCapture log;
        bridge.callVoid(ListBridge::kOptional);
        // A failed GetMethodID leaves a NoSuchMethodError pending. It has to be logged and
        // cleared, or the calls that follow would run with it.
        EXPECT_TRUE(anyLineHas(log.jniErrors(), "java.lang.NoSuchMethodError"));
        EXPECT_TRUE(anyLineHas(log.jniErrors(), "flyAway not ready"));
    }
    EXPECT_FALSE(javaEnv()->ExceptionCheck());
    EXPECT_TRUE(bridge.callBoolean(ListBridge::kAdd, false, "a"));
    EXPECT_EQ(bridge.callInt(ListBridge::kSize), 1);
}
