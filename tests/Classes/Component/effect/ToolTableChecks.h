// A tool table read against the runtime registry: shared by the studios' tool-table tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Component/runtimeLibs/tool_core/Effect.h"
#include "Component/runtimeLibs/tool_core/OperateLogic.h"
#include "Component/runtimeLibs/tool_core/RuntimeFactory.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "support/LogCapture.h"

namespace tool_table_test {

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
