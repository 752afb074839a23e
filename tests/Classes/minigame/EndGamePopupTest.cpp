// The end of a candy level: the banner, then the score card with its stars, score and sounds, and the
// ways on (next level, replay, back to the hub, the end of a challenge).

#include "minigame/EndGamePopup.h"

#include <gtest/gtest.h>

#include "Classes/minigame/CandyPopupsTestStage.h"
#include "engine/files/SettingsStore.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAtlas.h"
#include "minigame/PlayLayer.h"

namespace {

using testing_support::LogCapture;

using candy_test::kThreeStars;

// Two scenes are in play: the stage's own stands for the hub, and `_board`, pushed over it, is the
// one the popup covers and its buttons replace or pop. Tests tell the outcomes apart by comparing
// the running scene with these two.
class EndOfLevel : public candy_test::CandyPopupTest {
protected:
    // The popup over a board, stepped until its card is built.
    EndGamePopup* openCard(bool success, int score)
    {
        // The board goes first because the popup attaches itself to the running scene, as the
        // parent check below confirms.
        _board = pushBoard();
        EndGamePopup* popup = EndGamePopup::show(success, score);
        EXPECT_NE(popup, nullptr);
        // ASSERT macros need a void function, so this helper records the failure with EXPECT and
        // returns null. Callers must ASSERT on the result before using it.
        if (!popup) return nullptr;
        EXPECT_EQ(popup->getParent(), _board);
        EXPECT_EQ(popup->getLocalZOrder(), EndGamePopup::kZOrder);
        // The root node stays null while the banner plays, so its appearance marks the frame on
        // which the card was built. Star sounds and "in" are timed from there.
        EXPECT_TRUE(stepUntil([popup] { return popup->getRootNode() != nullptr; }, 200)) << "the banner ends";
        return popup;
    }
    // Gives null when the card has no such button. Some tests use that to tell the cards apart, so
    // it is not a failure in itself.
    static engine::ui::Button* button(EndGamePopup* popup, const char* name)
    {
        return find<engine::ui::Button>(popup->getRootNode(), name);
    }
    // A store without the key counts as level 1.
    static int savedLevel() { return engine::SettingsStore::getInstance()->getIntegerForKey("key_level", 1); }
    // The callback keeps the bare pointer, so `results` has to outlive the popup's use of it. Each
    // call appends an entry, which lets a test see a result reported twice as well as a wrong one.
    static void startChallenge(int level, std::vector<bool>* results)
    {
        CustomLevelConfig challenge;
        challenge.level = level;
        challenge.imagePath = "ui/candy/guide/red.png";
        challenge.resultCallback = [results](bool won) { results->push_back(won); };
        MissionCfgManager::getInstance()->setCustomLevelConfig(challenge);
    }

    engine::Scene* _board = nullptr;
};

// Each limit is tried just below and exactly on it: with a three-star score of 1000, 399 gives one
// star and 400 two, 999 gives two and 1000 three. A score of 0 still gets "star1_", and going far
// beyond the limit changes nothing.
TEST_F(EndOfLevel, StarsFollowTheScoreAgainstTheThreeStarScore)
{
    struct Case {
        int score;
        const char* prefix;
    } cases[] = {
        {0, "star1_"},   {399, "star1_"},  {400, "star2_"}, // two fifths exactly already earns the second
        {999, "star2_"}, {1000, "star3_"}, {5000, "star3_"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndGamePopup::starPrefixFor(c.score, kThreeStars), c.prefix) << c.score;
    }
}

TEST_F(EndOfLevel, BannerThenCardWithScoreStarsAndSounds)
{
    struct Case {
        bool success;
        int score;
        const char* prefix;
        // Star sounds 1, 2 and 3 heard within two seconds of the card.
        int stars;
        const char* card;
    } cases[] = {
        {true, 0, "star1_", 1, "btn_next"},
        {true, 400, "star2_", 2, "btn_next"},
        {true, 1000, "star3_", 3, "btn_next"},
        {false, 1000, "star3_", 0, "btn_restart"}, // a loss plays the stars' look but no star sound
        {false, 120, "star1_", 0, "btn_restart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.success << " " << c.score);
        // Play counts add up over the whole test, so they are cleared for each case; otherwise the
        // second case would find two plays of "menu_come_in".
        _audio->clearCalls();
        EndGamePopup* popup = openCard(c.success, c.score);
        ASSERT_NE(popup, nullptr);
        // By the time openCard returns, the banner has ended and the card has just been built, so
        // the sounds of both have been started and can be counted together.
        EXPECT_EQ(playCount("audio/menu_come_in.mp3"), 1);
        EXPECT_EQ(playCount("audio/mission_complete.mp3"), c.success ? 1 : 0);
        EXPECT_EQ(playCount("audio/mission_fail.mp3"), c.success ? 0 : 1);
        EXPECT_EQ(playCount("audio/KidsHooray.mp3"), c.success ? 1 : 0);
        EXPECT_EQ(find(popup, "banner"), nullptr) << "the banner went with its animation";

        EXPECT_EQ(popup->getStarPrefix(), c.prefix);
        auto* score = find<engine::ui::TextAtlas>(popup->getRootNode(), "score");
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(score->getString(), std::to_string(c.score));
        EXPECT_NE(button(popup, c.card), nullptr) << "the result's own card";
        // The winning card in the pack has "btn_restart" too, so finding that button does not
        // prove that the losing card was built. The absence of "btn_next" does.
        EXPECT_EQ(button(popup, "btn_next") != nullptr, c.success);
        EXPECT_TRUE(isPlaying(popup->getTimeline(), std::string(c.prefix) + "in"));

        // 120 frames are two seconds, which takes "in" to its end and passes the last star sound
        // at 1.65 s.
        step(120);
        EXPECT_TRUE(isPlaying(popup->getTimeline(), std::string(c.prefix) + "standby"));
        EXPECT_TRUE(popup->getTimeline()->isLoop());
        for (int star = 1; star <= 3; ++star) {
            // With two stars, sounds 1 and 2 must have played once and sound 3 not at all. On a
            // loss `stars` is 0, so all three must be silent even where the prefix is "star3_".
            EXPECT_EQ(playCount("audio/" + std::to_string(star) + "_star.mp3"), star <= c.stars ? 1 : 0) << star;
        }
        // Puts the hub back before the next case pushes its own board. The step lets the popped
        // scene actually leave.
        popup->removeFromParent();
        engine::Director::getInstance()->popScene();
        step();
    }
}

TEST_F(EndOfLevel, StarSoundsComeAtTheirTimes)
{
    EndGamePopup* popup = openCard(true, kThreeStars);
    ASSERT_NE(popup, nullptr);
    // 0.7, 1.15 and 1.65 s after the card: frames 42, 69 and 99 at 60 a second.
    const struct {
        // The frames are counted from the mark before, so the checks fall on frames 40, 46, 66,
        // 72, 96 and 102. They lie a few frames to either side of 42, 69 and 99, which leaves room
        // for rounding in the frame times.
        int frames;
        int heard;
    } marks[] = {{40, 0}, {6, 1}, {20, 1}, {6, 2}, {24, 2}, {6, 3}};
    int heard = 0;
    for (const auto& mark : marks) {
        step(mark.frames);
        // The sum tells how many sounds have played, not which ones.
        heard = playCount("audio/1_star.mp3") + playCount("audio/2_star.mp3") + playCount("audio/3_star.mp3");
        EXPECT_EQ(heard, mark.heard);
    }
}

// The test's table has twenty levels, so winning level 20 leads back to level 1.
TEST_F(EndOfLevel, NextLevelIsSavedAndANewBoardTakesTheScene)
{
    struct Case {
        int level;
        int next;
    } cases[] = {{7, 8}, {19, 20}, {20, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::SettingsStore::getInstance()->setIntegerForKey("key_level", c.level);
        // A score of 500 lies between 400 and 1000, which is why the card is expected to leave
        // with "star2_out".
        EndGamePopup* popup = openCard(true, 500);
        ASSERT_NE(popup, nullptr);
        // The popup takes itself off the board when "out" ends. Without this reference the
        // condition below would ask a destroyed object for its parent.
        popup->retain();
        press(button(popup, "btn_next"));
        // A second press while the card leaves does not skip a level.
        press(button(popup, "btn_next"));
        // The new level is saved on the press itself, before the animation ends, while the board
        // stays on screen until then.
        EXPECT_EQ(savedLevel(), c.next);
        EXPECT_TRUE(isPlaying(popup->getTimeline(), "star2_out"));
        EXPECT_EQ(runningScene(), _board);
        ASSERT_TRUE(stepUntil([popup] { return popup->getParent() == nullptr; }, 60)) << "\"out\" ends";
        // The scene change asked for when "out" ended takes effect on the next frame.
        step();
        EXPECT_NE(runningScene(), _board);
        // Two scenes are the hub and the new board. Pushing the board instead would make three,
        // and leave the finished one underneath.
        EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u) << "replaced, not pushed";
        ASSERT_FALSE(runningScene()->getChildren().empty());
        EXPECT_NE(dynamic_cast<PlayLayer*>(runningScene()->getChildren().at(0)), nullptr);
        popup->release();
        engine::Director::getInstance()->popScene();
        step();
    }
}

TEST_F(EndOfLevel, RestartKeepsTheLevelAndReplacesTheBoard)
{
    engine::SettingsStore::getInstance()->setIntegerForKey("key_level", 4);
    EndGamePopup* popup = openCard(false, 100);
    ASSERT_NE(popup, nullptr);
    press(button(popup, "btn_restart"));
    // No popup pointer is used after the press, so no reference is kept; the change of scene is
    // the sign that "out" has ended.
    ASSERT_TRUE(stepUntil([this] { return runningScene() != _board; }, 60));
    EXPECT_EQ(savedLevel(), 4);
    // The new board must have asked for the level that was saved, not for the next one.
    EXPECT_EQ(MissionCfgManager::getInstance()->getMissionLevel(), 4);
}

TEST_F(EndOfLevel, MapAndOkGoBackAndEndAChallenge)
{
    struct Case {
        bool success;
        bool challenge;
        const char* button;
        // What the challenge's callback should have heard: nothing without a challenge, otherwise
        // a single true or false. Comparing whole lists also catches a second report caused by the
        // second press.
        std::vector<bool> results;
    } cases[] = {
        {false, false, "btn_map", {}},
        {false, true, "btn_map", {false}},
        {true, true, "btn_ok", {true}},
        {true, false, "btn_map", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " challenge " << c.challenge);
        std::vector<bool> results;
        if (c.challenge) startChallenge(5, &results);
        engine::SettingsStore::getInstance()->setIntegerForKey("key_level", 2);
        EndGamePopup* popup = openCard(c.success, 300);
        ASSERT_NE(popup, nullptr);
        if (c.challenge) {
            auto* icon = find<engine::Sprite>(popup->getRootNode(), "icon");
            ASSERT_NE(icon, nullptr) << "the challenge's card shows its picture";
            EXPECT_NE(icon->getTexture(), nullptr);
        }
        press(button(popup, c.button));
        // The second press comes before the scene has changed. If it popped again, the hub would
        // go as well.
        press(button(popup, c.button));
        // One frame is enough here: leaving for the hub does not wait for "out" as "btn_next"
        // does.
        step();
        EXPECT_EQ(runningScene(), scene()) << "the board is popped once, the hub is back";
        EXPECT_EQ(results, c.results);
        // The challenge must be cleared on leaving, or the next ordinary board would still be
        // taken for one.
        EXPECT_EQ(MissionCfgManager::getInstance()->getCustomLevelConfig()->level, 0);
        // The challenge ran on level 5, but the player's own progress stays at 2.
        EXPECT_EQ(savedLevel(), 2);
    }
}

TEST_F(EndOfLevel, LeavingEarlyDropsTheStarSoundsNotYetPlayed)
{
    EndGamePopup* popup = openCard(true, kThreeStars);
    ASSERT_NE(popup, nullptr);
    // Frame 50 lies between the first star sound at 42 and the second at 69. The 100 frames after
    // the press reach frame 150, past the third at 99, so a sound still waiting would have been
    // heard.
    step(50);
    press(button(popup, "btn_map"));
    step(100);
    EXPECT_EQ(playCount("audio/1_star.mp3"), 1);
    EXPECT_EQ(playCount("audio/2_star.mp3"), 0);
    EXPECT_EQ(playCount("audio/3_star.mp3"), 0);
}

// A card or banner the pack lacks: the popup still leads somewhere and the hub stays reachable.
class EndOfLevelWithoutLayouts : public EndOfLevel {
protected:
    // With the test's own folder as the sole search path, the pack's banners and cards cannot be
    // found.
    std::vector<std::string> searchPaths() override { return {_files.path()}; }
};

TEST_F(EndOfLevelWithoutLayouts, NoBannerGoesStraightToTheCardAndNoCardLeavesNothingBlocking)
{
    LogCapture log;
    // openCard is not used here, because it waits for a root node that never comes in this test.
    _board = pushBoard();
    EndGamePopup* popup = EndGamePopup::show(true, 100);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(log.contains("banner")) << "logged";
    EXPECT_EQ(popup->getRootNode(), nullptr) << "no card either";
    EXPECT_TRUE(popup->getChildren().empty()) << "no shade left over the board";
    // Runs past frame 99, the time of the last star sound, to show that none was scheduled.
    step(150);
    EXPECT_EQ(playCount("audio/1_star.mp3"), 0) << "no card, no stars";
}

TEST_F(EndOfLevel, CardWithoutItsAnimationsStillLeaves)
{
    // A card of this test's own: buttons and score but no timeline.
    engine::FileUtils::getInstance()->writeStringToFile(
        R"({"version": 1, "node": {"name": "root", "children": [
             {"kind": "Button", "name": "btn_restart", "size": [40, 40]}, {"kind": "Node", "name": "score"}]}})",
        _files.file("score_defeated_0.csb"));
    // The file has to be written before the popup opens, and the test relies on it being found
    // ahead of the pack's own "score_defeated_0.csb".
    LogCapture log;
    EndGamePopup* popup = openCard(false, 10);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(log.contains("score")) << "the score that is not a character map is logged";
    press(button(popup, "btn_restart"));
    // With no "out" to wait for, two frames must be enough; the restart test allows up to 60.
    step(2);
    EXPECT_NE(runningScene(), _board) << "replaced at once";
}

} // namespace
