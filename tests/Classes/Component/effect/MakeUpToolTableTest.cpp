// The makeup studio's tool table from the default pack, read with the real reader onto the pack's head
// armature: every effect and logic it names is a registered class, every tool gets its logic and the
// painting logics find their bones and pictures, and the pages hold what the studio relies on.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Classes/Component/effect/ToolTableChecks.h"
#include "Component/effect/StudioPaintingLogics.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "Component/runtimeLibs/tool_core/ToolTable.h"
#include "Component/runtimeLibs/tool_effect/PictureIndexLogics.h"
#include "Component/smearnode/SmearBone.h"
#include "assets/PackLaunch.h"
#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureDataManager.h"
#include "editor/armature/Bone.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/DrawingStage.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

constexpr int kPages = 11;

class MakeUpToolTable : public tool_table_test::StudioStage {
protected:
    void SetUp() override
    {
        if (!_stage.isReady()) GTEST_SKIP() << _stage.failureReason();
        openStudio();
        ASSERT_TRUE(engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(
            "animation/make/make up.ExportJson"));
        _head = engine::armature::Armature::create("make up");
        ASSERT_NE(_head, nullptr);
        _studio->addChild(_head);
        _stage.stage().step();
        _log = std::make_unique<testing_support::LogCapture>();
        _shelf = ToolTable::loadTools(
            "configs/MakeUpConfig.csv", 250, 10, _head, [](int) {}, [this](Tool* tool) { _added.push_back(tool); });
        ASSERT_NE(_shelf, nullptr);
        _studio->addChild(_shelf);
    }

    template <class T>
    T* logicAt(int page, int slot)
    {
        Tool* tool = _shelf->getTool(page, slot);
        return tool ? dynamic_cast<T*>(tool->getLogic()) : nullptr;
    }
    int slotsOn(int page)
    {
        int slots = 0;
        while (_shelf->getTool(page, slots + 1)) ++slots;
        return slots;
    }

    engine::armature::Armature* _head = nullptr;
    ToolPageControl* _shelf = nullptr;
    std::vector<Tool*> _added;
};

TEST_F(MakeUpToolTable, EveryNamedEffectAndLogicIsARegisteredClass)
{
    ASSERT_NO_FATAL_FAILURE(tool_table_test::expectEveryNameIsAClass(_added, *_log));
    for (Tool* tool : _added) EXPECT_NE(tool->getLogic(), nullptr) << tool->getToolTag();
}

TEST_F(MakeUpToolTable, PaintingLogicsHangACanvasOnEveryBoneTheyPaint)
{
    for (const char* bone : {"brow_1", "eyeliner_1", "eye_shadow_1", "close_eye_shadow_1", "eyelid_1",
                             "bling_eyelash_1", "blusher_1", "lip_1"}) {
        SCOPED_TRACE(bone);
        ASSERT_NE(_head->getBone(bone), nullptr);
        EXPECT_NE(dynamic_cast<SmearBone*>(_head->getBone(bone)->getDisplayRenderNode()), nullptr);
    }
}

TEST_F(MakeUpToolTable, PagesHoldWhatTheStudioReliesOn)
{
    ASSERT_EQ(_shelf->getPages().size(), static_cast<size_t>(kPages));
    for (int page = 1; page <= kPages; ++page) {
        EXPECT_GT(slotsOn(page), 0) << "page " << page;
    }
    // The brow tool, whose canvas the studio fills with the girl's own brow.
    EXPECT_NE(logicAt<Logic_12>(2, 1), nullptr);
    // Five lash styles, the first one's bone carrying a canvas; ten tools after them, eight of which
    // paint a lash colour of the chosen style.
    EXPECT_EQ(slotsOn(5), 5);
    Tool* firstStyle = _shelf->getTool(5, 1);
    ASSERT_NE(firstStyle, nullptr);
    EXPECT_NE(dynamic_cast<SmearBone*>(_head->getBone(firstStyle->getToolBean()->boneName)->getDisplayRenderNode()),
              nullptr);
    EXPECT_EQ(slotsOn(6), 10);
    for (int slot = 2; slot <= 9; ++slot) {
        EXPECT_NE(logicAt<Logic_10_Type>(6, slot), nullptr) << "slot " << slot;
    }
    // Lip glosses and lipsticks take their picture from their slot.
    for (int page : {8, 9}) {
        EXPECT_EQ(slotsOn(page), 7);
        for (int slot = 1; slot <= 7; ++slot)
            EXPECT_NE(logicAt<Logic_MakeUp>(page, slot), nullptr) << page << "/" << slot;
    }
    // A dress-type pick reskins the head's bones, which only happens for tools outside the painting family.
    for (Tool* tool : _added) {
        const std::string& category = tool->getToolBean()->targetPath;
        if (category == "hair" || category == "earrings" || category == "necklace" || category == "contact lenses") {
            EXPECT_EQ(dynamic_cast<Logic_MakeUp*>(tool->getLogic()), nullptr) << category;
        }
    }
}

TEST_F(MakeUpToolTable, CoverageMarksTheGridPaintersLipsticksAndLashStylesOnly)
{
    const std::set<std::pair<int, int>> gridPainters = {{2, 1}, {3, 1}, {4, 1}, {4, 2}, {7, 1}};
    for (const auto& [page, slot] : gridPainters) {
        Tool* tool = _shelf->getTool(page, slot);
        ASSERT_NE(tool, nullptr) << page << "/" << slot;
        EXPECT_FALSE(tool->getToolBean()->targetPath.empty()) << "a grid painter has a category";
    }
    int rouges = 0;
    for (Tool* tool : _added) {
        engine::Vec2 place = _shelf->getPageIndexByTool(tool);
        std::pair<int, int> at(static_cast<int>(place.x), static_cast<int>(place.y));
        const std::string& tag = tool->getToolTag();
        bool marked = tag == "rouge" || tag == "eyelash" || gridPainters.count(at);
        SCOPED_TRACE(tag + " at " + std::to_string(at.first) + "/" + std::to_string(at.second));
        EXPECT_EQ(tool->getConfigData("sort"), marked ? "1" : "0");
        if (tag == "rouge") {
            ++rouges;
            EXPECT_EQ(tool->getToolBean()->boneName, "lip_1");
        }
        if (tag == "eyelash") {
            EXPECT_EQ(at.first, 5);
        }
    }
    EXPECT_EQ(rouges, 7);
}

} // namespace
