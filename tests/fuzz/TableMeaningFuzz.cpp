// What the game reads out of its CSV tables, from a damaged pack: the first byte picks the table
// (candy levels, photo table, gifts, free store, catalogue, tools, strings), the rest is the table.
// Every row must read into its record without a crash, whatever its cells hold.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Component/runtimeLibs/tool_core/ToolTable.h"
#include "FuzzFolder.h"
#include "FuzzScratch.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "minigame/MissionCfgManager.h"
#include "nail/NailPhotoDataManager.h"
#include "rewards/AdsRewardDataManager.h"
#include "rewards/GiftCenterDataManager.h"
#include "rewards/ItemCatalogue.h"

namespace {

enum Kind : uint8_t { Levels, Photos, Gifts, Rewards, Catalogue, Tools, Strings, KindCount };

void readRows(Kind kind, CSVParse* table)
{
    const unsigned int rows = table->getRows();
    for (unsigned int row = 1; row < rows; ++row) {
        const int index = static_cast<int>(row);
        switch (kind) {
        case Levels: {
            MissionCfg level;
            level.initFromCSV(table, index - 1);
            check(level.getMissions().size() <= 3);
            (void)level.getLevel();
            (void)level.getMoves();
            (void)level.getThreeStarsScore();
            break;
        }
        case Photos: {
            NailPhotoDataItem photo(table, index);
            (void)photo.getKey();
            (void)photo.getBgPath();
            break;
        }
        case Gifts: {
            GiftItemData gift(table, index);
            (void)gift.getKey();
            (void)gift.getGiftImageFile();
            break;
        }
        case Rewards: {
            AdsRewardItemData reward(table, index);
            (void)reward.getKey();
            break;
        }
        case Tools:
            for (unsigned int column = 0; column < 64; ++column) {
                const std::string cell = table->getData(row, column);
                (void)ToolTable::readPage(cell);
                (void)ToolTable::readPoint(cell);
            }
            break;
        default:
            break;
        }
    }
    if (kind == Tools) (void)ToolTable::readConfigKeys(table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const Kind kind = static_cast<Kind>(data[0] % KindCount);
    // The tables are read from paths: one memory file per process holds each input in turn.
    static FuzzScratch scratch("table-fuzz");
    const std::string& path = scratch.hold(data + 1, size - 1);

    if (kind == Catalogue) {
        ItemCatalogue catalogue = ItemCatalogue::load(path);
        for (const CatalogueItem& item : catalogue.getItems()) {
            (void)item.iconPath();
            check(!catalogue.getItemsOfMode(item.mode).empty());
        }
    } else if (kind == Strings) {
        // The strings table has its fixed name, found through the search paths.
        static lumoFramework::Localization* strings = [] {
            lumoFramework::Localization* made = lumoFramework::Localization::getInstance();
            engine::FileUtils::getInstance()->createDirectory(fuzzWritableFolder() + "configs");
            engine::FileUtils::getInstance()->setSearchPaths({fuzzWritableFolder()});
            return made;
        }();
        writeFuzzFile("configs/strings.csv", data + 1, size - 1);
        strings->loadResouce();
        if (CSVParse* table = CSVParse::create(path, false)) {
            for (unsigned int row = 1; row < table->getRows(); ++row) {
                (void)strings->getString(std::atoi(table->getDatas(row, "id")));
            }
        }
        (void)strings->getString(-1);
        removeFuzzFile("configs/strings.csv");
    } else if (CSVParse* table = CSVParse::create(path, false)) {
        readRows(kind, table);
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
