/*
 * Loads the free store's table into one item per data row and keeps each row's video count in the
 * settings store. The constructor reads the table once; later calls go by row name through
 * getRewardItem, and the item's key is the base of the entries for its count and prize id. Counts
 * are read from the store on every call instead of being cached here. A row's name is therefore
 * part of its saved progress, and renaming a row in the table leaves its old count behind.
 */
#include "rewards/AdsRewardDataManager.h"

#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "engine/base/Log.h"
#include "engine/files/SettingsStore.h"

namespace {

const char* const kRewardTable = "configs/AdsRewardConfig_CN.csv";
const std::string kKeyPrefix = "ADS_REWARD_ITEM_PREFIX_";
// Saved counts are found by this exact spelling, so changing it would make them read as 0. A row
// named "hat" is counted under "ADS_REWARD_ITEM_PREFIX_hat_COUNT_SUFIX".
const std::string kCountSuffix = "_COUNT_SUFIX";
const std::string kRewardIdSuffix = "_REWARD_ID_SUFIX";

} // namespace

AdsRewardItemData::AdsRewardItemData(CSVParse* table, int row) : CSVData(table, row)
{
    m_sName = getData("name");
    m_sDescription = getData("description");
    m_sMode = getData("mode");
    m_sTarget = getData("target");
    m_sReferenceIapID = getData("referenceIapID");
}

AdsRewardItemData::~AdsRewardItemData() = default;

std::string AdsRewardItemData::getKey()
{
    return kKeyPrefix + getName();
}

std::string AdsRewardItemData::getName()
{
    // The field is overwritten from the row data on each call, so the row data decides what is
    // returned, not the field.
    m_sName = getData("name");
    return m_sName;
}

void AdsRewardItemData::setName(std::string name)
{
    // Both places must be written: a value put in the field alone would be lost at the next
    // getName, which reloads it.
    m_sName = name;
    insertData("name", name);
}

std::string AdsRewardItemData::getDescription()
{
    m_sDescription = getData("description");
    return m_sDescription;
}

void AdsRewardItemData::setDescription(std::string description)
{
    m_sDescription = description;
    insertData("description", description);
}

std::string AdsRewardItemData::getMode()
{
    m_sMode = getData("mode");
    return m_sMode;
}

void AdsRewardItemData::setMode(std::string mode)
{
    m_sMode = mode;
    insertData("mode", mode);
}

std::string AdsRewardItemData::getTarget()
{
    m_sTarget = getData("target");
    return m_sTarget;
}

void AdsRewardItemData::setTarget(std::string target)
{
    m_sTarget = target;
    insertData("target", target);
}

std::string AdsRewardItemData::getReferenceIapID()
{
    m_sReferenceIapID = getData("referenceIapID");
    return m_sReferenceIapID;
}

void AdsRewardItemData::setReferenceIapID(std::string referenceIapID)
{
    m_sReferenceIapID = referenceIapID;
    insertData("referenceIapID", referenceIapID);
}

AdsRewardDataManager::AdsRewardDataManager()
{
    CSVParse* table = CSVParse::create(kRewardTable, false);
    // Without the table the list stays empty: lookups give null, counts read 0 and no row can be
    // watched.
    if (!table) {
        engine::log("AdsRewardDataManager: no free store table %s", kRewardTable);
        return;
    }
    // Row 0 never becomes an item, so a table of 3 rows gives 2.
    for (unsigned row = 1; row < table->getRows(); ++row) {
        m_vRewardItems.push_back(new AdsRewardItemData(table, static_cast<int>(row)));
    }
}

AdsRewardDataManager::~AdsRewardDataManager()
{
    // Gives up the references held since the constructor, so pointers from getRewardItem must not
    // be kept beyond the manager.
    for (AdsRewardItemData* item : m_vRewardItems) item->release();
}

AdsRewardItemData* AdsRewardDataManager::getRewardItem(const std::string& name)
{
    AdsRewardItemData* found = nullptr;
    for (AdsRewardItemData* item : m_vRewardItems) {
        if (item->getName() == name) found = item;
    }
    return found;
}

std::vector<std::string> AdsRewardDataManager::getRewardItemName()
{
    std::vector<std::string> names;
    for (AdsRewardItemData* item : m_vRewardItems) names.push_back(item->getName());
    return names;
}

int AdsRewardDataManager::getItemCurrentCount(const std::string& name)
{
    AdsRewardItemData* item = getRewardItem(name);
    if (!item) return 0;
    return engine::SettingsStore::getInstance()->getIntegerForKey(item->getKey() + kCountSuffix, 0);
}

void AdsRewardDataManager::increaseItemSuccessCount(std::string name, int n)
{
    AdsRewardItemData* item = getRewardItem(name);
    if (!item) return;
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    const std::string key = item->getKey() + kCountSuffix;
    // A key not yet written counts as 0. No upper limit is applied, so the count may pass the
    // row's target.
    store->setIntegerForKey(key, store->getIntegerForKey(key, 0) + n);
    store->flush();
}

bool AdsRewardDataManager::canGetItemReward(const std::string& name)
{
    AdsRewardItemData* item = getRewardItem(name);
    // An empty referenceIapID cell is what makes a row watchable; an unknown name gives false.
    return item && item->getReferenceIapID().empty();
}

std::string AdsRewardDataManager::getRewardProductID(const std::string& name)
{
    AdsRewardItemData* item = getRewardItem(name);
    if (!item) return "";
    std::string id = engine::SettingsStore::getInstance()->getStringForKey(item->getKey() + kRewardIdSuffix, "");
    return id.empty() ? randomNextRewardProductID(name) : id;
}

std::string AdsRewardDataManager::randomNextRewardProductID(const std::string&)
{
    return "";
}

void AdsRewardDataManager::clearCurrentRewardItemData(const std::string& name)
{
    AdsRewardItemData* item = getRewardItem(name);
    if (!item) return;
    // The count is reset, not reduced by the target: 7 videos toward a target of 5 leave 0, not 2.
    engine::SettingsStore::getInstance()->setIntegerForKey(item->getKey() + kCountSuffix, 0);
    randomNextRewardProductID(name);
}
