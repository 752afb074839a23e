#pragma once
// The candy levels: the table "mission.csv" read once, the current level kept under "key_level", and
// the challenge record that plays a fixed level without saving progress.

#include <string>
#include <vector>

#include "minigame/CustomLevelConfig.h"

class CSVParse;

// The level table's file and the settings key of the current level.
extern const std::string CSV_FILE;
extern const std::string KEY_MISSION_LEVEL;

// One mission: collect count candies of the type (the candy colour index + 1, 1 to 6).
struct MissonItem {
    int type = 0;
    int count = 0;
};

// One level of the table.
class MissionCfg final {
public:
    MissionCfg();
    ~MissionCfg();

    virtual int getLevel();
    // A copy of the three missions, in column order.
    virtual std::vector<MissonItem> getMissions();
    // The score that fills the bar and earns the third star.
    virtual int getThreeStarsScore();
    virtual int getMoves();

    // Fills the record from data row index + 1 of the table.
    void initFromCSV(CSVParse* table, int index);

private:
    int m_nLevel = 0;
    std::vector<MissonItem> m_vMissions;
    int m_nThreeStarsScore = 0;
    int m_nMoves = 0;
};

class MissionCfgManager {
public:
    // The manager; the first call loads the table.
    static MissionCfgManager* getInstance();
    // Forgets the manager, so the next getInstance reads the table again (tests that bring their own
    // table; no board may be holding a record then).
    static void destroyInstance();

    // The record of level n (1-based); null, logged, when the table has no such level.
    MissionCfg* getMissionCfgByLevel(int level);
    // The record of the current level; level 1's when the current level has no row (logged).
    MissionCfg* getMissionCfg();
    // The challenge level while one is stored, else "key_level" (default 1).
    int getMissionLevel();
    // Stores "key_level" and flushes; ignored during a challenge.
    void saveMissionLevel(int level);

    // Stores a copy; a record of level 0 ends the challenge.
    void setCustomLevelConfig(CustomLevelConfig config);
    CustomLevelConfig* getCustomLevelConfig();

    // The end popup's result panel: the challenge's or the plain game's.
    std::string getGameEndSuccessPopCSBFile();
    std::string getGameEndFailedPopCSBFile();

    // The number of levels read.
    int getLevelCount() const { return static_cast<int>(m_vMissionCfgs.size()); }

    static MissionCfgManager* m_pInstance;

private:
    MissionCfgManager();
    ~MissionCfgManager();
    MissionCfgManager(const MissionCfgManager&) = delete;
    MissionCfgManager& operator=(const MissionCfgManager&) = delete;

    std::vector<MissionCfg*> m_vMissionCfgs;
    CustomLevelConfig m_customLevelConfig;
};
