/*
 * Follows a picture from sharing to result: it is saved as a PNG named after the current
 * millisecond, its path goes to Java, and a number comes back through a callback on a Java thread.
 * The fixture's callback stores the numbers under a lock, and tests that share a picture wait for
 * the Java side before reading them. An overridden engine clock makes the file names predictable.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LumoFramework/ZembraLibrary/share/RVSocialNetwork.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/renderer/Image.h"
#include "platform/android/JavaTestSupport.h"

using namespace testing_support;

namespace {

const char* const kShare = "com/lumo/salon/share/SocialNetworkCenter";

// One pixel of four bytes. The autorelease pool takes over the reference from new, so callers must
// not release the image; TearDown drains the pool.
engine::Image* makeImage()
{
    static const unsigned char pixels[] = {1, 2, 3, 255};
    auto* image = new engine::Image();
    image->initWithRawData(pixels, sizeof(pixels), 1, 1, 8);
    image->autorelease();
    return image;
}

bool fileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

class Share : public ::testing::Test {
protected:
    void SetUp() override
    {
        drainJavaCalls();
        RVSocialNetwork::getInstance()->setOnSocialNeworkResult([this](int result) {
            // Results arrive on a Java thread, so the lists are guarded against the test thread
            // reading them at the same moment.
            std::lock_guard<std::mutex> lock(mutex);
            results.push_back(result);
            threads.push_back(std::this_thread::get_id());
        });
    }
    void TearDown() override
    {
        // Waits first, while the function and the fixture still exist, because a test may end with
        // results still on their way. Only then is the function that captures the fixture taken
        // away.
        android::waitForJavaSide(5000);
        RVSocialNetwork::getInstance()->setOnSocialNeworkResult({});
        engine::setTimeOverrideMillis(-1);
        engine::AutoreleasePool::getInstance().drain();
        callStatic("com/lumo/salon/systemfunction/RVSystemFunction", "setSdCardPath", "(Ljava/lang/String;)V",
                   static_cast<jstring>(nullptr));
    }
    std::vector<int> takeResults()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<int> out;
        // Swapping empties the store, so each call returns just the results since the last one.
        out.swap(results);
        return out;
    }

    std::mutex mutex;
    std::vector<int> results;
    std::vector<std::thread::id> threads;
};

std::vector<std::string> shareCalls()
{
    std::vector<std::string> out;
    for (const std::string& call : drainJavaCalls()) {
        if (call.rfind("shareWithImage", 0) == 0) out.push_back(call);
    }
    return out;
}

} // namespace

TEST_F(Share, APictureIsSavedHandedToJavaAndTheResultArrivesOnAJavaThread)
{
    engine::setTimeOverrideMillis(1700000000321);
    RVSocialNetwork::getInstance()->shareWithImage(makeImage());
    const std::string path = JavaSideEnvironment::writablePath() + "sdcard/share/1700000000321.png";
    EXPECT_EQ(shareCalls(), std::vector<std::string>{"shareWithImage(" + path + ")"});
    // Ends the test on a timeout, before the results and thread ids are read.
    ASSERT_TRUE(android::waitForJavaSide(5000));
    EXPECT_EQ(takeResults(), std::vector<int>{1});
    EXPECT_NE(threads.at(0), std::this_thread::get_id());
    EXPECT_TRUE(fileExists(JavaSideEnvironment::picturesPath() + "Shares/1700000000321.png"));
}

TEST_F(Share, TwoSharesInOneMillisecondHandJavaTheSameFileTwice)
{
    engine::setTimeOverrideMillis(1700000000777);
    RVSocialNetwork::getInstance()->shareWithImage(makeImage());
    RVSocialNetwork::getInstance()->shareWithImage(makeImage());
    const std::string call =
        "shareWithImage(" + JavaSideEnvironment::writablePath() + "sdcard/share/1700000000777.png)";
    EXPECT_EQ(shareCalls(), (std::vector<std::string>{call, call}));
}

TEST_F(Share, AFailedSaveSharesNothingAndReportsNothing)
{
    JavaString none("");
    callStatic("com/lumo/salon/systemfunction/RVSystemFunction", "setSdCardPath", "(Ljava/lang/String;)V",
               static_cast<jstring>(none));
    RVSocialNetwork::getInstance()->shareWithImage(makeImage());
    RVSocialNetwork::getInstance()->shareWithImage(nullptr);
    EXPECT_EQ(shareCalls(), std::vector<std::string>{});
    // Waits although nothing is expected, so that a late result would still be caught.
    ASSERT_TRUE(android::waitForJavaSide(5000));
    EXPECT_EQ(takeResults(), std::vector<int>{});
}

TEST_F(Share, AResultIsPassedOnUnchangedOrLoggedOnceAndDroppedWithoutAFunction)
{
    {
        LogCapture log;
        callStatic(kShare, "fireShareResult", "(I)V", 7);
        EXPECT_EQ(takeResults(), std::vector<int>{7});
        // The line appears twice when the result is passed on; below, without a function, it
        // appears once.
        EXPECT_EQ(log.count("E/from jni: RVSocialNetworkJNI::onNetworkResult"), 2);
    }
    RVSocialNetwork::getInstance()->setOnSocialNeworkResult({});
    LogCapture log;
    callStatic(kShare, "fireShareResult", "(I)V", -3);
    EXPECT_EQ(log.count("E/from jni: RVSocialNetworkJNI::onNetworkResult"), 1);
    EXPECT_EQ(takeResults(), std::vector<int>{});
}
