#pragma once
// The base of the studios whose model is an editor armature (makeup, cupcake). Init builds the layer,
// then runs the studio's hooks in a fixed order: initModel, replaceModel, initSaveBoneNames,
// initGridAndAdapter. On stage, every ToolManager callback goes to a virtual hook, so a studio answers
// tool use by overriding hooks. loadTools turns a tool table into a paged shelf of registered tools; a
// tool whose ToolBean names a category (its targetPath) opens that category's item grid when used or
// tapped, and a picked item goes to its logic or reskins the model's numbered bones "<category>_<n>".
//
//     bool MyStudio::init()
//     {
//         if (!initWithNoFile()) return false;
//         ToolManager::getInstance()->registerManager(getContentLayer(), 49);
//         m_pToolPages = loadTools("configs/MakeUpConfig.csv", 250, 10);
//         ...
//     }

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Component/ui/StudioLayer.h"
#include "engine/base/Geometry.h"
#include "engine/base/Map.h"
#include "engine/base/Vector.h"

namespace engine {
class Node;
class Sprite;
namespace armature {
class Armature;
}
} // namespace engine

class GridView;
class IAPAdapter;
class Tool;
class ToolPageControl;

class MakeUpLayer : public StudioLayer {
public:
    static constexpr const char* kMakeUpRoot = "res-normal/content/makeup";
    static constexpr const char* kMakeUpPictureFile = "make_render.png";
    // The name of the spotlight node in the UI layer.
    static constexpr const char* kSpotlightName = "ClippingNode";

    // The StudioLayer init of the same kind, then the four build hooks; the result is the base init's.
    bool initWithFile(const std::string& file) override;
    bool initWithCSBFile(const std::string& file) override;
    // No layout: the three child layers only.
    bool initWithNoFile();

    // A shelf of shelfHeight (tools at bottomMargin) holding the table's tools, each registered with
    // ToolManager (which must be attached) and told to toolAdded. An unreadable table: the empty shelf.
    ToolPageControl* loadTools(const std::string& csvPath, float shelfHeight, float bottomMargin);

    // The bone shows display 0 with the picture (a skin takes its frame; otherwise the picture becomes
    // display 0). A missing bone, or a missing model (logged), changes nothing.
    void changeBoneSkin(const std::string& boneName, const std::string& file);
    // Darkens the screen except over the bone's picture; nothing for a missing bone or other displays.
    void showBoneTips(const std::string& boneName);
    void hideBoneTips();

    // Build hooks, in the order init calls them.
    virtual void initModel() = 0;
    virtual void replaceModel() = 0;
    virtual void initSaveBoneNames(std::vector<std::string>* names) = 0;
    virtual void initGridAndAdapter() = 0;
    // The item grid for the category of m_pCurTool, and away.
    virtual void showGrid() = 0;
    virtual void hideGrid() = 0;

    virtual void clickCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // A grid pick (1-based): a Logic_MakeUp tool takes the index (and its click effect unless it is
    // action-locked), any other tool reskins its category; the item is marked chosen.
    virtual void itemClick(GridView* grid, long index);
    // Closes the grid and forgets m_pCurTool.
    virtual void pageChange(long page);
    virtual void toolAdded(Tool* tool);
    virtual bool touchTool(Tool* tool);
    virtual void toolCanNotUse(Tool* tool);
    // Through the gate (refused: the tool leaves use); then the grid of the tool's category, or none.
    virtual void toolBegin(Tool* tool);
    virtual void toolMove(Tool* tool);
    virtual void toolEnd(Tool* tool);
    // A tap: the grid of another tool's category; a second tap on the open one closes it.
    virtual void toolClick(Tool* tool);
    // "<root>/<category>/icon".
    virtual std::string getIconPath(const std::string& type);
    virtual std::string getMakeUpRootPath();
    // The cached icons of the category, loaded on the first ask.
    virtual engine::Vector<engine::Node*> getIconData(const std::string& type);
    virtual engine::Vector<engine::Node*> getIconDataInMap(const std::string& type);
    virtual bool isIconLoaded(const std::string& type);
    // "1.png" .. "n.png" of the icon folder (n its file count; a picture that does not load is left out).
    virtual engine::Vector<engine::Node*> loadIconData(const std::string& type);
    // The category's icons to the adapter, its remembered choice marked.
    virtual void changeGridData(const std::string& type);
    virtual void setMakeUpSizeAndScale(const engine::Size& size, float scale);
    // The saved bones drawn into a picture of the makeup size, written to "make_render.png"; mipmapped.
    virtual engine::Sprite* saveMakeUpSprite(float x, float y);
    // The picture of the bone's smear canvas, or an empty sprite.
    virtual engine::Sprite* getMakeUpSprite(const std::string& boneName);
    virtual void saveMakeUpInMap(engine::Map<std::string, engine::Sprite*>* pictures, bool mipmap);
    // Draws item index of the category on the bones "<type>_1", "<type>_2"...; false without "<type>_1".
    virtual bool changeClothes(const std::string& type, long index);

    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    // Taken; studios override it.
    bool onBackKeyDown() override;

    engine::armature::Armature* getModel() const { return m_pModel; }
    ToolPageControl* getToolPages() const { return m_pToolPages; }
    Tool* getCurTool() const { return m_pCurTool; }
    GridView* getGridView() const { return m_pGridView; }
    IAPAdapter* getAdapter() const { return m_pAdapter; }
    const std::vector<std::string>& getSaveBoneNames() const { return m_vSaveBoneNames; }
    const engine::Size& getMakeUpSize() const { return m_makeUpSize; }
    float getMakeUpScale() const { return m_fMakeUpScale; }

protected:
    MakeUpLayer() = default;
    ~MakeUpLayer() override;

    // The hooks after a successful base init.
    bool buildStudio(bool baseInit);
    // Icons "1.png" .. "n.png" of the folder at the scale, cached under the category.
    engine::Vector<engine::Node*> loadIcons(const std::string& type, const std::string& folder, float scale);

    engine::Size m_makeUpSize;
    float m_fMakeUpScale = 0.0f;
    std::vector<std::string> m_vSaveBoneNames;
    std::unordered_map<std::string, engine::Vector<engine::Node*>> m_mIconData;
    engine::armature::Armature* m_pModel = nullptr;
    ToolPageControl* m_pToolPages = nullptr;
    Tool* m_pCurTool = nullptr;
    GridView* m_pGridView = nullptr;
    // Retained by the studio that made it; released by the base.
    IAPAdapter* m_pAdapter = nullptr;
    // The tool callbacks stay bound after the studio leaves; they do nothing once it is gone.
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
