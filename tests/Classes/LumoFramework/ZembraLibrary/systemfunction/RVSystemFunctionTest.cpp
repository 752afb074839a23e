/*
 * Drives RVSystemFunction against a Java side that records its calls as text, and checks both what
 * Java was asked and what came back to C++. A typical test prepares Java's answers through
 * setNetwork or setSdCard, calls system, then compares drainJavaCalls() with the expected list,
 * order included. Results that arrive on another thread are awaited with waitForJavaSide before
 * they are read. Clock, card path and network answer outlive a test, so TearDown puts them back,
 * and tests that destroy or replace the Java wrapper restart it before they end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "LumoFramework/ZembraLibrary/systemfunction/android/SystemFunctionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/renderer/Image.h"
#include "platform/android/JavaTestSupport.h"

using namespace testing_support;

namespace {

const char* const kSystem = "com/lumo/salon/systemfunction/RVSystemFunction";

// A folder of that name, or a path that stat cannot read, gives false.
bool fileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The state is the name of a static field of java.lang.Boolean, "TRUE" or "FALSE". A null state
// hands Java a null object instead, which is how TearDown clears the answer.
void setNetwork(const char* state)
{
    JNIEnv* env = javaEnv();
    jobject value = nullptr;
    jclass booleanClass = env->FindClass("java/lang/Boolean");
    if (state)
        value =
            env->GetStaticObjectField(booleanClass, env->GetStaticFieldID(booleanClass, state, "Ljava/lang/Boolean;"));
    callStatic(kSystem, "setNetworkAvailable", "(Ljava/lang/Boolean;)V", value);
    // Local references made from native code stay until control returns to Java or the thread
    // detaches, so they are deleted by hand here.
    if (value) env->DeleteLocalRef(value);
    env->DeleteLocalRef(booleanClass);
}

// Null and "" are different inputs: null passes a Java null, while "" passes a real, empty path,
// which the failing save test relies on.
void setSdCard(const char* path)
{
    if (!path) return callStatic(kSystem, "setSdCardPath", "(Ljava/lang/String;)V", static_cast<jstring>(nullptr));
    JavaString text(path);
    callStatic(kSystem, "setSdCardPath", "(Ljava/lang/String;)V", static_cast<jstring>(text));
}

// The 16 bytes are 2 x 2 pixels of four channels. The second pixel, at (1, 0), has alpha 128,
// which the album test reads back from the saved file. The image is autoreleased, so callers pass
// it on without owning it, and it must not be used after the pool is drained.
engine::Image* makeImage()
{
    static const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 255};
    auto* image = new engine::Image();
    image->initWithRawData(pixels, sizeof(pixels), 2, 2, 8);
    image->autorelease();
    return image;
}

class SystemFunction : public ::testing::Test {
protected:
    // Drops calls recorded earlier, since the tests compare the whole list and not just their own
    // additions.
    void SetUp() override { drainJavaCalls(); }
    void TearDown() override
    {
        engine::setTimeOverrideMillis(-1);
        engine::AutoreleasePool::getInstance().drain();
        setSdCard(nullptr);
        setNetwork(nullptr);
        // Comes last so that Java work still under way is given time to end before the next test
        // starts recording.
        android::waitForJavaSide(5000);
    }
    RVSystemFunction system;
};

} // namespace

TEST_F(SystemFunction, TheThreeRatingCallsAllEndInJavasRating)
{
    system.rating();
    system.goToStoreAndRateUs();
    system.rateUs();
    EXPECT_EQ(drainJavaCalls(), (std::vector<std::string>{"rating()", "rating()", "rating()"}));
}

TEST_F(SystemFunction, TheStoreVisitIsReportedOnAJavaThreadAndAnEmptyFunctionKeepsTheStoredOne)
{
    // An empty function while this test has stored none yet. Its visit is waited for before the
    // counter exists, so it cannot add to the counts below.
    system.go2MarketDetail({});
    ASSERT_TRUE(android::waitForJavaSide(5000));

    // Atomic because the callback runs on a Java thread while this thread reads the values.
    std::atomic<int> reports{0};
    std::atomic<bool> onMainThread{false};
    const std::thread::id main = std::this_thread::get_id();
    system.go2MarketDetail([&] {
        ++reports;
        if (std::this_thread::get_id() == main) onMainThread = true;
    });
    ASSERT_TRUE(android::waitForJavaSide(5000));
    EXPECT_EQ(reports, 1);
    // Passing an empty function does not clear the stored one, so the earlier lambda runs again
    // and the count goes from 1 to 2.
    system.go2MarketDetail({});
    ASSERT_TRUE(android::waitForJavaSide(5000));
    EXPECT_EQ(reports, 2);
    // Fires the report from Java without a store visit. The count is read with no further wait, so
    // the report has to be finished when callStatic returns. The list below still holds three
    // visits, not four.
    callStatic(kSystem, "fireRatingResult", "()V");
    EXPECT_EQ(reports, 3);
    EXPECT_FALSE(onMainThread);
    EXPECT_EQ(drainJavaCalls(),
              (std::vector<std::string>{"go2MarketDetail()", "go2MarketDetail()", "go2MarketDetail()"}));
}

TEST_F(SystemFunction, SavingToTheAlbumWritesTheMillisecondFileKeepsItsPathAndAddsItToTheAlbum)
{
    // The clock value becomes the file name, so a fixed time makes the whole path predictable.
    engine::setTimeOverrideMillis(1700000000123);
    std::vector<bool> results;
    LogCapture log;
    system.saveToAlbum(
        makeImage(), [&](bool saved) { results.push_back(saved); }, "share");
    const std::string card = JavaSideEnvironment::writablePath() + "sdcard";
    const std::string path = card + "/share/1700000000123.png";
    // Read straight after the call, so the callback must have run before saveToAlbum returned.
    EXPECT_EQ(results, std::vector<bool>{true});
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("1234" + path), std::string::npos) << line;
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("ShareAndroid"), path);
    // One save asks for the card path twice and requests the gallery refresh last, once the file
    // exists. Caching the path would change this list.
    EXPECT_EQ(drainJavaCalls(),
              (std::vector<std::string>{"getSdCardPath()", "getSdCardPath()", "refreshDCIM(" + path + ")"}));

    engine::Image saved;
    ASSERT_TRUE(saved.initWithImageFile(path));
    EXPECT_EQ(saved.getWidth(), 2);
    EXPECT_EQ(saved.getPixel(1, 0).a, 128) << "saved with its alpha";
    // The album copy keeps only the file name; the "share" folder is not part of its path.
    EXPECT_TRUE(fileExists(JavaSideEnvironment::picturesPath() + "1700000000123.png"));

    // The same millisecond: the same file, written again.
    system.saveToAlbum(
        makeImage(), [&](bool saved) { results.push_back(saved); }, "share");
    // Writing over an existing file also counts as a success, so the second callback adds another
    // true.
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("ShareAndroid"), path);
}

TEST_F(SystemFunction, WithoutAWritableSdCardTheSaveFailsAndNothingIsWrittenAtTheRoot)
{
    engine::setTimeOverrideMillis(1700000000999);
    std::vector<bool> results;
    // With an empty card path the target becomes "/share/1700000000999.png", directly under the
    // file system root.
    setSdCard("");
    system.saveToAlbum(
        makeImage(), [&](bool saved) { results.push_back(saved); }, "share");
    EXPECT_FALSE(fileExists("/share/1700000000999.png"));
    // The path is stored even though the save failed, so a value under this key does not prove
    // that the file exists.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("ShareAndroid"), "/share/1700000000999.png");
    EXPECT_EQ(drainJavaCalls().back(), "refreshDCIM(/share/1700000000999.png)") << "the gallery is still asked";

    // A card that is a file, not a folder.
    const std::string blocker = JavaSideEnvironment::writablePath() + "not-a-card";
    // The path now names a regular file, so no "share" folder can be made below it and the save
    // fails for a different reason than with the empty path.
    std::ofstream(blocker) << "x";
    setSdCard(blocker.c_str());
    system.saveToAlbum(
        makeImage(), [&](bool saved) { results.push_back(saved); }, "share");
    // Checks both failures at once: each save must report false exactly once.
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("ShareAndroid"),
              blocker + "/share/1700000000999.png");
}

TEST_F(SystemFunction, AssetFilesAreCountedInsideTheAssetFolderOnly)
{
    TempDir assets;
    const std::string icons = assets.path() + "content/makeup/icon/";
    engine::FileUtils::getInstance()->createDirectory(icons + "sub");
    // The folder ends up with five entries: three plain files, one dot file and the folder "sub".
    // Only the three plain files are counted.
    for (const char* name : {"1.png", "2.png", "3.png", ".hidden"}) std::ofstream(icons + name) << "x";
    // The asset root belongs to a shared instance, so it is put back at the end. The checks in
    // between are EXPECTs, which let the body run on to that line after a failure.
    const std::string previous = engine::FileUtils::getInstance()->getAssetRoot();
    engine::FileUtils::getInstance()->setAssetRoot(assets.path());

    EXPECT_EQ(system.listAssetFiles("content/makeup/icon"), 3);
    EXPECT_EQ(system.listAssetFiles("content/makeup/missing"), 0);
    // A ".." is accepted as long as the path stays below the asset root. "content/../../" climbs
    // one level above it and counts as 0.
    EXPECT_EQ(system.listAssetFiles("content/makeup/../makeup/icon"), 3);
    EXPECT_EQ(system.listAssetFiles("content/../../"), 0);
    EXPECT_EQ(system.listAssetFiles(icons), 0) << "absolute paths are not asset names";

    engine::FileUtils::getInstance()->setAssetRoot(previous);
}

TEST_F(SystemFunction, TheNewsPageIgnoresItsMode)
{
    LogCapture log;
    system.showNewsBlast(NEWS_BLAST_MODE_DEFAULT);
    system.showNewsBlast(static_cast<NewsBlastMode>(3));
    EXPECT_EQ(drainJavaCalls(), (std::vector<std::string>{"newsBlast()", "newsBlast()"}));
    // The logged text is the function's signature as GCC and Clang spell it, so changing the
    // parameter list or return type breaks this count.
    EXPECT_EQ(log.count("virtual void RVSystemFunction::showNewsBlast(NewsBlastMode)"), 2);
}

TEST_F(SystemFunction, JavasAnswersReachTheGame)
{
    setNetwork("FALSE");
    EXPECT_FALSE(system.checkNetworkAvailable());
    setNetwork("TRUE");
    EXPECT_TRUE(system.checkNetworkAvailable());
    EXPECT_FALSE(system.isTablet());
    EXPECT_EQ(system.densityScale(), 1.0f);
    EXPECT_EQ(system.getAppVersionString(), "1.0.0");
    system.setMultipleTouchEnabled(false);
    EXPECT_FALSE(system.isMultipleTouchEnabled());
    system.setMultipleTouchEnabled(true);
    EXPECT_TRUE(system.isMultipleTouchEnabled());
    // The toast leaves no entry in the list below, while sendEmail appears there under its Java
    // name, sendMailByIntent.
    system.makeToast("nothing");
    system.showPrivacy();
    system.showOfficalWebsite();
    system.sendEmail("subject", "body");
    EXPECT_EQ(drainJavaCalls(),
              (std::vector<std::string>{"checkNetworkAvailable()", "checkNetworkAvailable()", "isTabletAvailable()",
                                        "densityScale()", "getAppVersionString()", "setMultipleTouchEnabled(false)",
                                        "isMultipleTouchEnabled()", "setMultipleTouchEnabled(true)",
                                        "isMultipleTouchEnabled()", "showPrivacy()", "showOfficalWebsite()",
                                        "sendMailByIntent(subject, body)"}));
}

TEST_F(SystemFunction, NullTextsFromJavaReadAsEmpty)
{
    // A substitute Java class answers with null texts, which the getters must turn into empty
    // strings. The regular class is started again before the test ends.
    startTestWrapper("com/lumo/salon/testing/NullSystemFunction", SystemFunctionManager::kJavaClass, "nativeInit");
    EXPECT_EQ(system.getSDCardPath(), "");
    EXPECT_EQ(system.getAppVersionString(), "");
    restartWrapper(SystemFunctionManager::kJavaClass);
}

TEST_F(SystemFunction, AlertTextsReachTheDesktopProgramUnchanged)
{
    std::vector<std::string> shown;
    // The handler refers to the local vector, so it is removed before the vector goes. Since it is
    // removed right after the second dialog, both dialogs must reach it before popAlertDialog
    // returns.
    android::setAlertHandler(
        [&](const std::string& message, const std::vector<std::string>& buttons, const android::AlertAnswer&) {
            std::string line = message;
            for (const std::string& button : buttons) line += "|" + button;
            shown.push_back(line);
        });
    system.popAlertDialog("确认退出游戏吗？", "取消");
    // JNI's modified UTF-8 has no four-byte sequences, so this text shows that the conversion
    // copes with them. The empty second text adds no button and leaves only OK.
    system.popAlertDialog("nail \xF0\x9F\x92\x85", "");
    android::setAlertHandler({});
    EXPECT_EQ(shown, (std::vector<std::string>{"确认退出游戏吗？|OK|取消", "nail \xF0\x9F\x92\x85|OK"}));
}

TEST_F(SystemFunction, AfterJavaDestroysTheBridgeItIsInertAndTheNetworkQuestionAnswersTrue)
{
    // Java is set to answer FALSE first, so a true after the destroy can only be the fallback of
    // the C++ side.
    setNetwork("FALSE");
    EXPECT_FALSE(system.checkNetworkAvailable());
    callStatic(kSystem, "destroy", "()V");
    {
        LogCapture log;
        EXPECT_TRUE(system.checkNetworkAvailable());
        EXPECT_TRUE(system.isTablet());
        EXPECT_EQ(log.jniErrors(), (std::vector<std::string>{"SystemFunctionManager::checkNetworkAvailable() failed!",
                                                             "SystemFunctionManager::isTabletAvailable() failed!"}));
    }
    restartWrapper(kSystem);
    // The FALSE set at the start is still Java's answer after the restart, which shows that calls
    // reach Java again.
    EXPECT_FALSE(system.checkNetworkAvailable());
}

TEST_F(SystemFunction, ADestroyWhileTheGameIsCallingFreesNothingInUse)
{
    std::atomic<bool> done{false};
    // The answers are not checked, because they depend on whether the bridge happens to be up at
    // that moment. What matters is that 600 calls run to their end while it is torn down and
    // rebuilt.
    std::thread caller([&] {
        for (int i = 0; i < 300; ++i) {
            RVSystemFunction().checkNetworkAvailable();
            RVSystemFunction().getAppVersionString();
        }
        done = true;
    });
    int cycles = 0;
    // The second condition forces at least one destroy and restart even if the caller thread
    // finishes first.
    while (!done || cycles == 0) {
        callStatic(kSystem, "destroy", "()V");
        restartWrapper(kSystem);
        ++cycles;
    }
    caller.join();
    // Each cycle ends with a restart, so the bridge must be up once the loop is over.
    EXPECT_TRUE(SystemFunctionManager::acquire()->isInitialised());
}
