/*
 * Runs a dressing studio: a skeleton model in the middle, a strip of tabs for the clothing
 * categories, and an item grid that follows the chosen tab. A tab tap sets the current category
 * and reopens the grid, which also moves the model closer for head items. An item tap takes its
 * category from the grid's adapter, switches the clothing slots, stores the choice in GameData and
 * RoleManager, and adds score, sparkles and a voice. replaceModel() rebuilds the look from those
 * stored choices. m_bItemPanelIn tracks whether the item panel is in, and the button handling,
 * tabs and grid methods all depend on it.
 */
#include "Scene/DressUpScene.h"

#include <cstdlib>

#include "Component/controller/SceneEnter.h"
#include "Component/helper/LmHelper.h"
#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/LumoExpanded/UQCAdapter.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/analytics/RVAnalysis.h"
#include "LumoFramework/ZembraLibrary/spine/SpineUtils.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "Scene/UIButtonLayer.h"
#include "depends/component/data/GameData.h"
#include "depends/component/data/RoleManager.h"
#include "depends/module/makeup/ItemGrid.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "rewards/GiftCenterProgressView.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Slot.h"

using engine::Vec2;
using lumoFramework::LFVec2;
using lumoFramework::SCREEN_SIZE;

namespace {

const char* const kBackground = "bg/dress.jpg";
const char* const kDonePicture = "assets_ld/public/button/btn_done.png";
const char* const kLeadIn = "sounds/voice/dress_leadinline.mp3";
const char* const kMusic = "sounds/bg/Kids Birthday.mp3";
const char* const kClickSound = "sounds/ui/bt_common.mp3";
const char* const kDoneSound = "sounds/ui/done.mp3";
const char* const kAnalyticsEvent = "DressID";
const char* const kTabStrip = "dress_ScrollView";
const char* const kItemPanel = "dress_table_bg";
const char* const kIdle = "animation1";
const char* const kLensSlot = "contact lenses_1";
const char* const kMakeSlot = "make";
const char* const kFaceSlot = "modle_2";
const SceneEnter::AdsType kAds = SceneEnter::AdsType(3572);

bool isOneOf(const std::string& text, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (text == name) return true;
    }
    return false;
}

bool isMakeUpCategory(const std::string& category)
{
    return isOneOf(category, {"contact lenses", "necklace", "earrings"});
}

bool isClothing(const std::string& category)
{
    return isOneOf(category, {"top", "bottoms", "dress"});
}

// Changes only the alpha and keeps the slot's red, green and blue. The slot's attachment stays in
// place, so a hidden piece can be shown again just by raising its alpha.
void setAlpha(engine::skeleton::Slot* slot, float alpha)
{
    engine::Color4F color = slot->getColor();
    color.a = alpha;
    slot->setColor(color);
}

// Slot names count from 1: slotName("top", 2) gives "top_2".
std::string slotName(const std::string& category, int n)
{
    return category + "_" + std::to_string(n);
}

// Lenses are swapped as a picture in one slot: index 4 shows "content/makeup/contact
// lenses/4.png". A skeleton without that slot is left unchanged.
void putOnLenses(engine::skeleton::SkeletonAnimation* model, long index)
{
    if (!model->findSlot(kLensSlot)) return;
    SpineUtils::changeDisplay(model, kLensSlot, "content/makeup/contact lenses/" + std::to_string(index) + ".png");
}

} // namespace

// When the layer cannot be created the caller still gets a valid scene, only an empty one.
engine::Scene* DressUpScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (DressUpScene* layer = create()) scene->addChild(layer);
    return scene;
}

DressUpScene* DressUpScene::create()
{
    return engine::create(new DressUpScene());
}

DressUpScene::DressUpScene() = default;

// The children must go first: they hold their textures, and the base class would release them only
// after this body has run, too late for the cache to drop those textures here.
DressUpScene::~DressUpScene()
{
    removeAllChildren();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

Vec2 DressUpScene::homePlace()
{
    return LFVec2(SCREEN_SIZE.width / 2, SCREEN_SIZE.height / 2 - 450, false, false);
}

// Lies 750 units lower than the home place. The model's origin is near its feet (the sparkles put
// shoes at y 50 and hair at 750), so enlarging it pushes the head upwards, and this drop brings
// the head back into view.
Vec2 DressUpScene::zoomedPlace()
{
    return Vec2(SCREEN_SIZE.width / 2 + 50, SCREEN_SIZE.height / 2 - 1200);
}

Vec2 DressUpScene::previewPlace()
{
    return LFVec2(SCREEN_SIZE.width / 2 + 50, SCREEN_SIZE.height / 2 - 450, false, false);
}

// The layout has to load first, because the tab strip and the other named views are searched for
// under its root. A failure here ends the setup before any of them is touched.
bool DressUpScene::init()
{
    if (!initWithCSBFile(kLayout) || !getRootNode()) return false;
    setBackground(kBackground);
    initUi();
    addTouchContentLayer();
    if (auto* strip = findViewByName<engine::ui::ScrollView>(getRootNode(), kTabStrip)) {
        strip->setScrollBarEnabled(false);
    }
    return true;
}

// ---- the frame

void DressUpScene::initUi()
{
    m_pUIButtonLayer = UIButtonLayer::createForStudio(
        this, true, [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { uiClick(sender, type); });
    if (m_pUIButtonLayer) {
        addToUILayer(m_pUIButtonLayer, 0, 0);
        engine::Node* root = m_pUIButtonLayer->getRootNode();
        if (engine::Node* save = findViewByName<engine::Node>(root, "save")) save->setVisible(false);
        m_pUIButtonLayer->setPreviewActionCallBack([](bool) {});
        // uiClick() chooses its action by the button's name, so the new name matters as much as
        // the new picture: this button now closes the grid through the "btn_done" branch and no
        // longer reaches the "btn_next" one, which leaves the studio.
        if (auto* next = findViewByName<engine::ui::Button>(root, "btn_next")) {
            next->loadTextures(kDonePicture, "", "");
            next->setName("btn_done");
        }
    }
    playTimeline("default");
    m_pGiftProgress = GiftCenterProgressView::createForStudio();
    if (m_pGiftProgress) addToUILayer(m_pGiftProgress, 0, 0);
}

void DressUpScene::playTimeline(const std::string& animation)
{
    if (m_pActionTimeLine) m_pActionTimeLine->play(animation, false);
}

engine::ui::CheckBox* DressUpScene::tab(const std::string& name) const
{
    return findViewByName<engine::ui::CheckBox>(getRootNode(), name);
}

// The one way out for the map button, the next button and the back key. The scene change is passed
// in as a callback so that a gift can be handed out before it. The callbacks given here capture
// nothing, so they don't depend on this scene's members.
void DressUpScene::leaveWith(const std::function<void()>& leave)
{
    GiftCenterProgressView::handOutGiftThen(m_pGiftProgress, leave);
}

// Acts only on the ended phase, so one tap, which also reports its earlier phases, triggers its
// action once.
void DressUpScene::uiClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string& name = node->getName();
    if (name == "btn_map") {
        leaveWith([] {
            SceneEnter::getInstance()->enterScene(SceneEnter::MapScene, kAds);
            RVAudioUtil::getInstance()->playEffect(kClickSound, false);
        });
    } else if (name == "btn_done") {
        hideGrid();
    } else if (name == "btn_pre") {
        // This has to come before showGrid(), which sets the flag to true itself. After hideGrid()
        // the flag is false, so the tab that was open is marked as selected again before its grid
        // returns.
        if (!m_bItemPanelIn) {
            if (engine::ui::CheckBox* current = tab(m_sCurrentTab)) current->setSelected(true);
            m_bItemPanelIn = !m_bItemPanelIn;
        }
        showGrid();
    } else if (name == "btn_next") {
        leaveWith([] {
            RVAudioUtil::getInstance()->playEffect(kDoneSound, false);
            SceneEnter::getInstance()->enterScene(SceneEnter::NailScene, kAds);
        });
    }
}

// Returning true reports the key as handled, so the scene change happens only through the
// callback.
bool DressUpScene::onBackKeyDown()
{
    leaveWith([] { SceneEnter::getInstance()->enterScene(SceneEnter::MapScene, kAds); });
    return true;
}

void DressUpScene::onEnter()
{
    DressLayer::onEnter();
    if (m_pGiftProgress) m_pGiftProgress->showGiftStateAgain();
    RVAnalysis::getInstance()->beginEvent(kAnalyticsEvent);
}

void DressUpScene::onEnterTransitionDidFinish()
{
    DressLayer::onEnterTransitionDidFinish();
    // The entrance of the bar and of the panel plays once. The tab selection, the voice and the
    // music below run each time the scene finishes entering.
    if (m_bFirstEnter) {
        m_bFirstEnter = false;
        if (m_pUIButtonLayer) m_pUIButtonLayer->playEnterAction();
        playTimeline("dress_popup_in");
    }
    if (engine::ui::CheckBox* top = tab("top")) {
        top->setSelected(false);
        top->setSelected(true);
    }
    m_sCurType = "top";
    RVAudioUtil::getInstance()->playEffect(kLeadIn, false);
    RVAudioUtil::getInstance()->playBackGroundMusic(kMusic);
}

// The choices are saved and the model is passed to GameData before the base class runs its own
// exit.
void DressUpScene::onExit()
{
    RoleManager::getInstance()->saveModelsData();
    GameData::getInstance()->setDressModel(m_pSkeleton);
    RVAnalysis::getInstance()->endEvent(kAnalyticsEvent);
    DressLayer::onExit();
}

// ---- the model

void DressUpScene::initModel()
{
    const int girl = RoleManager::getInstance()->getLatestModel();
    m_pSkeleton = engine::skeleton::SkeletonAnimation::createWithFile(kSkeletonFile, kAtlasFile, 1.0f);
    if (!m_pSkeleton) {
        engine::log("DressUpScene: the model %s cannot be made", kSkeletonFile);
        return;
    }
    m_pSkeleton->setScale(1.0f);
    // The skin is named after the girl's number, so girl 2 uses the skin "2".
    m_pSkeleton->setSkin(std::to_string(girl));
    m_pSkeleton->setPosition(homePlace());
    m_pSkeleton->setPremultipliedAlpha(true);
    m_pSkeleton->removeFromParent();
    addToContentLayer(m_pSkeleton, 50, 0);
    m_pSkeleton->addAnimation(0, kIdle, true, 0);
}

// Rebuilds the whole look in layers: the recorded indices, the makeup picture, the hidden slots,
// then the clothes. A dress and separates exclude each other, and the last clothing type decides
// which of the two is shown.
void DressUpScene::replaceModel()
{
    if (!m_pSkeleton) return;
    RoleManager* roles = RoleManager::getInstance();
    GameData::getInstance()->changedByIndexData(m_pSkeleton, &DressUpScene::dressRootPathFor);

    const std::string makeName = roles->getMakeFileName();
    if (!makeName.empty()) {
        const std::string path = engine::FileUtils::getInstance()->getWritablePath() + makeName;
        // The face slot is hidden only once the saved picture has really loaded. If the file is
        // missing, the plain face stays visible instead of leaving a hole.
        if (engine::Sprite* picture = engine::Sprite::create(path)) {
            if (engine::skeleton::Slot* face = m_pSkeleton->findSlot(kFaceSlot)) setAlpha(face, 0.0f);
            if (m_pSkeleton->findSlot(kMakeSlot))
                SpineUtils::changeDisplay(m_pSkeleton, kMakeSlot, picture->getTexture());
        }
    }
    for (const char* name : kHiddenSlots) {
        if (engine::skeleton::Slot* slot = m_pSkeleton->findSlot(name)) setAlpha(slot, 0.0f);
    }

    const std::string last = roles->getClothType();
    const std::map<std::string, int> record = roles->getDressData();
    // If the last type is none of the three, neither branch runs: the clothing slots keep their
    // alpha and the loop below skips no category.
    if (last == "dress") {
        hideSlotsAlpha("top");
        hideSlotsAlpha("bottoms");
        showSlotsAlpha("dress");
    } else if (last == "top" || last == "bottoms") {
        hideSlotsAlpha("dress");
        showSlotsAlpha("top");
        showSlotsAlpha("bottoms");
        const int girl = roles->getLatestModel();
        for (const char* piece : {"top", "bottoms"}) {
            // Index 0 means that nothing is recorded for the piece, so the girl's own default goes
            // on: girl 2 gets item 102. The loop below runs later and puts recorded pieces on.
            if (GameData::getInstance()->getIndexByType(piece) == 0) changeClothesWithSpine(piece, girl + 100, true);
        }
    }
    // std::map walks the categories in ascending order.
    for (const auto& [category, index] : record) {
        // A record can hold a dress and separates at once, because choosing one doesn't erase the
        // other. With "top" as the last type a recorded dress 3 is passed over, and with "dress" a
        // recorded top or bottoms is.
        if ((last == "top" || last == "bottoms") && category == "dress") continue;
        if (last == "dress" && (category == "top" || category == "bottoms")) continue;
        if (category == "contact lenses") {
            putOnLenses(m_pSkeleton, index);
        } else {
            changeClothesWithSpine(category, index, true);
        }
    }
}

std::string DressUpScene::dressRootPathFor(const std::string& category)
{
    return isMakeUpCategory(category) ? kMakeUpRoot : kDressRoot;
}

// Follows the category of the current tab, whereas changeClothesWithSpine() resolves the root from
// the category it is given.
std::string DressUpScene::getDressRootPath()
{
    return dressRootPathFor(m_sCurType);
}

void DressUpScene::changeClothesWithSpine(const std::string& type, long index, bool hideMissing)
{
    // Earrings and necklaces share the makeup studio's pictures; every other category is looked up
    // under its own root, whatever tab is showing.
    GameData::getInstance()->changeClothesWithSpine(
        m_pSkeleton, type, index,
        [](const std::string& category) {
            return isOneOf(category, {"necklace", "earrings"}) ? std::string("content/makeup")
                                                               : dressRootPathFor(category);
        },
        hideMissing);
}

// Switches the visible slots between a dress and separates, then records the choice. Other
// categories, such as shoes or hair, skip both branches and are only recorded.
void DressUpScene::changeClothes(const std::string& category, long index)
{
    GameData* data = GameData::getInstance();
    const int girl = data->getModeId();
    if (category == "dress") {
        hideSlotsAlpha("top");
        hideSlotsAlpha("bottoms");
        showSlotsAlpha("dress");
    } else if (category == "top" || category == "bottoms") {
        hideSlotsAlpha("dress");
        showSlotsAlpha("top");
        showSlotsAlpha("bottoms");
        engine::log("pGameData->getIndexByType %ld", data->getIndexByType("bottoms"));
        for (const char* piece : {"top", "bottoms"}) {
            const long recorded = data->getIndexByType(piece);
            // The new index is stored only after this loop, so both pieces are set here from the
            // earlier record. Girl 2 with bottoms 5 recorded and no top gets bottoms 5 and top
            // 102.
            changeClothesWithSpine(piece, recorded != 0 ? recorded : girl + 100, true);
        }
    }
    data->insertIndexData(category, index);
}

void DressUpScene::setSlotsAlpha(const std::string& category, float alpha)
{
    if (!m_pSkeleton) return;
    // Walks category_1, category_2 and so on, and stops at the first name the skeleton lacks. The
    // slots must therefore be numbered without gaps: with _1, _2 and _4 present, _4 would not be
    // reached.
    for (int n = 1;; ++n) {
        engine::skeleton::Slot* slot = m_pSkeleton->findSlot(slotName(category, n));
        if (!slot) break;
        setAlpha(slot, alpha);
    }
}

// Draws the sprite at the given scale into a new texture and returns a sprite showing it, or null
// when there is no sprite, the size comes to zero or a creation fails. The sprite passed in keeps
// the anchor, position and scale set here.
engine::Sprite* DressUpScene::getScaleSprite(engine::Sprite* sprite, float scale)
{
    if (!sprite) {
        ENGINE_ASSERT(false, "");
        return nullptr;
    }
    // With its bottom left corner at the origin the scaled sprite fills the target exactly; a
    // centred anchor would cut off most of it.
    sprite->setAnchorPoint(engine::Vec2::ZERO);
    sprite->setPosition(engine::Vec2::ZERO);
    sprite->setScale(scale);
    // The size is rounded down to whole pixels: 101 wide at scale 0.5 gives 50. A very small scale
    // can reach 0, which is caught before a target is created.
    const int width = static_cast<int>(sprite->getContentSize().width * scale);
    const int height = static_cast<int>(sprite->getContentSize().height * scale);
    engine::RenderTexture* render = width > 0 && height > 0 ? engine::RenderTexture::create(width, height) : nullptr;
    if (!render) return nullptr;
    render->beginWithClear(0, 0, 0, 0);
    sprite->visit();
    render->end();
    // visit() only queues the drawing. Running the queue now fills the texture before the sprite
    // is returned.
    engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
    // A sprite of its own on the render's picture, upright as the render's sprite shows it: the render's own
    // sprite belongs to the render, which goes with the frame.
    engine::Sprite* scaled = engine::Sprite::createWithTexture(render->getTexture());
    if (!scaled) return nullptr;
    scaled->setFlippedY(true);
    scaled->getTexture()->setAntiAliasTexParameters();
    return scaled;
}

// Moves and scales together over half a second, so the head stays in view while the model grows.
void DressUpScene::enlargeModel(bool zoom)
{
    if (!m_pSkeleton) return;
    m_pSkeleton->runAction(engine::Spawn::create(engine::MoveTo::create(0.5f, zoom ? zoomedPlace() : homePlace()),
                                                 engine::ScaleTo::create(0.5f, zoom ? kZoomedScale : 1.0f)));
}

// ---- the tabs and the grid

void DressUpScene::initGridAndAdapter()
{
    engine::Node* panel = findViewByName<engine::Node>(getRootNode(), kItemPanel);
    // Has to be read before buildItemGrid(), which can fill in the adapter. Only the first build
    // loads "top"; a later call leaves the grid's current category alone.
    const bool fresh = !m_pAdapter;
    if (panel) {
        const engine::Size size = panel->getContentSize();
        buildItemGrid(m_pGridView, m_pAdapter, panel, engine::Size(size.width, size.height - 40), Vec2(0.5f, 0.5f),
                      Vec2(size.width / 2 - 15, size.height / 2 + 1), 0,
                      [this](GridView* grid, long index) { itemClick(grid, index); });
    }
    if (fresh && m_pAdapter) changeGridData("top");
}

void DressUpScene::onCheckBoxClick(engine::Ref* sender, engine::ui::CheckBox::EventType)
{
    auto* clicked = dynamic_cast<engine::ui::CheckBox*>(sender);
    if (!clicked) return;
    auto* strip = findViewByName<engine::ui::ScrollView>(getRootNode(), kTabStrip);
    if (strip) {
        // Bring the tab wholly into the strip's view.
        const Vec2 tabBottom = clicked->convertToWorldSpace(Vec2::ZERO);
        const Vec2 stripBottom = strip->convertToWorldSpace(Vec2::ZERO);
        const engine::Size tabSize = clicked->getContentSize();
        const engine::Size stripSize = strip->getContentSize();
        const Vec2 tabTop = clicked->convertToWorldSpace(Vec2(tabSize.width, tabSize.height));
        const Vec2 stripTop = strip->convertToWorldSpace(Vec2(stripSize.width, stripSize.height));
        // A tab that sticks out below the strip moves the content up by the missing part: strip
        // bottom 100 and tab bottom 80 give +20. One that sticks out above moves it down: strip
        // top 900 and tab top 930 give -30.
        if (stripBottom.y > tabBottom.y) {
            strip->getInnerContainer()->runAction(engine::MoveBy::create(0.2f, Vec2(0, stripBottom.y - tabBottom.y)));
        } else if (stripTop.y < tabTop.y) {
            strip->getInnerContainer()->runAction(engine::MoveBy::create(0.2f, Vec2(0, stripTop.y - tabTop.y)));
        }
    }
    // The box has already changed its state when this runs, so an unselected box means the open
    // tab was tapped again. That tap only slides the panel out or in and keeps the current
    // category.
    if (!clicked->isSelected()) {
        playTimeline(m_bItemPanelIn ? "item_out" : "item_in");
        m_bItemPanelIn = !m_bItemPanelIn;
        return;
    }
    m_sCurType = clicked->getName();
    m_sCurrentTab = clicked->getName();
    engine::log("=============>typeNames=%lu", static_cast<unsigned long>(kTabCount));
    for (const char* name : kTabs) {
        // The tabs behave like radio buttons: all listed boxes are cleared, the tapped one
        // possibly among them, which is why it is selected again after the loop.
        if (engine::ui::CheckBox* box = tab(name)) box->setSelected(false);
    }
    clicked->setSelected(true);
    if (!m_bItemPanelIn) {
        playTimeline("item_in");
        m_bItemPanelIn = true;
    }
    // The remembered index belongs to the previous category, so it is reset before the grid shows
    // another one.
    if (auto* adapter = dynamic_cast<UQCAdapter*>(m_pAdapter)) adapter->setLastSelected(0);
    showGrid();
    RVAudioUtil::getInstance()->playEffect(kClickSound, false);
}

// A visible grid slides aside, changes its items and slides back; a hidden one is filled at once
// and brought in with the popup. Both paths then set the model's zoom and mark the panel as in.
void DressUpScene::showGrid()
{
    if (!m_pGridView) return;
    if (m_pGridView->isVisible()) {
        // A second call during the half second of the swap is ignored. Otherwise it would stop the
        // running sequence, whose last step clears the flag and unlocks the screen, and leave the
        // grid off its place.
        if (m_bGridSwapping) return;
        m_bGridSwapping = true;
        engine::Node* running = engine::Director::getInstance()->getRunningScene();
        LmHelper::lockScreen(running);
        m_pGridView->stopAllActions();
        m_pGridView->runAction(
            engine::Sequence::create(engine::MoveBy::create(0.25f, Vec2(150, 0)),
                                     engine::CallFunc::create([this] { changeGridData(m_sCurType); }),
                                     engine::MoveBy::create(0.25f, Vec2(-150, 0)), engine::CallFunc::create([this] {
                                         m_bGridSwapping = false;
                                         LmHelper::unlockScreen(engine::Director::getInstance()->getRunningScene());
                                         m_pGridView->scrollToLeftAndTop(0.5f, true);
                                     })));
    } else {
        changeGridData(m_sCurType);
        playTimeline("dress_popup_in");
        m_pGridView->setVisible(true);
        // Jumps to the end without animation, so that the scroll back to the start visibly runs
        // through the items.
        m_pGridView->scrollToRightAndBottom(0, false);
        m_pGridView->scrollToLeftAndTop(0.5f, true);
    }
    const bool head = isOneOf(m_sCurType, {"earrings", "necklace", "hair"}) ||
                      isOneOf(m_sCurrentTab, {"earrings", "necklace", "hair"});
    enlargeModel(head);
    m_pGridView->setVisible(true);
    m_pGridView->refresh();
    m_bItemPanelIn = true;
}

void DressUpScene::hideGrid()
{
    // The closing animation depends on whether the panel is still in, because a second tap on a
    // tab may already have slid it out.
    if (m_bItemPanelIn) {
        m_bItemPanelIn = false;
        playTimeline("dress_popup_out");
    } else {
        playTimeline("out");
    }
    if (m_pGridView) m_pGridView->setVisible(false);
    if (m_pSkeleton) {
        m_pSkeleton->runAction(
            engine::Spawn::create(engine::MoveTo::create(0.5f, previewPlace()), engine::ScaleTo::create(0.5f, 1.0f)));
    }
}

void DressUpScene::itemClick(GridView* grid, long index)
{
    auto* adapter = dynamic_cast<UQCAdapter*>(m_pAdapter);
    if (adapter) adapter->setLastSelected(index);
    // The category comes from the adapter, which describes the items actually shown, and not from
    // the current tab.
    const std::string category = m_pAdapter ? m_pAdapter->getType() : std::string();

    if (m_pSkeleton) {
        const int reaction = LmHelper::randomI(1, 8);
        const std::string name = "animation" + std::to_string(reaction);
        // Both animations are queued on track 0: the reaction plays once after what is already
        // there, and the idle loop follows, so the model doesn't stop in its last pose.
        m_pSkeleton->addAnimation(0, name, false, 0);
        m_pSkeleton->addAnimation(0, kIdle, true, 0);
        m_pSkeleton->setMix(name, kIdle, 0.3f);
    }
    // Only these three types decide between a dress and separates, so picking shoes or hair leaves
    // the last clothing type as it was.
    if (isClothing(category)) RoleManager::getInstance()->setLastDressClothType(category);

    // Item 1 of these accessories earns no score. addSparkles() leaves out the same items with its
    // index > 1 checks, so the two conditions belong together.
    const bool firstOfAccessory = isOneOf(category, {"coat", "necklace", "earrings"}) && index == 1;
    const std::string key = category + std::to_string(index);
    // Each item scores once: the first tap on top 3 stores the key "top3", and further taps find
    // it and add nothing.
    if (!firstOfAccessory && !m_mapUsedItems.count(key)) {
        m_mapUsedItems[key] = true;
        if (m_pGiftProgress)
            m_pGiftProgress->increaseScore(1, true, Vec2(SCREEN_SIZE.width, SCREEN_SIZE.height) * 0.5f);
    }
    changeClothes(category, index);
    RoleManager::getInstance()->insertDressTypeIndex(category, std::to_string(index));
    addSparkles(category, index);

    const char* voice = kPraiseVoices[static_cast<size_t>(lrand48() % kVoiceCount)];
    RVAudioUtil::getInstance()->playModelEffect(voice, 4.0f);
    RVAudioUtil::getInstance()->playEffect(kClickSound, false);
    DressLayer::itemClick(grid, index);
}

// The particles become children of the model, so their places are in its own coordinates and
// follow its moves and zoom. Shoes and earrings get one burst for each side; a category not listed
// here gets none.
void DressUpScene::addSparkles(const std::string& category, long index)
{
    if (!m_pSkeleton) return;
    auto sparkle = [this](const char* file, const Vec2& at, float scale) {
        if (engine::ParticleSystem* system = engine::ParticleSystem::create(file)) {
            system->setScale(scale);
            system->setPosition(at);
            m_pSkeleton->addChild(system);
        }
    };
    if (category == "dress") {
        sparkle("particle/dressup_star_2.plist", Vec2(-100, 500), 1.0f);
    } else if (category == "top" || (category == "coat" && index > 1)) {
        sparkle("particle/dressup_star.plist", Vec2(-70, 600), 1.0f);
    } else if (category == "bottoms") {
        sparkle("particle/dressup_star.plist", Vec2(-80, 420), 1.0f);
    } else if (category == "hair") {
        sparkle("particle/dressup_star.plist", Vec2(-70, 750), 1.0f);
    } else if (category == "necklace" && index > 1) {
        sparkle("particle/choose_bling.plist", Vec2(-70, 640), 0.8f);
    } else if (category == "shoes") {
        sparkle("particle/choose_bling.plist", Vec2(-80, 50), 1.0f);
        sparkle("particle/choose_bling.plist", Vec2(60, 50), 1.0f);
    } else if (category == "earrings" && index > 1) {
        sparkle("particle/choose_bling.plist", Vec2(-110, 690), 0.5f);
        sparkle("particle/choose_bling.plist", Vec2(-30, 690), 0.5f);
    }
}
