// The rate-us prompt: shown a whole day after installing and not before, never again once closed in
// this run or once rewarded, the store button's reward given once, the rating page button changing
// nothing, and the back key left to the screen below.

#include "Scene/RatingGuideLayer.h"

#include <gtest/gtest.h>

#include "Classes/Scene/SharedScreensStage.h"
#include "Scene/GotCSBLayer.h"
#include "editor/layout/Timeline.h"
#include "engine/files/SettingsStore.h"
#include "engine/ui/Button.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;
using testing_support::callStatic;
using testing_support::drainJavaCalls;

class RatePrompt : public screens_test::SharedScreenTest {
protected:
    void SetUp() override
    {
        SharedScreenTest::SetUp();
        // A skip in the base class returns only from the base SetUp, so it has to be asked for
        // here before going on.
        if (IsSkipped()) return;
        // This static flag outlasts every prompt. A test that closed one would otherwise keep the
        // prompt away from the tests after it.
        RatingGuideLayer::s_bClosedThisRun = false;
        installedAgo(kDay);
    }
    void TearDown() override
    {
        // The switch is held on the Java side and survives the test, so it is turned on again for
        // whoever comes next.
        callStatic(kSwitches, "setRatingEntrance", "(Z)V", static_cast<jboolean>(JNI_TRUE));
        SharedScreenTest::TearDown();
    }
    // The install time is stored as decimal text in milliseconds, counted back from kNoonMillis.
    // With kDay the stored value is kNoonMillis - 86400000, the latest install that still brings
    // the prompt.
    static void installedAgo(int64_t millis)
    {
        engine::SettingsStore::getInstance()->setStringForKey("first install game time key",
                                                              std::to_string(rewards_test::kNoonMillis - millis));
    }
    // Calls the handler directly with a finished touch, so it does not matter where the button
    // lies on the test's screen.
    void click(RatingGuideLayer* prompt, const char* name)
    {
        prompt->onButtonClick(StudioLayer::findViewByName<engine::ui::Button>(prompt->getRootNode(), name),
                              TouchType::ENDED);
    }
    // One day in milliseconds: 24 * 60 * 60 * 1000.
    static constexpr int64_t kDay = 86400000;
    static constexpr const char* kSwitches = "com/lumo/salon/switches/RemoteSwitches";
};

TEST_F(RatePrompt, ComesAWholeDayAfterInstallingWhileTheSwitchIsOn)
{
    struct Case {
        int64_t ago;
        bool missing;
        bool entrance;
        bool shown;
    };
    // One millisecond short of a day is too early and the exact day is enough. With no stored
    // time, or with the switch off, nothing shows. Where the time is missing, the first number is
    // not used.
    const Case cases[] = {
        {kDay - 1, false, true, false},
        {kDay, false, true, true},
        {0, true, true, false},
        {kDay, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "installed " << c.ago << " ms ago, missing " << c.missing << ", switch "
                                        << c.entrance);
        if (c.missing) {
            // The row before left a time in the store, so it has to be deleted for the key to be
            // really missing.
            engine::SettingsStore::getInstance()->deleteValueForKey("first install game time key");
        } else {
            installedAgo(c.ago);
        }
        callStatic(kSwitches, "setRatingEntrance", "(Z)V", static_cast<jboolean>(c.entrance ? JNI_TRUE : JNI_FALSE));
        RatingGuideLayer* prompt = RatingGuideLayer::showInNode(scene(), 0);
        EXPECT_EQ(prompt != nullptr, c.shown);
        if (prompt) {
            EXPECT_EQ(prompt->getLocalZOrder(), RatingGuideLayer::kZOrder);
            prompt->removeFromParent();
        }
    }
}

TEST_F(RatePrompt, OnceClosedItStaysAwayThisRun)
{
    RatingGuideLayer* prompt = RatingGuideLayer::showInNode(scene(), 0);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(playCount("sounds/ui/bt_pop.mp3"), 1);
    step(20);
    // Twenty frames are enough for "in" to end. A looping timeline shows that the next animation
    // has taken over.
    EXPECT_TRUE(prompt->getActionTimeLine()->isLoop()) << "\"standby\" after \"in\"";
    EXPECT_FALSE(prompt->onBackKeyDown());
    click(prompt, "btn_close");
    EXPECT_EQ(playCount("sounds/ui/bt_common.mp3"), 1);
    step(20);
    EXPECT_EQ(countOf<RatingGuideLayer>(scene()), 0) << "gone after \"out\"";
    for (int visit = 0; visit < 3; ++visit) {
        // The install time and the switch still allow the prompt, so the earlier closing is what
        // refuses it.
        EXPECT_EQ(RatingGuideLayer::showInNode(scene(), 0), nullptr);
    }
}

TEST_F(RatePrompt, TheRatingPageButtonNeitherClosesNorRewards)
{
    RatingGuideLayer* prompt = RatingGuideLayer::showInNode(scene(), 0);
    ASSERT_NE(prompt, nullptr);
    drainJavaCalls();
    click(prompt, "btn_watch");
    step(60);
    EXPECT_EQ(prompt->getParent(), scene());
    EXPECT_EQ(countOf<GotCSBLayer>(scene()), 0);
    // The flag stays true until the reward is given. A missing key reads as true as well, because
    // of the default.
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey(RatingGuideLayer::kRatedFlagKey, true));
    const std::vector<std::string> calls = drainJavaCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "rating()"), calls.end()) << testing::PrintToString(calls);
}

TEST_F(RatePrompt, RatingRewardsOnceAndClosesThePrompt)
{
    RatingGuideLayer* prompt = RatingGuideLayer::showInNode(scene(), 0);
    ASSERT_NE(prompt, nullptr);
    step(20);
    click(prompt, "btn_rateit");
    // The rating result comes back through the Java side some frames later, so frames are run
    // until the reward appears.
    ASSERT_TRUE(runUntil([&] { return childOf<GotCSBLayer>(scene()) != nullptr; })) << "the rating result came";
    EXPECT_EQ(childOf<GotCSBLayer>(scene())->getIcon(), "content/makeup/hair/icon/22.png");
    // The default is true, so false can only come from a value that was really stored.
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey(RatingGuideLayer::kRatedFlagKey, true));
    step(20);
    EXPECT_EQ(countOf<RatingGuideLayer>(scene()), 0) << "the prompt went";

    // A late second result gives nothing more, and the prompt never shows again.
    RatingGuideLayer::showRatingReward();
    step(2);
    EXPECT_EQ(countOf<GotCSBLayer>(scene()), 1);
    // False means that the reward was already given and nothing was added.
    EXPECT_FALSE(RatingGuideLayer::giveRatingReward());
    EXPECT_EQ(RatingGuideLayer::showInNode(scene(), 0), nullptr);
}

TEST_F(RatePrompt, AResultAfterThePromptWentStillRewards)
{
    RatingGuideLayer* prompt = RatingGuideLayer::showInNode(scene(), 0);
    ASSERT_NE(prompt, nullptr);
    prompt->removeFromParent();
    step();
    // The call is static and needs no prompt, so the reward must find its way to the scene alone.
    RatingGuideLayer::showRatingReward();
    step(2);
    EXPECT_EQ(countOf<GotCSBLayer>(scene()), 1);
}

TEST_F(RatePrompt, AMissingLayoutShowsNothing)
{
    // The text cannot be read as a layout, so the call has to return null and leave nothing half
    // built in the scene.
    writeLayout("reputation.csb", "not a layout");
    EXPECT_EQ(RatingGuideLayer::showInNode(scene(), 0), nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

} // namespace
