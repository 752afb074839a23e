/*
 * Builds configured tools, and the shelves that hold them, from CSV tables whose row 0 is the
 * header. Both loading paths read the configuration keys once, then pass each later row to
 * makeTool, which takes the effect and logic numbers from ToolManager. loadTools shelves and
 * registers while it reads; loadToolShelf does so after loadToolList has returned the whole list.
 * Pages are counted from 1 in the table and from 0 in addTool.
 */
#include "Component/runtimeLibs/tool_core/ToolTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <regex>

#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolBean.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"

using engine::Vec2;

namespace {

std::string cell(CSVParse* table, unsigned int row, const char* column)
{
    return table->getDatas(row, column);
}

} // namespace

Vec2 ToolTable::readPoint(const std::string& text)
{
    // An opening brace, two decimal numbers separated by a comma, a closing brace.
    static const std::regex point(
        R"(\{\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*,\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*\})");
    std::smatch match;
    // The match must cover the whole text, so "{12, -3.5}" gives (12, -3.5), while a missing brace
    // or a space outside the braces gives (0, 0).
    if (!std::regex_match(text, match, point)) return Vec2::ZERO;
    const float x = std::strtof(match[1].str().c_str(), nullptr);
    const float y = std::strtof(match[2].str().c_str(), nullptr);
    // The pattern admits exponents, so a cell such as "{1e60,0}" overflows to infinity in strtof
    // and has to be turned away here.
    if (!std::isfinite(x) || !std::isfinite(y)) return Vec2::ZERO;
    return Vec2(x, y);
}

int ToolTable::readPage(const std::string& text)
{
    // atoi's reading, bound so that a page out of range (and the page before it) is still a number.
    const long page = std::strtol(text.c_str(), nullptr, 10);
    // Text without a number gives 0, which the callers' "- 1" turns into page -1; "3" ends as page
    // 2. The lowest result, INT_MIN + 1, still steps down to INT_MIN without overflow.
    return static_cast<int>(std::min<long>(std::max<long>(page, INT_MIN + 1L), INT_MAX));
}

std::vector<std::string> ToolTable::readConfigKeys(CSVParse* table)
{
    std::vector<std::string> keys;
    if (!table) return keys;
    // An empty cell is the sole way out of the loop, so a gap in the header hides the columns to
    // its right.
    for (unsigned int column = kFirstConfigColumn;; ++column) {
        std::string key = table->getData(0, column);
        if (key.empty()) break;
        keys.push_back(std::move(key));
    }
    return keys;
}

Tool* ToolTable::makeTool(CSVParse* table, unsigned int row, const std::vector<std::string>& configKeys,
                          engine::Ref* model)
{
    Tool* tool =
        Tool::create(cell(table, row, "defaultImg"), cell(table, row, "selectImg"), cell(table, row, "useImg"));
    // Leaving before the manager calls below means that a row without a tool adds no effects or
    // logic there.
    if (!tool) return nullptr;
    tool->setToolTag(cell(table, row, "tag"));
    tool->setDragPoint(readPoint(cell(table, row, "dragPoint")));
    tool->setResponsePoint(readPoint(cell(table, row, "responsePoint")));
    tool->setActionPoint(readPoint(cell(table, row, "actionPoint")));

    ToolManager* manager = ToolManager::getInstance();
    tool->setDefaultState(manager->addDefaultEffect(cell(table, row, "defaultEffect")));
    tool->setBeforeState(manager->addBeforeEffect(cell(table, row, "beforeEffect")));
    tool->setUsingState(manager->addUsingEffect(cell(table, row, "usingEffect")));
    tool->setAfterState(manager->addAfterEffect(cell(table, row, "afterEffect")));
    tool->setClickState(manager->addClickEffect(cell(table, row, "clickEffect")));
    tool->setLogicCode(manager->addLogic(cell(table, row, "logic")));

    // The keys come from the header, so insertConfigData is called for each key even when the
    // row's own cell is empty.
    for (const std::string& key : configKeys) tool->insertConfigData(key, table->getDatas(row, key.c_str()));

    ToolBean bean;
    bean.model = model;
    bean.boneName = cell(table, row, "boneName");
    bean.brushPath = cell(table, row, "brushPath");
    bean.targetPath = cell(table, row, "targetPath");
    bean.particle = cell(table, row, "particle");
    bean.soundLoop = cell(table, row, "soundLoop");
    bean.soundClick = cell(table, row, "soundClick");
    tool->setLogicData(bean);
    return tool;
}

ToolPageControl* ToolTable::makeShelf(float height, float bottomMargin, const PageChangeCallback& pageChange)
{
    ToolPageControl* shelf = ToolPageControl::create(height);
    if (!shelf) return nullptr;
    shelf->setMarginBottom(bottomMargin);
    shelf->setPageChaneCallback(pageChange);
    return shelf;
}

ToolPageControl* ToolTable::loadTools(const std::string& csvPath, float shelfHeight, float bottomMargin,
                                      engine::Ref* model, const PageChangeCallback& pageChange,
                                      const ToolAddedCallback& toolAdded, bool withIcon)
{
    ToolPageControl* shelf = makeShelf(shelfHeight, bottomMargin, pageChange);
    CSVParse* table = CSVParse::create(csvPath, false);
    // A null table still returns the shelf made above, empty but with its page handler; a failed
    // shelf returns null.
    if (!shelf || !table) return shelf;
    const std::vector<std::string> keys = readConfigKeys(table);
    for (unsigned int row = 1; row < table->getRows(); ++row) {
        Tool* tool = makeTool(table, row, keys, model);
        if (!tool) continue;
        if (withIcon) tool->setToolIconFile(cell(table, row, "toolIconFle"));
        shelf->addTool(tool, readPage(cell(table, row, "page")) - 1);
        ToolManager::getInstance()->registerTool(tool);
        // Told last, so the studio's handler meets a tool already shelved and registered. It runs
        // before loadTools returns, so the caller does not have the returned shelf yet.
        if (toolAdded) toolAdded(tool);
    }
    return shelf;
}

std::vector<Tool*> ToolTable::loadToolList(const std::string& csvPath, engine::Ref* model)
{
    std::vector<Tool*> tools;
    CSVParse* table = CSVParse::create(csvPath, false);
    if (!table) return tools;
    const std::vector<std::string> keys = readConfigKeys(table);
    for (unsigned int row = 1; row < table->getRows(); ++row) {
        Tool* tool = makeTool(table, row, keys, model);
        if (!tool) continue;
        tool->setPosition(lumoFramework::LFVec2(readPoint(cell(table, row, "toolPosition")), false, false));
        tool->setPositionAfterAnimation(readPoint(cell(table, row, "toolTartetPosition")));
        // Kept as the table has it, counted from 1; loadToolShelf takes off the 1 when it shelves
        // the tool.
        tool->setToolPageIndex(readPage(cell(table, row, "page")));
        tools.push_back(tool);
    }
    return tools;
}

ToolPageControl* ToolTable::loadToolShelf(const std::string& csvPath, float height, float margin, engine::Ref* model,
                                          const PageChangeCallback& pageChange, const ToolAddedCallback& toolAdded)
{
    ToolPageControl* shelf = makeShelf(height, margin, pageChange);
    // The shelf comes first, so when it fails the table is not read and no tools are made.
    if (!shelf) return nullptr;
    for (Tool* tool : loadToolList(csvPath, model)) {
        shelf->addTool(tool, tool->getToolPageIndex() - 1);
        ToolManager::getInstance()->registerTool(tool);
        if (toolAdded) toolAdded(tool);
    }
    return shelf;
}
