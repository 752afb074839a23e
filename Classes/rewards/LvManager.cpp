/*
 * Keeps the player's level in the settings store and looks up what each level needs in a CSV
 * table. The saved level is capped by the table's last row on reading, and most lookups use that
 * capped level directly as a row index. Levelling up spends the wallet kept by UQCManager. Without
 * a table the numbers from it read as 0 and no level-up happens.
 */
#include "rewards/LvManager.h"

#include <climits>
#include <cstdlib>

#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "engine/base/Log.h"
#include "engine/files/SettingsStore.h"
#include "rewards/UQCManager.h"

namespace {

const char* const kLevelKey = "user_key_level";
const char* const kFansKey = "data_key_coin";

} // namespace

LvManager* LvManager::getInstance()
{
    static LvManager* instance = new LvManager(kFile);
    return instance;
}

LvManager::LvManager(const std::string& file)
{
    m_pTable = CSVParse::create(file, false);
    if (m_pTable) {
        // The manager holds its own reference for its whole life; the destructor releases it.
        m_pTable->retain();
    } else {
        engine::log("LvManager: no level table %s", file.c_str());
    }
}

LvManager::~LvManager()
{
    engine::safeRelease(m_pTable);
}

int LvManager::numberAt(int row, const char* column) const
{
    // Row 0 is the header, so it and anything below count as no data. Text that is not a number
    // also reads as 0 through atoi.
    if (!m_pTable || row < 1) return 0;
    return std::atoi(m_pTable->getDatas(static_cast<unsigned int>(row), column));
}

int LvManager::getSavedLevel() const
{
    return engine::SettingsStore::getInstance()->getIntegerForKey(kLevelKey, 1);
}

int LvManager::getMaxLevel() const
{
    // With only a header row the index is 0, and numberAt turns that into level 0.
    return m_pTable ? numberAt(static_cast<int>(m_pTable->getRows()) - 1, "level") : 0;
}

int LvManager::getLevel() const
{
    const int saved = getSavedLevel();
    const int top = getMaxLevel();
    // A saved level of 9 with a top of 7 gives 7; the stored 9 stays as it is.
    return saved < top ? saved : top;
}

void LvManager::upgradeLevel()
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // Counts up from the stored level, not the capped one.
    store->setIntegerForKey(kLevelKey, store->getIntegerForKey(kLevelKey, 1) + 1);
    store->flush();
}

int LvManager::getUpgradeHeartNumber(int level) const
{
    if (!m_pTable) return 0;
    for (unsigned int row = 1; row < m_pTable->getRows(); ++row) {
        if (numberAt(static_cast<int>(row), "level") == level)
            return numberAt(static_cast<int>(row), "upgradeHeartNumber");
    }
    return 0;
}

int LvManager::getCurrentLevelHeartNum() const
{
    // Uses the level as a row number, whereas getUpgradeHeartNumber searches the "level" column.
    // The two agree only while row n of the table describes level n.
    return numberAt(getLevel(), "upgradeHeartNumber");
}

int LvManager::getHeartNumberByLevel(int level) const
{
    // The table's top level may be the largest int: no row follows it.
    if (level == INT_MAX) return 0;
    return numberAt(level + 1, "obtainFansNumber");
}

int LvManager::getCurrentFansNumber() const
{
    return engine::SettingsStore::getInstance()->getIntegerForKey(kFansKey, 0);
}

std::string LvManager::getCurrentAchievementName() const
{
    const int level = getLevel();
    if (!m_pTable || level < 1) return "";
    return m_pTable->getDatas(static_cast<unsigned int>(level), "achievementName");
}

bool LvManager::checkLevelIsUpgrade()
{
    const int level = getLevel();
    UQCManager* wallet = UQCManager::getInstance();
    const int total = wallet->getTotalVGC();
    const int need = getUpgradeHeartNumber(level);
    // At the top level nothing is spent, so the wallet keeps growing there. Below it, 130 hearts
    // against a need of 100 raise the level once and the surplus 30 is dropped by the reset.
    if (total < need || level == getMaxLevel()) return false;
    upgradeLevel();
    // A new level starts its heart bar from empty.
    wallet->setTotalVGC(0);
    return true;
}
