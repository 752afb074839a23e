// The cupcake studio's and the nail salon's tool tables from the default pack, read with the real readers
// (the cupcake table onto the pack's cake armature): every effect and logic they name is a registered class,
// every tool gets its logic, nothing is reported missing, and the tools sit where the screens look for them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Component/effect/ToolTableChecks.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "Component/runtimeLibs/tool_core/ToolTable.h"
#include "Scene/CakeScene.h"
#include "Scene/NailScene.h"
#include "assets/PackLaunch.h"
#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureDataManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/DrawingStage.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

class StudioToolTables : public tool_table_test::StudioStage {
protected:
    void SetUp() override
    {
        if (!_stage.isReady()) GTEST_SKIP() << _stage.failureReason();
        openStudio();
        _stage.stage().step();
        _log = std::make_unique<testing_support::LogCapture>();
    }

    std::string afterOf(Tool* tool) { return ToolManager::getInstance()->getAfterNames().at(tool->getAfterState()); }
};

TEST_F(StudioToolTables, TheCupcakeTableNamesRealClassesOnThreePagesOfTheCake)
{
    ASSERT_TRUE(engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(CakeScene::kArmatureFile));
    engine::armature::Armature* cake = engine::armature::Armature::create(CakeScene::kArmatureName);
    ASSERT_NE(cake, nullptr);
    _studio->addChild(cake);
    std::vector<Tool*> added;
    ToolPageControl* shelf = ToolTable::loadTools(
        CakeScene::kToolTable, 250, 70, cake, [](int) {}, [&added](Tool* tool) { added.push_back(tool); });
    ASSERT_NE(shelf, nullptr);
    _studio->addChild(shelf);
    tool_table_test::expectEveryNameIsAClass(added, *_log);
    for (Tool* tool : added) EXPECT_NE(tool->getLogic(), nullptr) << tool->getToolTag();
    ASSERT_EQ(shelf->getPageCount(), 3);
    // The sponge and the cup open their grids on page 1, the jam and the cream paint on page 2, the
    // decorations and the crumbs are on page 3.
    const std::vector<std::pair<int, const char*>> placed = {{1, "cake"}, {1, "cup"},      {2, "jam"},
                                                             {2, "cream"}, {3, "decorate"}, {3, "crumb"}};
    for (const auto& [page, tag] : placed) {
        Tool* tool = shelf->getTool(tag);
        ASSERT_NE(tool, nullptr) << tag;
        EXPECT_EQ(static_cast<int>(shelf->getPageIndexByTool(tool).x), page) << tag;
        EXPECT_FALSE(afterOf(tool) == "none") << tag << " goes back to its shelf after use";
    }
}

TEST_F(StudioToolTables, TheNailCareToolsAreTheRemoverClipperAndBufferAndEachComesBack)
{
    std::vector<Tool*> care = ToolTable::loadToolList(NailScene::kCareToolTable, nullptr);
    for (Tool* tool : care) {
        _studio->addChild(tool);
        ToolManager::getInstance()->registerTool(tool);
    }
    tool_table_test::expectEveryNameIsAClass(care, *_log);
    ASSERT_EQ(care.size(), 3u);
    const char* order[] = {"nailRemover", "nailClipper", "nailBuffing"};
    for (size_t i = 0; i < care.size(); ++i) {
        EXPECT_EQ(care[i]->getToolTag(), order[i]);
        EXPECT_NE(care[i]->getLogic(), nullptr) << order[i];
        // The care tools go back where the child found them after every nail.
        EXPECT_EQ(afterOf(care[i]), "After_ClipNail") << order[i];
        EXPECT_EQ(care[i]->getToolPageIndex(), 1) << order[i];
    }
}

TEST_F(StudioToolTables, TheNailDesignTableNamesRealClassesOnItsThreePages)
{
    std::vector<Tool*> added;
    ToolPageControl* shelf = ToolTable::loadToolShelf(
        NailScene::kDesignToolTable, 250, 10, nullptr, [](int) {}, [&added](Tool* tool) { added.push_back(tool); });
    ASSERT_NE(shelf, nullptr);
    _studio->addChild(shelf);
    tool_table_test::expectEveryNameIsAClass(added, *_log);
    ASSERT_EQ(shelf->getPageCount(), 3);
    // Polish and glitter, then patterns and stickers, then the decorations.
    const std::vector<std::pair<int, const char*>> placed = {
        {1, "pureTool"}, {1, "blingTool"}, {2, "pattern"}, {2, "sticker"}, {3, "deco"}};
    for (const auto& [page, tag] : placed) {
        Tool* tool = shelf->getTool(tag);
        ASSERT_NE(tool, nullptr) << tag;
        EXPECT_EQ(static_cast<int>(shelf->getPageIndexByTool(tool).x), page) << tag;
    }
    EXPECT_EQ(added.size(), placed.size());
    for (Tool* tool : added) {
        EXPECT_NE(tool->getLogic(), nullptr) << tool->getToolTag();
        EXPECT_FALSE(afterOf(tool) == "none") << tool->getToolTag() << " goes back to its shelf after use";
    }
}

} // namespace
