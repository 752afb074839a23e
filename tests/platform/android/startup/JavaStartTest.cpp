/*
 * Checks the Java bridges in three states of the process: with no VM, after a start that failed,
 * and after one that succeeded. The tests depend on their order, because the first needs
 * getJavaVM() to be null and the last leaves a VM running. The failing start runs in a child
 * process, so it cannot spoil the state for the last test. Error lines gathered through the
 * engine's log observer show which calls complained and which stayed quiet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManagerJNI.h"
#include "LumoFramework/ZembraLibrary/analytics/AnalyticsJNI.h"
#include "LumoFramework/ZembraLibrary/analytics/RVAnalysis.h"
#include "LumoFramework/ZembraLibrary/moregame/RVMGManager.h"
#include "LumoFramework/ZembraLibrary/moregame/ZBMoreGameKavroJNI.h"
#include "LumoFramework/ZembraLibrary/share/RVSocialNetwork.h"
#include "LumoFramework/ZembraLibrary/share/RVSocialNetworkJNI.h"
#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "LumoFramework/ZembraLibrary/systemfunction/android/SystemFunctionManager.h"
#include "android/JavaLauncher.h"
#include "android/JavaRuntime.h"
#include "android/JavaSide.h"
#include "android/NativeMethods.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "support/TempDir.h"

// These run without a Java side first, then start it once: a process holds one Java VM.

namespace {

// Collects the log lines written during its lifetime. The observer holds a pointer to this object,
// so the destructor unhooks it; otherwise a later log line would be pushed into a destroyed
// vector.
class LogLines {
public:
    LogLines()
    {
        engine::setLogObserver([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogLines() { engine::setLogObserver({}); }
    std::vector<std::string> lines;
};

} // namespace

TEST(JavaStart, BeforeTheJavaSideStartsEveryFacadeAnswersItsDefault)
{
    // An assertion that ends the test: with a VM already running, none of the defaults below would
    // mean anything.
    ASSERT_EQ(android::getJavaVM(), nullptr);
    // One facade call, with the expectation on its answer inside the lambda, and the exact error
    // lines it must log. An empty list means the call has to stay silent.
    struct Case {
        std::function<void()> call;
        std::vector<std::string> logged;
    };
    // The [&] lambdas below refer to this object, so it has to outlive the table.
    RVSystemFunction system;
    // The defaults are not all false or empty: checkNetworkAvailable() and isTablet() answer true
    // without Java.
    const Case cases[] = {
        {[] { EXPECT_FALSE(RVAdsManager::getInstance()->isRewardAvailable()); }, {}},
        {[] { EXPECT_FALSE(RVAdsManager::getInstance()->showRewardAds()); }, {}},
        {[] { EXPECT_FALSE(RVAdsManager::getInstance()->hasNativeAd("main")); }, {}},
        {[] { RVAdsManager::getInstance()->hideNativeIconAd(); }, {"E/from jni: hideNativeIconAd==="}},
        {[] { RVAnalysis::getInstance()->sendEvent("a", "b"); }, {}},
        {[] { EXPECT_FALSE(RVAnalysis::getInstance()->getDebugMode()); }, {}},
        {[&] { EXPECT_TRUE(system.checkNetworkAvailable()); },
         {"E/from jni: SystemFunctionManager::checkNetworkAvailable() failed!"}},
        {[&] { EXPECT_TRUE(system.isTablet()); }, {"E/from jni: SystemFunctionManager::isTabletAvailable() failed!"}},
        {[&] { EXPECT_EQ(system.getSDCardPath(), ""); },
         {"E/from jni: SystemFunctionManager::getSdCardPath() failed!"}},
        {[&] { EXPECT_EQ(system.listAssetFiles("content"), 0); },
         {"E/from jni: SystemFunctionManager::listAssetFiles() failed!"}},
        {[&] { EXPECT_EQ(system.densityScale(), 0.0f); },
         {"E/from jni: SystemFunctionManager::densityScale() failed!"}},
        {[&] { EXPECT_FALSE(system.isMultipleTouchEnabled()); },
         {"E/from jni: SystemFunctionManager::isMultipleTouchEnabled() failed!"}},
        {[&] { EXPECT_EQ(system.getAppVersionString(), ""); },
         {"E/from jni: SystemFunctionManager::getAppVersionString() failed!"}},
        {[&] { system.popAlertDialog("x", ""); }, {"E/from jni: SystemFunctionManager::popAlertDialog() failed!"}},
        {[&] { system.go2MarketDetail([] {}); }, {"E/from jni: SystemFunctionManager::Go2MarketDetail() failed!"}},
        {[] { EXPECT_FALSE(RVMGManager::getInstance()->hasMoreGame()); },
         {"E/from jni: JNI call hasMoreGame() Failed!"}},
        {[] { RVMGManager::getInstance()->showIntegralWall(); }, {"E/from jni: JNI call showIntegralWall() Failed!"}},
        {[] { RVSocialNetworkJNI::getInstance()->shareWithImage("/tmp/none.png"); }, {}},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        // A fresh collector for each case, so one call's lines never count towards the next.
        LogLines log;
        cases[i].call();
        std::vector<std::string> errors;
        for (const std::string& line : log.lines) {
            // Matches "E/" at position 0 only, so lines of other levels are ignored.
            if (line.rfind("E/", 0) == 0) errors.push_back(line);
        }
        // Compares count and order too, so a message logged twice fails. The printed index counts
        // from zero: case 3 is hideNativeIconAd().
        EXPECT_EQ(errors, cases[i].logged) << "case " << i;
    }

    // Without an SD card nothing is saved, and nothing is shared.
    std::vector<bool> results;
    system.saveToAlbum(
        nullptr, [&](bool saved) { results.push_back(saved); }, "share");
    RVSocialNetwork::getInstance()->shareWithImage(nullptr);
    // Exactly one false: a callback that never ran, ran twice or was still pending here would
    // fail.
    EXPECT_EQ(results, std::vector<bool>{false});
}

// Missing jars are refused before a VM exists, but the unknown option uses up the attempt, so even
// the good arguments fail afterwards. The result leaves the inner block before std::exit, which
// does not destroy locals, so the TempDir is destroyed first.
TEST(JavaStart, AJavaSideThatCannotStartLeavesTheBridgesInert)
{
    // In a child process: a process gets one attempt at a VM, and the next test needs this one's.
    EXPECT_EXIT(
        {
            bool ok;
            {
                testing_support::TempDir folder;
                const std::string jar = android::defaultJarPath();
                bool refused = !android::startJavaSide(folder.file("missing.jar"), folder.path()) &&
                               !android::startJavaSide(jar + ":" + folder.file("missing.jar"), folder.path()) &&
                               android::getJavaVM() == nullptr;
                bool broken = !android::startJavaSide(jar, folder.path(), {"-XX:+NoSuchSalonOption"});
                bool final = !android::startJavaSide(jar, folder.path());
                bool inert = !android::isJavaSideStarted() && !RVAdsManagerJNI::getInstance()->isInitialised() &&
                             RVSystemFunction().checkNetworkAvailable();
                ok = refused && broken && final && inert;
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(JavaStart, TheJavaSideStartsEveryBridgeAndReportsClassesItLacks)
{
    testing_support::TempDir folder;
    const std::string jar = android::defaultJarPath();
    // Registered before the start, for a class the jar lacks: the start must log it and still
    // succeed, so the null function is never bound.
    android::addNativeMethods("com/lumo/salon/NoSuchWrapper", {{"nativeInit", "()V", nullptr}});
    // Has to exist before the start, which is when the missing class is reported.
    LogLines log;
    ASSERT_TRUE(android::startJavaSide(jar, folder.path(), {"-Xcheck:jni"}));
    EXPECT_NE(
        std::find(log.lines.begin(), log.lines.end(), "E/JavaSide: Java class com/lumo/salon/NoSuchWrapper not found"),
        log.lines.end());
    EXPECT_TRUE(RVAdsManagerJNI::getInstance()->isInitialised());
    EXPECT_TRUE(AnalyticsJNI::getInstance()->isInitialised());
    EXPECT_TRUE(SystemFunctionManager::acquire()->isInitialised());
    EXPECT_TRUE(RVSocialNetworkJNI::getInstance()->isInitialised());
    EXPECT_TRUE(ZBMoreGameKavroJNI::getInstance()->isInitialised());
    // The folder given at the start decides this path, which was empty before Java ran.
    EXPECT_EQ(RVSystemFunction().getSDCardPath(), folder.path() + "sdcard");

    EXPECT_FALSE(android::startJavaSide(jar, folder.path())) << "one Java side per process";
    // Runs while the log collector and the temporary folder still exist; both are destroyed when
    // the test returns.
    android::waitForJavaSide(5000);
}
