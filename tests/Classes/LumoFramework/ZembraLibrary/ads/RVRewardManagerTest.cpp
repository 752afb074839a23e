/*
 * Drives the reward manager from both ends: the tests ask it for videos directly, and static calls
 * on the Java side play the ad and network events it reacts to. A refusal's alert goes out at
 * once, but listeners hear of an outcome only on a later frame, so the tests run frames between
 * asking and checking. Both managers are shared instances that outlive a test, so the fixture sets
 * their state before each one and detaches its listener afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/ads/RVRewardManager.h"
#include "platform/android/JavaTestSupport.h"

using namespace testing_support;

namespace {

const char* const kAds = "com/lumo/salon/ads/DesktopAds";
const char* const kSystem = "com/lumo/salon/systemfunction/RVSystemFunction";

const std::u16string kNoNetwork = u"对不起，网络连接失败，请检查你的网络设置！";
const std::u16string kNoVideo = u"视频暂时无法播放，请稍后再试！";

// The Java setter takes a Boolean object, not a primitive, so the shared TRUE or FALSE object is
// read from its static field. Both local references are deleted by hand, or they could pile up as
// long as native code does not return to Java.
void setNetwork(bool online)
{
    JNIEnv* env = javaEnv();
    jclass booleanClass = env->FindClass("java/lang/Boolean");
    jfieldID field = env->GetStaticFieldID(booleanClass, online ? "TRUE" : "FALSE", "Ljava/lang/Boolean;");
    jobject value = env->GetStaticObjectField(booleanClass, field);
    callStatic(kSystem, "setNetworkAvailable", "(Ljava/lang/Boolean;)V", value);
    env->DeleteLocalRef(value);
    env->DeleteLocalRef(booleanClass);
}

// The Java calls that matter here: alerts and analytics events (with their texts as Java has them).
std::vector<std::u16string> alertsAndEvents()
{
    std::vector<std::u16string> out;
    for (const std::u16string& call : drainJavaCallsUtf16()) {
        if (call.rfind(u"popAlertDialog", 0) == 0 || call.rfind(u"sendEvent", 0) == 0) out.push_back(call);
    }
    return out;
}

class RewardManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        RVAdsManager::getInstance()->setLumoPrepared(true);
        RVAdsManager::getInstance()->setShowAds(false);
        listener.log = &heard;
        manager->addDelegate(&listener);
        setNetwork(true);
        callStatic(kAds, "setRewardAvailable", "(Z)V", JNI_TRUE);
        runFrame();
        drainJavaCalls();
    }

    void TearDown() override
    {
        // Detached before the frame runs: the manager outlives the fixture and must not keep a
        // pointer to a listener that is about to be destroyed.
        manager->removeDelegate(&listener);
        callStatic(kAds, "setRewardAvailable", "(Z)V", JNI_FALSE);
        setNetwork(true);
        runFrame();
    }

    RVRewardManager* manager = RVRewardManager::getInstance();
    HeardLog heard;
    RecordingRewardListener listener;
};

} // namespace

TEST_F(RewardManager, WithTheSwitchOffAReadyVideoIsRefusedWithCode2ToEveryListenerAndCountedAsAClick)
{
    RecordingRewardListener another;
    another.log = &heard;
    // Both listeners write to the same log, so one line for each is expected below.
    manager->addDelegate(&another);
    manager->showRewardAd("makeup", 4);
    EXPECT_EQ(manager->getRewardName(), "makeup");
    EXPECT_EQ(manager->getRewardIndex(), 4);
    EXPECT_TRUE(heard.lines.empty()) << "never inside the request";
    runFrame();
    manager->removeDelegate(&another);
    EXPECT_EQ(heard.lines,
              (std::vector<std::string>{"played [] code 2 skipped makeup 4 0", "played [] code 2 skipped makeup 4 0"}));
    EXPECT_EQ(alertsAndEvents(), std::vector<std::u16string>{u"sendEvent(Click_Video, Click_Video, )"});
}

TEST_F(RewardManager, NoVideoShowsTheAlertReportsCode2AndKeepsTheLastAcceptedRequest)
{
    manager->showRewardAd("first", 1);
    runFrame();
    heard.lines.clear();
    drainJavaCalls();

    callStatic(kAds, "setRewardAvailable", "(Z)V", JNI_FALSE);
    // With no video the new name is not stored, so the report carries the earlier request: first
    // 1, not second 2.
    manager->showRewardAd("second", 2);
    EXPECT_EQ(alertsAndEvents(), std::vector<std::u16string>{u"popAlertDialog(" + kNoVideo + u", )"});
    runFrame();
    EXPECT_EQ(heard.lines, std::vector<std::string>{"played [] code 2 skipped first 1 0"});
    EXPECT_EQ(manager->getRewardName(), "first");
}

TEST_F(RewardManager, OfflineShowsTheAlertAndReportsCode3OnALaterPass)
{
    manager->showRewardAd("accepted", 7);
    runFrame();
    heard.lines.clear();
    drainJavaCalls();

    setNetwork(false);
    // The video is still ready here, so the network alone causes the refusal, and its code is 3
    // instead of 2.
    manager->showRewardAd("offline", 9);
    EXPECT_EQ(alertsAndEvents(), std::vector<std::u16string>{u"popAlertDialog(" + kNoNetwork + u", )"});
    EXPECT_TRUE(heard.lines.empty());
    runFrame();
    EXPECT_EQ(heard.lines, std::vector<std::string>{"played [] code 3 skipped accepted 7 0"});
}

TEST_F(RewardManager, AWatchedVideoReachesTheListenersWithCode1TwoPassesLaterAndCountsAsASuccess)
{
    // The switch is off, so this request is itself refused, yet its name and index are stored and
    // the later reward is reported under them.
    manager->showRewardAd("dress", 3);
    runFrame();
    heard.lines.clear();
    drainJavaCalls();

    JavaString name("video");
    callStatic(kAds, "fireAdsRewarded", "(Ljava/lang/String;IZ)V", static_cast<jstring>(name), 5, JNI_FALSE);
    runFrame();
    EXPECT_TRUE(heard.lines.empty()) << "the manager posts once more";
    runFrame();
    // The line joins two sources: video and 5 come from the Java call, dress and 3 from the
    // request; the false flag is reported as watched.
    EXPECT_EQ(heard.lines, std::vector<std::string>{"played [video] code 1 watched dress 3 5"});
    EXPECT_EQ(alertsAndEvents(), std::vector<std::u16string>{u"sendEvent(Video_Sucess, Video_Sucess, )"});
}

TEST_F(RewardManager, AReportIsPostedAndCountedEvenWithoutListeners)
{
    // TearDown removes the listener a second time, so removing one that is not attached has to do
    // no harm.
    manager->removeDelegate(&listener);
    manager->exitRewardAD("solo", 1, false, SceneManager::REWARD_SUCCEED);
    runFrame();
    EXPECT_EQ(alertsAndEvents(), std::vector<std::u16string>{u"sendEvent(Video_Sucess, Video_Sucess, )"});
}

TEST_F(RewardManager, OnlyARewardedVideoOfTheRewardedKindCounts)
{
    RVAdsManager::getInstance()->dispatchDelegateEvent(&ZBAdsDelegate::onAdsRewarded, 3569, std::string("video"), 5,
                                                       false);
    // Two frames, because an accepted reward is heard only after the second; checking after one
    // would prove nothing.
    runFrame();
    runFrame();
    EXPECT_TRUE(heard.lines.empty());
}

TEST_F(RewardManager, AvailabilityChangesAreDispatchedOnceAndOnlyForTheRewardedKind)
{
    // Fixes the state the manager knows, so the loaded event below brings no change to announce.
    manager->setRewardAvailable(true);
    callStatic(kAds, "fireAdsLoaded", "(I)V", 3571);
    runFrame();
    EXPECT_TRUE(heard.lines.empty()) << "unchanged";

    callStatic(kAds, "setRewardAvailable", "(Z)V", JNI_FALSE);
    callStatic(kAds, "fireAdsLoaded", "(I)V", 3569);
    runFrame();
    EXPECT_TRUE(heard.lines.empty()) << "another kind";

    // Availability fell before the ignored event and is noticed only now; the null error text does
    // not hold the report back.
    callStatic(kAds, "fireAdsFailed", "(ILjava/lang/String;)V", 3571, static_cast<jstring>(nullptr));
    runFrame();
    EXPECT_EQ(heard.lines, std::vector<std::string>{"state changed"});
    EXPECT_FALSE(manager->getRewardAvailable());
}
