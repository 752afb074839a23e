/*
 * Runs the five Java bridges against test classes whose methods are missing or throw, and checks
 * what the native callers then see. A case starts a test wrapper in place of the real Java class,
 * calls the bridge through its public managers, and compares the log and the recorded Java calls
 * with what is expected. The bridges are shared by the whole process, so each case restarts the
 * real wrapper before the next one begins.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManagerJNI.h"
#include "LumoFramework/ZembraLibrary/analytics/AnalyticsJNI.h"
#include "LumoFramework/ZembraLibrary/analytics/RVAnalysis.h"
#include "LumoFramework/ZembraLibrary/moregame/RVMGManager.h"
#include "LumoFramework/ZembraLibrary/moregame/ZBMoreGameKavroJNI.h"
#include "LumoFramework/ZembraLibrary/share/RVSocialNetworkJNI.h"
#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "LumoFramework/ZembraLibrary/systemfunction/android/SystemFunctionManager.h"
#include "platform/android/JavaTestSupport.h"

using namespace testing_support;

namespace {

// What a case needs to swap a bridge's Java side: the real class to go back to, the name of its
// native init method, and a way to ask for the bridge's state.
struct Bridge {
    const char* realClass;
    const char* nativeInit;
    std::function<bool()> isInitialised;
};

// The init name is handed to startTestWrapper exactly as spelled here, and it differs from that of
// the other four.
const Bridge kAds{RVAdsManagerJNI::kVornClass, "navtiveInit",
                  [] { return RVAdsManagerJNI::getInstance()->isInitialised(); }};
const Bridge kAnalytics{AnalyticsJNI::kJavaClass, "nativeInit",
                        [] { return AnalyticsJNI::getInstance()->isInitialised(); }};
const Bridge kSystem{SystemFunctionManager::kJavaClass, "nativeInit",
                     [] { return SystemFunctionManager::acquire()->isInitialised(); }};
const Bridge kShare{RVSocialNetworkJNI::kJavaClass, "nativeInit",
                    [] { return RVSocialNetworkJNI::getInstance()->isInitialised(); }};
const Bridge kMoreGame{ZBMoreGameKavroJNI::kJavaClass, "nativeInit",
                       [] { return ZBMoreGameKavroJNI::getInstance()->isInitialised(); }};

// Keeps just the error lines that end in "Failed!", so other lines logged during the start do not
// disturb the comparison.
std::vector<std::string> failureTexts(const LogCapture& log)
{
    std::vector<std::string> out;
    for (const std::string& line : log.jniErrors()) {
        // The length check comes first because size() - 7 would wrap around for a shorter line.
        if (line.size() >= 7 && line.compare(line.size() - 7, 7, "Failed!") == 0) out.push_back(line);
    }
    return out;
}

// A test class that lacks one method, with the single text its failed lookup must log.
struct MissingMethodCase {
    const char* testClass;
    const Bridge* bridge;
    const char* missingText;
    // Calls operations whose Java methods the failed initialisation had found.
    std::function<void()> callFoundMethods;
};

} // namespace

TEST(BridgeInit, EveryBridgeIsInitialisedFromItsJavaClass)
{
    // Nothing is started here: the bridges must already be initialised when the test runs, which
    // also holds after the other tests because they restore the real wrappers.
    for (const Bridge* bridge : {&kAds, &kAnalytics, &kSystem, &kShare, &kMoreGame}) {
        EXPECT_TRUE(bridge->isInitialised()) << bridge->realClass;
    }
}

// One missing method disables the whole bridge, including the methods that were found before it.
// The calls in each case therefore use methods that do exist in Java, and none of them may arrive
// there.
TEST(BridgeInit, AFailedLookupLogsItsTextOnceAndLeavesTheWholeBridgeInert)
{
    const MissingMethodCase cases[] = {
        {"com/lumo/salon/testing/AdsMissingThird", &kAds, "JNI get Java method showBannerAds Failed!",
         [] {
             RVAdsManager::getInstance()->preload();
             EXPECT_FALSE(RVAdsManager::getInstance()->isRewardAvailable());
         }},
        {"com/lumo/salon/testing/AnalyticsMissingThird", &kAnalytics, "JNI get Java method setDubugMode Failed!",
         [] { RVAnalysis::getInstance()->sendEvent("name", "value"); }},
        {"com/lumo/salon/testing/SystemFunctionMissingThird", &kSystem, "get Method makeToast id Failed!",
         [] { RVSystemFunction().sendEmail("subject", "body"); }},
        {"com/lumo/salon/testing/ShareMissingFirst", &kShare, "JNI get Java method shareWithImage(String) Failed!",
         [] { RVSocialNetworkJNI::getInstance()->shareWithImage("/tmp/x.png"); }},
        {"com/lumo/salon/testing/MoreGameMissingThird", &kMoreGame, "JNI get Java method _hideMoreGameIcon() Failed!",
         [] {
             RVMGManager::getInstance()->showMoreGameIcon(1, 2, 3, 4);
             EXPECT_FALSE(RVMGManager::getInstance()->hasMoreGameIcon());
         }},
    };
    for (const MissingMethodCase& c : cases) {
        SCOPED_TRACE(c.testClass);
        {
            // The capture covers just the start, so texts logged by the later calls on the inert
            // bridge are not counted.
            LogCapture log;
            startTestWrapper(c.testClass, c.bridge->realClass, c.bridge->nativeInit);
            // Comparing the whole list shows both that the text is right and that the lookups stop
            // at the first failure: a second failed row would add a line.
            EXPECT_EQ(failureTexts(log), std::vector<std::string>{c.missingText});
        }
        EXPECT_FALSE(c.bridge->isInitialised());
        // Throws away the calls recorded during the start, so the empty list expected below
        // concerns callFoundMethods alone.
        drainJavaCalls();
        c.callFoundMethods();
        EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{});

        // Brings back the real class and proves that a failed initialisation is not final: the
        // same bridge object works again after a new start.
        restartWrapper(c.bridge->realClass);
        EXPECT_TRUE(c.bridge->isInitialised());
    }
}

namespace {

// A test class whose methods exist but throw, so the lookup succeeds and the failure comes at the
// call.
struct ThrowingCase {
    const char* testClass;
    const Bridge* bridge;
    // Makes calls whose Java methods throw and checks that each answers its default.
    std::function<void()> callAndCheckDefaults;
    // Recorded names in call order, one for each Java method that ran and threw.
    std::vector<std::string> javaMethodsRun;
};

} // namespace

TEST(BridgeInit, AnExceptionThrownInJavaIsClearedAndLoggedAndTheCallAnswersItsDefault)
{
    const ThrowingCase cases[] = {
        {"com/lumo/salon/testing/ThrowingAds",
         &kAds,
         [] {
             // This call has no entry in the list of Java methods below; the three after it do.
             RVAdsManager::getInstance()->setShowAds(true);
             EXPECT_FALSE(RVAdsManager::getInstance()->showRewardAds());
             EXPECT_FALSE(RVAdsManager::getInstance()->hasNativeAd("main"));
             // Returns nothing to check, so the log count and the recorded call are its only
             // evidence.
             RVAdsManager::getInstance()->showFullAds("home");
         },
         {"showRewardedAds()", "hasNativeAd()", "showInterstitialAds()"}},
        {"com/lumo/salon/testing/ThrowingAnalytics",
         &kAnalytics,
         [] {
             RVAnalysis::getInstance()->sendEvent("a", "b", {{"k", "v"}, {"k2", "v2"}});
             EXPECT_FALSE(RVAnalysis::getInstance()->getDebugMode());
         },
         {"sendEvent()", "getDebugMode()"}},
        {"com/lumo/salon/testing/ThrowingSystemFunction",
         &kSystem,
         [] {
             RVSystemFunction system;
             // The default here is true, unlike the other boolean calls in this table: a failed
             // query counts as having a network.
             EXPECT_TRUE(system.checkNetworkAvailable());
             EXPECT_EQ(system.getSDCardPath(), "");
             EXPECT_EQ(system.listAssetFiles("content"), 0);
             EXPECT_EQ(system.densityScale(), 0.0f);
         },
         {"checkNetworkAvailable()", "getSdCardPath()", "listAssetFiles()", "densityScale()"}},
        {"com/lumo/salon/testing/ThrowingShare",
         &kShare,
         [] { RVSocialNetworkJNI::getInstance()->shareWithImage("/tmp/x.png"); },
         {"shareWithImage()"}},
        {"com/lumo/salon/testing/ThrowingMoreGame",
         &kMoreGame,
         [] { EXPECT_FALSE(RVMGManager::getInstance()->hasMoreGame()); },
         {"hasMoreGame()"}},
    };
    for (const ThrowingCase& c : cases) {
        SCOPED_TRACE(c.testClass);
        startTestWrapper(c.testClass, c.bridge->realClass, c.bridge->nativeInit);
        // Without a working bridge the calls would answer the same defaults without ever reaching
        // Java, and the case would prove little.
        ASSERT_TRUE(c.bridge->isInitialised());
        drainJavaCalls();
        {
            LogCapture log;
            c.callAndCheckDefaults();
            int thrown = 0;
            for (const std::string& line : log.jniErrors()) {
                if (line.find("threw java.lang.IllegalStateException: desktop failure in") != std::string::npos)
                    ++thrown;
            }
            // One log line per Java method that ran: the ads case expects three, the share case
            // one.
            EXPECT_EQ(thrown, static_cast<int>(c.javaMethodsRun.size()));
        }
        // The recorded calls prove that the defaults came from exceptions and not from calls that
        // were skipped.
        EXPECT_EQ(drainJavaCalls(), c.javaMethodsRun);
        // An exception still pending would upset the next JNI call on this thread, so it must be
        // gone before the wrapper is restarted.
        EXPECT_FALSE(javaEnv()->ExceptionCheck());
        restartWrapper(c.bridge->realClass);
    }
}
