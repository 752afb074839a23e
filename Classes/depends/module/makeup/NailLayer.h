#pragma once
// The base of the nail salon. Init builds the layer, then runs the salon's hooks in a fixed order
// (initModel, replaceModel). loadTools reads a nail tool table, whose rows also say where a tool stands
// on the screen ("toolPosition", design points) and where it moves to when brought in
// ("toolTartetPosition"): as a plain list for the care tools, or as a paged shelf of registered tools.
// The icons of the item grid's categories are cached for the life of the layer. Unlike the makeup base it
// binds no ToolManager callbacks: the salon does.
//
//     bool NailScene::init()
//     {
//         if (!initWithNoFile()) return false;                         // initModel, replaceModel
//         std::vector<Tool*> care = loadTools("content/Nail/NailScene.csv");
//         m_pToolPages = loadTools("content/Nail/NailConfig.csv", 250, 10);
//         ...
//     }

#include <string>
#include <unordered_map>
#include <vector>

#include "Component/ui/StudioLayer.h"
#include "engine/base/Vector.h"

namespace engine {
class Node;
}

class GridView;
class IAPAdapter;
class Tool;
class ToolPageControl;

class NailLayer : public StudioLayer {
public:
    static constexpr const char* kNailRoot = "res-normal/content/Nail";

    // The StudioLayer init of the same kind, then initModel and replaceModel; the result is the base init's.
    bool initWithFile(const std::string& file) override;
    bool initWithCSBFile(const std::string& file) override;
    // No layout: the three child layers only.
    bool initWithNoFile();

    // The table's tools in table order, configured and carrying their ToolBean (model m_pModel), placed at
    // their "toolPosition"; neither shelved nor registered. An unreadable table: none.
    std::vector<Tool*> loadTools(const std::string& csvPath);
    // A new shelf of the height (tools at margin) holding the table's tools on page ("page" - 1), each
    // registered with ToolManager (which must be attached) and told to toolAdded. An unreadable table: the
    // empty shelf.
    ToolPageControl* loadTools(const std::string& csvPath, float height, float margin);

    // Build hooks, in the order init calls them: create the hand, dress it for the current state.
    virtual void initModel() = 0;
    virtual void replaceModel() = 0;
    // The item grid in and away.
    virtual void showGrid() = 0;
    virtual void hideGrid() = 0;
    virtual void clickCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Forgets m_pCurTool and closes the grid, whichever page (1-based) it is.
    virtual void pageChange(long page);
    // Every tool the shelf form of loadTools puts on the shelf.
    virtual void toolAdded(Tool* tool) = 0;
    // "<root>/<category>/icon".
    virtual std::string getIconPath(const std::string& type);
    // The cached icons of the category, loaded on the first ask.
    virtual engine::Vector<engine::Node*> getIconData(const std::string& type);
    virtual engine::Vector<engine::Node*> getIconDataInMap(const std::string& type);
    virtual bool isIconLoaded(const std::string& type);
    // "1.png" .. "n.png" of the icon folder (n its file count; a picture that does not load is left out).
    virtual engine::Vector<engine::Node*> loadIconData(const std::string& type);
    // The category's icons to the adapter, a new category starting with item 1 chosen; nothing for "".
    virtual void changeGridData(const std::string& type);
    virtual std::string getNailRootPath();

    void onEnter() override;
    void onExit() override;
    // Empty: the base versions are not run.
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    // Taken; the salon overrides it.
    bool onBackKeyDown() override;

protected:
    NailLayer() = default;
    // Frees the icon cache, then the base.
    ~NailLayer() override;

    // The hooks after a successful base init.
    bool buildStudio(bool baseInit);

    std::unordered_map<std::string, engine::Vector<engine::Node*>> m_mIconData;
    // Goes into the ToolBean of every tool loadTools reads; null until the salon sets it.
    engine::Node* m_pModel = nullptr;
    ToolPageControl* m_pToolPages = nullptr;
    // The tool whose item grid is open.
    Tool* m_pCurTool = nullptr;
    GridView* m_pGridView = nullptr;
    // Made by the salon and held by its grid.
    IAPAdapter* m_pAdapter = nullptr;
};
