/*
 * Drives the ads manager from both sides of the Java bridge. Calls on the manager are checked
 * through a recorded list of Java calls, while callbacks are fired from desktop Java classes and
 * observed through recording listeners. Ordinary callbacks arrive on the Java thread, are posted
 * and reach listeners when the test runs a frame, whereas the exit result skips that queue. The
 * manager is a single shared object, so the fixture puts its switches into a known state before
 * each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AdsTestSupport.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManagerJNI.h"
#include "platform/android/JavaTestSupport.h"

using namespace testing_support;

namespace {

const char* const kAds = "com/lumo/salon/ads/DesktopAds";

class AdsBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Prepared and switched off is the starting state. The frame then runs anything still
        // posted while no listener of this fixture is attached, and the drain drops earlier Java
        // calls from the record.
        manager->setLumoPrepared(true);
        manager->setShowAds(false);
        runFrame();
        drainJavaCalls();
        for (RecordingAdsListener* listener : {&listeners[0], &listeners[1]}) listener->log = &heard;
        listeners[0].name = "first";
        listeners[1].name = "second";
    }

    void TearDown() override
    {
        // The manager outlives the fixture, so it must not keep pointers to these listeners or
        // functions that captured the test.
        for (RecordingAdsListener* listener : {&listeners[0], &listeners[1]}) manager->removeDelegate(listener);
        manager->onAdsRewardedCallback = nullptr;
        manager->onAdsLoadedCallback = nullptr;
        // The flag lives in a Java class and would otherwise carry over into the next test.
        callStatic(kAds, "setRewardAvailable", "(Z)V", JNI_FALSE);
        runFrame();
    }

    RVAdsManager* manager = RVAdsManager::getInstance();
    HeardLog heard;
    // An array, so the address order is known: first, then second.
    RecordingAdsListener listeners[2];
};

// Asks the desktop Java class which line of ads classes received the last call. The C++ side
// cannot tell, as both lines answer to the same manager.
std::string lastCalledLine()
{
    JNIEnv* env = javaEnv();
    jclass cls = env->FindClass(kAds);
    auto line = static_cast<jstring>(
        env->CallStaticObjectMethod(cls, env->GetStaticMethodID(cls, "lastCalledLine", "()Ljava/lang/String;")));
    // Checked straight after the call, since most JNI functions must not be used while an
    // exception is pending.
    EXPECT_FALSE(env->ExceptionCheck());
    std::string text = android::toUtf8(env, line);
    env->DeleteLocalRef(line);
    env->DeleteLocalRef(cls);
    return text;
}

} // namespace

// Callbacks that come too early are discarded, not kept for later: the loaded report fired while
// unprepared is still absent once the manager is prepared and a frame has run.
TEST_F(AdsBridge, CallbacksAreDroppedUntilPreparedThenDeliveredOnTheGlThreadAFrameLater)
{
    manager->addDelegate(&listeners[0]);
    manager->setLumoPrepared(false);
    callStatic(kAds, "fireAdsLoaded", "(I)V", 3571);
    runFrame();
    EXPECT_TRUE(heard.lines.empty());

    manager->setLumoPrepared(true);
    callStatic(kAds, "fireAdsClicked", "(I)V", 3568);
    EXPECT_TRUE(heard.lines.empty()) << "the Java thread only posts";
    runFrame();
    ASSERT_EQ(heard.lines, std::vector<std::string>{"first clicked 3568"});
    // Delivery happens on the thread that runs the frame, which is the test's own.
    EXPECT_EQ(heard.threads[0], std::this_thread::get_id());
}

// Listeners are called in address order, not in the order added, so "first" comes before "second"
// here. Adding one twice does not make it hear twice. The Java report carries no type; 3571 is
// supplied on the C++ side.
TEST_F(AdsBridge, ARewardedReportReachesEveryListenerAsType3571ThenTheFunctionMember)
{
    manager->addDelegate(&listeners[1]);
    manager->addDelegate(&listeners[0]);
    manager->addDelegate(&listeners[1]);
    manager->onAdsRewardedCallback = [this](std::string name, int amount, bool skipped) {
        heard.add("callback " + name + " " + std::to_string(amount) + (skipped ? " skipped" : " watched"));
    };
    JavaString name("gift");
    callStatic(kAds, "fireAdsRewarded", "(Ljava/lang/String;IZ)V", static_cast<jstring>(name), 5, JNI_FALSE);
    runFrame();
    EXPECT_EQ(heard.lines,
              (std::vector<std::string>{"first rewarded 3571 gift 5 watched", "second rewarded 3571 gift 5 watched",
                                        "callback gift 5 watched"}));
}

// A null Java string becomes an empty one before it reaches a listener, which shows as [] in the
// lines.
TEST_F(AdsBridge, WithoutAFunctionMemberOnlyTheListenersHearAndNullTextsArriveEmpty)
{
    manager->addDelegate(&listeners[0]);
    callStatic(kAds, "fireAdsFailed", "(ILjava/lang/String;)V", 3569, static_cast<jstring>(nullptr));
    JavaString second("slot");
    callStatic("com/lumo/salon/ads/vorn/ZBAdsManager", "fireNativeIconAdShow",
               "(Ljava/lang/String;Ljava/lang/String;)V", static_cast<jstring>(nullptr), static_cast<jstring>(second));
    runFrame();
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"first failed 3569 []", "first icon [] [slot]"}));
}

// The name is logged before the prepared check, so it appears even though no listener hears the
// callback.
TEST_F(AdsBridge, IconAdCallbacksLogTheirNameEvenWhenDropped)
{
    manager->addDelegate(&listeners[0]);
    manager->setLumoPrepared(false);
    LogCapture log;
    JavaString text("x");
    callStatic("com/lumo/salon/ads/vorn/ZBAdsManager", "fireNativeIconAdShow",
               "(Ljava/lang/String;Ljava/lang/String;)V", static_cast<jstring>(text), static_cast<jstring>(text));
    callStatic("com/lumo/salon/ads/vorn/ZBAdsManager", "fireNativeIconAdError", "(ILjava/lang/String;)V", 3,
               static_cast<jstring>(text));
    runFrame();
    EXPECT_TRUE(heard.lines.empty());
    EXPECT_EQ(log.jniErrors(), (std::vector<std::string>{"RVAdsManagerJNI::onNativeIconAdShow",
                                                         "RVAdsManagerJNI::onNativeIconAdError"}));
}

// The reward is made available first, so the false result comes from the switch. A request to show
// the banner still reaches Java, but turned into a request to hide it.
TEST_F(AdsBridge, WithTheSwitchOffNothingIsRequestedAndTheBannerIsToldToHide)
{
    callStatic(kAds, "setRewardAvailable", "(Z)V", JNI_TRUE);
    EXPECT_FALSE(manager->showRewardAds());
    manager->showBannerAds();
    manager->showFullAds("main");
    manager->showCrosspromoAds();
    manager->showNativeAds(20, 320, "main");
    manager->setBannerVisibility(true);
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{"setBannerAdsVisibility(false)"});
}

// The result of showRewardAds does not tell whether Java was asked: it is false here, yet the
// request is in the list. The native ad call gains 600 and 640, which the caller does not pass.
TEST_F(AdsBridge, WithTheSwitchOnRequestsReachJava)
{
    manager->setShowAds(true);
    EXPECT_FALSE(manager->showRewardAds()) << "the desktop never plays a video";
    manager->showBannerAds();
    manager->showFullAds("home");
    manager->showCrosspromoAds();
    manager->showNativeAds(20, 320, "main");
    manager->setBannerVisibility(true);
    EXPECT_EQ(drainJavaCalls(),
              (std::vector<std::string>{"showRewardedAds()", "showBannerAds()", "showInterstitialAds(home)",
                                        "showCrosspromoAds()", "showNative(20, 320, 600, 640, main)",
                                        "setBannerAdsVisibility(true)"}));
}

// Each of these calls must cause the same single Java call with the switch off and on. Draining
// after each one keeps a stray extra call from being blamed on the next.
TEST_F(AdsBridge, QuestionsAndTheIconAdAreNotGatedBySwitch)
{
    struct Case {
        std::function<void()> call;
        std::string javaCall;
    };
    const Case cases[] = {
        {[this] { EXPECT_FALSE(manager->isRewardAvailable()); }, "isRewardAdsAvailable()"},
        {[this] { EXPECT_FALSE(manager->needShowAdsTips()); }, "needShowAdsTips()"},
        {[this] { EXPECT_FALSE(manager->isAdsVersionPack()); }, "isAdsVersionPack()"},
        {[this] { EXPECT_FALSE(manager->hasNativeAd("main")); }, "hasNativeAd(main)"},
        {[this] { manager->showNativeIconAd(1, 2, 3, 4); }, "showNativeIconAd(1, 2, 3, 4)"},
        {[this] { manager->hideNativeIconAd(); }, "hideNativeIconAd()"},
        {[this] { manager->hideNativeAds(); }, "hideNative()"},
        {[this] { manager->removeBannerAds(); }, "removeBannerAds()"},
        {[this] { manager->setLayout(LAYOUT_BOTTOM); }, "setLayout(1)"},
        {[this] { manager->setAdsActive(true); }, "setAdsActive(true)"},
        {[this] { manager->setDebugMode(false); }, "setDebugMode(false)"},
        {[this] { manager->preload(); }, "preloadAllAds()"},
    };
    for (bool showAds : {false, true}) {
        manager->setShowAds(showAds);
        for (const Case& c : cases) {
            c.call();
            EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{c.javaCall}) << "switch " << showAds;
        }
    }
    // Java's answer is passed back, so the false results above came from Java's state and not from
    // a fixed value.
    callStatic(kAds, "setRewardAvailable", "(Z)V", JNI_TRUE);
    EXPECT_TRUE(manager->isRewardAvailable());
}

// Restarting a wrapper class makes it the target of later calls. The last restart puts the Vorn
// class back, which the first expectation here, and any test that runs later, finds in place.
TEST_F(AdsBridge, TheJavaClassInitialisedLastIsTheOneCalled)
{
    manager->preload();
    EXPECT_EQ(lastCalledLine(), "Vorn");
    restartWrapper(RVAdsManagerJNI::kKavroClass);
    manager->preload();
    EXPECT_EQ(lastCalledLine(), "Kavro");
    restartWrapper(RVAdsManagerJNI::kVornClass);
    manager->preload();
    EXPECT_EQ(lastCalledLine(), "Vorn");
}

// The exit result is not held back by the prepared flag and needs no frame. It has already run
// when the firing call returns, on a thread other than the test's.
TEST_F(AdsBridge, TheExitResultRunsOnTheJavaThreadEvenBeforeStartUpHasFinished)
{
    manager->setLumoPrepared(false);
    // A list instead of one flag, so a result delivered twice would show. The function captures
    // these locals by reference and so must not run after the test has ended.
    std::vector<bool> results;
    std::thread::id resultThread;
    manager->showExit([&](bool leave) {
        results.push_back(leave);
        resultThread = std::this_thread::get_id();
    });
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{"showExitPrompt()"});
    LogCapture log;
    callStatic(RVAdsManagerJNI::kKavroClass, "fireExitCallback", "(Z)V", JNI_TRUE);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_NE(resultThread, std::this_thread::get_id());
    // The first line marks the arrival of the callback and the second, ending in "in", is logged
    // as well when there is a result function to run.
    EXPECT_EQ(log.jniErrors(),
              (std::vector<std::string>{"RVAdsManagerJNI::onExitCallback", "RVAdsManagerJNI::onExitCallback---->in"}));
}
