#pragma once
// The hub map that leads to every studio: the current girl standing in her saved clothes and makeup,
// her last cakes and nails beside her, the four studio entries on the table, the girl picker, the
// mini-game entry and popup, and the candy bar with the bonus, settings, gift room and free store
// buttons on top.

#include <string>
#include <vector>

#include "Component/helper/LmHelper.h"
#include "Component/ui/StudioLayer.h"
#include "engine/ui/PageView.h"

class GiftCenterProgressView;
class ZBPageView;

namespace engine {
class Scene;
class Sprite;
namespace skeleton {
class SkeletonAnimation;
}
namespace ui {
class Button;
} // namespace ui
} // namespace engine

// One girl's card in the picker: string ids of her name and liking, the rest shown as they are.
struct MODELINFO {
    std::string name;
    std::string age;
    std::string like;
    std::string stature;
    std::string weight;
};

class MapScene : public StudioLayer {
public:
    static constexpr const char* kLayoutFile = "map.csb";
    static constexpr const char* kModuleLayoutFile = "module.csb";
    static constexpr const char* kGameBtnLayoutFile = "btn_gamelock.csb";
    static constexpr const char* kSelectModelLayoutFile = "select_model.csb";
    static constexpr const char* kGamePopLayoutFile = "game_pop.csb";
    static constexpr const char* kMapSkeletonFile = "animation/map/skeleton.json";
    static constexpr const char* kMapAtlasFile = "animation/map/skeleton.atlas";
    static constexpr const char* kDressSkeletonFile = "animation/dress/skeleton.json";
    static constexpr const char* kDressAtlasFile = "animation/dress/skeleton.atlas";
    static constexpr const char* kDressModelName = "model_name";
    static constexpr int kSelectModelTag = 112233;
    static constexpr int kGamePopZOrder = 2147483647;
    static constexpr int kGirls = 4;

    // The four girls' cards, girl id i at i - 1.
    static const MODELINFO kModelInfos[kGirls];

    // A new scene holding a new hub.
    static engine::Scene* createScene();
    // An autoreleased hub, or null when "map.csb" cannot be loaded.
    static MapScene* create();

    ~MapScene() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool init() override;
    bool onBackKeyDown() override;

    // Build steps.
    void initMapSpine();
    void initGameBtnNode();
    void initUi();
    void initmodule_1();
    void initmodule_2();
    void initmodule_3();
    void initmodule_4();

    // The current girl's saved cakes and nails on the hub skeleton, with their touch areas.
    void addcake();
    void addnails();

    // The current girl's dressed model with its face and body touch areas.
    void addDressModel();
    void changeDressData();
    void changeClothesWithSpine(const std::string& type, long index, bool hide);
    void setSlotsAlpha(const std::string& type, float alpha);
    void showSlotsAlpha(const std::string& type);
    void hideSlotsAlpha(const std::string& type);

    // The buttons of the hub, the picker and the mini-game entry; ended phase only.
    void uiClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The face, body, cake and nail touch areas.
    void layerEvent(LmHelper::_EventParams params);

    // The girl picker.
    void initModelPage();
    void showSelectModelPage();
    void pageViewChange(engine::Ref* sender, engine::ui::PageView::EventType type);
    void removeModelPage();
    void changeSelectedModelBtn();

    // The mini-game popup.
    void showMiniGamePopup();
    void gamePopupBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void miniGameBackToBack(engine::Ref* object);

    // The first-visit guides and reminders (MapSceneGuides.cpp).
    void showGameGuide();
    void addGuideMaskSelectModel();
    void removeBoundsGuideNoti(engine::Ref* object);
    // Run each time the hub comes on stage: the picker reminder, the bonus calendar and the rate-us prompt.
    void showEntryGuides();
    // "btn_model" was pressed: the picker reminder starts again.
    void resetModelGuide();

    // Whether the hub has started leaving for another scene (later leaves are ignored).
    bool isLeaving() const { return m_bLeaving; }
    GiftCenterProgressView* getProgressView() const { return m_pProgressView; }
    engine::skeleton::SkeletonAnimation* getDressModel() const { return m_pDressModel; }
    engine::skeleton::SkeletonAnimation* getMapSkeleton() const { return m_pMapSkeleton; }
    engine::Node* getSelectModelNode() const { return m_pSelectModelNode; }
    ZBPageView* getModelPageView() const { return m_pModelPageView; }
    engine::Node* getGamePopNode() const { return m_pGamePopNode; }
    engine::Node* getGameBtnNode() const { return m_pGameBtnNode; }
    engine::ui::Button* getModuleButton(int module) const;

protected:
    MapScene();

private:
    // One studio entry of the table: "module.csb" at dx from the table's middle, its button renamed.
    engine::ui::Button* initModule(float dx, const std::string& buttonName, const std::string& normal,
                                   const std::string& pressed);
    // The saved pictures of one kind as sprites on the hub skeleton, and the kind's touch area.
    void addPictures(const std::vector<std::string>& files, const char* name, bool nails, const char* areaName,
                     const engine::Rect& area);
    // Leaves for the scene once any ready gift is handed out; only the first leave counts.
    void leaveFor(int sceneType, const char* sound);
    void applyChoice(const std::string& type, long index);
    void offerNativeIcon();
    void addProgressView();

    engine::ui::Button* m_pModuleBtn1 = nullptr;
    engine::ui::Button* m_pModuleBtn2 = nullptr;
    engine::ui::Button* m_pModuleBtn3 = nullptr;
    engine::ui::Button* m_pModuleBtn4 = nullptr;
    engine::skeleton::SkeletonAnimation* m_pMapSkeleton = nullptr;
    bool m_bFirstEnter = true;
    GiftCenterProgressView* m_pProgressView = nullptr;
    ZBPageView* m_pModelPageView = nullptr;
    engine::Node* m_pSelectModelNode = nullptr;
    engine::editor::Timeline* m_pSelectModelTimeline = nullptr;
    engine::skeleton::SkeletonAnimation* m_pDressModel = nullptr;
    engine::Node* m_pGameBtnNode = nullptr;
    engine::editor::Timeline* m_pGameBtnTimeline = nullptr;
    engine::Sprite* m_pTable = nullptr;
    engine::Node* m_pGamePopNode = nullptr;
    engine::editor::Timeline* m_pGamePopTimeline = nullptr;
    bool m_bLeaving = false;
};
