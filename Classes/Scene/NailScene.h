#pragma once
// The nail salon. A visit runs through its stages: the care tools (remover, clipper, buffer) come in one
// after another over the whole hand; the grid offers the nail shapes, then rings; a tapped finger zooms
// the hand onto that nail for its own design on three tool pages, with the cotton eraser tray and the
// brush-size slider beside it; the finished hand gets the photo button. The scene answers the tool
// manager's phases itself (grid opening, coverage candies, the guiding hand of the care tools).
//
//     SceneEnter::getInstance()->enterScene(SceneEnter::NailScene, SceneEnter::ADS_NONE);

#include <map>
#include <string>
#include <vector>

#include "depends/module/makeup/NailLayer.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Vector.h"
#include "engine/ui/Slider.h"
#include "nail/NailHand.h"

namespace engine {
class EventCustom;
class Texture2D;
class EventListenerCustom;
class Scene;
class Sprite;
namespace editor {
class Timeline;
}
namespace ui {
class Button;
}
} // namespace engine

class GiftCenterProgressView;
class GridView;
class NailItem;
class Tool;
class ToolScrollControl;
class UIButtonLayer;

class NailScene : public NailLayer {
public:
    // The colour strip that is open.
    enum SubToolType : int {
        kSubToolNone = 0,
        kSubToolPure = 1,
        kSubToolBling = 2,
    };
    // A pure colour's tint: hue, saturation and brightness as the tint helper takes them.
    struct HSB {
        int h = 0;
        int s = 0;
        int b = 0;
    };

    static constexpr const char* kCareToolTable = "content/Nail/NailScene.csv";
    static constexpr const char* kDesignToolTable = "content/Nail/NailConfig.csv";
    static constexpr const char* kGridLayout = "nail.csb";
    static constexpr const char* kGridTable = "dress_table_bg";
    static constexpr const char* kPureHsbTable = "content/Nail/pure/hsb.csv";
    static constexpr const char* kPureRgbTable = "content/Nail/pure/pure_rgb.csv";
    static constexpr const char* kGlitterFolder = "res-normal/content/Nail/bling_color";
    // Glitters up to this number stamp their picture along the stroke; later ones reveal it.
    static constexpr int kStampedGlitters = 12;
    // The strip's inner container is this wide, so it can be dragged far either way.
    static constexpr float kStripInnerWidth = 100000000.0f;
    static constexpr const char* kShowHintKey = "KEY_SHOW_HINT";
    static constexpr const char* kShowCleanTipKey = "KEY_SHOW_CLEAN_TIP";
    static constexpr const char* kShowClipTipKey = "KEY_SHOW_CLIP_TIP";
    static constexpr const char* kShowBuffingTipKey = "KEY_SHOW_BUFFING_TIP";
    static constexpr const char* kClickedCollectKey = "CLICKED_BTN_COLLECT";
    static constexpr const char* kFirstEnterKey = "FirstEnterNailScene";
    static constexpr const char* kPhotoButtonPicture = "assets_ld/public/photos/btn_photos.png";
    static constexpr const char* kPhotoButtonName = "btn_photos";
    static constexpr const char* kGridInAnimation = "popup_in";
    static constexpr const char* kGridOutAnimation = "popup_out";
    static constexpr const char* kSliderLayout = "nail_slider.csb";
    // The guiding hand of the care tools, a child of the scene.
    static constexpr const char* kSmearPromptPicture = "assets_ld/public/hint/hand_2.png";
    static constexpr int kSmearPromptTag = 5231555;
    static constexpr int kSmearPromptZ = 51;
    // The light on the colour tool whose strip is open.
    static constexpr const char* kToolLightPicture = "content/Nail/tools/tool_light.png";
    static constexpr int kToolLightTag = 100203;
    // Canvas coverage a design item needs for its candy, a care nail for being clean.
    static constexpr float kCreditCoverage = 0.4f;
    static constexpr float kHandScale = 0.9f;
    static constexpr float kZoomScale = 6.0f;
    // The zoomed nail sits this far above the middle of the visible area.
    static constexpr float kZoomRaise = 50.0f;

    // A new scene holding a new NailScene.
    static engine::Scene* createScene();
    // An autoreleased salon, or null when its layer cannot be built.
    static NailScene* create();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool init() override;
    // Leaves for the hub once a ready gift was handed out; always taken.
    bool onBackKeyDown() override;
    // The grid panel's fold checkbox.
    void onCheckBoxClick(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;

    void initModel() override;
    void replaceModel() override;
    void showGrid() override;
    void hideGrid() override;
    void pageChange(long page) override;
    void toolAdded(Tool* tool) override;
    engine::Vector<engine::Node*> loadIconData(const std::string& type) override;
    void changeGridData(const std::string& type) override;
    virtual void changeGridDataSuitble(const std::string& type);
    // "logic_done": the clipper's and buffer's nails; its bone name is the nail's identity text.
    virtual void logicDone(engine::EventCustom* event);

    void initUi();
    // The bar's and the photo button's clicks, on the ended phase.
    void uiClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    bool touchTool(Tool* tool);

    // Care sequence: retires the current care tool and brings in the next, or opens the shape grid.
    void loadFullHandTool();
    void skipFullHandTool();

    // Cotton eraser tray.
    void initRemover();
    void showRemoverTable();
    void hideRemoverTable();

    // Brush-size slider.
    void initSlider();
    void showSlider();
    void hideSlider();
    void onSliderSlided(engine::Ref* sender, engine::ui::Slider::EventType type);

    // Photo button.
    void initPhotoBtn();
    void showPhotoBtn();
    void hidePhotoBtn();
    void showCaptureAnimation();

    // Single-finger design.
    void onNailItemClicked(NailHand::FingerType finger, NailItem* nail);
    void enterSingleFingerDesign();
    void exitSingleFingerDesign();

    // The tool manager's phases.
    void toolBegin(Tool* tool);
    void toolMove(Tool* tool);
    void toolEnd(Tool* tool);
    void toolClick(Tool* tool);
    void toolCanNotUse(Tool* tool);
    void doSmearToolEnterUseAnimation(Tool* tool);
    void doSmearToolExitUseAnimation(Tool* tool);
    // The colour strip's wrap-around, on every scroll event.
    void udpateItemPositionAndScale();

    // The guiding hand from a care tool to a nail (world points); one at a time.
    void showSmearPrompt(const engine::Vec2& from, const engine::Vec2& to);
    void removeSmearPrompt();
    void setSmearPromptVisiable(bool visible);

    // Item grid: built once when the care ends; a pick is applied at once (shape, ring, pattern, sticker,
    // decoration) and earns a candy the first time in a visit.
    void initGridAndAdapter();
    void itemClick(GridView* grid, long n);
    void changeNailShap(int shape);
    void itemClickAddVoice();

    // Colour strips: one looping row of pure colours or glitters over the design table.
    void showSubToolPage(SubToolType type);
    void hideSubToolPage(bool withRemover);
    std::vector<Tool*> createSubTools(bool pure);
    Tool* createTool(int index, bool pure);
    void updatePureTool(Tool* tool, int n);
    void updateBlingTool(Tool* tool, int n);
    void parsePureColor();
    // The pure colours' tints from the hsb table ("h", "a", "i") and their paint from the rgb table
    // ("r", "g", "b"), row by row; no rgb table is read when the hsb table gives no tint.
    struct PureColours {
        std::vector<HSB> tints;
        std::vector<engine::Color3B> paints;
    };
    static PureColours readPureColours(const std::string& hsbPath, const std::string& rgbPath);
    // A new autoreleased texture of the picture tinted; null when the picture does not load.
    static engine::Texture2D* getTextureWithHSB(const std::string& path, const HSB& hsb);

    // Read by tests and the tour.
    int getFullHandToolIndex() const { return m_nFullHandToolIndex; }
    const std::vector<Tool*>& getFullHandTools() const { return m_vFullHandTools; }
    NailHand* getNailHand() const { return m_pNailHand; }
    NailItem* getCurrentNail() const { return m_pCurrentNail; }
    bool isInSingleFingerDesign() const { return m_bInSingleFingerDesign; }
    UIButtonLayer* getButtonLayer() const { return m_pButtonLayer; }
    GiftCenterProgressView* getGiftProgress() const { return m_pGiftProgress; }
    engine::ui::Button* getPhotoButton() const { return m_pPhotoButton; }
    engine::Node* getSliderNode() const { return m_pSliderNode; }
    engine::Sprite* getSizePrompt() const { return m_pSizePrompt; }
    engine::Sprite* getRemoverTable() const { return m_pRemoverTable; }
    Tool* getCottonTool() const { return m_pCottonTool; }
    engine::Sprite* getDesignTable() const { return m_pDesignTable; }
    const std::string& getGridType() const { return m_sGridType; }
    SubToolType getSubToolType() const { return m_nSubToolType; }
    const std::map<std::string, bool>& getUsedItems() const { return m_mUsedItems; }
    StudioLayer* getGridLayer() const { return m_pGridLayer; }
    GridView* getGridView() const { return m_pGridView; }
    IAPAdapter* getAdapter() const { return m_pAdapter; }
    ToolPageControl* getToolPages() const { return m_pToolPages; }
    engine::Sprite* getSubToolTable() const { return m_pSubToolTable; }
    ToolScrollControl* getSubToolScroll() const { return m_pSubToolScroll; }
    Tool* getFirstSubTool() const { return m_pFirstSubTool; }
    Tool* getLastSubTool() const { return m_pLastSubTool; }
    const std::vector<HSB>& getHSBs() const { return m_vHSBs; }
    const std::vector<engine::Color3B>& getPureColors() const { return m_vPureColors; }
    // The zoom angle (degrees) of a finger, 1 to 5; 0 outside.
    static float zoomAngle(int finger);

protected:
    NailScene();
    // Removes the children, lets the texture cache drop what nothing holds, releases the care tools.
    ~NailScene() override;

    // A bar button found by name; null when the bar or the button is missing.
    engine::ui::Button* barButton(const std::string& name) const;
    engine::Node* barSaveNode() const;
    // Renames a bar button and gives it the normal picture; a missing one is skipped.
    engine::ui::Button* swapBarButton(const std::string& from, const std::string& to, const std::string& picture);
    // The nails whose flag holds.
    int countNails(bool (NailItem::*flag)()) const;
    // The one-candy reward from the middle of the screen.
    void giveCandy();
    // One of the three celebration particles, or null.
    static engine::Node* celebrationParticle();
    // The hand's zoom in or out with the bar off meanwhile.
    void runHandZoom(NailItem* nail, float particleScale, float scale, float angle, const engine::Vec2& position);
    engine::ui::CheckBox* gridCheckBox() const;
    // The six colour pictures of a strip tool, each centred on its sprite.
    static void decorateStripTool(Tool* tool, const std::vector<std::string>& pictures);
    void coverageReport(Tool* tool, float fraction);

    bool m_bPlayBarEnterAction = true;
    UIButtonLayer* m_pButtonLayer = nullptr;
    StudioLayer* m_pGridLayer = nullptr;
    bool m_bGridSwapping = false;
    NailHand* m_pNailHand = nullptr;
    engine::EventListenerCustom* m_pLogicDoneListener = nullptr;
    // Retained: they leave and join the content layer one at a time.
    std::vector<Tool*> m_vFullHandTools;
    // Care tools brought in: 1 remover, 2 clipper, 3 buffer, 4 over.
    int m_nFullHandToolIndex = 0;
    engine::Sprite* m_pDesignTable = nullptr;
    engine::Sprite* m_pSubToolTable = nullptr;
    std::string m_sGridType = "nail";
    ToolScrollControl* m_pSubToolScroll = nullptr;
    std::vector<HSB> m_vHSBs;
    std::vector<engine::Color3B> m_vPureColors;
    // The nail being designed; null on the whole hand.
    NailItem* m_pCurrentNail = nullptr;
    SubToolType m_nSubToolType = kSubToolNone;
    Tool* m_pLastSubTool = nullptr;
    Tool* m_pFirstSubTool = nullptr;
    float m_fLastInnerX = 0.0f;
    engine::Sprite* m_pRemoverTable = nullptr;
    Tool* m_pCottonTool = nullptr;
    engine::ui::Button* m_pPhotoButton = nullptr;
    engine::Node* m_pSliderNode = nullptr;
    engine::editor::Timeline* m_pSliderTimeline = nullptr;
    GiftCenterProgressView* m_pGiftProgress = nullptr;
    // Design items already given their candy this visit.
    std::map<std::string, bool> m_mUsedItems;
    bool m_bInSingleFingerDesign = false;
    engine::Sprite* m_pSizePrompt = nullptr;
};
