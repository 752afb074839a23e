#pragma once
// The cupcake studio: a cupcake armature in the middle of the screen and three shelf pages of tools read
// from "configs/Cake.csv". Page 1 picks the sponge and the paper cup from item grids, page 2 paints jam
// and cream (in one of four colours) onto the cake, page 3 sets a decoration on the cream and sprinkles
// candy crumbs, clipped to the cake's outline. The jam, cream and crumb tools carry a small tool
// skeleton (bottle, piping bag, candy bottles). Leaving by any way first hands out a ready gift, and the
// finished cake is captured into the current girl's cake pictures, which the hub shows.
//
// The jam and cream canvases keep the studio's own targets ("content/cake/jam/<i>.png" and
// "content/cake/cream/<i>_<colour>.png"): the picture-index logics also retarget them to
// "makeup/jam/<i>.png" and "makeup/cream/1/<i>.png", which must never load (no makeup category may be
// named "jam" or "cream/1"), so that retarget changes nothing.

#include <array>
#include <map>
#include <string>

#include "Component/helper/LmHelper.h"
#include "depends/module/makeup/MakeUpLayer.h"
#include "engine/base/Geometry.h"

namespace engine {
class ClippingNode;
class EventCustom;
class EventListenerCustom;
class Layer;
class Node;
class ParticleSystem;
class RenderTexture;
class Scene;
namespace skeleton {
class SkeletonAnimation;
}
} // namespace engine

class GiftCenterProgressView;
class UIButtonLayer;

class CakeScene : public MakeUpLayer {
public:
    static constexpr const char* kLayout = "cake.csb";
    static constexpr const char* kToolTable = "configs/Cake.csv";
    static constexpr const char* kArmatureFile = "animation/cake_lumo/cake.ExportJson";
    static constexpr const char* kArmatureName = "cake";
    static constexpr const char* kToolSkeleton = "animation/cake_spine/skeleton.json";
    static constexpr const char* kToolAtlas = "animation/cake_spine/skeleton.atlas";
    static constexpr const char* kCakeRoot = "res-normal/content/cake";
    static constexpr const char* kCrumbLayerName = "candyLayer";
    static constexpr const char* kCrumbScopeFile = "candyScopePic.png";
    static constexpr const char* kLeadInKey = "kCakeScene";
    static constexpr int kLastPage = 3;
    // The capture of the cake is drawn this much below the middle of its picture.
    static constexpr float kCaptureDrop = -100.0f;
    // Slots of the tool skeleton, in its slot order.
    static constexpr std::array<const char*, 4> kSpineSlots{"LD/bottle/13", "LD/decorating_tool/3_2",
                                                            "LD/candy ping/1_1", "LD/candy ping/1_2"};
    static constexpr int kPraiseCount = 9;
    static constexpr std::array<const char*, kPraiseCount> kPraiseVoices{
        "great.mp3",       "nice_choice.mp3", "perfect.mp3",      "great_choice.mp3",   "great.mp3",
        "nice_choice.mp3", "nicely_done.mp3", "wow_stunning.mp3", "you're_a_genius.mp3"};

    // A new scene holding a new CakeScene (a bare scene when the studio cannot be built).
    static engine::Scene* createScene();
    // An autoreleased layer, or null.
    static CakeScene* create();

    bool init() override;
    void initUi();
    // The bar's click delegate: "btn_next" and "btn_map" on the ended phase.
    void uiClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Every way back first hands out a ready gift; always handled.
    bool onBackKeyDown() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;

    // The cupcake.
    void initModel() override;
    void replaceModel() override;
    void initSaveBoneNames(std::vector<std::string>* names) override;

    // The tools.
    void initToolPages();
    void toolAdded(Tool* tool) override;
    bool touchTool(Tool* tool) override;
    void toolCanNotUse(Tool* tool) override;
    void toolBegin(Tool* tool) override;
    void toolMove(Tool* tool) override;
    void toolEnd(Tool* tool) override;
    void toolClick(Tool* tool) override;
    void pageChange(long page) override;
    void initToolSpine();
    void changeToolSpineSkin(long index);
    void toolSpineAnimation();
    void stopToolSpineAnimation();
    void toolPrecentCallback(Tool* tool, float fraction);
    void toolPrecentAddVoice(Tool* tool);
    void toolPAddVoice();
    void itemClickAddVoice(const std::string& category);
    void showSmearPrompt();
    void showClickPrompt();
    void removePrompt();

    // The grid and the cream colours.
    void initGridAndAdapter() override;
    void showGrid() override;
    void hideGrid() override;
    void showGridNoAction();
    void onCheckBoxClick(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;
    void itemClick(GridView* grid, long index) override;
    std::string getMakeUpRootPath() override;
    bool isIconLoaded(const std::string& type) override;
    engine::Vector<engine::Node*> loadIconData(const std::string& type) override;
    bool changeClothes(const std::string& type, long index) override;
    virtual void logicDone(engine::EventCustom* event);

    // The crumbs.
    void renderCandyCrumbScopePicture();
    void addCandyCrumb(const LmHelper::_EventParams& params);
    // The crumbs of one tap around the point (world coordinates); the count of crumbs drawn.
    int dropCrumbs(const engine::Vec2& world);

    // The special tools by their shelf places (null when the table has none there).
    Tool* getJamTool() const;
    Tool* getCreamTool() const;
    Tool* getCrumbTool() const;

    UIButtonLayer* getButtonLayer() const { return m_pUIButtonLayer; }
    GiftCenterProgressView* getGiftProgress() const { return m_pGiftProgress; }
    engine::skeleton::SkeletonAnimation* getToolSpine() const { return m_pToolSpine; }
    Tool* getToolSpineOwner() const { return m_pToolSpineOwner; }
    engine::Node* getSmearPrompt() const { return m_pSmearPrompt; }
    engine::Node* getClickPrompt() const { return m_pClickPrompt; }
    engine::ClippingNode* getCandyClipper() const { return m_pCandyClipper; }
    engine::Layer* getCandyLayer() const { return m_pCandyLayer; }
    bool isCreamPanelShown() const { return m_bCreamPanelShown; }
    bool isGridMoving() const { return m_bGridMoving; }
    int getCreamColor() const { return m_nCreamColor; }
    int getCreamIndex() const { return m_nCreamIndex; }
    int getJamIndex() const { return m_nJamIndex; }
    int getCrumbIndex() const { return m_nCrumbIndex; }
    // The picture code last chosen for the tool's tag (0 when none).
    int toolItemCode(const std::string& tag) const;

protected:
    CakeScene();
    ~CakeScene() override;

    bool isSkeletonTool(Tool* tool) const;
    // The tool skeleton off the screen, with its sparkles; its owner too when asked.
    void removeToolSpine(bool forgetOwner);
    bool isPaintingTool(Tool* tool) const;
    // The preview of the bar opens (true) or closes.
    void previewChanged(bool open);
    // Hands out a ready gift, then goes to the hub with the click sound.
    void leaveToHub(bool withSound);
    void playLayout(const std::string& animation);
    void selectCreamBox(int colour);
    void giveCandy();
    // The grid opened for m_pCurTool; scrolled and swapped with a check (true), or quietly.
    void openGrid(bool animated);
    // The painting tool's canvas to its whole picture.
    void fillCanvas(Tool* tool, const std::string& picture);
    // The capture of the cake, drawn as the stencil and the saved picture use it.
    engine::RenderTexture* captureCake();

    engine::EventListenerCustom* m_pLogicDoneListener = nullptr;
    bool m_bGridMoving = false;
    bool m_bCreamPanelShown = false;
    int m_nCreamColor = 1;
    int m_nCrumbIndex = 1;
    int m_nCreamIndex = 1;
    int m_nJamIndex = 1;
    engine::skeleton::SkeletonAnimation* m_pToolSpine = nullptr;
    Tool* m_pToolSpineOwner = nullptr;
    Tool* m_pLastClickedTool = nullptr;
    engine::Layer* m_pCandyLayer = nullptr;
    engine::ClippingNode* m_pCandyClipper = nullptr;
    UIButtonLayer* m_pUIButtonLayer = nullptr;
    bool m_bFirstEnter = true;
    // Something was painted, picked or sprinkled in this visit, or the last page finished the cake.
    bool m_bCakeChanged = false;
    engine::Node* m_pSmearPrompt = nullptr;
    engine::Node* m_pClickPrompt = nullptr;
    std::map<std::string, bool> m_mapUsedItems;
    std::map<std::string, bool> m_mapPaintedItems;
    std::map<std::string, int> m_mapToolItemIndex;
    long m_nLastSmearIndex = 0;
    GiftCenterProgressView* m_pGiftProgress = nullptr;
    engine::ParticleSystem* m_pJamParticle = nullptr;
    engine::ParticleSystem* m_pCreamParticle = nullptr;
};
