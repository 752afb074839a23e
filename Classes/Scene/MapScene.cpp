/*
 * Builds and runs the hub screen: an animated backdrop carrying the saved cake and nail pictures,
 * a dressed figure, four module buttons and a candy bar. Buttons report to uiClick by pointer or
 * name, while transparent layers laid over the artwork report to layerEvent by name. Taps that
 * open a studio scene or go home end in leaveFor, where m_bLeaving stops a second scene change
 * from starting. What is drawn comes from RoleManager and GameData, so a new choice of girl is
 * stored first and the pictures, figure and button are then rebuilt from it. init creates the
 * shared button callback and the backdrop skeleton before the steps that depend on them. The model
 * picker and the mini game popup are loaded on demand and hide the native icon while they are up.
 */
#include "Scene/MapScene.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "Component/controller/SceneEnter.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/analytics/RVAnalysis.h"
#include "LumoFramework/ZembraLibrary/spine/SpineUtils.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "Scene/SettingLayer.h"
#include "Scene/ZBPageView.h"
#include "depends/component/data/GameData.h"
#include "depends/component/data/RoleManager.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "minigame/PlayLayer.h"
#include "rewards/AdsRewardLayer.h"
#include "rewards/DailyBoundsLayer.h"
#include "rewards/GiftCenterDataManager.h"
#include "rewards/GiftCenterLayer.h"
#include "rewards/GiftCenterProgressView.h"
#include "rewards/UQCManager.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Slot.h"

namespace {

const char* const kMiniGameBackNotification = "miniGameBackToMap";
// The spelling is part of the key: observers are matched by name, so correcting it here alone
// would cut the link to whoever posts it.
const char* const kBoundsFinishNotification = "daliy_bounds_finish";
const char* const kLanguageKey = "languageCode";
const char* const kDoneSound = "sounds/ui/done.mp3";
const char* const kCommonSound = "sounds/ui/bt_common.mp3";
// Used when the layout has no "table_1": the modules sit in a strip of this height at the bottom.
const float kDefaultTableHeight = 260.0f;

// The hub's default item slots, hidden before the saved clothes go on.
const char* const kDefaultHiddenSlots[] = {
    "earrings_1", "shoes_1", "shoes_2", "hair_2",  "necklace_1", "top_3",   "top_2",   "top_4",
    "coat_1",     "coat_2",  "coat_3",  "coat_4",  "coat_5",     "coat_6",  "coat_7",  "bottoms_2",
    "bottoms_3",  "dress_1", "dress_2", "dress_3", "dress_4",    "dress_5", "dress_6", "dress_7",
};

// Ties the name given to a transparent touch layer to the scene that a tap on it opens.
struct TouchArea {
    const char* name;
    SceneEnter::SceneType scene;
};
// The rows serve two lookups: layerEvent searches them by name, uiClick takes them by position.
// Module 1 uses row 0 and so opens MakeUpScene. Reordering the rows would leave the layers working
// but send the module buttons to other scenes.
const TouchArea kTouchAreas[] = {
    {"layer_face", SceneEnter::MakeUpScene},
    {"layer_body", SceneEnter::DressUpScene},
    {"layer_nail", SceneEnter::NailScene},
    {"layer_cake", SceneEnter::CakeScene},
};

void playEffect(const char* file)
{
    RVAudioUtil::getInstance()->playEffect(file, false);
}

bool isChineseSetting()
{
    // The match is exact: a stored value such as "zh-TW" counts as not Chinese and takes the other
    // font sizes.
    return engine::SettingsStore::getInstance()->getStringForKey(kLanguageKey) == "zh";
}

std::string getString(int id)
{
    return lumoFramework::Localization::getInstance()->getString(id);
}

// The text of the name under node gets the string and the language's font; false when it is not there.
engine::ui::Text* setLabel(engine::Node* node, const char* name, int stringId)
{
    auto* text = StudioLayer::findViewByName<engine::ui::Text>(node, name);
    if (!text) {
        engine::log("MapScene: no text %s", name);
        return nullptr;
    }
    // The text comes back to the caller so that it can still set a font size; a null result means
    // there is nothing to size.
    text->setString(getString(stringId));
    text->setFontName(GameData::getInstance()->getLanguageFont());
    return text;
}

// The girl the hub shows: the stored id, or girl 1 (logged) when the store names no girl.
int currentGirl()
{
    // The id goes on to name skins and picture files and to pick a default outfit, so it is held
    // to 1..kGirls here. A stored 0, for example, becomes girl 1.
    const int id = RoleManager::getInstance()->getLatestModel();
    if (id >= 1 && id <= MapScene::kGirls) return id;
    engine::log("MapScene: no girl %d, girl 1 shown", id);
    return 1;
}

std::string slotName(const std::string& type, int number)
{
    // "top" and 2 give "top_2", the naming pattern of the skeleton's item slots. A longer name
    // than the buffer holds is cut, not overrun.
    char name[256];
    std::snprintf(name, sizeof(name), "%s_%d", type.c_str(), number);
    return name;
}

std::string itemFolder(const std::string& type)
{
    // Necklaces and earrings are filed with the makeup art, so "necklace" gives content/makeup
    // while "shoes" gives content/dress. A new makeup-side type has to be added here or its
    // pictures are looked for in the wrong folder.
    return (type == "necklace" || type == "earrings") ? "content/makeup" : "content/dress";
}

void setAlpha(engine::skeleton::Slot* slot, float alpha)
{
    // The whole colour is read and written back so that red, green and blue keep their values and
    // the alpha alone changes.
    engine::Color4F color = slot->getColor();
    color.a = alpha;
    slot->setColor(color);
}

engine::Vec2 screenCentre()
{
    return engine::Vec2(lumoFramework::SCREEN_SIZE.width * 0.5f, lumoFramework::SCREEN_SIZE.height * 0.5f);
}

// A layout file's root sized to the screen and laid out, with its timeline running on it (not playing).
engine::Node* loadLayout(const std::string& file, engine::editor::Timeline** timeline)
{
    engine::editor::LayoutReader::Layout layout = engine::editor::LayoutReader::createLayout(file);
    *timeline = nullptr;
    if (!layout.node) {
        engine::log("MapScene: %s gave no layout", file.c_str());
        return nullptr;
    }
    // The size has to be set before doLayout, which arranges the children from the root's size.
    layout.node->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::ui::Helper::doLayout(layout.node);
    // A layout without a timeline is still usable: the out pointer stays null, so callers test it
    // before each play call.
    if (layout.timeline) {
        layout.node->runAction(layout.timeline);
        *timeline = layout.timeline;
    }
    return layout.node;
}

} // namespace

// The row index is the girl's id minus one, which is also her page index in the picker.
// pageViewChange turns name and like into numbers and looks those up as string ids, so "12012"
// becomes getString(12012); age, stature and weight are shown as written.
const MODELINFO MapScene::kModelInfos[MapScene::kGirls] = {
    {"12012", "16", "12013", "158cm", "44kg"},
    {"12014", "15", "12015", "158cm", "40kg"},
    {"12016", "16", "12017", "165cm", "48kg"},
    {"12018", "17", "12019", "172cm", "50kg"},
};

engine::Scene* MapScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    // When the layer cannot be made the caller still gets a scene, just an empty one.
    if (MapScene* layer = create()) scene->addChild(layer);
    return scene;
}

MapScene* MapScene::create()
{
    return engine::create(new MapScene());
}

MapScene::MapScene() = default;

MapScene::~MapScene()
{
    // onExit leaves this observer in place, because the mini game is pushed on top of the hub and
    // its notice must still reach a hub that is off stage. The callback captures this, so it has
    // to be gone before the object is.
    engine::NotificationCenter::getInstance()->removeObserver(this, kMiniGameBackNotification);
}

bool MapScene::init()
{
    // The steps below search and fill m_pRootNode, so a missing root fails the whole layer here.
    if (!initWithCSBFile(kLayoutFile) || !m_pRootNode) return false;
    GameData::getInstance()->setCurSceneShowNativeIcon(true);
    if (m_pActionTimeLine) m_pActionTimeLine->play("default", false);
    // Must be set before initGameBtnNode and initUi, which hand it to their buttons as a value;
    // buttons set up earlier would hold an empty callback.
    m_buttonCallback = [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { uiClick(sender, type); };
    setBackground("bg/map.png");
    // Has to come before addcake and addnails: they hang their pictures and touch layers on this
    // skeleton and do nothing without it.
    initMapSpine();
    initGameBtnNode();
    initUi();
    addcake();
    addnails();
    addDressModel();
    return true;
}

void MapScene::initMapSpine()
{
    m_pMapSkeleton = engine::skeleton::SkeletonAnimation::createWithFile(kMapSkeletonFile, kMapAtlasFile, 1.0f);
    // The hub still opens without its backdrop, but then has no cake or nail pictures and no touch
    // layers for them.
    if (!m_pMapSkeleton) {
        engine::log("MapScene: no hub skeleton %s", kMapSkeletonFile);
        return;
    }
    addToContentLayer(m_pMapSkeleton, 0, 0);
    m_pMapSkeleton->setPosition(screenCentre());
    m_pMapSkeleton->addAnimation(0, "animation", true, 0.0f);
}

void MapScene::initGameBtnNode()
{
    // Loading happens once. A later call with the node in place replays "default" and sets the
    // label again.
    if (!m_pGameBtnNode) {
        m_pGameBtnNode = loadLayout(kGameBtnLayoutFile, &m_pGameBtnTimeline);
        if (!m_pGameBtnNode) return;
        addToUILayer(m_pGameBtnNode, 100, 0);
        setClickForBtns(m_pGameBtnNode, m_buttonCallback);
    }
    if (m_pGameBtnTimeline) m_pGameBtnTimeline->play("default", false);
    engine::Node* game = findViewByName<engine::Node>(m_pGameBtnNode, "game");
    engine::ui::Text* label = game ? setLabel(game, "Text_1", 12029) : nullptr;
    // Chinese keeps the size from the layout; other languages get 26.
    if (label && !isChineseSetting()) label->setFontSize(26);
}

void MapScene::initUi()
{
    // Looked up before the modules are made, since initModule chooses its parent and measures its
    // positions from m_pTable.
    m_pTable = findViewByName<engine::Sprite>(m_pRootNode, "table_1");
    if (!m_pTable) engine::log("MapScene: no table_1 in %s, the studio entries sit on the layout", kLayoutFile);
    initmodule_1();
    initmodule_2();
    initmodule_3();
    initmodule_4();
    addProgressView();

    const bool sized = !isChineseSetting();
    engine::Node* gifts = findViewByName<engine::Node>(m_pRootNode, "giftsroom");
    engine::ui::Text* giftsLabel = gifts ? setLabel(gifts, "Text_1", 12028) : nullptr;
    engine::Node* store = findViewByName<engine::Node>(m_pRootNode, "freestore");
    engine::ui::Text* storeLabel = nullptr;
    if (store) {
        // The free store entry needs both the ads build and the "incentive_ad" switch; with either
        // one off it is hidden, though its label is still set.
        store->setVisible(RVAdsManager::getInstance()->isAdsVersionPack() &&
                          UQCManager::getInstance()->getSwitchState("incentive_ad"));
        storeLabel = setLabel(store, "Text_1", 12034);
    }
    if (sized) {
        if (giftsLabel) giftsLabel->setFontSize(26);
        if (storeLabel) storeLabel->setFontSize(26);
    }
}

void MapScene::addProgressView()
{
    GiftCenterDataManager* candy = GiftCenterDataManager::getInstance();
    // The target is read when the bar is made, so a bar for a new target has to be a new object;
    // onEnter replaces a full one for that reason.
    m_pProgressView = GiftCenterProgressView::createWithTargetScore(candy->getGlobalGameTargetLevel(), true);
    if (!m_pProgressView) {
        engine::log("MapScene: no candy bar");
        return;
    }
    addToUILayer(m_pProgressView, 100, 0);
    // The bar counts from 0 while the level counts from 1: level 1 shows 0 points and level 4
    // shows 3. miniGameBackToBack uses the same offset, and the two must stay equal.
    m_pProgressView->increaseScore(candy->getGlobalGameLevel() - 1, false, screenCentre());
}

void MapScene::initmodule_1()
{
    // The first argument is the distance from the middle of the strip. The four modules use -250,
    // -85, 85 and 250, so they sit evenly mirrored around the centre.
    m_pModuleBtn1 = initModule(-250, "btn_cupcake_1", "assets_ld/map/btn_lip_d.png", "assets_ld/map/btn_lip_s.png");
}

void MapScene::initmodule_2()
{
    m_pModuleBtn2 = initModule(-85, "btn_cupcake_2", "assets_ld/map/btn_dress_d.png", "assets_ld/map/btn_dress_s.png");
}

void MapScene::initmodule_3()
{
    m_pModuleBtn3 = initModule(85, "btn_cupcake_3", "assets_ld/map/btn_make_d.png", "assets_ld/map/btn_make_s.png");
}

void MapScene::initmodule_4()
{
    // Empty texture names make initModule keep the pictures that the layout file already gives the
    // button.
    m_pModuleBtn4 = initModule(250, "btn_cupcake_4", "", "");
}

engine::ui::Button* MapScene::initModule(float dx, const std::string& buttonName, const std::string& normal,
                                         const std::string& pressed)
{
    engine::editor::Timeline* timeline = nullptr;
    engine::Node* module = loadLayout(kModuleLayoutFile, &timeline);
    if (!module) return nullptr;
    // With no table sprite the modules go straight on the layout root, in a strip as wide as the
    // root and kDefaultTableHeight high.
    engine::Node* parent = m_pTable ? static_cast<engine::Node*>(m_pTable) : m_pRootNode;
    const engine::Size size =
        m_pTable ? m_pTable->getContentSize() : engine::Size(m_pRootNode->getContentSize().width, kDefaultTableHeight);
    parent->addChild(module);
    // On a strip 640 wide and 260 high, dx = -250 puts the module at x = 320 - 250 = 70 and y =
    // 160.
    module->setPosition(size.width / 2 + dx, size.height - 100);
    setClickForBtns(module, ButtonCallback());
    setClickForCheckBoxs(module, CheckBoxCallback());
    if (timeline) timeline->play("standby", true);

    auto* button = findViewByName<engine::ui::Button>(module, "btn_cupcake");
    if (!button) {
        engine::log("MapScene: no btn_cupcake in %s", kModuleLayoutFile);
        return nullptr;
    }
    // The four modules come from one layout file and would all carry the same button name. uiClick
    // tells them apart by pointer, through getModuleButton, and not by this name.
    button->setName(buttonName);
    if (!normal.empty()) button->loadTextures(normal, pressed, "", engine::ui::TextureResType::LOCAL);
    button->addTouchEventListener(m_buttonCallback);
    return button;
}

engine::ui::Button* MapScene::getModuleButton(int module) const
{
    engine::ui::Button* const buttons[] = {m_pModuleBtn1, m_pModuleBtn2, m_pModuleBtn3, m_pModuleBtn4};
    // Modules are numbered from 1. The result is null for a number outside 1..4 and also for a
    // module whose layout or button did not load.
    return (module >= 1 && module <= 4) ? buttons[module - 1] : nullptr;
}

void MapScene::addcake()
{
    // The rectangle is the tappable area in the backdrop skeleton's own coordinates: origin first,
    // then width and height.
    addPictures(RoleManager::getInstance()->getCakesFileName(), "cake_name", false, "layer_cake",
                engine::Rect(-280, -220, 200, 550));
}

void MapScene::addnails()
{
    addPictures(RoleManager::getInstance()->getNailFileName(), "nail_name", true, "layer_nail",
                engine::Rect(40, -100, 300, 400));
}

void MapScene::addPictures(const std::vector<std::string>& files, const char* name, bool nails, const char* areaName,
                           const engine::Rect& area)
{
    // Old pictures are cleared first, in a loop because they all share one name. That lets addcake
    // and addnails be called again after another girl is chosen without doubling the pictures.
    if (!m_pMapSkeleton) return;
    while (engine::Node* old = m_pMapSkeleton->getChildByName(name)) old->removeFromParent();
    const engine::Size size = m_pMapSkeleton->getContentSize();
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    for (size_t i = 0; i < files.size(); ++i) {
        engine::Sprite* picture = engine::Sprite::create(folder + files[i]);
        // A file that does not load is skipped, but its index still counts, so the later pictures
        // keep their usual places and a gap shows.
        if (!picture) continue;
        const float place = static_cast<float>(i);
        m_pMapSkeleton->addChild(picture);
        picture->setName(name);
        // The anchor is at the bottom centre, so the positions below give the foot of each picture
        // and nails turn around that point.
        picture->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        if (nails) {
            picture->setScale(0.235f);
            // Each further nail picture turns 31 degrees back, and moves 82 right and 181 down.
            // The first has rotation 15 at offset (136, 104) from the centre, the second rotation
            // -16 at (218, -77).
            picture->setRotation(15 - 31 * place);
            picture->setPosition(size.width / 2 + 136 + 82 * place, size.height / 2 + 104 - 181 * place);
        } else {
            picture->setScale(0.22f);
            // Cakes stack upwards in steps of 180: the first stands 70 below the centre, the
            // second 110 above it.
            picture->setPosition(size.width / 2 - 170, size.height / 2 - 70 + 180 * place);
        }
    }
    // Alpha 0 keeps the layer invisible; it is there to catch touches. It is added even when the
    // list of files is empty, so the scene can be reached before anything has been saved.
    engine::LayerColor* layer =
        engine::LayerColor::create(engine::Color4B(255, 255, 255, 0), area.size.width, area.size.height);
    // layerEvent finds the scene by this name, so it must match a row of kTouchAreas.
    layer->setName(areaName);
    layer->setPosition(area.origin);
    m_pMapSkeleton->addChild(layer);
    LmHelper::addNodeEvent(
        layer, [this](LmHelper::_EventParams params) { layerEvent(params); }, true);
}

void MapScene::addDressModel()
{
    // Removing the old figure also removes its face and body touch layers, which are its children,
    // so a rebuild does not pile them up.
    getContentLayer()->removeChildByName(kDressModelName);
    m_pDressModel = engine::skeleton::SkeletonAnimation::createWithFile(kDressSkeletonFile, kDressAtlasFile, 1.0f);
    // m_pDressModel is null from here on, and the dressing methods test for that and return.
    if (!m_pDressModel) {
        engine::log("MapScene: no girl skeleton %s", kDressSkeletonFile);
        return;
    }
    m_pDressModel->setName(kDressModelName);
    m_pDressModel->setScale(1.2f);
    const int girl = currentGirl();
    // Skins are named after the girl's id, so girl 2 wears skin "2". A missing skin is logged and
    // the figure is still shown.
    if (!m_pDressModel->setSkin(std::to_string(girl))) engine::log("MapScene: no skin %d", girl);
    const engine::Size screen = lumoFramework::SCREEN_SIZE;
    m_pDressModel->setPosition(
        lumoFramework::LFVec2(screen.width * 0.5f + 100, screen.height * 0.5f - 800, false, false));
    m_pDressModel->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    addToContentLayer(m_pDressModel, 50, 0);
    m_pDressModel->addAnimation(0, "animation1", true, 0.0f);
    // Runs after m_pDressModel has its skin and animation, because it changes slots on the
    // finished figure.
    changeDressData();

    struct Area {
        const char* name;
        engine::Rect rect;
    };
    // These rectangles are in the figure's own coordinates, so they move and scale with it: at
    // scale 1.2 the 110 by 110 face area covers 132 by 132 outside.
    for (const Area& area : {Area{"layer_face", engine::Rect(-120, 670, 110, 110)},
                             Area{"layer_body", engine::Rect(-170, 150, 200, 500)}}) {
        engine::LayerColor* layer =
            engine::LayerColor::create(engine::Color4B(255, 255, 255, 0), area.rect.size.width, area.rect.size.height);
        layer->setName(area.name);
        layer->setPosition(area.rect.origin);
        m_pDressModel->addChild(layer);
        LmHelper::addNodeEvent(
            layer, [this](LmHelper::_EventParams params) { layerEvent(params); }, true);
    }
}

// Dresses the figure from the stored choices in a fixed order: makeup, hiding the default items,
// switching between dress and separates, then the single choices. The later steps rely on the
// earlier ones having cleared the slots.
void MapScene::changeDressData()
{
    if (!m_pDressModel) return;
    RoleManager* roles = RoleManager::getInstance();
    const std::string makeup = roles->getMakeFileName();
    if (!makeup.empty()) {
        engine::Sprite* picture = engine::Sprite::create(engine::FileUtils::getInstance()->getWritablePath() + makeup);
        if (picture) {
            // The built-in face is hidden only once the saved picture has loaded; a broken file
            // therefore leaves the girl with her default face instead of none.
            if (engine::skeleton::Slot* face = m_pDressModel->findSlot("modle_2")) setAlpha(face, 0.0f);
            if (m_pDressModel->findSlot("make"))
                SpineUtils::changeDisplay(m_pDressModel, "make", picture->getTexture());
        } else {
            engine::log("MapScene: makeup picture %s does not load", makeup.c_str());
        }
    }
    for (const char* slot : kDefaultHiddenSlots) {
        // A slot name the skeleton does not have is passed over, so the list may name more slots
        // than a figure holds.
        if (engine::skeleton::Slot* found = m_pDressModel->findSlot(slot)) setAlpha(found, 0.0f);
    }

    const std::string clothType = roles->getClothType();
    const std::map<std::string, int> choices = roles->getDressData();
    // A dress and separates exclude each other. For a cloth type that is neither, both flags are
    // false: no slot group is switched and no stored choice is filtered out below.
    const bool dress = clothType == "dress";
    const bool separates = clothType == "top" || clothType == "bottoms";
    if (dress) {
        hideSlotsAlpha("top");
        hideSlotsAlpha("bottoms");
        showSlotsAlpha("dress");
    } else if (separates) {
        hideSlotsAlpha("dress");
        showSlotsAlpha("top");
        showSlotsAlpha("bottoms");
        // Default outfits are numbered from 101 by girl, so girl 2 gets 102. They fill in for a
        // top or bottoms whose index in GameData is 0.
        const long outfit = currentGirl() + 100;
        GameData* game = GameData::getInstance();
        if (game->getIndexByType("top") == 0) changeClothesWithSpine("top", outfit, true);
        if (game->getIndexByType("bottoms") == 0) changeClothesWithSpine("bottoms", outfit, true);
    }
    for (const auto& choice : choices) {
        // The stored data can hold a dress and separates together. Entries of the kind not being
        // worn are skipped, or they would be drawn over the outfit just set up.
        if (separates && choice.first == "dress") continue;
        if (dress && (choice.first == "top" || choice.first == "bottoms")) continue;
        applyChoice(choice.first, choice.second);
    }
}

// Needs a live m_pDressModel: the contact lens branch uses it without a test, and changeDressData
// has already made one.
void MapScene::applyChoice(const std::string& type, long index)
{
    if (type != "contact lenses") {
        changeClothesWithSpine(type, index, true);
        return;
    }
    // Contact lenses have one slot and swap its picture directly, with index 3 loading
    // content/makeup/contact lenses/3.png. Other types go through GameData.
    if (!m_pDressModel->findSlot("contact lenses_1")) return;
    char picture[256];
    std::snprintf(picture, sizeof(picture), "content/makeup/contact lenses/%ld.png", index);
    SpineUtils::changeDisplay(m_pDressModel, "contact lenses_1", picture);
}

void MapScene::changeClothesWithSpine(const std::string& type, long index, bool hide)
{
    if (!m_pDressModel) return;
    // itemFolder is passed as a function, so the folder for a type is decided in this one place.
    GameData::getInstance()->changeClothesWithSpine(m_pDressModel, type, index, itemFolder, hide);
}

void MapScene::setSlotsAlpha(const std::string& type, float alpha)
{
    if (!m_pDressModel) return;
    // Walks type_1, type_2 and so on until a number is missing. The slots of a type must therefore
    // be numbered from 1 without gaps: with no top_3, a top_4 would never be reached.
    for (int i = 1;; ++i) {
        engine::skeleton::Slot* slot = m_pDressModel->findSlot(slotName(type, i));
        if (!slot) break;
        setAlpha(slot, alpha);
    }
}

void MapScene::showSlotsAlpha(const std::string& type)
{
    setSlotsAlpha(type, 1.0f);
}

void MapScene::hideSlotsAlpha(const std::string& type)
{
    setSlotsAlpha(type, 0.0f);
}

// Handles the hub's buttons. Module buttons are matched first by pointer, the rest by the names
// set in the layouts, so renaming a button in a layout silently disables its branch.
void MapScene::uiClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string name = node->getName();
    for (int module = 1; module <= 4; ++module) {
        engine::ui::Button* button = getModuleButton(module);
        // node is not null here, so a module that failed to load, whose button is null, never
        // matches.
        if (node != button) continue;
        // leaveFor makes the same test, but checking here as well keeps further taps from adding
        // more sparks during the wait.
        if (m_bLeaving) return;
        if (engine::ParticleSystem* sparks = engine::ParticleSystem::create("particle/choose_module.plist")) {
            sparks->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
            button->addChild(sparks);
        }
        // The touch areas are listed in the modules' order.
        leaveFor(kTouchAreas[module - 1].scene, kDoneSound);
        return;
    }
    if (name == "btn_setting") {
        SettingLayer::showInNode(this, nullptr);
    } else if (name == "btn_bonus") {
        DailyBoundsLayer::showInNode(this, 1, nullptr);
    } else if (name == "btn_model") {
        resetModelGuide();
        initModelPage();
        playEffect("sounds/ui/bt_folder.mp3");
    } else if (name == "btn_left" || name == "btn_right") {
        if (!m_pModelPageView) return;
        const ssize_t page = m_pModelPageView->getCurrentPageIndex();
        const ssize_t next = name == "btn_left" ? page - 1 : page + 1;
        // Pages run from 0 to kGirls - 1. Pressing left on page 0 or right on the last page does
        // nothing, not even the sound.
        if (next < 0 || next > kGirls - 1) return;
        playEffect("sounds/ui/the stars flash.mp3");
        m_pModelPageView->scrollToPage(next);
        // The page view reports its own turns to the same method; calling it here as well
        // refreshes the girl's details when an arrow is pressed.
        pageViewChange(m_pModelPageView, engine::ui::PageView::EventType::TURNING);
    } else if (name == "btn_choose") {
        if (!m_pModelPageView) return;
        playEffect(kCommonSound);
        // Page 0 is girl 1. The index has to be read before removeModelPage clears the view, and
        // the choice stored before the calls below, which all rebuild from RoleManager.
        RoleManager::getInstance()->chooseModel(static_cast<int>(m_pModelPageView->getCurrentPageIndex()) + 1);
        removeModelPage();
        changeSelectedModelBtn();
        addcake();
        addnails();
        addDressModel();
    } else if (name == "btn_giftsroom") {
        GiftCenterLayer::show(nullptr);
        RVAnalysis::getInstance()->sendEvent("Click_GiftRoom", "Click_GiftRoom");
    } else if (name == "btn_home") {
        leaveFor(SceneEnter::HomeScene, kCommonSound);
    } else if (name == "btn_game") {
        playEffect("sounds/ui/bt_pop.mp3");
        RVAnalysis::getInstance()->sendEvent("Click_OutModeGame", "");
        showMiniGamePopup();
    } else if (name == "btn_freestore") {
        AdsRewardLayer::show(nullptr);
    }
}

void MapScene::layerEvent(LmHelper::_EventParams params)
{
    // Lifting the finger outside the layer cancels the tap.
    if (!params.isTouchEndedInSide()) return;
    auto* node = params.getRef<engine::Node*>();
    if (!node) return;
    for (const TouchArea& area : kTouchAreas) {
        if (node->getName() != area.name) continue;
        if (m_bLeaving) return;
        // The sound plays at the tap and leaveFor gets null, so it is not heard twice. Module
        // buttons instead pass the sound along and hear it when the scene change itself begins.
        playEffect(kDoneSound);
        leaveFor(area.scene, nullptr);
        return;
    }
}

void MapScene::leaveFor(int sceneType, const char* sound)
{
    // A second tap while the gift room or the fade is still running would start a second scene change.
    if (m_bLeaving) return;
    // No method here sets this back to false: once a hub has begun to leave, it accepts no further
    // scene change.
    m_bLeaving = true;
    // The step may run later, so it holds copies and does not use this. The sound is copied as a
    // bare pointer, which is why callers pass string constants and not temporary strings.
    auto step = [sceneType, sound] {
        if (sound) playEffect(sound);
        SceneEnter::getInstance()->enterScene(static_cast<SceneEnter::SceneType>(sceneType), SceneEnter::ADS_NONE);
    };
    // The scene change is handed over as a callback, so that a gift that is due comes before the
    // hub goes away.
    GiftCenterProgressView::handOutGiftThen(m_pProgressView, step);
}

bool MapScene::onBackKeyDown()
{
    // The back key goes home directly, without the gift step in leaveFor, but shares the flag, so
    // a key press and a tap cannot both change the scene.
    if (!m_bLeaving) {
        m_bLeaving = true;
        SceneEnter::getInstance()->enterScene(SceneEnter::HomeScene, SceneEnter::ADS_NONE);
    }
    return true;
}

void MapScene::onEnter()
{
    StudioLayer::onEnter();
    // onEnter also runs when a scene pushed over the hub is popped, so the button is brought up to
    // date here and not just in init.
    changeSelectedModelBtn();
    // A full bar is taken down and a new one made, which reads the current target and level again.
    if (m_pProgressView && m_pProgressView->getProgressPercent() > 99) {
        m_pProgressView->removeFromParent();
        addProgressView();
    }
    addChild(NoBannerNode::create());
    // Paired with the removal in onExit, so this observer lives just as long as the hub is on
    // stage.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* object) { removeBoundsGuideNoti(object); }, kBoundsFinishNotification);
}

void MapScene::onEnterTransitionDidFinish()
{
    StudioLayer::onEnterTransitionDidFinish();
    m_bFirstEnter = false;
    offerNativeIcon();
    showEntryGuides();
    if (m_pActionTimeLine) {
        // The game guide waits for the end of the "in" animation, when the layout has come to
        // rest.
        m_pActionTimeLine->setLastFrameCallFunc([this] {
            m_pActionTimeLine->clearLastFrameCallFunc();
            showGameGuide();
        });
        m_pActionTimeLine->play("in", false);
    }
    if (m_pGameBtnTimeline) {
        engine::editor::Timeline* timeline = m_pGameBtnTimeline;
        // The callback is cleared before "standby" starts, because that animation loops and its
        // last frame would otherwise call this again.
        m_pGameBtnTimeline->setLastFrameCallFunc([timeline] {
            timeline->clearLastFrameCallFunc();
            timeline->play("standby", true);
        });
        m_pGameBtnTimeline->play("in", false);
    }
    GameData* game = GameData::getInstance();
    if (game->m_bMapLeadVoicePending) {
        // Cleared as the voice starts, so coming back to the hub does not repeat the line.
        game->m_bMapLeadVoicePending = false;
        RVAudioUtil::getInstance()->playModelEffect("sounds/voice/make_leadinline.mp3", 4);
    }
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* object) { miniGameBackToBack(object); }, kMiniGameBackNotification);
    RVAudioUtil::getInstance()->playBackGroundMusic("sounds/bg/Vuraza Zerud.mp3");
}

void MapScene::onExit()
{
    engine::NotificationCenter::getInstance()->removeObserver(this, kBoundsFinishNotification);
    UQCManager::getInstance()->hideNativeIconAdWithContainer();
    StudioLayer::onExit();
}

void MapScene::offerNativeIcon()
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Measured from the visible size: on a 640 by 1136 screen the values are 524 and 756. The icon
    // is offered again whenever the picker or the popup closes, as both hide it on opening.
    UQCManager::getInstance()->showNativeIconAdWithContainer(this, static_cast<int>(visible.width - 116),
                                                             static_cast<int>(visible.height - 380), 90, 90);
}

void MapScene::initModelPage()
{
    engine::Sprite* background = engine::Sprite::create("bg/dress.jpg");
    // The picker is already up, so a second press must not put another one on top.
    if (m_pSelectModelNode) return;
    m_pSelectModelNode = loadLayout(kSelectModelLayoutFile, &m_pSelectModelTimeline);
    if (!m_pSelectModelNode) return;
    addToUILayer(m_pSelectModelNode, 100, 0);
    // showSelectModelPage finds the panel through the UI layer by this tag, so both adding the
    // node and tagging it must come before that call.
    m_pSelectModelNode->setTag(kSelectModelTag);
    if (m_pSelectModelTimeline) m_pSelectModelTimeline->play("in", false);
    setClickForBtns(m_pSelectModelNode, ButtonCallback());

    if (auto* panel = findViewByName<engine::Node>(m_pSelectModelNode, "Panel_1")) {
        showSelectModelPage();
        if (m_pModelPageView) {
            panel->addChild(m_pModelPageView, -1);
            // On the last page at once, then the slide back to the first girl.
            m_pModelPageView->setCurrentPageIndex(kGirls - 1);
            m_pModelPageView->scrollToPageIndex(1, 0.6f, nullptr);
        }
    } else {
        engine::log("MapScene: no Panel_1 in %s", kSelectModelLayoutFile);
    }
    if (background) {
        background->setPosition(screenCentre());
        // Order -1 draws the picture behind the picker's own children.
        m_pSelectModelNode->addChild(background, -1);
    }
    setLabel(m_pSelectModelNode, "Text_1_0", 12008);
    setLabel(m_pSelectModelNode, "Text_1_0_1", 12009);
    setLabel(m_pSelectModelNode, "Text_1_0_1_0", 12010);
    setLabel(m_pSelectModelNode, "txt", 12011);

    engine::ui::Button* back = engine::ui::Button::create("assets_ld/public/button/btn_map.png");
    if (back) {
        back->setName("btn_back");
        back->setPosition(engine::Vec2(60, engine::Director::getInstance()->getVisibleSize().height - 60));
        // This button has its own listener, since it is created in code and uiClick has no branch
        // for its name.
        back->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type != engine::ui::Widget::TouchEventType::ENDED) return;
            playEffect(kCommonSound);
            removeModelPage();
        });
        m_pSelectModelNode->addChild(back);
    }
}

void MapScene::showSelectModelPage()
{
    UQCManager::getInstance()->hideNativeIconAdWithContainer();
    // One page view serves the picker as long as it is open; removeModelPage clears the pointer so
    // that the next opening builds a new one.
    if (m_pModelPageView) return;
    auto* panel = findViewByName<engine::Node>(getUILayer()->getChildByTag(kSelectModelTag), "Panel_1");
    if (!panel) return;
    m_pModelPageView = ZBPageView::create();
    if (!m_pModelPageView) return;
    m_pModelPageView->setCustomScrollThreshold(80);
    m_pModelPageView->setContentSize(panel->getContentSize());
    m_pModelPageView->setDirection(engine::ui::PageView::Direction::HORIZONTAL);
    m_pModelPageView->addEventListener(
        [this](engine::Ref* sender, engine::ui::PageView::EventType type) { pageViewChange(sender, type); });
    const engine::Size size = m_pModelPageView->getContentSize();
    const int current = currentGirl();
    for (int girl = 1; girl <= kGirls; ++girl) {
        engine::ui::Layout* page = engine::ui::Layout::create();
        page->setContentSize(size);
        page->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        char file[128];
        std::snprintf(file, sizeof(file), "assets_ld/public/select_model/model_%d.png", girl);
        // If the picture is missing, the empty page is still inserted, which keeps page index plus
        // one equal to the girl's id.
        if (engine::Sprite* picture = engine::Sprite::create(file)) {
            picture->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
            picture->setPosition(size.width * 0.5f, size.height * 0.27f);
            picture->setName("model");
            page->addChild(picture);
            if (girl == current) {
                if (engine::Sprite* light = engine::Sprite::create("content/public/model_light.png")) {
                    const engine::Size frame = picture->getContentSize();
                    light->setPosition(frame.width * 0.5f, frame.height * 0.5f - 20);
                    // As a child with order -1 the glow is drawn behind the picture and marks the
                    // girl now in use.
                    picture->addChild(light, -1);
                }
            }
        }
        m_pModelPageView->insertPage(page, girl - 1);
    }
}

void MapScene::pageViewChange(engine::Ref*, engine::ui::PageView::EventType type)
{
    if (type != engine::ui::PageView::EventType::TURNING || !m_pModelPageView || !m_pSelectModelNode) return;
    const ssize_t page = m_pModelPageView->getCurrentPageIndex();
    const char* const names[] = {"name_txt", "age_txt", "like_txt", "stature_txt", "weight_txt"};
    engine::ui::Text* texts[5] = {};
    // The five texts are filled together or not at all: a page out of range or a single missing
    // text leaves all of them unchanged.
    bool all = page >= 0 && page < kGirls;
    for (int i = 0; i < 5 && all; ++i) {
        texts[i] = findViewByName<engine::ui::Text>(m_pSelectModelNode, names[i]);
        all = texts[i] != nullptr;
    }
    if (all) {
        const MODELINFO& info = kModelInfos[page];
        const std::string font = GameData::getInstance()->getLanguageFont();
        const bool chinese = isChineseSetting();
        for (int i = 0; i < 5; ++i) {
            texts[i]->setFontName(font);
            // In Chinese the name gets size 30 and the other four 26; other languages keep the
            // sizes from the layout.
            if (chinese) texts[i]->setFontSize(i == 0 ? 30 : 26);
        }
        texts[0]->setString(getString(std::atoi(info.name.c_str())));
        texts[1]->setString(info.age);
        texts[2]->setString(getString(std::atoi(info.like.c_str())));
        texts[3]->setString(info.stature);
        texts[4]->setString(info.weight);
    }
    // Outside the test above, so the choose button is enabled even when the texts could not be
    // filled.
    if (auto* choose = findViewByName<engine::ui::Button>(m_pSelectModelNode, "btn_choose")) choose->setEnabled(true);
}

void MapScene::removeModelPage()
{
    if (m_pSelectModelNode) {
        // The page view sits inside this node and goes with it, so both pointers are cleared
        // together. A stale view pointer would make showSelectModelPage return early next time.
        m_pSelectModelNode->removeFromParent();
        m_pSelectModelNode = nullptr;
        m_pModelPageView = nullptr;
    }
    offerNativeIcon();
}

void MapScene::changeSelectedModelBtn()
{
    const int girl = currentGirl();
    // Keeps GameData on the girl actually shown, including the fallback to girl 1 when the stored
    // id is out of range.
    GameData::getInstance()->setModeId(girl);
    auto* button = findViewByName<engine::ui::Button>(m_pRootNode, "btn_model");
    if (!button) {
        engine::log("MapScene: no btn_model in %s", kLayoutFile);
        return;
    }
    char file[128];
    std::snprintf(file, sizeof(file), "assets_ld/giftsroom/model_%d.png", girl);
    button->loadTextures(file, "", "", engine::ui::TextureResType::LOCAL);
}

void MapScene::showMiniGamePopup()
{
    UQCManager::getInstance()->hideNativeIconAdWithContainer();
    // A second press while the popup is up would orphan the first one's node.
    if (m_pGamePopNode) m_pGamePopNode->removeFromParent();
    m_pGamePopNode = loadLayout(kGamePopLayoutFile, &m_pGamePopTimeline);
    if (!m_pGamePopNode) return;
    addChild(m_pGamePopNode, kGamePopZOrder);
    if (m_pGamePopTimeline) m_pGamePopTimeline->play("in", false);
    auto listener = [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        gamePopupBtnClick(sender, type);
    };
    // This form of the lookup also attaches the listener, so the returned button is not needed.
    findViewByName<engine::ui::Button>(m_pGamePopNode, "btn_play", listener);
    findViewByName<engine::ui::Button>(m_pGamePopNode, "btn_close", listener);
}

void MapScene::gamePopupBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED || !m_pGamePopNode) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    // close keeps its own pointer to the popup it was made for. If another popup has taken its
    // place by then, that one's members are left alone.
    engine::Node* popup = m_pGamePopNode;
    std::function<void()> close = [this, popup] {
        popup->removeFromParent();
        if (m_pGamePopNode == popup) {
            m_pGamePopNode = nullptr;
            m_pGamePopTimeline = nullptr;
        }
    };
    if (node && node->getName() == "btn_play") {
        // The new function holds a copy of the earlier close, so calling it inside removes the
        // popup and does not recurse. The game scene is pushed first, on top of the hub, which
        // stays on the scene stack for the return.
        close = [close] {
            GiftCenterDataManager::getInstance()->syncCurrentGameLoopBeginTimestamp();
            if (engine::Scene* game = PlayLayer::createScene()) engine::Director::getInstance()->pushScene(game);
            close();
        };
    } else if (node && node->getName() == "btn_close") {
        // Offered on closing only; after play the hub is covered, and onEnterTransitionDidFinish
        // offers the icon again.
        offerNativeIcon();
    }
    // Without a timeline no last frame would ever arrive, so the popup closes at once.
    if (!m_pGamePopTimeline) {
        close();
        return;
    }
    m_pGamePopTimeline->setLastFrameCallFunc(close);
    m_pGamePopTimeline->play("out", false);
}

void MapScene::miniGameBackToBack(engine::Ref*)
{
    if (!m_pProgressView) return;
    const int level = GiftCenterDataManager::getInstance()->getGlobalGameLevel();
    // Moves the existing bar to a total, where addProgressView raises a new bar from its start;
    // for level 5 both end at 4.
    m_pProgressView->increaseToScore(level - 1, screenCentre());
}
