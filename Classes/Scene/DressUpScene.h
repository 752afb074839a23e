#pragma once
// The dress-up studio: the current girl's full-body skeleton in the middle, a strip of eight clothing
// tabs and a panel with the item grid of the selected tab (both from "dress.csb"), the studios' button
// bar and the gift room's candy bar. A pick dresses her on the slots "<category>_<n>"; a dress and a top
// with bottoms exclude each other. "btn_done" shows her in the bar's preview, where "btn_next" goes on
// to the nail salon; leaving saves her outfit in the girls' record.
#include <array>
#include <map>
#include <string>

#include "depends/module/dressup/DressLayer.h"

namespace engine {
class Scene;
class Sprite;
}

class GiftCenterProgressView;
class UIButtonLayer;

class DressUpScene : public DressLayer {
public:
    static constexpr const char* kSkeletonFile = "animation/dress/skeleton.json";
    static constexpr const char* kAtlasFile = "animation/dress/skeleton.atlas";
    static constexpr const char* kLayout = "dress.csb";
    static constexpr const char* kMakeUpRoot = "res-normal/content/makeup";
    static constexpr int kTabCount = 8;
    static constexpr std::array<const char*, kTabCount> kTabs{"top",   "bottoms", "dress",    "coat",
                                                              "shoes", "hair",    "earrings", "necklace"};
    static constexpr int kVoiceCount = 10;
    static constexpr std::array<const char*, kVoiceCount> kPraiseVoices{
        "sounds/voice/it_looks_perfect_on_me.mp3",
        "sounds/voice/this_is_made_for_me.mp3",
        "sounds/voice/classy.mp3",
        "sounds/voice/charming.mp3",
        "sounds/voice/elegant.mp3",
        "sounds/voice/perfect.mp3",
        "sounds/voice/love_it_so_much.mp3.mp3",
        "sounds/voice/stunning.mp3",
        "sounds/voice/you_always_choose_best_for_me.mp3",
        "sounds/voice/it_fits_me_perfectly.mp3"};
    // Slots a fresh model hides before any choice is put back.
    static constexpr std::array<const char*, 24> kHiddenSlots{
        "earrings_1", "shoes_1", "shoes_2", "hair_2",  "necklace_1", "top_3",   "top_2",   "top_4",
        "coat_1",     "coat_2",  "coat_3",  "coat_4",  "coat_5",     "coat_6",  "coat_7",  "bottoms_2",
        "bottoms_3",  "dress_1", "dress_2", "dress_3", "dress_4",    "dress_5", "dress_6", "dress_7"};
    static constexpr float kZoomedScale = 1.8f;

    // A new scene holding a new DressUpScene.
    static engine::Scene* createScene();
    // An autoreleased studio, or null when its layout cannot be loaded.
    static DressUpScene* create();

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // Always taken: to the hub after a ready gift.
    bool onBackKeyDown() override;
    // A tab: selects its category, or folds the panel when it was the selected one.
    void onCheckBoxClick(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;

    void initModel() override;
    void replaceModel() override;
    void initGridAndAdapter() override;
    // The panel's grid for the current category: swapped when open, brought back after the preview.
    void showGrid() override;
    // The panels out for the preview.
    void hideGrid() override;
    void itemClick(GridView* grid, long index) override;
    std::string getDressRootPath() override;
    // Earrings and necklaces come from the makeup studio's pictures.
    void changeClothesWithSpine(const std::string& type, long index, bool hideMissing) override;

    void initUi();
    void uiClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void addTouchContentLayer() {}
    void updateCheckBoxGuideNode() {}
    // The sprite drawn at the scale into a picture of its scaled size (anchor and position set to 0, 0), as a
    // new antialiased sprite; null for no sprite or no picture.
    engine::Sprite* getScaleSprite(engine::Sprite* sprite, float scale);
    // Keeps a dress and a top with bottoms exclusive, the other piece put back from this run's record
    // (girl id + 100 when none), then records the pick in GameData.
    using DressLayer::changeClothes;
    void changeClothes(const std::string& category, long index);
    void setSlotsAlpha(const std::string& category, float alpha);
    void showSlotsAlpha(const std::string& category) { setSlotsAlpha(category, 1.0f); }
    void hideSlotsAlpha(const std::string& category) { setSlotsAlpha(category, 0.0f); }
    // To the head (scale 1.8) or home, over 0.5 s.
    void enlargeModel(bool zoom);
    // The root folder of a category's pictures.
    static std::string dressRootPathFor(const std::string& category);

    // Model places.
    static engine::Vec2 homePlace();
    static engine::Vec2 zoomedPlace();
    static engine::Vec2 previewPlace();

    UIButtonLayer* getButtonLayer() const { return m_pUIButtonLayer; }
    GiftCenterProgressView* getGiftProgress() const { return m_pGiftProgress; }
    bool isItemPanelIn() const { return m_bItemPanelIn; }
    bool isGridSwapping() const { return m_bGridSwapping; }
    const std::string& getCurrentTab() const { return m_sCurrentTab; }

protected:
    DressUpScene();
    ~DressUpScene() override;

private:
    // Runs the leave after a ready gift has been handed out.
    void leaveWith(const std::function<void()>& leave);
    void playTimeline(const std::string& animation);
    void addSparkles(const std::string& category, long index);
    engine::ui::CheckBox* tab(const std::string& name) const;

    UIButtonLayer* m_pUIButtonLayer = nullptr;
    bool m_bItemPanelIn = true;
    bool m_bFirstEnter = true;
    bool m_bGridSwapping = false;
    std::string m_sCurrentTab = "top";
    std::map<std::string, bool> m_mapUsedItems;
    GiftCenterProgressView* m_pGiftProgress = nullptr;
};
