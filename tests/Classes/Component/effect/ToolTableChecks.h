// What the studios' tool-table tests share: a stage with the pack and a studio, and the check of a
// tool table against the runtime registry.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Component/runtimeLibs/tool_core/Effect.h"
#include "Component/runtimeLibs/tool_core/OperateLogic.h"
#include "Component/runtimeLibs/tool_core/RuntimeFactory.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "assets/PackLaunch.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/DrawingStage.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace tool_table_test {

// A small stage for a studio's tools: the default pack launched in a writable folder of its own and a
// studio layer with a fresh tool manager; after the case the pack is left again.
class StudioStage : public ::testing::Test {
protected:
    StudioStage() : _stage(160, 240) {}

    // Called by SetUp once it knows the stage is ready.
    void openStudio()
    {
        _savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        assets_test::launchPackIn("en", _writable.path());
        _studio = engine::Layer::create();
        _stage.scene()->addChild(_studio);
        ToolManager::releaseManager();
        ToolManager::getInstance()->registerManager(_studio, 49);
    }
    void TearDown() override
    {
        if (!_stage.isReady()) return;
        _log.reset();
        ToolManager::releaseManager();
        testing_support::forgetStagePictures();
        assets_test::leavePack(_savedSearchPaths);
        engine::AutoreleasePool::getInstance().drain();
    }

    testing_support::DrawingStage _stage;
    testing_support::TempDir _writable;
    std::vector<std::string> _savedSearchPaths;
    engine::Layer* _studio = nullptr;
    std::unique_ptr<testing_support::LogCapture> _log;
};

// Every phase's effect and the logic of each tool name a class of the library; no line of the log
// reports a missing class, picture or bone.
inline void expectEveryNameIsAClass(const std::vector<Tool*>& tools, const testing_support::LogCapture& log)
{
    ASSERT_FALSE(tools.empty());
    ToolManager* m = ToolManager::getInstance();
    RuntimeFactory* factory = RuntimeFactory::getInstance();
    for (Tool* tool : tools) {
        SCOPED_TRACE(tool->getToolTag());
        for (const std::string& name :
             {m->getDefaultNames().at(tool->getDefaultState()), m->getBeforeNames().at(tool->getBeforeState()),
              m->getUsingNames().at(tool->getUsingState()), m->getAfterNames().at(tool->getAfterState()),
              m->getClickNames().at(tool->getClickState())}) {
            if (name == "none") continue;
            EXPECT_NE(factory->createByName<Effect>(name), nullptr) << name;
        }
        EXPECT_NE(factory->createByName<OperateLogic>(m->getLogicNames().at(tool->getLogicCode())), nullptr);
    }
    for (const char* failure : {"没有找到", "骨骼名称有误", "not found", "cannot", "missing", "无效"}) {
        for (const std::string& line : log.lines()) EXPECT_EQ(line.find(failure), std::string::npos) << line;
    }
}

} // namespace tool_table_test
