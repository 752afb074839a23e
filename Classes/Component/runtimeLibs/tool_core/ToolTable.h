#pragma once
// The tool tables: one CSV row per tool (its three pictures, shelf page, the effect of each touch phase
// and the logic by class name, the logic data, the points on the in-use picture) and free extra columns
// from the 21st header cell on, up to the first empty one, that become the tool's configuration. The
// studios' loadTools call these; the row-to-tool steps are written once, here.
//
//     // the makeup and cake studios
//     ToolPageControl* shelf = ToolTable::loadTools("configs/MakeUpConfig.csv", 250, 10, model,
//                                                   [this](int page) { pageChange(page); },
//                                                   [this](Tool* tool) { toolAdded(tool); });
//     // the nail salon: a list (not shelved, not registered), or a shelf of it
//     std::vector<Tool*> tools = ToolTable::loadToolList("content/Nail/NailScene.csv", model);
//
// A row without "defaultImg" gives no tool; the rows after it are still read. ToolManager must be
// attached to the studio before tools are registered.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Ref;
}

class CSVParse;
class Tool;
class ToolPageControl;

class ToolTable {
public:
    using PageChangeCallback = std::function<void(int)>;
    using ToolAddedCallback = std::function<void(Tool*)>;

    // The first header cell that may name a configuration key.
    static constexpr unsigned int kFirstConfigColumn = 20;

    // Makeup form: a paged shelf of the height (tools at bottomMargin) with its page handler; every row's
    // tool with its icon file, on shelf page ("page" - 1), registered, then told to the studio. An
    // unreadable table gives the empty shelf. withIcon false leaves out the "toolIconFle" column.
    static ToolPageControl* loadTools(const std::string& csvPath, float shelfHeight, float bottomMargin,
                                      engine::Ref* model, const PageChangeCallback& pageChange,
                                      const ToolAddedCallback& toolAdded, bool withIcon = true);
    // Nail list form: every row's tool placed at its "toolPosition" (design to screen), with its position
    // after animation and its 1-based page index; neither shelved nor registered.
    static std::vector<Tool*> loadToolList(const std::string& csvPath, engine::Ref* model);
    // Nail shelf form: the list's tools on shelf page (page index - 1), registered, told to the studio.
    static ToolPageControl* loadToolShelf(const std::string& csvPath, float height, float margin, engine::Ref* model,
                                          const PageChangeCallback& pageChange, const ToolAddedCallback& toolAdded);

    // The leading whole number of a "page" cell, as atoi reads it (0 when there is none).
    static int readPage(const std::string& text);
    // "{x,y}" as a point; any other text (0, 0).
    static engine::Vec2 readPoint(const std::string& text);
    // The header cells from index 20 on, up to the first empty one.
    static std::vector<std::string> readConfigKeys(CSVParse* table);
    // Row of the table to a configured tool (pictures, tag, points, effect and logic indices, configuration,
    // ToolBean with the model), or null without a normal picture.
    static Tool* makeTool(CSVParse* table, unsigned int row, const std::vector<std::string>& configKeys,
                          engine::Ref* model);
    // The empty shelf of the studios, with its page handler.
    static ToolPageControl* makeShelf(float height, float bottomMargin, const PageChangeCallback& pageChange);
};
