// Without their tables the reward managers and the candy levels hold nothing, say so, and answer their
// defaults. Each table is read once per process, so the check runs in a process of its own.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/files/FileUtils.h"
#include "minigame/MissionCfgManager.h"
#include "platform/android/JavaTestSupport.h"
#include "rewards/AdsRewardDataManager.h"
#include "rewards/GiftCenterDataManager.h"
#include "support/TempDir.h"

namespace {

using testing_support::LogCapture;

// Ends the process with 0 when every check held; the first failed one is printed.
void checkEmptyManagers()
{
    testing_support::TempDir empty;
    engine::FileUtils::getInstance()->setSearchPaths({empty.path()});
    LogCapture log;
    auto require = [](bool held, const char* what) {
        if (held) return;
        std::fprintf(stderr, "failed: %s\n", what);
        std::_Exit(1);
    };
    AdsRewardDataManager* store = AdsRewardDataManager::getInstance();
    require(store->getRewardItemName().empty(), "the free store has no rows");
    require(store->getItemCurrentCount("freestore_1") == 0, "a row without a table counts 0");
    require(!store->canGetItemReward("freestore_1"), "and cannot be watched");
    GiftCenterDataManager* gifts = GiftCenterDataManager::getInstance();
    require(gifts->getAllGiftDatas().empty(), "no girl has gifts");
    require(gifts->randomNextRoleGift().empty() && gifts->randomNextGift().empty(), "nothing is drawn");
    require(gifts->getCurrentGiftTargetScore() == 0, "the next gift costs nothing");
    MissionCfgManager* missions = MissionCfgManager::getInstance();
    require(missions->getLevelCount() == 0, "no levels");
    require(missions->getMissionCfg() == nullptr, "the current level has no record");
    require(gifts->getGlobalGameTargetLevel() == 10, "the candy bar still counts toward level 10");
    require(log.count("AdsRewardDataManager: no free store table configs/AdsRewardConfig_CN.csv") == 1, "logged");
    require(log.count("GiftCenterDataManager: no gift table configs/GiftConfig.csv") == 1, "logged");
    require(log.count("MissionCfgManager: no level table mission.csv") == 1, "logged");
    std::_Exit(0);
}

TEST(MissingTablesDeathTest, EveryManagerAnswersItsDefaultsAndLogsTheMissingTable)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(checkEmptyManagers(), ::testing::ExitedWithCode(0), "");
}

} // namespace
