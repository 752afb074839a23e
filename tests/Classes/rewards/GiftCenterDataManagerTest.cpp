// The gift table: each girl's gifts, the draws among the uncollected ones, the price of the next gift,
// and the candy mini-game's 24-hour loop that sets the candy level back to 1.

#include "rewards/GiftCenterDataManager.h"

#include <gtest/gtest.h>

#include <set>

#include "Classes/rewards/RewardsTestStage.h"
#include "engine/base/Clock.h"
#include "minigame/MissionCfgManager.h"

namespace {

using rewards_test::kNoonSeconds;
using testing_support::LogCapture;

class GiftTable : public rewards_test::RewardScreenTest {
protected:
    static GiftCenterDataManager* gifts() { return GiftCenterDataManager::getInstance(); }
    static void collectAll(const std::string& girl)
    {
        auto all = gifts()->getAllGiftDatas();
        for (GiftItemData* item : all[girl]) gifts()->markGiftCollected(item->getGiftID());
    }
    static engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }
};

TEST_F(GiftTable, GirlsInNameOrderEachWithHerGiftsInTableOrder)
{
    std::vector<std::string> girls;
    for (auto& role : gifts()->getAllGiftDatas()) girls.push_back(role.first);
    EXPECT_EQ(girls, (std::vector<std::string>{"emma", "lisa", "sara", "zoe"}));
    auto all = gifts()->getAllGiftDatas();
    std::vector<std::string> emma;
    for (GiftItemData* item : all["emma"]) emma.push_back(item->getKey());
    EXPECT_EQ(emma, (std::vector<std::string>{"101", "102", "103", "104", "105"}));
    GiftItemData* gift = gifts()->getDataItemByID("301");
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getRoleName(), "sara");
    EXPECT_EQ(gift->getGiftImageFile(), "assets_ld/giftsroom/gift/gift_301.png");
    EXPECT_EQ(gifts()->getDataItemByID(""), nullptr);
    EXPECT_EQ(gifts()->getDataItemByID("999"), nullptr);
}

TEST_F(GiftTable, EachCollectedGiftRaisesThePriceOfTheNext)
{
    std::vector<int> targets;
    for (int i = 0; i < 6; ++i) {
        targets.push_back(gifts()->getCurrentGiftTargetScore());
        if (i < 5) gifts()->markGiftCollected(gifts()->randomNextRoleGift());
    }
    EXPECT_EQ(targets, (std::vector<int>{16, 18, 21, 23, 25, 0}));
    EXPECT_EQ(gifts()->randomNextRoleGift(), "") << "Emma has every gift";
    store()->reload();
    EXPECT_TRUE(gifts()->isGiftCollected("103")) << "stored at once";
}

TEST_F(GiftTable, PricesAtTheEndsOfTheTable)
{
    struct Case {
        const char* girl;
        int target;
    } cases[] = {
        {"lisa", 3}, // twelve gifts: the first price
        {"sara", 25}, // one gift: always the last price
        {"ann", 0}, // no gifts in the table
    };
    for (const Case& c : cases) EXPECT_EQ(gifts()->getCurrentGiftTargetScore(c.girl), c.target) << c.girl;
    LogCapture log;
    EXPECT_EQ(gifts()->getCurrentGiftTargetScore("zoe"), 3) << "more gifts than prices cost the first";
    EXPECT_EQ(log.count("GiftCenterDataManager: zoe has 13 gifts left, more than 12"), 1);
}

TEST_F(GiftTable, DrawsAreUniformAmongTheUncollectedAndSkipTheCollected)
{
    gifts()->markGiftCollected("102");
    engine::seedRandom48(7);
    std::map<std::string, int> seen;
    for (int i = 0; i < 400; ++i) ++seen[gifts()->randomNextRoleGift()];
    EXPECT_EQ(seen.count("102"), 0u);
    ASSERT_EQ(seen.size(), 4u);
    for (auto& drawn : seen)
        EXPECT_GT(drawn.second, 60) << drawn.first << ": every one drawn about a quarter of the time";

    // Among every girl's gifts.
    setCurrentGirl(4);
    EXPECT_EQ(gifts()->randomNextRoleGift(), "") << "Ann has no gifts";
    std::set<char> girls;
    for (int i = 0; i < 200; ++i) girls.insert(gifts()->randomNextGift()[0]);
    EXPECT_EQ(girls, (std::set<char>{'1', '2', '3', '9'}));
    for (const char* girl : {"emma", "lisa", "sara", "zoe"}) collectAll(girl);
    EXPECT_EQ(gifts()->randomNextGift(), "");
}

TEST_F(GiftTable, TheCandyLoopLastsADay)
{
    MissionCfgManager* missions = MissionCfgManager::getInstance();
    // Nothing stored yet: the loop has run out, the level reads 1 and is stored.
    missions->saveMissionLevel(7);
    EXPECT_EQ(gifts()->getCurrentGameLoopBeginTimestamp(), 0);
    EXPECT_EQ(gifts()->getGlobalGameLevel(), 1);
    EXPECT_EQ(store()->getIntegerForKey("key_level"), 1);

    gifts()->syncCurrentGameLoopBeginTimestamp();
    EXPECT_EQ(gifts()->getCurrentGameLoopBeginTimestamp(), kNoonSeconds);
    missions->saveMissionLevel(15);
    setNowSeconds(kNoonSeconds + 86399);
    gifts()->syncCurrentGameLoopBeginTimestamp();
    EXPECT_EQ(gifts()->getCurrentGameLoopBeginTimestamp(), kNoonSeconds) << "a running loop stays";

    // Exactly a day: a new loop may start, but the level is kept.
    setNowSeconds(kNoonSeconds + 86400);
    EXPECT_EQ(gifts()->getGlobalGameLevel(), 15);
    EXPECT_EQ(gifts()->getGlobalGameTargetLevel(), 20);
    // A second later the level goes back to 1; the target asked first still shows the saved ten.
    setNowSeconds(kNoonSeconds + 86401);
    EXPECT_EQ(gifts()->getGlobalGameTargetLevel(), 20);
    EXPECT_EQ(gifts()->getGlobalGameLevel(), 1);
    EXPECT_EQ(gifts()->getGlobalGameTargetLevel(), 10);
    gifts()->syncCurrentGameLoopBeginTimestamp();
    EXPECT_EQ(gifts()->getCurrentGameLoopBeginTimestamp(), kNoonSeconds + 86401);
}

// The candy bar aims at the next multiple of ten levels: a level that is one already is its own target.
TEST_F(GiftTable, TheCandyTargetIsTheNextTen)
{
    const int cases[][2] = {{1, 10}, {9, 10}, {10, 10}, {11, 20}, {20, 20}, {21, 30}};
    for (const auto& c : cases) {
        MissionCfgManager::getInstance()->saveMissionLevel(c[0]);
        EXPECT_EQ(gifts()->getGlobalGameTargetLevel(), c[1]) << "level " << c[0];
    }
}

TEST_F(GiftTable, ALoopStartInTheFutureOrDamagedKeepsOrResetsTheLevelSafely)
{
    MissionCfgManager* missions = MissionCfgManager::getInstance();
    store()->setStringForKey("GameLoopBeginTimestampKey", std::to_string(kNoonSeconds + 5000));
    missions->saveMissionLevel(6);
    LogCapture log;
    EXPECT_EQ(gifts()->getGlobalGameLevel(), 6) << "a clock set back does not reset";
    EXPECT_EQ(log.count("GiftCenterDataManager: the candy loop starts 5000 s from now; keeping the level"), 1);
    gifts()->syncCurrentGameLoopBeginTimestamp();
    EXPECT_EQ(gifts()->getCurrentGameLoopBeginTimestamp(), kNoonSeconds + 5000);

    store()->setStringForKey("GameLoopBeginTimestampKey", "yesterday");
    EXPECT_EQ(gifts()->getCurrentGameLoopBeginTimestamp(), 0);
    EXPECT_EQ(gifts()->getGlobalGameLevel(), 1);
}

} // namespace
