#pragma once
// The makeup studio: the current girl's head filling the screen, eleven shelf pages of tools read from
// "configs/MakeUpConfig.csv", a cotton-pad remover on a tray at the left edge and the item grid on a
// table at the right. Strokes paint, wipe and dress the head's bones; candies go to the gift room's bar
// as the tools cover her face, and leaving saves the made-up bones as her makeup picture.
//
// Pages 1, 5, 10 and 11 have no remover; pages 5, 6, 8 and 9 open no grid; pages 10 and 11 zoom the
// head out; page 11 turns the bar's next button into "btn_done", which finishes to the dress-up studio.

#include <array>
#include <functional>
#include <map>
#include <string>

#include "depends/module/makeup/MakeUpLayer.h"
#include "engine/base/Geometry.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
class Scene;
class Sprite;
} // namespace engine

class GiftCenterProgressView;
class UIButtonLayer;

class MakeUpScene : public MakeUpLayer {
public:
    static constexpr const char* kToolTable = "configs/MakeUpConfig.csv";
    static constexpr const char* kArmatureFile = "animation/make/make up.ExportJson";
    static constexpr const char* kArmatureName = "make up";
    static constexpr const char* kRemoverTag = "remover";
    // The tool-table column that marks a tool for coverage candies ("1").
    static constexpr const char* kCoverageKey = "sort";
    static constexpr int kLastPage = 11;
    static constexpr float kModelScale = 1.1f;
    static constexpr float kZoomedScale = 0.72f;
    static constexpr float kEyeClamp = 15.0f;
    static constexpr float kBlinkInterval = 5.0f;
    static constexpr const char* kBlinkKey = "updateEyeImage";
    // The praise lines under "sounds/voice/": after coverage, and after a pick or a finished tool.
    static constexpr int kVoiceCount = 10;
    static constexpr std::array<const char*, kVoiceCount> kCoverageVoices{"it_fits_me_perfectly.mp3",
                                                                          "splendid.mp3",
                                                                          "gorgeous.mp3",
                                                                          "you_always_choose_best_for_me.mp3",
                                                                          "it_looks_perfect_on_me.mp3",
                                                                          "my_favourite_color_2.mp3",
                                                                          "classy.mp3",
                                                                          "i_look_different_now.mp3",
                                                                          "love_it_so_much.mp3",
                                                                          "wow_stunning.mp3"};
    static constexpr std::array<const char*, kVoiceCount> kPickVoices{"it_looks_perfect_on_me.mp3",
                                                                      "this_is_made_for_me.mp3",
                                                                      "classy.mp3",
                                                                      "charming.mp3",
                                                                      "perfect.mp3",
                                                                      "elegant.mp3",
                                                                      "classy.mp3",
                                                                      "love_it_so_much.mp3",
                                                                      "stunning.mp3",
                                                                      "you_always_choose_best_for_me.mp3"};

    // A new scene holding a new MakeUpScene.
    static engine::Scene* createScene();
    // An autoreleased layer, or null.
    static MakeUpScene* create();

    bool init() override;
    void initUi();
    void initLeftTable();
    void initRightTable();
    void initRemover();
    void initToolPages();
    void showRemoverTable();
    void hideRemoverTable();
    void showPrompt();
    void removePrompt();
    // The bar's click delegate: "btn_next" and "btn_map" on the ended phase.
    void uiClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Every way back first hands out a ready gift.
    bool onBackKeyDown() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;

    // The head.
    void initModel() override;
    void replaceModel() override;
    void initSaveBoneNames(std::vector<std::string>* names) override;
    bool changeClothes(const std::string& type, long index) override;
    void fitHeadToHair();
    // The girl's saved makeup picture on the head, under the layers this visit paints.
    void showSavedMakeup();
    // One blink: closed 0.1 s later, open again 0.1 s after that.
    void updateEyeImage(float dt);
    void closeEyes();
    void openEyes();

    // The grid.
    void initGridAndAdapter() override;
    void showGrid() override;
    void hideGrid() override;
    void itemClick(GridView* grid, long index) override;
    engine::Vector<engine::Node*> loadIconData(const std::string& type) override;
    virtual void changeGridDataSuitble(const std::string& type);
    // The key the grid shows for a tool's category (the eye-shadow groups show their first category).
    static std::string displayCategory(const std::string& category);
    static bool isDressCategory(const std::string& category);

    // The tools.
    void pageChange(long page) override;
    void toolAdded(Tool* tool) override;
    bool touchTool(Tool* tool) override;
    void toolBegin(Tool* tool) override;
    void toolMove(Tool* tool) override;
    void toolEnd(Tool* tool) override;
    void toolClick(Tool* tool) override;
    virtual void logicDone(engine::EventCustom* event);
    bool changeRougeIndex(Tool* tool);
    bool changeLipRougeIndex(Tool* tool);

    // Candies and praise.
    void toolPrecentCallback(Tool* tool, float fraction);
    void toolPrecentAddVoice(Tool* tool);
    void itemClickAddVoice(const std::string& category);
    void giveCandy();

    Tool* getRemover() const { return m_pRemover; }
    UIButtonLayer* getButtonLayer() const { return m_pUIButtonLayer; }
    GiftCenterProgressView* getGiftProgress() const { return m_pGiftProgress; }
    engine::Sprite* getLeftTable() const { return m_pLeftTable; }
    engine::Sprite* getRightTable() const { return m_pRightTable; }
    int getCurPage() const { return m_nCurPage; }
    const engine::Vec2& getEyeOffset() const { return m_eyeOffset; }

protected:
    MakeUpScene();
    ~MakeUpScene() override;

    // The preview of the bar opens (true) or closes.
    void previewChanged(bool open);
    // The tool's 1-based (page, slot); (0, 0) off the shelf.
    engine::Vec2 placeOf(Tool* tool) const;
    bool isGridPaintingTool(Tool* tool) const;
    // The tool's target is a category of items, not a picture its logic uses.
    static bool namesItems(Tool* tool);
    // The tool among slots 1 to 7 of the page takes its slot as its picture index.
    bool retargetBySlot(Tool* tool, int page);
    // The pupil (and the lens over it) at rest plus the offset.
    void placeEyes(const engine::Vec2& offset);
    // A foam wiper gets the bubbles of the foam makers on its page, so it has something to wipe.
    void handFoamTo(Tool* tool);
    void showTip(const char* key, const char* picture, const char* bone, const engine::Vec2& offset);
    // Hands out a ready gift, then runs leave.
    void leaveWith(const std::function<void()>& leave);

    engine::EventListenerCustom* m_pLogicDoneListener = nullptr;
    bool m_bFirstEnter = true;
    UIButtonLayer* m_pUIButtonLayer = nullptr;
    engine::Sprite* m_pRightTable = nullptr;
    engine::Sprite* m_pLeftTable = nullptr;
    engine::Vec2 m_rightTableShowPos;
    engine::Vec2 m_rightTableHidePos;
    engine::Vec2 m_gridShowPos;
    engine::Vec2 m_gridHidePos;
    GiftCenterProgressView* m_pGiftProgress = nullptr;
    engine::Node* m_pShelf = nullptr;

    Tool* m_pRemover = nullptr;
    engine::Vec2 m_eyeOffset;
    int m_nCurPage = 1;

    std::map<std::string, bool> m_mapUsedItems;
    std::map<std::string, bool> m_mapPaintedItems;
    std::map<std::string, int> m_mapToolItemIndex;
};
