/*
 * Reads the photo table into one item per row and decides from watched-video counts whether an
 * item is unlocked. The items are loaded once, in the manager's constructor, while the counts live
 * in the settings store under a prefix plus the item's id. Without a table the list stays empty
 * and lookups by id give null.
 */
#include "nail/NailPhotoDataManager.h"

#include <cstdlib>

#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "engine/base/Log.h"
#include "engine/files/SettingsStore.h"

namespace {

// A cell atoi would read as something it does not say ("abc", "3x"); an empty cell is 0 by design.
bool isBadNumber(const std::string& text)
{
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtol(text.c_str(), &end, 10);
    while (*end == ' ') ++end;
    // Bad when no digit was read ("abc") or something other than spaces follows the number ("3x");
    // "12 " passes.
    return end == text.c_str() || *end != '\0';
}

} // namespace

NailPhotoDataItem::NailPhotoDataItem(CSVParse* table, int row) : CSVData(table, row)
{
    parseDatas(table, row);
}

NailPhotoDataItem::~NailPhotoDataItem() = default;

std::string NailPhotoDataItem::getKey()
{
    return std::to_string(getID());
}

void NailPhotoDataItem::parseDatas(CSVParse* table, int row)
{
    if (!table) return;
    auto number = [&](const char* column) {
        const std::string text = table->getDatas(static_cast<unsigned>(row), column);
        // Only the first bad column is remembered, in the order of the reads below; the cell still
        // gets atoi's value, so "3x" counts as 3.
        if (m_sBadNumberColumn.empty() && isBadNumber(text)) m_sBadNumberColumn = column;
        return std::atoi(text.c_str());
    };
    m_iID = number("id");
    m_iStyletype = number("styletype");
    m_sBgPath = table->getDatas(static_cast<unsigned>(row), "bgpath");
    m_bIsFree = number("isfree") != 0;
    m_iRewardCount = number("rewardcount");
    m_iNailCount = number("nailcount");
}

int NailPhotoDataItem::getID()
{
    return m_iID;
}

// The id is also the key of the watch count, so changing it makes the item read another count.
void NailPhotoDataItem::setID(int id)
{
    m_iID = id;
}

int NailPhotoDataItem::getStyletype()
{
    return m_iStyletype;
}

void NailPhotoDataItem::setStyletype(int styletype)
{
    m_iStyletype = styletype;
}

std::string NailPhotoDataItem::getBgPath()
{
    return m_sBgPath;
}

void NailPhotoDataItem::setBgPath(std::string path)
{
    m_sBgPath = path;
}

bool NailPhotoDataItem::getIsFree()
{
    return m_bIsFree;
}

void NailPhotoDataItem::setIsFree(bool free)
{
    m_bIsFree = free;
}

int NailPhotoDataItem::getRewardCount()
{
    return m_iRewardCount;
}

void NailPhotoDataItem::setRewardCount(int count)
{
    m_iRewardCount = count;
}

int NailPhotoDataItem::getNailCount()
{
    return m_iNailCount;
}

void NailPhotoDataItem::setNailCount(int count)
{
    m_iNailCount = count;
}

NailPhotoDataManager::NailPhotoDataManager()
{
    CSVParse* table = CSVParse::create(kPhotoTable, false);
    if (!table) {
        engine::log("NailPhotoDataManager: no photo table %s", kPhotoTable);
        return;
    }
    for (unsigned row = 1; row < table->getRows(); ++row) {
        // The manager keeps the reference that new gives and releases it in its destructor;
        // callers of the getters get no reference of their own.
        m_vItems.push_back(new NailPhotoDataItem(table, static_cast<int>(row)));
    }
}

NailPhotoDataManager::~NailPhotoDataManager()
{
    for (NailPhotoDataItem* item : m_vItems) item->release();
}

std::vector<NailPhotoDataItem*> NailPhotoDataManager::getAllData()
{
    return m_vItems;
}

NailPhotoDataItem* NailPhotoDataManager::getNailPhotoDataItem(int id)
{
    NailPhotoDataItem* found = nullptr;
    for (NailPhotoDataItem* item : m_vItems) {
        // The search runs on after a match, so the last of several items with the same id wins.
        if (item->getID() == id) found = item;
    }
    return found;
}

bool NailPhotoDataManager::isItemUnlocked(NailPhotoDataItem* item)
{
    if (!item) return false;
    if (item->getIsFree()) return true;
    // With a reward count of 3, two watched videos leave the item locked and the third unlocks it;
    // a count of 0, as from an empty cell, needs none.
    return item->getRewardCount() <= getWatchVideoCount(item);
}

int NailPhotoDataManager::getWatchVideoCount(NailPhotoDataItem* item)
{
    if (!item) return 0;
    return engine::SettingsStore::getInstance()->getIntegerForKey((kWatchedKeyPrefix + item->getKey()).c_str(), 0);
}

int NailPhotoDataManager::getWatchVideoCount(int id)
{
    return engine::SettingsStore::getInstance()->getIntegerForKey((kWatchedKeyPrefix + std::to_string(id)).c_str(), 0);
}

// The id is not checked against the table; flushing at once stores the new count without waiting
// for a later save.
void NailPhotoDataManager::increaseWatchCountByID(int id)
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey((kWatchedKeyPrefix + std::to_string(id)).c_str(), getWatchVideoCount(id) + 1);
    store->flush();
}
