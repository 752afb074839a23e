// The candy levels: the table read once, "key_level", and the challenge record that plays a fixed level
// without saving. The table is made for these tests; the pack's own is checked at the end.

#include "minigame/MissionCfgManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#ifndef SALON_ASSET_DIR
#error "SALON_ASSET_DIR names the generated pack (cmake/SalonAssets.cmake)"
#endif

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

// Checks how the manager turns the rows of mission.csv into level records, which level counts as
// the current one, and what it answers for a level the table lacks. The suite writes one small
// table and drops the manager before and after, so the instance used in between reads that table.
// The manager then lives across the tests, so each test clears its challenge record and starts on
// an empty settings folder. The last test goes round the manager and reads the pack's table
// through CSVParse.
class Missions : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Three levels: padded cells, a cell without its count, a level number that is not its row.
        std::ofstream(tables().file("mission.csv"), std::ios::binary)
            << "level,score,moves,mission1,mission2,mission3\r\n"
            << "1,1000,20,\"1,10\",\"2,11\",\"3,12\"\r\n"
            << "2,1500,18,\"  3, 12  \",\"4,5\",\"6,7\"\r\n"
            << "7,abc,15,\"5\",\"2,9\",\"1,4\"\r\n";
        // The manager finds mission.csv through the search paths, so they are set before SetUp
        // first asks for it.
        engine::FileUtils::getInstance()->setSearchPaths({tables().path()});
        // Another test of this program may have read the pack's table already.
        MissionCfgManager::destroyInstance();
    }
    static void TearDownTestSuite()
    {
        // The tests after these must not play this table's levels.
        MissionCfgManager::destroyInstance();
    }
    void SetUp() override
    {
        // The path changes before the reload, so the store takes its values from this test's new
        // folder. The other way round, a key_level saved by the test before would still be there.
        engine::FileUtils::getInstance()->setWritablePath(_writable.path());
        engine::SettingsStore::getInstance()->reload();
        MissionCfgManager::getInstance()->setCustomLevelConfig(CustomLevelConfig());
    }
    void TearDown() override
    {
        // The challenge's callback holds a reference to a local of its test, so the record must
        // not outlive that test.
        MissionCfgManager::getInstance()->setCustomLevelConfig(CustomLevelConfig());
        engine::AutoreleasePool::getInstance().drain();
    }
    static TempDir& tables()
    {
        // Created at the first call and shared by the whole suite, since the table is written
        // before any test object exists.
        static TempDir folder;
        return folder;
    }
    // Joins the missions in order, each followed by a space: {1,10} and {2,11} give "1x10 2x11 ".
    // Expected texts therefore need the trailing space too.
    static std::string missions(MissionCfg* cfg)
    {
        std::string text;
        for (const MissonItem& item : cfg->getMissions()) {
            text += std::to_string(item.type) + "x" + std::to_string(item.count) + " ";
        }
        return text;
    }
    TempDir _writable;
};

TEST_F(Missions, EachRowIsALevelWithThreeMissions)
{
    MissionCfgManager* manager = MissionCfgManager::getInstance();
    // Four lines were written; the header is not a level.
    ASSERT_EQ(manager->getLevelCount(), 3);
    struct Case {
        // What the manager is asked for, counted from 1 by row; number is what the row's own level
        // cell says.
        int level;
        int number;
        int score;
        int moves;
        std::string missions;
    } cases[] = {
        {1, 1, 1000, 20, "1x10 2x11 3x12 "},
        {2, 2, 1500, 18, "3x12 4x5 6x7 "}, // blanks around the cell and after the comma are skipped
        {3, 7, 0, 15, "5x0 2x9 1x4 "}, // the row's position is the level; a missing count is 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        MissionCfg* cfg = manager->getMissionCfgByLevel(c.level);
        ASSERT_NE(cfg, nullptr);
        EXPECT_EQ(cfg->getLevel(), c.number);
        // The third row's score cell is "abc", which reads as 0.
        EXPECT_EQ(cfg->getThreeStarsScore(), c.score);
        EXPECT_EQ(cfg->getMoves(), c.moves);
        EXPECT_EQ(missions(cfg), c.missions);
    }
}

TEST_F(Missions, TheLevelIsStoredUnderKeyLevelAndAChallengeBlocksSaving)
{
    MissionCfgManager* manager = MissionCfgManager::getInstance();
    EXPECT_EQ(manager->getMissionLevel(), 1) << "a first start";
    // This compares pointers: both calls must hand out the same record, not equal copies.
    EXPECT_EQ(manager->getMissionCfg(), manager->getMissionCfgByLevel(1));
    manager->saveMissionLevel(2);
    // Drops the values held in memory, so the 2 read next can only come from what the save wrote
    // out.
    engine::SettingsStore::getInstance()->reload();
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("key_level"), 2) << "flushed";
    EXPECT_EQ(manager->getMissionCfg(), manager->getMissionCfgByLevel(2));
    EXPECT_EQ(manager->getGameEndSuccessPopCSBFile(), "score_0.csb");
    EXPECT_EQ(manager->getGameEndFailedPopCSBFile(), "score_defeated_0.csb");

    CustomLevelConfig challenge;
    challenge.level = 5;
    challenge.imagePath = "photo.png";
    bool heard = false;
    challenge.resultCallback = [&heard](bool won) { heard = won; };
    manager->setCustomLevelConfig(challenge);
    // Level 5 is past the three rows, yet it is returned as set: the challenge's level is not
    // checked against the table here.
    EXPECT_EQ(manager->getMissionLevel(), 5);
    manager->saveMissionLevel(6);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("key_level"), 2);
    EXPECT_EQ(manager->getGameEndSuccessPopCSBFile(), "score.csb");
    EXPECT_EQ(manager->getGameEndFailedPopCSBFile(), "score_defeated.csb");
    EXPECT_EQ(manager->getCustomLevelConfig()->imagePath, "photo.png");
    manager->getCustomLevelConfig()->resultCallback(true);
    EXPECT_TRUE(heard) << "the stored copy keeps the callback";

    manager->setCustomLevelConfig(CustomLevelConfig());
    EXPECT_EQ(manager->getMissionLevel(), 2) << "an empty record ends the challenge";
}

TEST_F(Missions, ALevelPastTheTableIsRefusedAndTheBoardPlaysLevelOne)
{
    MissionCfgManager* manager = MissionCfgManager::getInstance();
    LogCapture log;
    EXPECT_EQ(manager->getMissionCfgByLevel(4), nullptr);
    EXPECT_EQ(manager->getMissionCfgByLevel(0), nullptr);
    EXPECT_EQ(log.count("MissionCfgManager: no level 4 among 3"), 1);
    // 3 equals the row count, the highest level that still has a row. Its 15 moves tell it from
    // level 1, which has 20.
    manager->saveMissionLevel(3);
    EXPECT_EQ(manager->getMissionCfg(), manager->getMissionCfgByLevel(3)) << "the last level plays its own row";
    EXPECT_EQ(manager->getMissionCfg()->getMoves(), 15);
    // Saving does not limit the level to the table; the fallback to level 1 happens when the
    // record is asked for.
    manager->saveMissionLevel(20);
    EXPECT_EQ(manager->getMissionCfg(), manager->getMissionCfgByLevel(1));
    EXPECT_TRUE(log.contains("MissionCfgManager: current level 20 has no row, playing level 1"));
}

TEST_F(Missions, ThePacksTableHasTwentyLevelsOfThreeDistinctColours)
{
    CSVParse* table = CSVParse::create(std::string(SALON_ASSET_DIR) + "/res-normal/miniGame/mission.csv", false);
    ASSERT_NE(table, nullptr);
    // The header counts as a row here: 1 + 20 levels.
    ASSERT_EQ(table->getRows(), 21u);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i + 1);
        MissionCfg cfg;
        // The index counts levels from 0 and leaves the header out, so index 0 must give level 1.
        cfg.initFromCSV(table, i);
        EXPECT_EQ(cfg.getLevel(), i + 1);
        EXPECT_GT(cfg.getThreeStarsScore(), 0);
        EXPECT_GT(cfg.getMoves(), 0);
        std::vector<MissonItem> items = cfg.getMissions();
        ASSERT_EQ(items.size(), 3u);
        for (const MissonItem& item : items) {
            EXPECT_GE(item.type, 1);
            // A mission's type is the candy's colour plus one, and the board's colours run from 0
            // to 5.
            EXPECT_LE(item.type, 6);
            EXPECT_GT(item.count, 0);
        }
        EXPECT_NE(items[0].type, items[1].type);
        EXPECT_NE(items[1].type, items[2].type);
        // The third pair needs its own check: types 1, 2, 1 would pass the two above.
        EXPECT_NE(items[0].type, items[2].type);
    }
}

} // namespace
