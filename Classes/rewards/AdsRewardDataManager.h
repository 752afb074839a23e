#pragma once
// The free store's rows from "configs/AdsRewardConfig_CN.csv", each with the rewarded videos watched
// toward its reward and its drawn prize id, both kept in the settings store.

#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/CSVData.h"
#include "LumoFramework/ZembraLibrary/utils/SingleTon.h"

// One row of the free store table.
class AdsRewardItemData : public CSVData {
public:
    AdsRewardItemData(CSVParse* table, int row);
    ~AdsRewardItemData() override;

    // "ADS_REWARD_ITEM_PREFIX_" + the row's name: the base of its settings keys.
    std::string getKey() override;

    virtual std::string getName();
    virtual void setName(std::string name);
    virtual std::string getDescription();
    virtual void setDescription(std::string description);
    virtual std::string getMode();
    virtual void setMode(std::string mode);
    virtual std::string getTarget();
    virtual void setTarget(std::string target);
    virtual std::string getReferenceIapID();
    virtual void setReferenceIapID(std::string referenceIapID);

private:
    std::string m_sName;
    std::string m_sDescription;
    std::string m_sMode;
    std::string m_sTarget;
    std::string m_sReferenceIapID;
};

class AdsRewardDataManager : public SingleTon<AdsRewardDataManager> {
public:
    ~AdsRewardDataManager() override;

    // The row of that name (the last one when several share it), or null.
    AdsRewardItemData* getRewardItem(const std::string& name);
    // Every row's name, in table order.
    std::vector<std::string> getRewardItemName();
    // Videos watched toward the row's reward since it was last taken.
    int getItemCurrentCount(const std::string& name);
    // Adds n to the row's count and flushes.
    void increaseItemSuccessCount(std::string name, int n);
    // A row tied to a purchase can never be watched.
    bool canGetItemReward(const std::string& name);
    // The row's drawn prize id, drawing one when none is stored.
    std::string getRewardProductID(const std::string& name);
    // Every item is the player's already, so there is nothing left to draw: "".
    std::string randomNextRewardProductID(const std::string& name);
    // The reward was taken: the count goes back to 0 (no flush of its own) and the next prize is drawn.
    void clearCurrentRewardItemData(const std::string& name);

    void setInRewardAdsProgress(bool inProgress) { m_bInRewardAdsProgress = inProgress; }
    bool getInRewardAdsProgress() const { return m_bInRewardAdsProgress; }

private:
    friend class SingleTon<AdsRewardDataManager>;
    AdsRewardDataManager();

    std::vector<AdsRewardItemData*> m_vRewardItems;
    bool m_bInRewardAdsProgress = false;
};
