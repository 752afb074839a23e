// The generated pack's reward tables agree with its layouts and pictures: every free store row has its
// place, every girl's gifts have slots and pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "Classes/rewards/RewardsTestStage.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/NodeSearch.h"
#include "engine/ui/ImageView.h"

namespace {

// Full paths are built from this folder because the fixture's search paths also hold small test
// tables under the same names, and a relative path could find those instead.
const std::string kPack = std::string(SALON_ASSET_DIR) + "/res-normal/";

using RewardTablesInPack = rewards_test::RewardScreenTest;

TEST_F(RewardTablesInPack, EveryFreeStoreRowHasItsPlaceInTheLayout)
{
    CSVParse* table = CSVParse::create(kPack + "configs/AdsRewardConfig_CN.csv", false);
    ASSERT_NE(table, nullptr);
    engine::Node* root = engine::editor::LayoutReader::createNode(kPack + "csbFile/freestore.csb");
    ASSERT_NE(root, nullptr);
    engine::Node* rows = engine::editor::findNodeByName(root, "Panel_1");
    // Row 0 holds the column names. Asking for two rows makes sure the loop below checks at least
    // one entry.
    ASSERT_GE(table->getRows(), 2u);
    for (unsigned row = 1; row < table->getRows(); ++row) {
        std::string name = table->getDatas(row, "name");
        SCOPED_TRACE(name);
        // The row's name is also the name of its node, searched below Panel_1.
        ASSERT_NE(engine::editor::findNodeByName(rows, name), nullptr);
        // atoi() gives 0 for text that is no number, so this rejects such a target as well as a
        // zero one.
        EXPECT_GT(std::atoi(table->getDatas(row, "target")), 0);
        EXPECT_STREQ(table->getDatas(row, "referenceIapID"), "") << "every row can be watched";
    }
}

TEST_F(RewardTablesInPack, EveryGirlsGiftsHaveASlotAndAPicture)
{
    CSVParse* table = CSVParse::create(kPack + "configs/GiftConfig.csv", false);
    ASSERT_NE(table, nullptr);
    engine::Node* root = engine::editor::LayoutReader::createNode(kPack + "csbFile/giftsroom.csb");
    ASSERT_NE(root, nullptr);
    std::map<std::string, int> perGirl;
    for (unsigned row = 1; row < table->getRows(); ++row) {
        std::string girl = table->getDatas(row, "roleName");
        // Counts the girl's rows in file order: her third row belongs to the slot gifts_1_3,
        // whatever its gift id is.
        const int n = ++perGirl[girl];
        SCOPED_TRACE(girl + " " + std::to_string(n));
        engine::Node* panel = engine::editor::findNodeByName(root, girl);
        ASSERT_NE(panel, nullptr);
        // Null both when the slot is missing and when a node of that name is no image view.
        auto* slot = dynamic_cast<engine::ui::ImageView*>(engine::editor::findNodeByName(
            engine::editor::findNodeByName(panel, "gifts"), "gifts_1_" + std::to_string(n)));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->getParent()->getName(), "gifts");
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(kPack + table->getDatas(row, "giftImageFile")));
    }
    // Compares the whole map, so a missing girl, an extra one or a different number of gifts
    // fails, and so does an empty table, for which the loop checks nothing.
    EXPECT_EQ(perGirl, (std::map<std::string, int>{{"ann", 5}, {"emma", 5}, {"lisa", 5}, {"sara", 5}}));
}

} // namespace
