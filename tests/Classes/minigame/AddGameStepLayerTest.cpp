// The offer of five more moves: when it may open, its answer to the board (watched, skipped, declined,
// lapsed), the video budget it draws on, and the video listeners it takes over and gives back.

#include "minigame/AddGameStepLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/minigame/CandyPopupsTestStage.h"
#include "LumoFramework/ZembraLibrary/ads/AdsType.h"
#include "LumoFramework/ZembraLibrary/ads/RVRewardManager.h"
#include "engine/files/SettingsStore.h"
#include "engine/ui/Button.h"

namespace {

using testing_support::LogCapture;

using namespace testing_support;

// Another screen that listens for video results while the board plays.
struct Listener : ZBRewardAdsDelegate {
    // Counts calls whatever their code or skipped flag, so zero means that no result at all
    // reached this listener.
    int results = 0;
    void onRewardAdsPlayed(const std::string&, int, bool, const std::string&, int, int) override { ++results; }
};

// Shared ground for the offer's tests: switches for the video and the network, a listener that was
// there before the offer, and a record of each answer. Every test starts with a video available
// and _hub as the only listener.
class ExtraMoves : public candy_test::CandyPopupTest {
protected:
    void SetUp() override
    {
        CandyPopupTest::SetUp();
        if (IsSkipped()) return;
        setVideoAvailable(true);
        // The manager is a singleton, so leftovers from other tests are cleared first. The tests
        // compare its whole list, not just whether one entry is in it.
        RVRewardManager::getInstance()->clearDelegates();
        RVRewardManager::getInstance()->addDelegate(&_hub);
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            setVideoAvailable(false);
            setNetworkOverride(nullptr);
            // The manager keeps plain pointers and _hub is a member of this fixture. Leaving it
            // listed would give the next test a pointer to a destroyed object.
            RVRewardManager::getInstance()->clearDelegates();
        }
        CandyPopupTest::TearDown();
    }
    static void setVideoAvailable(bool available)
    {
        // "(Z)V" is the JNI signature of a method that takes a primitive boolean and returns
        // nothing, hence the cast to jboolean.
        callStatic("com/lumo/salon/ads/DesktopAds", "setRewardAvailable", "(Z)V",
                   static_cast<jboolean>(available ? JNI_TRUE : JNI_FALSE));
    }
    // The Java side's answer about the network; null gives back its own.
    static void setNetworkOverride(jobject available)
    {
        // The parameter is a boxed Boolean, not a primitive, because only a reference can be null
        // and so carry the third state, no override.
        callStatic("com/lumo/salon/systemfunction/RVSystemFunction", "setNetworkAvailable", "(Ljava/lang/Boolean;)V",
                   available);
    }
    // Boxes the flag through Boolean.valueOf, since the override takes an object. The local
    // references are deleted by hand so that calls in a loop do not pile them up.
    static void setNetwork(bool up)
    {
        JNIEnv* env = javaEnv();
        jclass booleanClass = env->FindClass("java/lang/Boolean");
        jmethodID valueOf = env->GetStaticMethodID(booleanClass, "valueOf", "(Z)Ljava/lang/Boolean;");
        jobject value = env->CallStaticObjectMethod(booleanClass, valueOf, static_cast<jboolean>(up));
        ASSERT_FALSE(env->ExceptionCheck());
        setNetworkOverride(value);
        env->DeleteLocalRef(value);
        env->DeleteLocalRef(booleanClass);
    }
    // The offer on a board, as the board adds it, its answers recorded.
    AddGameStepLayer* offer()
    {
        // The board is pushed for the first offer only. A later offer in the same test joins it,
        // so one popScene takes both away.
        if (!_board) _board = pushBoard();
        // Creation returns null when no offer may open, and callers must check for it before using
        // the result.
        AddGameStepLayer* layer = AddGameStepLayer::create(false);
        if (!layer) return nullptr;
        // Set before the layer joins the board, so no answer can come without being recorded.
        // Answers are appended, which lets tests see their order and any second answer.
        layer->setResultCallback([this](bool granted) { _answers.push_back(granted); });
        _board->addChild(layer);
        step();
        return layer;
    }
    // Calls the handler directly with a press and a release, so the button's place on screen and
    // touch dispatch play no part. The offer must still be open: once it has answered, its root
    // node is null and there is no button to find. A failed assertion here ends only this helper.
    static void click(AddGameStepLayer* layer, const char* name)
    {
        auto* button = find<engine::ui::Button>(layer->getRootNode(), name);
        ASSERT_NE(button, nullptr) << name;
        layer->onButtonClick(button, engine::ui::Widget::TouchEventType::BEGAN);
        layer->onButtonClick(button, engine::ui::Widget::TouchEventType::ENDED);
    }
    // A video result as the advertising bridge reports it; it reaches the listeners a frame later.
    void videoResult(bool skipped)
    {
        RVRewardManager::getInstance()->onAdsRewarded(ADS_TYPE_REWARDED, "video", 1, skipped);
        step();
    }
    static std::vector<ZBRewardAdsDelegate*> listeners()
    {
        return RVRewardManager::getInstance()->getStoredDelegates();
    }
    // Reads the stored count and not a layer's budget, so it shows what was saved and still works
    // after the offer has closed.
    static int payouts() { return engine::SettingsStore::getInstance()->getIntegerForKey("CLICK_ADS_COUNT_KEY", 0); }

    engine::Scene* _board = nullptr;
    Listener _hub;
    std::vector<bool> _answers;
};

TEST_F(ExtraMoves, OpensOnlyWhenAVideoCanBeAskedFor)
{
    struct Case {
        const char* what;
        bool video;
        bool network;
        int paidToday;
        bool opens;
    } cases[] = {
        {"all there", true, true, 0, true},
        {"no video", false, true, 0, false},
        {"no network", true, false, 0, false},
        {"the day's videos spent", true, true, 21, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setVideoAvailable(c.video);
        setNetwork(c.network);
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        // The stamp is a minute before the tests' noon, which puts the stored count on the current
        // day. Otherwise 21 would not stand for today's videos.
        store->setStringForKey("ONEDAY_CLICK_ADS_TIME_KEY", std::to_string(rewards_test::kNoonSeconds - 60));
        store->setIntegerForKey("CLICK_ADS_COUNT_KEY", c.paidToday);
        AddGameStepLayer* layer = AddGameStepLayer::create(false);
        EXPECT_EQ(layer != nullptr, c.opens);
        if (layer) {
            EXPECT_EQ(layer->getBudget().getClickAdsCount(), c.paidToday) << "the budget is loaded";
        }
    }
}

TEST_F(ExtraMoves, LapsesAtTheEndOfItsWaitingTime)
{
    AddGameStepLayer* layer = offer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(isPlaying(layer->getActionTimeLine(), "in"));
    step(30);
    EXPECT_TRUE(isPlaying(layer->getActionTimeLine(), "standby"));
    EXPECT_TRUE(_answers.empty());
    // The limit of 400 frames is ample for the standby to run out; other tests use the same number
    // to show that an offer did not lapse.
    EXPECT_TRUE(stepUntil([this] { return !_answers.empty(); }, 400));
    EXPECT_EQ(_answers, std::vector<bool>{false});
    EXPECT_EQ(layer->getRootNode(), nullptr) << "its layout goes";
    EXPECT_EQ(layer->getParent(), _board) << "the empty offer stays on the board";
    // Another full waiting time passes on the closed offer, to show that it answers once and not
    // again.
    step(400);
    EXPECT_EQ(_answers.size(), 1u);
}

TEST_F(ExtraMoves, CloseDeclines)
{
    AddGameStepLayer* layer = offer();
    ASSERT_NE(layer, nullptr);
    // Long enough for the opening animation, which is over within 30 frames in the lapse test.
    step(40);
    click(layer, "btn_close");
    EXPECT_EQ(_answers, std::vector<bool>{false});
    EXPECT_EQ(layer->getRootNode(), nullptr);
    EXPECT_EQ(payouts(), 0);
}

TEST_F(ExtraMoves, WatchWithVideosSwitchedOffFreezesTheWaitUntilClosed)
{
    AddGameStepLayer* layer = offer();
    ASSERT_NE(layer, nullptr);
    step(40);
    click(layer, "btn_watch");
    // Read right after the click. If the timeline were still running, 400 frames would move it on
    // or end the offer, as they do when nobody clicks.
    const int frame = layer->getActionTimeLine()->getCurrentFrame();
    step(400);
    EXPECT_TRUE(_answers.empty()) << "the report (not available) leaves the offer open";
    EXPECT_EQ(layer->getActionTimeLine()->getCurrentFrame(), frame) << "the waiting time stopped";
    EXPECT_EQ(_hub.results, 0) << "only the offer hears video results";
    click(layer, "btn_close");
    EXPECT_EQ(_answers, std::vector<bool>{false});
}

TEST_F(ExtraMoves, AWatchedVideoGrantsTheMovesAndCountsInTheBudget)
{
    struct Case {
        bool skipped;
        bool granted;
        int payouts;
    } cases[] = {{false, true, 1}, {true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skipped);
        // The first round leaves an answer and a count of 1 behind. Both are reset so that the
        // skipped video is judged alone: one answer, false, and a count still at 0.
        _answers.clear();
        engine::SettingsStore::getInstance()->setIntegerForKey("CLICK_ADS_COUNT_KEY", 0);
        engine::SettingsStore::getInstance()->setStringForKey("ONEDAY_CLICK_ADS_TIME_KEY", "0");
        AddGameStepLayer* layer = offer();
        ASSERT_NE(layer, nullptr);
        click(layer, "btn_watch");
        videoResult(c.skipped);
        EXPECT_EQ(_answers, std::vector<bool>{c.granted});
        EXPECT_EQ(payouts(), c.payouts);
        EXPECT_EQ(layer->getRootNode(), nullptr);
        // A closed offer stays on the board, so it is taken off before the next round adds its
        // own.
        layer->removeFromParent();
    }
}

TEST_F(ExtraMoves, OtherCodesLeaveTheOfferOpen)
{
    AddGameStepLayer* layer = offer();
    ASSERT_NE(layer, nullptr);
    // Calls the listener method directly, without the manager and its one-frame delay, so the
    // answers can be checked at once.
    for (int code : {2, 3, 7}) layer->onRewardAdsPlayed("video", code, false, "addStep", 0, 1);
    EXPECT_TRUE(_answers.empty());
    EXPECT_NE(layer->getRootNode(), nullptr);
    layer->onRewardAdsPlayed("video", 5, false, "addStep", 0, 1);
    EXPECT_EQ(_answers, std::vector<bool>{true}) << "5 is rewarded too";
}

TEST_F(ExtraMoves, TakesTheVideoListenersOverAndGivesThemBack)
{
    AddGameStepLayer* first = offer();
    ASSERT_NE(first, nullptr);
    // The offer stands alone in the list: _hub is not merely placed behind it but taken out for
    // the time being.
    EXPECT_EQ(listeners(), std::vector<ZBRewardAdsDelegate*>{first});
    click(first, "btn_watch");
    videoResult(false);
    EXPECT_EQ(_answers, std::vector<bool>{true});
    EXPECT_EQ(_hub.results, 0);

    // The moves run out again: a second offer while the first, closed, still holds the list.
    AddGameStepLayer* second = offer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(listeners(), std::vector<ZBRewardAdsDelegate*>{second});
    click(second, "btn_close");

    // Both offers leave with the board, and the list must end with _hub whichever goes first. If
    // the second gave back only what it had found, the list would name the first offer, which is
    // gone too.
    engine::Director::getInstance()->popScene();
    step();
    EXPECT_EQ(listeners(), std::vector<ZBRewardAdsDelegate*>{&_hub}) << "the list from before the first offer";
    // Comparing the list is not enough; a real result has to arrive at _hub again.
    videoResult(false);
    EXPECT_EQ(_hub.results, 1);
}

TEST_F(ExtraMoves, ALateResultAfterCloseAnswersAgainWithNothingToRemove)
{
    AddGameStepLayer* layer = offer();
    ASSERT_NE(layer, nullptr);
    click(layer, "btn_watch");
    // Closing does not take the offer off the video listeners, so the pending result still reaches
    // it. The board must therefore expect a second call of its callback, here a grant after a
    // decline.
    click(layer, "btn_close");
    videoResult(false);
    EXPECT_EQ(_answers, (std::vector<bool>{false, true}));
}

class ExtraMovesWithOddLayouts : public ExtraMoves {
protected:
    // Only the test's folder is searched, so the default pack's layout is not found and each test
    // decides what the offer loads.
    std::vector<std::string> searchPaths() override { return {_files.path()}; }
    void writeLayout(const std::string& text)
    {
        engine::FileUtils::getInstance()->createDirectory(_files.file("res-normal/csbFile"));
        engine::FileUtils::getInstance()->writeStringToFile(text, _files.file(AddGameStepLayer::kLayoutFile));
    }
};

TEST_F(ExtraMovesWithOddLayouts, NoLayoutOrOneThatCannotEndMeansNoOffer)
{
    // Has to come before writeLayout, because the file stays in the folder once written.
    EXPECT_EQ(AddGameStepLayer::create(false), nullptr) << "missing";
    LogCapture log;
    // This layout has a watch button but neither a timeline, which would lapse, nor btn_close. An
    // offer built from it could never be dismissed, so creation refuses it and logs why.
    writeLayout(R"({"version": 1, "node": {"name": "root", "children": [{"kind": "Button", "name": "btn_watch"}]}})");
    EXPECT_EQ(AddGameStepLayer::create(false), nullptr) << "neither lapses nor closes";
    EXPECT_TRUE(log.contains("neither lapse nor be closed"));
}

TEST_F(ExtraMovesWithOddLayouts, WithoutATimelineItWaitsForItsCloseButton)
{
    writeLayout(R"({"version": 1, "node": {"name": "root", "children": [
                     {"kind": "Button", "name": "btn_watch"}, {"kind": "Button", "name": "btn_close"}]}})");
    LogCapture log;
    AddGameStepLayer* layer = offer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(log.contains("waits for its close button"));
    // The stretch that ends an offer with a timeline passes here without an answer, since there is
    // nothing to run out.
    step(400);
    EXPECT_TRUE(_answers.empty());
    click(layer, "btn_close");
    EXPECT_EQ(_answers, std::vector<bool>{false});
}

} // namespace
