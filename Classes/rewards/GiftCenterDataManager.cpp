/*
 * Keeps the gifts of a CSV table grouped by role, draws a random one not yet collected, and prices
 * the next gift by how many the role has left. Collected flags live in the settings store, one per
 * gift id, and are read afresh for each draw and price. Drawing does not mark a gift:
 * markGiftCollected does, and it thereby raises the role's next price. A separate part keeps the
 * start time of a 24-hour loop, after which the mission level falls back to 1.
 */
#include "rewards/GiftCenterDataManager.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "Component/helper/LmHelper.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "depends/component/data/RoleManager.h"
#include "engine/base/Log.h"
#include "engine/files/SettingsStore.h"
#include "minigame/MissionCfgManager.h"

namespace {

const char* const kGiftTable = "configs/GiftConfig.csv";
const char* const kLoopBeginKey = "GameLoopBeginTimestampKey";
// One settings value per gift id.
const std::string kCollectedPrefix = "GiftCollected_";
const int64_t kLoopSeconds = 86400;

int64_t nowSeconds()
{
    return LmHelper::currentTimeMillis() / 1000;
}

} // namespace

// The members are copies of the row's cells. Each getter reads its cell again and overwrites the
// copy, so a setter has to write both.
GiftItemData::GiftItemData(CSVParse* table, int row) : CSVData(table, row)
{
    m_sRoleName = getData("roleName");
    m_sGiftID = getData("giftid");
    m_sGiftImageFile = getData("giftImageFile");
}

GiftItemData::~GiftItemData() = default;

std::string GiftItemData::getKey()
{
    return getGiftID();
}

std::string GiftItemData::getRoleName()
{
    m_sRoleName = getData("roleName");
    return m_sRoleName;
}

// Does not regroup the gift: the manager's map was keyed by the role name found at loading.
void GiftItemData::setRoleName(std::string roleName)
{
    m_sRoleName = roleName;
    insertData("roleName", roleName);
}

std::string GiftItemData::getGiftID()
{
    m_sGiftID = getData("giftid");
    return m_sGiftID;
}

void GiftItemData::setGiftID(std::string giftID)
{
    m_sGiftID = giftID;
    insertData("giftid", giftID);
}

std::string GiftItemData::getGiftImageFile()
{
    m_sGiftImageFile = getData("giftImageFile");
    return m_sGiftImageFile;
}

void GiftItemData::setGiftImageFile(std::string giftImageFile)
{
    m_sGiftImageFile = giftImageFile;
    insertData("giftImageFile", giftImageFile);
}

// Row 0 is skipped, gifts start at row 1. Each item is created with one reference, which the map
// holds until the destructor releases it. Without a table the map stays empty, so draws return ""
// and target scores are 0.
GiftCenterDataManager::GiftCenterDataManager() : m_vecTargetScores{3, 6, 7, 8, 9, 12, 14, 16, 18, 21, 23, 25}
{
    CSVParse* table = CSVParse::create(kGiftTable, false);
    if (!table) {
        engine::log("GiftCenterDataManager: no gift table %s", kGiftTable);
        return;
    }
    for (unsigned row = 1; row < table->getRows(); ++row) {
        auto* item = new GiftItemData(table, static_cast<int>(row));
        m_mapRoleGifts[item->getRoleName()].push_back(item);
    }
}

GiftCenterDataManager::~GiftCenterDataManager()
{
    for (auto& role : m_mapRoleGifts) {
        for (GiftItemData* item : role.second) item->release();
    }
}

// The map is a copy, but its pointers are the manager's own items: callers must not release them
// or use them after the manager is gone.
std::map<std::string, std::vector<GiftItemData*>> GiftCenterDataManager::getAllGiftDatas()
{
    return m_mapRoleGifts;
}

// The first match wins, going through the roles in name order; null when no gift has the id.
GiftItemData* GiftCenterDataManager::getDataItemByID(std::string id)
{
    for (auto& role : m_mapRoleGifts) {
        for (GiftItemData* item : role.second) {
            if (item->getGiftID() == id) return item;
        }
    }
    return nullptr;
}

std::vector<std::string> GiftCenterDataManager::uncollectedIds(
    const std::vector<const std::vector<GiftItemData*>*>& lists)
{
    std::vector<std::string> ids;
    for (const std::vector<GiftItemData*>* list : lists) {
        for (GiftItemData* item : *list) {
            std::string id = item->getGiftID();
            // Only ids of the table are known to the store of flags; an empty id is none.
            if (!id.empty() && !isGiftCollected(id)) ids.push_back(id);
        }
    }
    return ids;
}

// Shuffles its own copy from the back, swapping each place with a random one at or before it, and
// takes the first. The caller's list is untouched, and "" means there was nothing to draw.
std::string GiftCenterDataManager::drawOne(std::vector<std::string> ids)
{
    if (ids.empty()) return "";
    for (int i = static_cast<int>(ids.size()) - 1; i > 0; --i) {
        std::swap(ids[static_cast<size_t>(i)], ids[static_cast<size_t>(LmHelper::randomI(0, i))]);
    }
    return ids[0];
}

std::string GiftCenterDataManager::randomNextRoleGift()
{
    auto found = m_mapRoleGifts.find(RoleManager::getInstance()->getLatestModelName());
    if (found == m_mapRoleGifts.end()) return "";
    return drawOne(uncollectedIds({&found->second}));
}

// Puts the open gifts of all roles into one pool, so a role with more gifts left has more entries
// in the draw.
std::string GiftCenterDataManager::randomNextGift()
{
    std::vector<const std::vector<GiftItemData*>*> lists;
    for (auto& role : m_mapRoleGifts) lists.push_back(&role.second);
    return drawOne(uncollectedIds(lists));
}

int GiftCenterDataManager::getCurrentGiftTargetScore(std::string roleName)
{
    auto found = m_mapRoleGifts.find(roleName);
    if (found == m_mapRoleGifts.end()) return 0;
    const int count = static_cast<int>(uncollectedIds({&found->second}).size());
    if (count == 0) return 0;
    const int table = static_cast<int>(m_vecTargetScores.size());
    if (count > table) {
        // More gifts than prices: the extra ones cost what the first does.
        engine::log("GiftCenterDataManager: %s has %d gifts left, more than %d", roleName.c_str(), count, table);
        return m_vecTargetScores.front();
    }
    // Counts from the end of the table, so the last gift costs the most. With 12 left the index is
    // 0 and the score 3, with 11 it is 6, with 1 it is 25. A role of only five gifts starts at
    // index 7, which is 16.
    return m_vecTargetScores[static_cast<size_t>(table - count)];
}

int GiftCenterDataManager::getCurrentGiftTargetScore()
{
    return getCurrentGiftTargetScore(RoleManager::getInstance()->getLatestModelName());
}

void GiftCenterDataManager::syncCurrentGameLoopBeginTimestamp()
{
    const int64_t now = nowSeconds();
    // A missing start time reads as 0, so the first call stores one. Within the 24 hours the old
    // start is kept.
    if (now - getCurrentGameLoopBeginTimestamp() < kLoopSeconds) return;
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setStringForKey(kLoopBeginKey, std::to_string(now));
    store->flush();
}

long GiftCenterDataManager::getCurrentGameLoopBeginTimestamp()
{
    std::string text = engine::SettingsStore::getInstance()->getStringForKey(kLoopBeginKey, "");
    // Read back as a 32-bit number, as it was always kept.
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// This getter also writes: more than 86400 s after the loop's start it saves level 1. It does not
// move the start itself, so it has to run before syncCurrentGameLoopBeginTimestamp; after a sync
// the elapsed time is 0 and the level stays.
int GiftCenterDataManager::getGlobalGameLevel()
{
    const int64_t elapsed = nowSeconds() - getCurrentGameLoopBeginTimestamp();
    if (elapsed > kLoopSeconds) {
        MissionCfgManager::getInstance()->saveMissionLevel(1);
    } else if (elapsed < 0) {
        engine::log("GiftCenterDataManager: the candy loop starts %lld s from now; keeping the level",
                    static_cast<long long>(-elapsed));
    }
    return MissionCfgManager::getInstance()->getMissionLevel();
}

// The next multiple of ten, with a multiple being its own target: 1 and 10 give 10, 11 gives 20.
int GiftCenterDataManager::getGlobalGameTargetLevel()
{
    const int level = MissionCfgManager::getInstance()->getMissionLevel();
    return ((level - 1) / 10 + 1) * 10;
}

bool GiftCenterDataManager::isGiftCollected(const std::string& giftId)
{
    return engine::SettingsStore::getInstance()->getBoolForKey(kCollectedPrefix + giftId, false);
}

// An empty id is ignored, as it would set a flag under the bare prefix. Marking a gift twice
// changes nothing.
void GiftCenterDataManager::markGiftCollected(const std::string& giftId)
{
    if (giftId.empty()) return;
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setBoolForKey(kCollectedPrefix + giftId, true);
    store->flush();
}
