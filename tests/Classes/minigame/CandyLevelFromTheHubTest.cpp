// The candy level the player reaches from the hub: the hub's candy button plays the level saved, and a won
// level's next button saves the one after it, which the next board and the next visit from the hub play.

#include <gtest/gtest.h>

#include "Classes/Scene/HubTestStage.h"
#include "Component/ui/StudioLayer.h"
#include "Scene/MapScene.h"
#include "engine/director/Director.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/files/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "minigame/EndGamePopup.h"
#include "minigame/MissionCfgManager.h"
#include "minigame/PlayLayer.h"

namespace {

class CandyLevelFromTheHub : public hub_test::HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        if (IsSkipped()) return;
        // Twenty levels, each with moves of its own (ten more than its number), so a board tells its level.
        std::vector<std::string> rows{"level,score,moves,mission1,mission2,mission3"};
        for (int level = 1; level <= 20; ++level) {
            rows.push_back(std::to_string(level) + ",1000," + std::to_string(level + 10) +
                           ",\"1,10\",\"2,10\",\"3,10\"");
        }
        rewards_test::writeTable(_files.file("mission.csv"), rows);
        MissionCfgManager::destroyInstance();
        MissionCfgManager::getInstance()->setCustomLevelConfig(CustomLevelConfig());
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        store->setBoolForKey("SHOW_GUIDE_KEY", false);
        // Today's candy loop began an hour ago: the hub keeps the level reached.
        store->setStringForKey("GameLoopBeginTimestampKey", std::to_string(rewards_test::kNoonSeconds - 3600));
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            engine::Director* director = engine::Director::getInstance();
            while (director->getSceneCount() > 1) {
                director->popScene();
                step();
            }
            // The tests after these read their own table.
            MissionCfgManager::destroyInstance();
        }
        HubTest::TearDown();
    }


    // The candy button, then the popup's play button: the board that comes up, or null.
    PlayLayer* playFromTheHub(MapScene* hub)
    {
        press(StudioLayer::findViewByName<engine::Node>(hub->getGameBtnNode(), "btn_game"));
        step(30);
        if (!hub->getGamePopNode()) {
            ADD_FAILURE() << "no candy popup";
            return nullptr;
        }
        press(StudioLayer::findViewByName<engine::ui::Button>(hub->getGamePopNode(), "btn_play"));
        step(40);
        return runningBoard();
    }
    static PlayLayer* runningBoard()
    {
        engine::Scene* running = runningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<PlayLayer*>(running->getChildren().at(0));
    }
    // The level and the moves the board shows.
    static std::string shown(PlayLayer* board)
    {
        auto* level = StudioLayer::findViewByName<engine::ui::TextAtlas>(board, "AtlasLabel_1");
        auto* moves = StudioLayer::findViewByName<engine::ui::Text>(board, "left_moves");
        if (!level || !moves) return "no labels";
        return "level " + level->getString() + ", " + moves->getString() + " moves";
    }
    static int savedLevel() { return engine::SettingsStore::getInstance()->getIntegerForKey("key_level", 1); }
};

TEST_F(CandyLevelFromTheHub, TheCandyButtonPlaysTheSavedLevelAndAWonLevelSavesTheNext)
{
    engine::SettingsStore::getInstance()->setIntegerForKey("key_level", 7);
    MapScene* hub = MapScene::create();
    ASSERT_NE(hub, nullptr);
    scene()->addChild(hub);
    step();

    PlayLayer* board = playFromTheHub(hub);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(shown(board), "level 7, 17 moves");

    // Won: the card's next button saves level 8 and the board that replaces this one plays it.
    EndGamePopup* card = EndGamePopup::show(true, 1000);
    ASSERT_NE(card, nullptr);
    for (int frame = 0; frame < 200 && !card->getRootNode(); ++frame) step();
    ASSERT_NE(card->getRootNode(), nullptr);
    step(30);
    press(StudioLayer::findViewByName<engine::ui::Button>(card->getRootNode(), "btn_next"));
    EXPECT_EQ(savedLevel(), 8);
    for (int frame = 0; frame < 120 && runningBoard() == board; ++frame) step();
    step();
    PlayLayer* next = runningBoard();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, board);
    EXPECT_EQ(shown(next), "level 8, 18 moves");

    // Back on the hub, and in again: level 8 still.
    engine::Director::getInstance()->popScene();
    step(5);
    ASSERT_EQ(runningScene(), scene());
    step(60);
    PlayLayer* again = playFromTheHub(hub);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(shown(again), "level 8, 18 moves");
    EXPECT_EQ(savedLevel(), 8);
}

} // namespace
