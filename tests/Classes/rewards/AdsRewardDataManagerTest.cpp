// The free store's rows and their counters in the settings store.

#include "rewards/AdsRewardDataManager.h"

#include <gtest/gtest.h>

#include "Classes/rewards/RewardsTestStage.h"

namespace {

using rewards_test::RewardScreenTest;

using FreeStoreTable = RewardScreenTest;

// Five names come back for the table's rows, freestore_1 twice, so the list keeps duplicates while
// a lookup by name yields a single row: the later one, whose description is "second".
TEST_F(FreeStoreTable, RowsInTableOrderAndTheLaterOfTwoNamesakes)
{
    AdsRewardDataManager* rows = AdsRewardDataManager::getInstance();
    EXPECT_EQ(rows->getRewardItemName(),
              (std::vector<std::string>{"freestore_1", "freestore_2", "freestore_3", "freestore_1", "freestore_9"}));
    AdsRewardItemData* row = rows->getRewardItem("freestore_1");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getDescription(), "second");
    // The key is a fixed prefix plus the row's name, so rows that share a name share a key as
    // well.
    EXPECT_EQ(row->getKey(), "ADS_REWARD_ITEM_PREFIX_freestore_1");
    EXPECT_EQ(rows->getRewardItem("nothing"), nullptr);
}

TEST_F(FreeStoreTable, CountsRiseByVideoAndGoBackWhenTheRewardIsTaken)
{
    AdsRewardDataManager* rows = AdsRewardDataManager::getInstance();
    EXPECT_EQ(rows->getItemCurrentCount("freestore_1"), 0) << "a fresh install";
    rows->increaseItemSuccessCount("freestore_1", 1);
    rows->increaseItemSuccessCount("freestore_1", 1);
    EXPECT_EQ(rows->getItemCurrentCount("freestore_1"), 2);
    // Reloading before the second read means the 2 has to come from what was saved, not from a
    // value still held in memory.
    engine::SettingsStore::getInstance()->reload();
    EXPECT_EQ(rows->getItemCurrentCount("freestore_1"), 2) << "flushed with each video";

    rows->clearCurrentRewardItemData("freestore_1");
    EXPECT_EQ(rows->getItemCurrentCount("freestore_1"), 0);

    // A name without a row changes nothing and reads as nothing.
    rows->increaseItemSuccessCount("nothing", 4);
    EXPECT_EQ(rows->getItemCurrentCount("nothing"), 0);
    // The getter's 0 would look the same for a stored zero, so the store itself is asked whether a
    // key was written.
    EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey("ADS_REWARD_ITEM_PREFIX_nothing_COUNT_SUFIX"));
}

TEST_F(FreeStoreTable, OnlyRowsWithoutAPurchaseCanBeWatchedAndNoneHasAPrize)
{
    AdsRewardDataManager* rows = AdsRewardDataManager::getInstance();
    EXPECT_TRUE(rows->canGetItemReward("freestore_1"));
    EXPECT_FALSE(rows->canGetItemReward("freestore_3"));
    EXPECT_FALSE(rows->canGetItemReward("nothing"));
    // Each name comes from the table, so getRewardItem can be dereferenced here without a null
    // check; freestore_1 is simply checked twice.
    for (const std::string& name : rows->getRewardItemName()) {
        EXPECT_EQ(rows->getRewardProductID(name), "") << name;
        EXPECT_FALSE(
            engine::SettingsStore::getInstance()->hasKey(rows->getRewardItem(name)->getKey() + "_REWARD_ID_SUFIX"));
    }
}

} // namespace
