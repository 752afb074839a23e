#pragma once
// The gift room's data: each girl's gifts from "configs/GiftConfig.csv", which of them are collected,
// the candies her next gift costs, and the 24-hour loop of the candy mini-game that sets the candy
// level back to 1 once a loop is more than a day old.

#include <map>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/CSVData.h"
#include "LumoFramework/ZembraLibrary/utils/SingleTon.h"

// One row of the gift table.
class GiftItemData : public CSVData {
public:
    GiftItemData(CSVParse* table, int row);
    ~GiftItemData() override;

    // The gift id.
    std::string getKey() override;

    virtual std::string getRoleName();
    virtual void setRoleName(std::string roleName);
    virtual std::string getGiftID();
    virtual void setGiftID(std::string giftID);
    virtual std::string getGiftImageFile();
    virtual void setGiftImageFile(std::string giftImageFile);

private:
    std::string m_sRoleName;
    std::string m_sGiftID;
    std::string m_sGiftImageFile;
};

class GiftCenterDataManager : public SingleTon<GiftCenterDataManager> {
public:
    ~GiftCenterDataManager() override;

    // Girl name to her gifts in table order, girls in name order; the records stay the manager's.
    std::map<std::string, std::vector<GiftItemData*>> getAllGiftDatas();
    // The first record with the id, or null.
    GiftItemData* getDataItemByID(std::string id);
    // A random uncollected gift of the current girl, or of any girl; "" when there is none.
    std::string randomNextRoleGift();
    std::string randomNextGift();
    // The candies the girl's next gift costs; 0 when all her gifts are collected (or she has none).
    int getCurrentGiftTargetScore(std::string roleName);
    int getCurrentGiftTargetScore();

    // Starts a new candy loop when the current one is at least 86400 s old.
    void syncCurrentGameLoopBeginTimestamp();
    // The stored loop start in seconds; 0 when none is stored.
    long getCurrentGameLoopBeginTimestamp();
    // The candy level, put back to 1 first when the loop is more than 86400 s old.
    int getGlobalGameLevel();
    // The next multiple of 10 at or above the saved candy level.
    int getGlobalGameTargetLevel();

    // A gift's collected flag, stored at once and never cleared.
    bool isGiftCollected(const std::string& giftId);
    void markGiftCollected(const std::string& giftId);

private:
    friend class SingleTon<GiftCenterDataManager>;
    GiftCenterDataManager();

    // The uncollected gift ids of the lists, in order.
    std::vector<std::string> uncollectedIds(const std::vector<const std::vector<GiftItemData*>*>& lists);
    // One of the ids, shuffled with the game's generator; "" for none.
    static std::string drawOne(std::vector<std::string> ids);

    std::map<std::string, std::vector<GiftItemData*>> m_mapRoleGifts;
    std::vector<int> m_vecTargetScores;
};
