/*
 * Fills the logic events' data, leaving the bone name empty without a tool.
 */
#include "Component/runtimeLibs/tool_core/LogicData.h"

#include "Component/runtimeLibs/tool_core/Tool.h"

LogicData::LogicData(Tool* tool) : tool(tool)
{
    if (tool) boneName = tool->getToolBean()->boneName;
}
