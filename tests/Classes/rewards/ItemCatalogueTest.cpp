// The item catalogue: its rows in file order, damaged rows left out and logged, the picture paths, and the
// pack's own catalogue holding what the calendar and the wheel need, with every picture present.

#include "rewards/ItemCatalogue.h"

#include <gtest/gtest.h>

#include "Classes/rewards/RewardsTestStage.h"
#include "engine/files/FileUtils.h"

namespace {

using testing_support::LogCapture;

class Catalogue : public rewards_test::RewardScreenTest {
protected:
    ItemCatalogue loadLines(const std::vector<std::string>& lines)
    {
        engine::FileUtils::getInstance()->createDirectory(_files.file("configs"));
        rewards_test::writeTable(_files.file("configs/ItemCatalogue.csv"), lines);
        return ItemCatalogue::load();
    }
};

TEST_F(Catalogue, RowsKeepTheirOrderAndDamagedOnesAreSkipped)
{
    LogCapture log;
    ItemCatalogue catalogue = loadLines({"id,mode,folder,sort", "2107,20,content/makeup,hair", "5,2,content/cake,cup",
                                         "x1,20,content/makeup,hair", "9,,content/makeup,hair", "-3,3,content/cake,cup",
                                         "12,20,content/makeup,lips"});
    ASSERT_EQ(catalogue.getItems().size(), 3u);
    std::vector<CatalogueItem> days = catalogue.getItemsOfMode("20");
    ASSERT_EQ(days.size(), 2u);
    // Columns go by their names, the last two digits of the id number the picture.
    EXPECT_EQ(days[0].iconPath(), "content/makeup/hair/icon/7.png");
    EXPECT_EQ(days[1].iconPath(), "content/makeup/lips/icon/12.png");
    EXPECT_EQ(catalogue.getItemsOfMode("2").at(0).iconPath(), "content/cake/cup/icon/5.png");
    EXPECT_TRUE(catalogue.getItemsOfMode("4").empty());
    EXPECT_EQ(log.count("ItemCatalogue: row 3 of configs/ItemCatalogue.csv skipped"), 1);
    EXPECT_EQ(log.count("ItemCatalogue: row 4 of configs/ItemCatalogue.csv skipped"), 1);
    EXPECT_EQ(log.count("ItemCatalogue: row 5 of configs/ItemCatalogue.csv skipped"), 1);
}

TEST_F(Catalogue, AMissingFileIsAnEmptyCatalogue)
{
    LogCapture log;
    EXPECT_TRUE(ItemCatalogue::load("configs/NoSuchCatalogue.csv").getItems().empty());
    EXPECT_EQ(log.count("ItemCatalogue: no catalogue configs/NoSuchCatalogue.csv"), 1);
}

TEST_F(Catalogue, ThePackHoldsSevenDaysEveryWheelModeAndTheirPictures)
{
    ItemCatalogue catalogue = ItemCatalogue::load();
    EXPECT_GE(catalogue.getItemsOfMode("20").size(), 7u);
    for (const char* mode : {"2", "3", "4", "5"}) EXPECT_FALSE(catalogue.getItemsOfMode(mode).empty()) << mode;
    for (const CatalogueItem& item : catalogue.getItems()) {
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(item.iconPath())) << item.iconPath();
    }
}

} // namespace
