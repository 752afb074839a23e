/*
 * Reads the level table into one MissionCfg per data row and answers which level is being played.
 * The records are built once, in the manager's constructor, and handed out by position, so level n
 * is the nth data row. A stored challenge record with a non-zero level overrides the saved level,
 * blocks saving and switches the end popup's panel; level 0 means plain play.
 */
#include "minigame/MissionCfgManager.h"

#include <cstdlib>
#include <string>

#include "Component/helper/GameUtils.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "engine/base/Log.h"
#include "engine/files/SettingsStore.h"

const std::string CSV_FILE = "mission.csv";
const std::string KEY_MISSION_LEVEL = "key_level";

MissionCfgManager* MissionCfgManager::m_pInstance = nullptr;

MissionCfg::MissionCfg() = default;

MissionCfg::~MissionCfg() = default;

int MissionCfg::getLevel()
{
    return m_nLevel;
}

std::vector<MissonItem> MissionCfg::getMissions()
{
    return m_vMissions;
}

int MissionCfg::getThreeStarsScore()
{
    return m_nThreeStarsScore;
}

int MissionCfg::getMoves()
{
    return m_nMoves;
}

void MissionCfg::initFromCSV(CSVParse* table, int index)
{
    // Table row 0 is passed over, so index 0 reads row 1. The numbers go through atoi, which gives
    // 0 for text that does not start with a number.
    const unsigned row = static_cast<unsigned>(index + 1);
    m_nLevel = std::atoi(table->getDatas(row, "level"));
    m_nThreeStarsScore = std::atoi(table->getDatas(row, "score"));
    m_nMoves = std::atoi(table->getDatas(row, "moves"));
    m_vMissions.clear();
    for (int j = 1; j <= 3; ++j) {
        const std::string column = "mission" + std::to_string(j);
        std::string cell = table->getDatas(row, column.c_str());
        // A cell holds "type,count": "3,20" becomes type 3 with count 20.
        std::vector<std::string> parts = GameUtils::split(cell, ",");
        MissonItem item;
        item.type = std::atoi(parts[0].c_str());
        if (parts.size() > 1 && !parts[1].empty()) {
            item.count = std::atoi(parts[1].c_str());
        } else {
            // A cell without its count would leave the board a mission it can never end.
            engine::log("MissionCfg: level row %u %s has no count: \"%s\"", row, column.c_str(), cell.c_str());
        }
        m_vMissions.push_back(item);
    }
}

MissionCfgManager* MissionCfgManager::getInstance()
{
    if (!m_pInstance) m_pInstance = new MissionCfgManager();
    return m_pInstance;
}

void MissionCfgManager::destroyInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

MissionCfgManager::MissionCfgManager()
{
    CSVParse* table = CSVParse::create(CSV_FILE, false);
    if (!table) {
        engine::log("MissionCfgManager: no level table %s", CSV_FILE.c_str());
        // The list stays empty here, so getLevelCount is 0 and getMissionCfg returns null, which
        // PlayLayer checks for.
        return;
    }
    // Kept signed so that an empty table gives -2 as the loop's limit and no pass. With 11 rows, i
    // runs from 0 to 9 and reads rows 1 to 10.
    const int rows = static_cast<int>(table->getRows());
    for (int i = 0; i <= rows - 2; ++i) {
        auto* cfg = new MissionCfg();
        cfg->initFromCSV(table, i);
        m_vMissionCfgs.push_back(cfg);
    }
}

MissionCfgManager::~MissionCfgManager()
{
    // The manager owns the records, so pointers handed out earlier end with it.
    for (MissionCfg* cfg : m_vMissionCfgs) delete cfg;
}

MissionCfg* MissionCfgManager::getMissionCfgByLevel(int level)
{
    // The lookup goes by position and not by the record's own getLevel, so the table must list its
    // levels in order from 1.
    if (level < 1 || level > getLevelCount()) {
        engine::log("MissionCfgManager: no level %d among %d", level, getLevelCount());
        return nullptr;
    }
    return m_vMissionCfgs[static_cast<size_t>(level - 1)];
}

MissionCfg* MissionCfgManager::getMissionCfg()
{
    const int level = getMissionLevel();
    if (level >= 1 && level <= getLevelCount()) return m_vMissionCfgs[static_cast<size_t>(level - 1)];
    engine::log("MissionCfgManager: current level %d has no row, playing level 1", level);
    return getMissionCfgByLevel(1);
}

int MissionCfgManager::getMissionLevel()
{
    if (m_customLevelConfig.level != 0) return m_customLevelConfig.level;
    return engine::SettingsStore::getInstance()->getIntegerForKey(KEY_MISSION_LEVEL, 1);
}

void MissionCfgManager::saveMissionLevel(int level)
{
    // A challenge plays a fixed level and must not move the player's own.
    if (m_customLevelConfig.level != 0) return;
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey(KEY_MISSION_LEVEL, level);
    store->flush();
}

void MissionCfgManager::setCustomLevelConfig(CustomLevelConfig config)
{
    m_customLevelConfig = config;
}

CustomLevelConfig* MissionCfgManager::getCustomLevelConfig()
{
    // This is the live record, not a copy: a change made through the pointer takes effect at the
    // next level lookup or save.
    return &m_customLevelConfig;
}

std::string MissionCfgManager::getGameEndSuccessPopCSBFile()
{
    return m_customLevelConfig.level != 0 ? "score.csb" : "score_0.csb";
}

std::string MissionCfgManager::getGameEndFailedPopCSBFile()
{
    return m_customLevelConfig.level != 0 ? "score_defeated.csb" : "score_defeated_0.csb";
}
