// The heart levels' table from a damaged pack, with any saved level: every question the currency bar
// asks is answered, and the level shown never passes the table's top level.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "FuzzScratch.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/SettingsStore.h"
#include "rewards/LvManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The settings live in the fuzz folder and are never flushed.
    static engine::SettingsStore* settings = [] {
        (void)fuzzWritableFolder();
        return engine::SettingsStore::getInstance();
    }();
    static FuzzScratch scratch("level-feeling-fuzz");

    const std::string& path = scratch.hold(data, size);
    const LvManager levels(path);

    // The top level is the "level" of the table's last row.
    const int top = levels.getMaxLevel();
    const CSVParse* table = CSVParse::create(path, false);
    const unsigned int rows = table ? table->getRows() : 0;
    check(top == (rows > 1 ? std::atoi(table->getDatas(rows - 1, "level")) : 0));
    const int below = top > INT_MIN ? top - 1 : top;
    const int above = top < INT_MAX ? top + 1 : top;
    for (int saved : {INT_MIN, -1, 0, 1, 2, below, top, above, INT_MAX}) {
        settings->setIntegerForKey("user_key_level", saved);
        const int level = levels.getLevel();
        check(level <= top && level <= saved);
        (void)levels.getCurrentLevelHeartNum();
        (void)levels.getCurrentAchievementName();
        (void)levels.getUpgradeHeartNumber(level);
        (void)levels.getHeartNumberByLevel(level);
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
