#pragma once
// The heart level: the wallet doubles as hearts, and the saved level rises by one whenever the wallet
// reaches the current level's requirement in "configs/LevelFeelingConfig.csv".

#include <string>

class CSVParse;

class LvManager {
public:
    static constexpr const char* kFile = "configs/LevelFeelingConfig.csv";

    // Made on first use (reading the table), never freed.
    static LvManager* getInstance();
    // A manager of the level table read from that file (the instance reads kFile).
    explicit LvManager(const std::string& file);
    virtual ~LvManager();

    // "user_key_level", default 1; never capped.
    int getSavedLevel() const;
    // The "level" of the last row (0 without a table).
    int getMaxLevel() const;
    // The saved level, capped at the top level.
    int getLevel() const;
    void upgradeLevel();
    // "upgradeHeartNumber" of the first row naming the level, 0 when none does.
    int getUpgradeHeartNumber(int level) const;
    // "upgradeHeartNumber" of data row getLevel().
    int getCurrentLevelHeartNum() const;
    // "obtainFansNumber" of data row level + 1.
    int getHeartNumberByLevel(int level) const;
    // "data_key_coin", default 0.
    int getCurrentFansNumber() const;
    // "achievementName" of data row getLevel().
    std::string getCurrentAchievementName() const;
    // Raises the level when the wallet holds its requirement; the wallet then starts again from 0.
    bool checkLevelIsUpgrade();

private:
    int numberAt(int row, const char* column) const;

    CSVParse* m_pTable = nullptr;
};
