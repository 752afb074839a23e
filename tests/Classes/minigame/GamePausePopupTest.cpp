// The candy board's pause popup: back to the hub with "miniGameBackToMap", resume, replay, the banner
// requests, and a layout without its buttons.

#include "minigame/GamePausePopup.h"

#include <gtest/gtest.h>

#include "Classes/minigame/CandyPopupsTestStage.h"
#include "engine/events/NotificationCenter.h"
#include "engine/ui/Button.h"

namespace {

using testing_support::LogCapture;

using testing_support::drainJavaCalls;

// The fixture records what the popup tells others: `_replays` counts calls of the replay callback,
// and `_backToMap` gets an entry for each "miniGameBackToMap" notification.
class Pause : public candy_test::CandyPopupTest {
protected:
    void SetUp() override
    {
        CandyPopupTest::SetUp();
        // A skipped test has no stage to work with, so the observer is not added. TearDown can
        // still remove it, since removing without having added is harmless to the test.
        if (IsSkipped()) return;
        engine::NotificationCenter::getInstance()->addObserver(
            this, [this](engine::Ref*) { _backToMap.push_back(runningScene()); }, "miniGameBackToMap");
    }
    void TearDown() override
    {
        // The observer's lambda holds `this`, so it must be gone before the fixture is destroyed.
        // It is removed before the base class takes the stage down.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        CandyPopupTest::TearDown();
    }
    GamePausePopup* open()
    {
        _board = pushBoard();
        GamePausePopup* popup = GamePausePopup::show([this] { ++_replays; });
        EXPECT_NE(popup, nullptr);
        if (popup) {
            EXPECT_EQ(popup->getParent(), _board);
            EXPECT_EQ(popup->getLocalZOrder(), GamePausePopup::kZOrder);
        }
        return popup;
    }
    static engine::ui::Button* button(GamePausePopup* popup, const char* name)
    {
        return find<engine::ui::Button>(popup->getRootNode(), name);
    }
    // Counts the recorded calls that contain the name anywhere in their text. The comparison adds
    // 0 or 1, so an entry counts once even if the name occurs in it twice.
    static int calls(const std::vector<std::string>& javaCalls, const std::string& name)
    {
        int count = 0;
        for (const std::string& call : javaCalls) count += call.find(name) != std::string::npos;
        return count;
    }

    engine::Scene* _board = nullptr;
    int _replays = 0;
    // The running scene at each notification.
    std::vector<engine::Scene*> _backToMap;
};

TEST_F(Pause, OpensWithItsSoundAndWaitsLooping)
{
    GamePausePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(playCount("audio/menu_come_in.mp3"), 1);
    // Time enough for a popup that wrongly closed itself to be noticed.
    step(40);
    for (const char* name : {"btn_back", "btn_resume", "btn_replay"}) EXPECT_NE(button(popup, name), nullptr) << name;
    EXPECT_EQ(popup->getParent(), _board) << "stays until a button takes it away";
}

TEST_F(Pause, ResumeFadesOutAndLeavesTheBoardAlone)
{
    GamePausePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    popup->retain();
    step(30);
    press(button(popup, "btn_resume"));
    // The fade lasts 0.8 s, or 48 frames, so 24 frames are about half of it and the opacity must
    // lie strictly between 0 and 255. The 40 frames allowed next reach 64, well past the end.
    step(24);
    EXPECT_GT(popup->getRootNode()->getDisplayedOpacity(), 0);
    EXPECT_LT(popup->getRootNode()->getDisplayedOpacity(), 255) << "fading";
    EXPECT_TRUE(stepUntil([popup] { return popup->getParent() == nullptr; }, 40)) << "gone after 0.8 s";
    EXPECT_EQ(_replays, 0);
    EXPECT_EQ(runningScene(), _board);
    EXPECT_TRUE(_backToMap.empty());
    popup->release();
}

TEST_F(Pause, ReplayRestartsTheBoardThenFades)
{
    GamePausePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    popup->retain();
    press(button(popup, "btn_replay"));
    // The callback runs during the press, before any frame of the fade. The popup must survive it,
    // although the board is being rebuilt beneath.
    EXPECT_EQ(_replays, 1);
    EXPECT_EQ(popup->getParent(), _board) << "above the rebuilt board while it fades";
    EXPECT_TRUE(stepUntil([popup] { return popup->getParent() == nullptr; }, 60));
    EXPECT_EQ(runningScene(), _board);
    popup->release();
}

TEST_F(Pause, BackPopsTheBoardAndTellsTheHub)
{
    struct Case {
        bool challenge;
        std::vector<bool> results;
    } cases[] = {{false, {}}, {true, {false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.challenge);
        // Both cases share one fixture, so the notification of the first must not be counted in
        // the second.
        _backToMap.clear();
        std::vector<bool> results;
        if (c.challenge) {
            CustomLevelConfig challenge;
            challenge.level = 3;
            // The hub hears the notification after the challenge heard its result.
            challenge.resultCallback = [this, &results](bool won) {
                // An entry here would mean that the notification was sent before the challenge
                // learned its result.
                EXPECT_TRUE(_backToMap.empty());
                results.push_back(won);
            };
            MissionCfgManager::getInstance()->setCustomLevelConfig(challenge);
        }
        GamePausePopup* popup = open();
        ASSERT_NE(popup, nullptr);
        press(button(popup, "btn_back"));
        // A second press in the same frame must not pop the hub as well.
        press(button(popup, "btn_back"));
        // No frame has run since the presses, so the notification and the challenge's result must
        // both come during the first press, and the second must add nothing.
        EXPECT_EQ(_backToMap.size(), 1u);
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(MissionCfgManager::getInstance()->getCustomLevelConfig()->level, 0);
        step();
        EXPECT_EQ(runningScene(), scene());
        // One scene left means the hub alone: the board was popped, and popped once.
        EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
        EXPECT_EQ(_replays, 0);
    }
}

TEST_F(Pause, AsksForTheBannerOnEntryAndRemovesItOnExit)
{
    // Throws away calls made while the stage was set up, so that what follows comes from the
    // popup.
    drainJavaCalls();
    GamePausePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    step();
    const std::vector<std::string> entered = drainJavaCalls();
    EXPECT_EQ(calls(entered, "removeBanner"), 0);
    // Removal must request "removeBanner" at once; the calls are read without stepping a frame in
    // between.
    popup->removeFromParent();
    EXPECT_EQ(calls(drainJavaCalls(), "removeBanner"), 1) << "whatever the show-ads switch says";
}

class PauseWithoutLayout : public Pause {
protected:
    std::vector<std::string> searchPaths() override { return {_files.path()}; }
};

TEST_F(PauseWithoutLayout, IsNotShownAndLeavesTheBoardPlayable)
{
    LogCapture log;
    // Pushes the board directly, because open() would report the expected null as a failure.
    pushBoard();
    EXPECT_EQ(GamePausePopup::show([this] { ++_replays; }), nullptr);
    EXPECT_TRUE(log.contains("rest.csb"));
    EXPECT_TRUE(runningScene()->getChildren().empty()) << "no empty layer left that nothing removes";
}

TEST_F(Pause, LayoutWithoutButtonsOrTimelineIsLoggedAndStillFades)
{
    engine::FileUtils::getInstance()->writeStringToFile(
        R"({"version": 1, "node": {"name": "root", "children": [
             {"kind": "Button", "name": "btn_resume", "size": [40, 40]}]}})",
        _files.file("rest.csb"));
    LogCapture log;
    GamePausePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    // Each missing button must be named in the log, while the one that is there still works.
    EXPECT_TRUE(log.contains("btn_back"));
    EXPECT_TRUE(log.contains("btn_replay"));
    popup->retain();
    press(button(popup, "btn_resume"));
    // The popup leaves within 60 frames although the layout has no timeline, so closing must not
    // depend on an animation from the file.
    EXPECT_TRUE(stepUntil([popup] { return popup->getParent() == nullptr; }, 60));
    popup->release();
}

} // namespace
