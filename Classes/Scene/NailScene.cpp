/*
 * Runs the nail studio, from caring for the whole hand to decorating single nails and taking a
 * photo. loadFullHandTool steps m_nFullHandToolIndex through the care tools; toolEnd and logicDone
 * count the finished nails and call it again, and after the last tool the item grid opens. Tapping
 * a nail zooms the hand and sets m_pCurrentNail, which the cotton, the colour strips and the
 * grid's picks work on until exitSingleFingerDesign. uiClick tells the bar's buttons apart by
 * name, so swapping a button's name and picture changes what it does.
 */
#include "Scene/NailScene.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "Component/controller/SceneEnter.h"
#include "Component/effect/NailPaintingLogics.h"
#include "Component/helper/LmHelper.h"
#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "Component/runtimeLibs/tool_core/ToolScrollControl.h"
#include "Component/runtimeLibs/tool_effect/NailCareLogics.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/LumoExpanded/IAPAdapter.h"
#include "LumoFramework/LumoExpanded/UQCAdapter.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/analytics/RVAnalysis.h"
#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "LumoFramework/ZembraLibrary/utils/FileUtility.h"
#include "LumoFramework/ZembraLibrary/utils/ImageColorHelper.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "Scene/UIButtonLayer.h"
#include "depends/module/makeup/NumberedIcons.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/Touch.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "nail/NailItem.h"
#include "nail/NailPhotoLayer.h"
#include "nail/StorageLayer.h"
#include "rewards/GiftCenterProgressView.h"

using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

const char* const kClickSound = "sounds/ui/bt_common.mp3";
const char* const kDoneSound = "sounds/ui/done.mp3";
const char* const kCollectSound = "sounds/ui/button2.mp3";
const char* const kMusic = "sounds/bg/Revu Roz.mp3";
const char* const kAnalyticsEvent = "NailID";
const char* const kSkipPicture = "assets_ld/public/button/btn_skip.png";
const char* const kSaveNode = "save";
const char* const kShrinkCheckBox = "btn_shrink";
const char* const kRemoverBadge = "content/Nail/tools/nail_remover.png";
const char* const kBufferParticle = "particle/nail_blusher.plist";
const char* const kCelebrations[] = {"particle/dressup_star.plist", "particle/choose_bling.plist",
                                     "particle/choose_deco.plist"};
// Degrees of the hand while finger 1..5 is zoomed in.
const float kZoomAngles[NailHand::kFingerCount] = {25.0f, 7.0f, -4.0f, -16.0f, -43.0f};
// The buffer's particle turns with the finger it works on.
const float kBufferParticleAngles[NailHand::kFingerCount] = {20.0f, 5.0f, 0.0f, -13.0f, -35.0f};
// Serves as both the response point and the drag point of the cotton.
const Vec2 kCottonPoint(0.64f, 0.36f);
const Vec2 kCottonSpritePosition(90.0f, 65.0f);
const Vec2 kCottonOnTray(65.02f, 140.91f);
const float kTrayY = 450.0f;
const float kStripGap = 20.0f;
// The longest step of a single touch event, along x or y, that leaves the grid open while a tool
// is dragged over it.
const float kGridCloseStep = 10.0f;
const char* const kChooseMark = "res-normal/assets_ld/public/icon_select.png";
// Played by hideGrid in place of the usual closing animation when the player has already folded
// the grid.
const char* const kGridFoldedOutAnimation = "item_out2";
const float kIconScale = 0.7f;
const char* const kStripSound = "sounds/tool/eyeshadow_pick.mp3";
const char* const kStripTablePicture = "content/public/table_2.png";
const char* const kStripBrush = "content/Nail/solid_brush_120.png";

void playSound(const char* path)
{
    RVAudioUtil::getInstance()->playEffect(path, false);
}

engine::SettingsStore* store()
{
    return engine::SettingsStore::getInstance();
}

// The flags passed here are read with a default of true, so a missing key means that the tip or
// the first visit is still to come. Flushing at once keeps the change even if the app ends soon
// after.
void storeFalse(const char* key)
{
    store()->setBoolForKey(key, false);
    store()->flush();
}

Vec2 screenCentre()
{
    return Vec2(lumoFramework::SCREEN_SIZE.width * 0.5f, lumoFramework::SCREEN_SIZE.height * 0.5f);
}

Vec2 centreOf(engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    return Vec2(size.width * 0.5f, size.height * 0.5f);
}

// The conversion takes in the scale and rotation of the node and its parents at the moment of the
// call. onNailItemClicked relies on this when it measures a nail on a hand that is zoomed for a
// moment.
Vec2 worldCentreOf(engine::Node* node)
{
    return node->convertToWorldSpace(centreOf(node));
}

} // namespace

// A hub of tools that fails to build leaves an empty scene rather than a null one.
engine::Scene* NailScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (NailScene* layer = create()) scene->addChild(layer);
    return scene;
}

NailScene* NailScene::create()
{
    return engine::create(new NailScene());
}

NailScene::NailScene() = default;

// The children go first, so that textures only they used count as unused when the cache is purged.
// The care tools and the adapter carry a reference taken in init and initGridAndAdapter, which is
// given back here.
NailScene::~NailScene()
{
    removeAllChildrenWithCleanup(true);
    engine::TextureCache::getInstance()->removeUnusedTextures();
    for (Tool* tool : m_vFullHandTools) tool->release();
    m_vFullHandTools.clear();
    if (m_pAdapter) m_pAdapter->release();
}

// Fingers count from 1 and the table from 0: finger 1 gives 25 degrees and finger 5 gives -43. Any
// other number gives 0, an upright hand.
float NailScene::zoomAngle(int finger)
{
    if (finger < 1 || finger > NailHand::kFingerCount) return 0.0f;
    return kZoomAngles[finger - 1];
}

bool NailScene::init()
{
    if (!initWithNoFile()) return false;
    setBackground("bg/nail_bg.jpg");
    ToolManager* manager = ToolManager::getInstance();
    // The manager is a singleton shared between scenes, so its tools and callbacks are cleared
    // before this scene registers its own layer.
    manager->clear(true);
    manager->clearToolfnCall();
    manager->registerManager(getContentLayer(), 49);
    // The lambda holds this scene, so onExit has to take the listener off the dispatcher before
    // the scene can go.
    m_pLogicDoneListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kLogicDoneEvent, [this](engine::EventCustom* event) { logicDone(event); });
    m_vFullHandTools = loadTools(kCareToolTable);
    // A care tool has no parent before its turn and none after it. This reference keeps it alive
    // in between, until the destructor releases it.
    for (Tool* tool : m_vFullHandTools) tool->retain();
    playSound("sounds/voice/nail_leadinline1.mp3");
    initUi();
    loadFullHandTool();
    return true;
}

void NailScene::initUi()
{
    m_pButtonLayer = UIButtonLayer::createForStudio(
        this, false, [this](engine::Ref* sender, TouchType type) { uiClick(sender, type); });
    if (m_pButtonLayer) {
        getUILayer()->addChild(m_pButtonLayer, 101);
        // The bar calls this with true on entering the preview and false on leaving it. The grid
        // is out of the way during the preview, and the save node and the grid return afterwards.
        m_pButtonLayer->setPreviewActionCallBack([this](bool inPreview) {
            if (inPreview) {
                hideGrid();
                return;
            }
            if (engine::Node* save = barSaveNode()) save->setVisible(true);
            showGrid();
        });
        // The first-visit flag turns false once a nail shape has been picked, so a returning
        // player may skip the care steps. The rename also matters for onEnter, which hides the
        // button named "btn_next": under its new name the skip button is not found there and stays
        // visible.
        if (!store()->getBoolForKey(kFirstEnterKey, true)) {
            if (engine::ui::Button* next = barButton("btn_next")) {
                next->setVisible(true);
                next->loadTextures(kSkipPicture, "", "");
                next->setName("btn_skip");
            }
        }
    } else {
        engine::log("NailScene: no button bar");
    }
    m_pGiftProgress = GiftCenterProgressView::createForStudio();
    if (m_pGiftProgress) getUILayer()->addChild(m_pGiftProgress, 100);
    initPhotoBtn();
}

// Gives null without a bar or when no button currently has this name, so callers test the result.
engine::ui::Button* NailScene::barButton(const std::string& name) const
{
    if (!m_pButtonLayer) return nullptr;
    return StudioLayer::findViewByName<engine::ui::Button>(m_pButtonLayer->getRootNode(), name);
}

engine::Node* NailScene::barSaveNode() const
{
    if (!m_pButtonLayer) return nullptr;
    return StudioLayer::findViewByName<engine::Node>(m_pButtonLayer->getRootNode(), kSaveNode);
}

// The name is what uiClick reads, so picture and name have to change together. A second swap in
// the same direction finds no button under the old name, changes nothing and returns null, which
// lets pageChange and uiClick both ask for it.
engine::ui::Button* NailScene::swapBarButton(const std::string& from, const std::string& to, const std::string& picture)
{
    engine::ui::Button* button = barButton(from);
    if (!button) return nullptr;
    button->loadTextures(picture, "", "");
    button->setName(to);
    return button;
}

// A box that is found also proves that m_pGridLayer exists. Callers use the layer's timeline after
// testing only the box.
engine::ui::CheckBox* NailScene::gridCheckBox() const
{
    if (!m_pGridLayer) return nullptr;
    return StudioLayer::findViewByName<engine::ui::CheckBox>(m_pGridLayer->getRootNode(), kShrinkCheckBox);
}

// Takes a pointer to one of NailItem's state getters, so cleaning, clipping and buffing share one
// loop. Without a hand the count is 0 and a care step is never taken as finished.
int NailScene::countNails(bool (NailItem::*flag)()) const
{
    if (!m_pNailHand) return 0;
    int count = 0;
    for (NailItem* nail : m_pNailHand->allFingers()) count += (nail->*flag)() ? 1 : 0;
    return count;
}

void NailScene::giveCandy()
{
    if (m_pGiftProgress) m_pGiftProgress->increaseScore(1, true, screenCentre());
}

engine::Node* NailScene::celebrationParticle()
{
    // The absolute value and the remainder keep the index within 0 to 2 whatever the random helper
    // returns.
    return engine::ParticleSystem::create(kCelebrations[std::abs(LmHelper::randomI(0, 2)) % 3]);
}

// ---- stage ----

void NailScene::onEnter()
{
    NailLayer::onEnter();
    if (engine::Node* save = barSaveNode()) {
        // The save node stays hidden during the care steps; enterSingleFingerDesign or the end of
        // a preview shows it.
        save->setVisible(false);
        if (auto* text = StudioLayer::findViewByName<engine::ui::Text>(save, "Text_1")) {
            lumoFramework::Localization* strings = lumoFramework::Localization::getInstance();
            text->setFontName(strings->isChinese() ? "assets_ld/xiaoxin.ttf" : "assets_ld/SF_Wonder_Comic_Bold.ttf");
            text->setString(strings->getString(12049));
        }
    }
    ToolManager* manager = ToolManager::getInstance();
    // The manager is shared, so the scene sets its own handlers each time it comes on stage. The
    // lambdas hold this scene.
    manager->setToolBeginCallback([this](Tool* tool) { toolBegin(tool); });
    manager->setToolMoveCallback([this](Tool* tool) { toolMove(tool); });
    manager->setToolEndCallback([this](Tool* tool) { toolEnd(tool); });
    manager->setToolClickCallback([this](Tool* tool) { toolClick(tool); });
    manager->setToolNotUseCallback([this](Tool* tool) { toolCanNotUse(tool); });
    manager->setTouchToolCallback([this](Tool* tool) { return touchTool(tool); });
    RVAudioUtil::getInstance()->resumeBackgroundMusic();
    // Nothing can be continued yet: the button comes back when a nail shape is picked or a nail is
    // tapped.
    if (engine::ui::Button* next = barButton("btn_next")) next->setVisible(false);
    if (m_pGiftProgress) m_pGiftProgress->showGiftStateAgain();
    addChild(NoBannerNode::create());
    RVAnalysis::getInstance()->beginEvent(kAnalyticsEvent);
}

void NailScene::onEnterTransitionDidFinish()
{
    NailLayer::onEnterTransitionDidFinish();
    // The flag is cleared first, so the bar slides in only on the first arrival and not when the
    // scene returns to the stage.
    if (m_bPlayBarEnterAction) {
        m_bPlayBarEnterAction = false;
        if (m_pButtonLayer) m_pButtonLayer->playEnterAction();
    }
    RVAudioUtil::getInstance()->playBackGroundMusic(kMusic);
}

void NailScene::onExit()
{
    if (m_pLogicDoneListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_pLogicDoneListener);
        // Set to null so that another exit does not remove the same listener twice.
        m_pLogicDoneListener = nullptr;
    }
    RVAudioUtil::getInstance()->stopAllEffect();
    RVAnalysis::getInstance()->endEvent(kAnalyticsEvent);
    NailLayer::onExit();
}

bool NailScene::onBackKeyDown()
{
    // The change of scene is handed to the gift view as a callback, so that a ready gift can be
    // dealt with first. Without that view it runs directly.
    auto toHub = [] { SceneEnter::getInstance()->enterScene(SceneEnter::MapScene, SceneEnter::ADS_NONE); };
    if (m_pGiftProgress)
        m_pGiftProgress->dealWithGetableGift(toHub);
    else
        toHub();
    RVAdsManager::getInstance()->showFullAds("main");
    return true;
}

bool NailScene::touchTool(Tool* /*tool*/)
{
    return true;
}

// ---- clicks ----

void NailScene::uiClick(engine::Ref* sender, TouchType type)
{
    // One widget can carry several names in turn, so the name it has at the end of the touch
    // decides the action. Other phases of the touch are ignored.
    if (type != TouchType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    const std::string name = widget->getName();
    if (name == "btn_next") {
        // "btn_next" has three meanings, tested in this order. With the photo button on show the
        // hand is finished and the cake scene follows. With no nail in design it opens the ring
        // grid and hides itself. During a design it turns to the next page of tools.
        if (m_pPhotoButton && m_pPhotoButton->isVisible()) {
            playSound(kClickSound);
            auto toCake = [] {
                playSound(kDoneSound);
                SceneEnter::getInstance()->enterScene(SceneEnter::CakeScene, SceneEnter::ADS_NONE);
            };
            if (m_pGiftProgress)
                m_pGiftProgress->dealWithGetableGift(toCake);
            else
                toCake();
        } else if (!m_bInSingleFingerDesign) {
            playSound(kClickSound);
            m_sGridType = "ring";
            showGrid();
            widget->setVisible(false);
            if (m_pNailHand) m_pNailHand->showClickPrompt();
            playSound(kClickSound);
        } else {
            if (m_pToolPages) {
                m_pToolPages->scrollToPage(m_pToolPages->getCurPageIndex() + 1, true);
                if (m_pToolPages->getCurPageIndex() == 3)
                    swapBarButton("btn_next", "btn_done", UIButtonLayer::kDonePicture);
            }
            playSound(kClickSound);
        }
    } else if (name == "btn_map") {
        auto toHub = [] {
            SceneEnter::getInstance()->enterScene(SceneEnter::MapScene, SceneEnter::ADS_NONE);
            playSound(kClickSound);
        };
        if (m_pGiftProgress)
            m_pGiftProgress->dealWithGetableGift(toHub);
        else
            toHub();
    } else if (name == "btn_table_back") {
        hideGrid();
        playSound(kClickSound);
    } else if (name == kPhotoButtonName) {
        showCaptureAnimation();
    } else if (name == "btn_done") {
        // Without a nail in design, "done" finishes the whole hand and offers the photo. With one,
        // it only ends that nail's design and returns to the hand.
        if (!m_pCurrentNail) {
            showPhotoBtn();
            if (engine::Node* save = barSaveNode()) save->setVisible(false);
            hideGrid();
        } else {
            exitSingleFingerDesign();
        }
        playSound(kDoneSound);
    } else if (name == "btn_back") {
        // Pages count from 1. On a later page the button goes one page back, and on page 1 it
        // leaves the design and puts the cotton tray away.
        if (m_pToolPages && m_pToolPages->getCurPageIndex() != 1) {
            m_pToolPages->scrollToPage(m_pToolPages->getCurPageIndex() - 1, true);
        } else if (m_pCurrentNail) {
            exitSingleFingerDesign();
            hideRemoverTable();
        }
        playSound(kClickSound);
    } else if (name == "btn_collect") {
        // During a design only the nail being worked on is offered for saving, otherwise the whole
        // hand.
        if (m_bInSingleFingerDesign && m_pCurrentNail)
            StorageLayer::show(StorageLayer::kSingleNail, {m_pCurrentNail}, nullptr);
        else if (m_pNailHand)
            StorageLayer::show(StorageLayer::kWholeHand, m_pNailHand->allFingers(), nullptr);
        if (engine::Node* particle = widget->getChildByName("particle")) particle->removeFromParent();
        engine::ui::CheckBox* shrink = gridCheckBox();
        // An open grid is folded away for the storage view. The box is set by hand because the
        // animation was not started by a click on it.
        if (shrink && !shrink->isSelected()) {
            if (engine::editor::Timeline* timeline = m_pGridLayer->getActionTimeLine())
                timeline->play("item_out", false);
            shrink->setSelected(true);
        }
        // From now on enterSingleFingerDesign no longer draws attention to the save node with its
        // circling particle.
        store()->setBoolForKey(kClickedCollectKey, true);
        store()->flush();
        playSound(kCollectSound);
    } else if (name == "btn_pre") {
        if (m_pButtonLayer) m_pButtonLayer->hidePreview();
        hidePhotoBtn();
        if (engine::ui::CheckBox* shrink = gridCheckBox()) shrink->setSelected(false);
        playSound(kClickSound);
    } else if (name == "btn_skip") {
        skipFullHandTool();
        playSound(kClickSound);
    }
}

void NailScene::onCheckBoxClick(engine::Ref* sender, engine::ui::CheckBox::EventType type)
{
    auto* box = dynamic_cast<engine::ui::CheckBox*>(sender);
    if (!box) return;
    const bool selected = type == engine::ui::CheckBox::EventType::SELECTED;
    box->setSelected(selected);
    // The box takes no further touches until the folding animation reaches its last frame, so
    // quick taps cannot leave the box and the grid in different states.
    box->setTouchEnabled(false);
    engine::editor::Timeline* timeline = m_pGridLayer ? m_pGridLayer->getActionTimeLine() : nullptr;
    if (timeline) {
        // The callback clears itself first: showGrid and hideGrid play other animations on the
        // same timeline, and their last frames would run it again. Without a timeline no such
        // frame comes, so the box is turned back on directly.
        timeline->setLastFrameCallFunc([timeline, box] {
            timeline->clearLastFrameCallFunc();
            box->setTouchEnabled(true);
        });
        timeline->play(selected ? "item_out" : "item_in", false);
    } else {
        box->setTouchEnabled(true);
    }
    playSound(kClickSound);
}

// ---- care sequence ----

void NailScene::loadFullHandTool()
{
    // The index is raised only at the end. A call that finds 0 brings in tool 0 and leaves 1, so
    // while a tool is in use the index is one more than its place. toolEnd tests for 1 when it
    // counts clean nails, and logicDone tests for 2 to clip and 3 to buff.
    ToolManager* manager = ToolManager::getInstance();
    manager->clearSavedTool();
    const int count = static_cast<int>(m_vFullHandTools.size());
    if (m_nFullHandToolIndex > 0 && m_nFullHandToolIndex <= count) {
        Tool* previous = m_vFullHandTools[m_nFullHandToolIndex - 1];
        // Leaving the parent does not free the tool, since the scene still holds its own
        // reference. It can therefore be unregistered afterwards.
        previous->removeFromParent();
        manager->exitActive();
        manager->unregisterTool(previous);
    }
    if (m_nFullHandToolIndex < count) {
        Tool* tool = m_vFullHandTools[m_nFullHandToolIndex];
        getContentLayer()->addChild(tool, 0);
        manager->registerTool(tool);
        tool->runAction(engine::Sequence::create(engine::EaseBounceOut::create(
            engine::MoveTo::create(1.0f, lumoFramework::LFVec2(tool->getPositionAfterAnimation(), false, false)))));
        // The delay equals the one-second slide, so toolAdded measures the tip's path from where
        // the tool comes to rest. The key lets skipFullHandTool cancel the call.
        scheduleOnce([this, tool](float) { toolAdded(tool); }, 1.0f, "toolAdded");
    } else {
        // No care tool is left: the grid is built and shown for the first time.
        initGridAndAdapter();
        showGrid();
    }
    ++m_nFullHandToolIndex;
}

// Finishes the set-up of a care tool once it has slid in. The tool's tag decides which logic gets
// the five nails and which tip flag applies. The tip, a hand moving from the tool to a nail picked
// at random, is shown only while that flag has not been turned off.
void NailScene::toolAdded(Tool* tool)
{
    if (!tool || !m_pNailHand) return;
    std::vector<NailItem*> nails = m_pNailHand->allFingers();
    if (nails.empty()) return;
    NailItem* target = nails[LmHelper::randomI(0, static_cast<int>(nails.size()) - 1) % nails.size()];
    const char* tipKey = nullptr;
    const std::string tag = tool->getToolTag();
    if (tag == "nailRemover") {
        engine::Sprite* normal = tool->getNormalSprite();
        if (engine::Sprite* badge = engine::Sprite::create(kRemoverBadge)) {
            badge->setPosition(centreOf(normal));
            normal->addChild(badge);
        }
        // Renamed because toolEnd looks for "tool_remover" when it stops the looping sound.
        tool->setToolTag("tool_remover");
        if (auto* logic = dynamic_cast<NailsRemoverLogic*>(tool->getLogic())) {
            for (NailItem* nail : nails) logic->addSmearNode(nail->getSmearNode());
        }
        tipKey = kShowCleanTipKey;
    } else if (tag == "nailClipper") {
        if (auto* logic = dynamic_cast<Logic_ClipNail*>(tool->getLogic())) {
            for (NailItem* nail : nails) logic->addNailNodes(nail);
        }
        tipKey = kShowClipTipKey;
    } else if (tag == "nailBuffing") {
        if (auto* logic = dynamic_cast<Logic_BuffingNail*>(tool->getLogic())) {
            for (NailItem* nail : nails) logic->addNailNodes(nail);
        }
        tipKey = kShowBuffingTipKey;
    }
    if (tipKey && store()->getBoolForKey(tipKey, true) && target->getBottom())
        showSmearPrompt(worldCentreOf(tool->getNormalSprite()), worldCentreOf(target->getBottom()));
}

void NailScene::logicDone(engine::EventCustom* event)
{
    // Only clipping and buffing are handled here. Cleaning is judged in toolEnd, when the remover
    // is put down.
    if (!m_pNailHand || !event) return;
    auto* data = static_cast<LogicData*>(event->getUserData());
    if (!data) return;
    // The field carries the identity of the nail that was worked on, and the hand looks the nail
    // up by it.
    const std::string identity = data->boneName;
    std::vector<NailItem*> nails = m_pNailHand->allFingers();
    NailItem* nail = m_pNailHand->getNailByIdentity(identity);
    if (m_nFullHandToolIndex == 2) {
        if (nail) {
            nail->trimNail();
            removeSmearPrompt();
            storeFalse(kShowClipTipKey);
        } else {
            engine::log("NailScene: no nail %s to clip", identity.c_str());
        }
        // loadFullHandTool raises the index to 3, so a late clipping event can no longer reach
        // this branch and pay a second candy.
        if (countNails(&NailItem::getNailClip) == NailHand::kFingerCount) {
            loadFullHandTool();
            giveCandy();
        }
    } else if (m_nFullHandToolIndex == 3) {
        if (!nail) {
            engine::log("NailScene: no nail %s to buff", identity.c_str());
            return;
        }
        // The place among the fingers, 0 to 4, picks the particle's angle. The nail therefore has
        // to be one of those allFingers returns.
        const auto place = std::find(nails.begin(), nails.end(), nail) - nails.begin();
        if (engine::ParticleSystem* particle = engine::ParticleSystem::create(kBufferParticle)) {
            particle->setScale(1.8f);
            if (kBufferParticleAngles[place] != 0.0f) particle->setRotation(kBufferParticleAngles[place]);
            const engine::Size& size = nail->getContentSize();
            // Left of the middle and above it: on a nail 100 wide and 80 high the particle sits at
            // (40, 60).
            particle->setPosition(Vec2(2.0f * size.width / 5.0f, 3.0f * size.height / 4.0f));
            nail->addChild(particle, 2);
        }
        // The hand outlives its nails' animations: the scene holds it for the whole visit.
        nail->buffingNail([this] {
            // Counted when a nail's animation ends, not when the tool touches it, so the next tool
            // waits until the fifth nail has finished.
            if (countNails(&NailItem::getNailBuffing) == NailHand::kFingerCount) {
                loadFullHandTool();
                giveCandy();
            }
        });
        removeSmearPrompt();
        storeFalse(kShowBuffingTipKey);
    }
}

// Brings the hand to the state the care steps would have left: the nails skip their treatment, the
// remover's canvases are cleared, and the tools are taken off the stage and out of the manager.
// Then the grid opens as it does after the last tool.
void NailScene::skipFullHandTool()
{
    ToolManager::getInstance()->clearSavedTool();
    removeSmearPrompt();
    // A tool may still be sliding in. Without this its toolAdded call would come later and show a
    // tip for a tool that is gone.
    unschedule("toolAdded");
    if (m_pNailHand) {
        for (NailItem* nail : m_pNailHand->allFingers()) nail->skipHandTool();
    }
    if (!m_vFullHandTools.empty()) {
        if (auto* remover = dynamic_cast<NailsRemoverLogic*>(m_vFullHandTools.front()->getLogic())) {
            for (SmearNode* canvas : remover->getSmearNodes()) canvas->clearSelf();
        }
    }
    for (Tool* tool : m_vFullHandTools) {
        ToolManager::getInstance()->unregisterTool(tool);
        tool->removeFromParent();
    }
    // The button is "next" again but hidden, until changeNailShap shows it after the first pick of
    // a shape.
    if (engine::ui::Button* skip = swapBarButton("btn_skip", "btn_next", UIButtonLayer::kNextPicture))
        skip->setVisible(false);
    // Past the last care tool: the care rules of the tool phases stay quiet from now on.
    m_nFullHandToolIndex = static_cast<int>(m_vFullHandTools.size()) + 1;
    // Both calls are also the last step of loadFullHandTool, so skipping and finishing the care
    // lead to the same place.
    initGridAndAdapter();
    showGrid();
}

// ---- tool phases ----

void NailScene::toolBegin(Tool* tool)
{
    // The pointing hand would be in the way while a tool is in use. toolEnd shows it again unless
    // it has been removed by then.
    setSmearPromptVisiable(false);
    if (!tool) return;
    if (auto* painter = dynamic_cast<NailLogic_1*>(tool->getLogic())) {
        if (SmearNode* canvas = painter->getSmearNode()) {
            // Coverage counts from zero for each use of the tool, and the canvas then reports its
            // painted share to coverageReport.
            canvas->resetPercentage();
            canvas->setPercentDelegate([this, tool](float fraction) { coverageReport(tool, fraction); });
        }
    }
    const std::string& target = tool->getToolBean()->targetPath;
    // A tool without a target has no items to choose from, so an open grid is closed. A tool with
    // one switches the grid to its own kind, unless it is already the current tool.
    if (target.empty()) {
        hideGrid();
    } else if (m_pCurTool != tool) {
        m_pCurTool = tool;
        m_sGridType = target;
        showGrid();
    }
}

// Rewards the first real use of a colour or pattern. A share at or below kCreditCoverage counts
// for nothing, so a mere touch pays no candy.
void NailScene::coverageReport(Tool* tool, float fraction)
{
    const std::string& tag = tool->getToolTag();
    if (tag == "pattern" && m_pCurrentNail) m_pCurrentNail->removeSmearPrompt(true);
    if (fraction <= kCreditCoverage) return;
    long number = tool->getToolPageIndex();
    // Patterns share one tool, so the number of the item chosen in the grid tells them apart. A
    // strip colour uses its own page index.
    if (tag == "pattern" && m_pAdapter) number = m_pAdapter->getChooseIndex();
    // Tag and number make the key, for example "color3" for the third pure colour. itemClick
    // builds its keys the same way in the same map, so a pattern credited there under an equal key
    // is not paid again.
    const std::string key = tag + std::to_string(number);
    if (!m_mUsedItems.count(key)) {
        m_mUsedItems[key] = true;
        giveCandy();
    }
    // Spoken for each report above the threshold, whether or not a candy was due.
    itemClickAddVoice();
}

// Gets the item grid out of the way when a tool is dragged across it. The tool's current touch has
// to lie on the table and be moving fast enough.
void NailScene::toolMove(Tool* tool)
{
    if (!m_pGridView || !m_pGridLayer || !tool || !tool->getCurrentTouch()) return;
    engine::Node* table = StudioLayer::findViewByName<engine::Node>(m_pGridLayer->getRootNode(), "dress_table_bg");
    if (!table) return;
    engine::Rect rect(Vec2::ZERO, table->getContentSize());
    const Vec2 origin = table->convertToWorldSpace(Vec2::ZERO);
    const Vec2 corner = table->convertToWorldSpace(Vec2(rect.size.width, rect.size.height));
    // The smaller coordinates become the origin, so a mirrored table still gives a proper
    // rectangle. Corners at (600, 200) and (480, 700) become origin (480, 200) with size 120 by
    // 500.
    const engine::Rect world(std::min(origin.x, corner.x), std::min(origin.y, corner.y), std::abs(corner.x - origin.x),
                             std::abs(corner.y - origin.y));
    engine::Touch* touch = tool->getCurrentTouch();
    const Vec2 step = touch->getDelta();
    // One axis is enough: a step of (12, 3) closes the grid, while (10, 10) leaves it open because
    // the limit itself does not count.
    if (world.containsPoint(touch->getLocation()) &&
        (std::abs(step.x) > kGridCloseStep || std::abs(step.y) > kGridCloseStep))
        hideGrid();
}

void NailScene::toolEnd(Tool* tool)
{
    setSmearPromptVisiable(true);
    // Once the cotton tool exists, the end of any tool stops the effects, not only that of the
    // remover.
    if ((tool && tool->getToolTag() == "tool_remover") || m_pCottonTool) RVAudioUtil::getInstance()->stopAllEffect();
    // With another index the remover is not the tool in use, and the counts of clean nails no
    // longer matter.
    if (m_nFullHandToolIndex != 1) return;
    const int clean = countNails(&NailItem::getNailCleanSuccess);
    // Two clean nails show that the gesture is understood, so the tip goes for good. The next tool
    // still waits for all five.
    if (clean >= 2) {
        removeSmearPrompt();
        storeFalse(kShowCleanTipKey);
    }
    if (clean == NailHand::kFingerCount) {
        giveCandy();
        loadFullHandTool();
    }
}

void NailScene::toolClick(Tool* tool)
{
    if (!tool) return;
    const std::string& tag = tool->getToolTag();
    // These two tools open the strips of colours. A click on the one whose strip is open closes
    // it; a click on the other swaps the strip and moves the light from one tool to the other.
    if (tag == "pureTool" || tag == "blingTool") {
        const bool pure = tag == "pureTool";
        const SubToolType type = pure ? kSubToolPure : kSubToolBling;
        if (m_nSubToolType == type) {
            hideSubToolPage(false);
        } else {
            showSubToolPage(type);
            // The two tools sit at places 1 and 2 of page 1, so the one not clicked is put back
            // into its resting look.
            if (m_pToolPages) doSmearToolExitUseAnimation(m_pToolPages->getTool(1, pure ? 2 : 1));
            doSmearToolEnterUseAnimation(tool);
        }
    }
    const std::string& target = tool->getToolBean()->targetPath;
    if (target.empty()) {
        // A second click on the same tool closes its grid. The tool is also cleared by hand
        // because hideGrid returns early, without clearing it, when the grid is not visible.
        hideGrid();
    } else if (m_pCurTool == tool) {
        hideGrid();
        m_pCurTool = nullptr;
    } else {
        m_pCurTool = tool;
        m_sGridType = target;
        showGrid();
    }
    // hideSubToolPage resets m_nSubToolType only at the end of its half-second slide. Locking the
    // screen for the same time keeps a second tap from being judged by the old value.
    LmHelper::lockScreen(this);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this] { LmHelper::unlockScreen(this); })));
}

void NailScene::toolCanNotUse(Tool* /*tool*/) {}

// The light on the normal sprite doubles as the mark that the tool is in use. If it is there
// already, nothing is started, so the selected picture is not moved twice. The picture rises to
// height 184 and fades; doSmearToolExitUseAnimation brings it back to 84.
void NailScene::doSmearToolEnterUseAnimation(Tool* tool)
{
    if (!tool || (tool->getToolTag() != "pureTool" && tool->getToolTag() != "blingTool")) return;
    engine::Sprite* normal = tool->getNormalSprite();
    if (!normal || normal->getChildByTag(kToolLightTag)) return;
    if (engine::Sprite* light = engine::Sprite::create(kToolLightPicture)) {
        light->setPosition(centreOf(normal));
        light->setTag(kToolLightTag);
        normal->addChild(light);
    }
    engine::Sprite* select = tool->getSelectSprite();
    if (!select) return;
    select->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.3f, Vec2(select->getPositionX(), 184.0f)),
                              engine::FadeOut::create(0.3f)),
        engine::CallFunc::create([select] { select->setOpacity(0); })));
}

void NailScene::doSmearToolExitUseAnimation(Tool* tool)
{
    if (!tool || (tool->getToolTag() != "pureTool" && tool->getToolTag() != "blingTool")) return;
    engine::Sprite* normal = tool->getNormalSprite();
    engine::Node* light = normal ? normal->getChildByTag(kToolLightTag) : nullptr;
    // No light means the tool was not in use, so hideSubToolPage can pass both tools without
    // checking which one was.
    if (!light) return;
    light->runAction(engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
    engine::Sprite* select = tool->getSelectSprite();
    if (!select) return;
    select->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.3f, Vec2(select->getPositionX(), 84.0f)),
                              engine::FadeIn::create(0.3f)),
        engine::CallFunc::create([select] { select->setOpacity(255); })));
}

// Makes the strip of colours endless by moving the tool at one end to the other as it scrolls. The
// tools' tags run from 1 to the number of children and form a ring, so m_pFirstSubTool and
// m_pLastSubTool can be followed by tag. At most one tool moves in each direction per scroll
// event.
void NailScene::udpateItemPositionAndScale()
{
    if (!m_pSubToolScroll || !m_pFirstSubTool || !m_pLastSubTool) return;
    engine::Node* inner = m_pSubToolScroll->getInnerContainer();
    const int count = static_cast<int>(inner->getChildrenCount());
    if (count <= 0) return;
    const float innerX = inner->getPositionX();
    engine::Director* director = engine::Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const float right = origin.x + director->getVisibleSize().width;
    auto toolTagged = [inner](int tag) { return dynamic_cast<Tool*>(inner->getChildByTag(tag)); };
    // The strip moves right and its first tool has come past the left edge of the screen: a gap is
    // about to open there, and the last tool is placed in front to fill it.
    if (m_fLastInnerX < innerX && m_pFirstSubTool->convertToWorldSpaceAR(Vec2::ZERO).x > origin.x) {
        Tool* moved = m_pLastSubTool;
        moved->setPositionX(m_pFirstSubTool->getPositionX() - m_pFirstSubTool->getContentSize().width - kStripGap);
        m_pFirstSubTool = moved;
        // The new last tool is the one before the moved one in the ring. With 12 tools, moving tag
        // 12 makes 11 the last; moving tag 1 gives 0, which wraps to 12.
        int tag = (moved->getTag() - 1 + count) % count;
        if (tag == 0) tag = count;
        if (Tool* last = toolTagged(tag)) m_pLastSubTool = last;
        engine::log("%s : %s", "udpateItemPositionAndScale",
                    ("change " + std::to_string(moved->getTag()) + " to first").c_str());
    }
    // The mirror case: the strip moves left, and the first tool goes behind the last. Here the
    // ring wraps from the highest tag back to 1.
    if (m_fLastInnerX > innerX && m_pLastSubTool->convertToWorldSpaceAR(Vec2::ZERO).x < right) {
        Tool* moved = m_pFirstSubTool;
        moved->setPositionX(m_pLastSubTool->getPositionX() + m_pLastSubTool->getContentSize().width + kStripGap);
        m_pLastSubTool = moved;
        const int tag = moved->getTag() < count ? moved->getTag() + 1 : 1;
        if (Tool* first = toolTagged(tag)) m_pFirstSubTool = first;
        engine::log("%s : %s", "udpateItemPositionAndScale",
                    ("change " + std::to_string(moved->getTag()) + " to last").c_str());
    }
}

// ---- smear prompt ----

void NailScene::showSmearPrompt(const Vec2& from, const Vec2& to)
{
    // The tag allows one hand at a time; a second request leaves the running one alone.
    if (getChildByTag(kSmearPromptTag)) return;
    engine::Sprite* hand = engine::Sprite::create(kSmearPromptPicture);
    if (!hand) {
        engine::log("NailScene: no prompt picture %s", kSmearPromptPicture);
        return;
    }
    hand->setAnchorPoint(Vec2(0.0f, 1.0f));
    hand->setPosition(from);
    addChild(hand, kSmearPromptZ, kSmearPromptTag);
    // One round takes 2.5 seconds. The hand glides to the target in one, jumps back, stays unseen
    // for one and a half, and then appears at the start again.
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(1.0f, to), engine::MoveTo::create(0.0f, from), engine::FadeOut::create(0.0f),
        engine::DelayTime::create(1.5f), engine::FadeIn::create(0.0f))));
}

void NailScene::removeSmearPrompt()
{
    if (engine::Node* hand = getChildByTag(kSmearPromptTag)) hand->removeFromParent();
}

void NailScene::setSmearPromptVisiable(bool visible)
{
    engine::Node* hand = getChildByTag(kSmearPromptTag);
    if (!hand) return;
    hand->setVisible(visible);
    // Pausing along with hiding lets the hand go on from where it stopped instead of moving
    // unseen.
    if (visible)
        hand->resume();
    else
        hand->pause();
}

// ---- cotton eraser tray ----

void NailScene::initRemover()
{
    m_pRemoverTable = engine::Sprite::create("content/public/table_sub.png");
    // An empty sprite takes the place of a missing picture, so the methods that show and hide the
    // tray need no null test after this call.
    if (!m_pRemoverTable) m_pRemoverTable = engine::Sprite::create();
    m_pRemoverTable->setAnchorPoint(Vec2(0.0f, 0.5f));
    m_pRemoverTable->setPosition(lumoFramework::LFVec2(Vec2(0.0f, kTrayY), false, false));
    getContentLayer()->addChild(m_pRemoverTable, 49);

    m_pCottonTool = Tool::create("content/Nail/tools/cotton_d.png", "", "content/Nail/tools/cotton_s.png");
    if (!m_pCottonTool) return;
    ToolManager* manager = ToolManager::getInstance();
    // The effects and the logic are attached before setLogicData hands over the brush and sounds,
    // and the tool is registered only when it is complete and lies on the tray.
    m_pCottonTool->setDefaultState(manager->addDefaultEffect("Default_2"));
    m_pCottonTool->setBeforeState(manager->addBeforeEffect("Before_3"));
    m_pCottonTool->setUsingState(manager->addUsingEffect("UsingShadow_3"));
    m_pCottonTool->setAfterState(manager->addAfterEffect("After_ClipNail"));
    m_pCottonTool->setClickState(manager->addClickEffect("Click_3"));
    m_pCottonTool->setLogicCode(manager->addLogic("NailRemoverLogic_1"));
    m_pCottonTool->setResponsePoint(kCottonPoint);
    m_pCottonTool->setDragPoint(kCottonPoint);
    m_pCottonTool->getNormalSprite()->setPosition(kCottonSpritePosition);
    ToolBean bean;
    bean.model = m_pModel;
    bean.brushPath = "content/brush/solid_brush_48.png";
    bean.soundLoop = "sounds/tool/cotton_use.mp3";
    bean.soundClick = "sounds/tool/select1.mp3";
    m_pCottonTool->setLogicData(bean);
    m_pCottonTool->setPosition(kCottonOnTray);
    m_pRemoverTable->addChild(m_pCottonTool);
    manager->registerTool(m_pCottonTool);
    auto* logic = dynamic_cast<NailRemoverLogic_1*>(m_pCottonTool->getLogic());
    // Ties the cotton to the nail in design, if there is one. onNailItemClicked repeats this for
    // each nail tapped later, as the tray is built only once.
    if (logic && m_pCurrentNail) logic->setSmearNode(m_pCurrentNail->getSmearNode());
}

void NailScene::showRemoverTable()
{
    if (!m_pRemoverTable) initRemover();
    // A tray built just now is already visible and in place, so the slide is only for one that was
    // hidden before.
    if (m_pRemoverTable->isVisible()) return;
    engine::Sprite* tray = m_pRemoverTable;
    // The slide aims at plain coordinates. The callback then sets the point given by LFVec2, the
    // same one initRemover uses, so the tray rests exactly where it was built.
    tray->runAction(engine::Sequence::create(
        engine::Show::create(), engine::MoveTo::create(0.15f, Vec2(0.0f, kTrayY)), engine::CallFunc::create([tray] {
            tray->setPosition(lumoFramework::LFVec2(Vec2(0.0f, kTrayY), false, false));
        })));
}

void NailScene::hideRemoverTable()
{
    if (!m_pRemoverTable) initRemover();
    if (!m_pRemoverTable->isVisible()) return;
    engine::Sprite* tray = m_pRemoverTable;
    const float width = tray->getContentSize().width;
    // The tray's anchor is on its left side, so moving it to minus its own width puts it just
    // beyond the left edge before it is hidden.
    tray->runAction(engine::Sequence::create(engine::MoveTo::create(0.15f, Vec2(-width, kTrayY)),
                                             engine::Hide::create(), engine::CallFunc::create([tray, width] {
                                                 tray->setPosition(
                                                     lumoFramework::LFVec2(Vec2(-width, kTrayY), false, false));
                                             })));
}

// ---- brush-size slider ----

void NailScene::initSlider()
{
    m_pSliderNode = LmHelper::loadCSB(kSliderLayout);
    if (!m_pSliderNode) {
        engine::log("NailScene: no slider layout %s", kSliderLayout);
        // An empty node keeps showSlider and hideSlider working without the layout. They then have
        // no timeline and switch only the visibility.
        m_pSliderNode = engine::Node::create();
    }
    getUILayer()->addChild(m_pSliderNode, 2147483647);
    m_pSliderTimeline = LmHelper::getActionTimeLine(kSliderLayout, m_pSliderNode);
    if (m_pSliderTimeline) m_pSliderNode->runAction(m_pSliderTimeline);
    if (auto* slider = StudioLayer::findViewByName<engine::ui::Slider>(m_pSliderNode, "slider")) {
        slider->addEventListener(
            [this](engine::Ref* sender, engine::ui::Slider::EventType type) { onSliderSlided(sender, type); });
    }
}

void NailScene::showSlider()
{
    if (!m_pSliderNode) initSlider();
    m_pSliderNode->setVisible(true);
    if (!m_pSliderTimeline) return;
    engine::editor::Timeline* timeline = m_pSliderTimeline;
    // Until the slider has been used once, the opening animation is followed by a looping hint.
    // onSliderSlided turns the flag off for good.
    if (store()->getBoolForKey(kShowHintKey, true)) {
        timeline->setLastFrameCallFunc([timeline] {
            timeline->clearLastFrameCallFunc();
            timeline->play("hint", true);
        });
    }
    timeline->play("in", false);
}

void NailScene::hideSlider()
{
    if (!m_pSliderNode) initSlider();
    if (!m_pSliderTimeline) {
        m_pSliderNode->setVisible(false);
        return;
    }
    engine::editor::Timeline* timeline = m_pSliderTimeline;
    engine::Node* node = m_pSliderNode;
    // The node may disappear only after the closing animation, so hiding waits for its last frame.
    // Setting this callback also replaces a hint that showSlider may have left waiting.
    timeline->setLastFrameCallFunc([timeline, node] {
        timeline->clearLastFrameCallFunc();
        node->setVisible(false);
    });
    timeline->play("out", false);
}

void NailScene::onSliderSlided(engine::Ref* sender, engine::ui::Slider::EventType type)
{
    // Any event of the slider counts as having understood it, so the hint is dropped and the
    // looping animation returns to its default.
    storeFalse(kShowHintKey);
    if (m_pSliderTimeline) m_pSliderTimeline->play("default", true);
    auto* slider = dynamic_cast<engine::ui::Slider*>(sender);
    if (!slider) return;
    auto* icon = StudioLayer::findViewByName<engine::Sprite>(slider, "icon");
    switch (type) {
    case engine::ui::Slider::EventType::ON_SLIDEBALL_DOWN: {
        if (icon) icon->setTexture("assets_ld/nail/btn_adjust_s.png");
        // The preview of the brush size is made anew for each drag. One left from before is
        // removed first, so two never overlap.
        if (m_pSizePrompt) m_pSizePrompt->removeFromParent();
        m_pSizePrompt = engine::Sprite::create("content/Nail/sizerompt.png");
        if (m_pSizePrompt) {
            if (m_pCurrentNail) m_pSizePrompt->setPosition(worldCentreOf(m_pCurrentNail));
            m_pSizePrompt->setScale(slider->getPercent() / 100.0f);
            getUILayer()->addChild(m_pSizePrompt, 0);
        }
        break;
    }
    case engine::ui::Slider::EventType::ON_SLIDEBALL_UP:
        if (icon) icon->setTexture("assets_ld/nail/btn_adjust_d.png");
        if (m_pSizePrompt) m_pSizePrompt->removeFromParent();
        m_pSizePrompt = nullptr;
        break;
    case engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED: {
        // The brush never gets smaller than a fifth of its size. A position of 7 is moved to 20,
        // which gives a scale of 0.2 for the brush, the icon and the preview, with the icon at a
        // fifth of the slider's width.
        if (slider->getPercent() < 21) slider->setPercent(20);
        const float scale = slider->getPercent() / 100.0f;
        if (icon) {
            const engine::Size& size = slider->getContentSize();
            icon->setPosition(Vec2(scale * size.width, size.height / 2.0f));
            icon->setScale(scale);
        }
        ToolManager::getInstance()->setBrushScale(scale);
        if (m_pSizePrompt) m_pSizePrompt->setScale(scale);
        break;
    }
    case engine::ui::Slider::EventType::ON_SLIDEBALL_CANCEL:
        break;
    }
}

// ---- photo button ----

void NailScene::initPhotoBtn()
{
    m_pPhotoButton = engine::ui::Button::create(kPhotoButtonPicture, "", "");
    if (!m_pPhotoButton) return;
    m_pPhotoButton->setName(kPhotoButtonName);
    m_pPhotoButton->setAnchorPoint(Vec2(0.5f, 0.0f));
    m_pPhotoButton->addTouchEventListener([this](engine::Ref* sender, TouchType type) { uiClick(sender, type); });
    // The anchor is at the bottom centre, so a height of minus the button's own places it just
    // below the screen, from where showPhotoBtn slides it up.
    m_pPhotoButton->setPosition(lumoFramework::LFVec2(
        Vec2(lumoFramework::SCREEN_SIZE.width * 0.5f, -m_pPhotoButton->getContentSize().height), false, false));
    m_pPhotoButton->setVisible(false);
    getUILayer()->addChild(m_pPhotoButton, 0);
}

void NailScene::showPhotoBtn()
{
    // Nails cannot be tapped while the photo is offered; hidePhotoBtn turns them on again. The
    // button's visibility is also what uiClick tests to let "btn_next" go on to the cake scene.
    if (m_pNailHand) m_pNailHand->setEventEnable(false);
    if (m_pButtonLayer) m_pButtonLayer->showPreview();
    if (!m_pPhotoButton) return;
    m_pPhotoButton->runAction(engine::Sequence::create(
        engine::Show::create(),
        engine::MoveTo::create(
            0.3f, lumoFramework::LFVec2(Vec2(lumoFramework::SCREEN_SIZE.width * 0.5f, 100.0f), false, false))));
}

void NailScene::hidePhotoBtn()
{
    if (m_pNailHand) m_pNailHand->setEventEnable(true);
    if (!m_pPhotoButton) return;
    const Vec2 hidden = lumoFramework::LFVec2(
        Vec2(lumoFramework::SCREEN_SIZE.width * 0.5f, -m_pPhotoButton->getContentSize().height), false, false);
    // Hidden only after the slide, so until then "btn_next" still counts the hand as finished.
    m_pPhotoButton->runAction(engine::Sequence::create(engine::MoveTo::create(0.3f, hidden), engine::Hide::create()));
}

void NailScene::showCaptureAnimation()
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::LayerColor* flash =
        engine::LayerColor::create(engine::Color4B(255, 255, 255, 180), visible.width, visible.height);
    flash->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Colour layers ignore their anchor by default. With that turned off, the position means the
    // middle, and the flash covers the visible area.
    flash->setIgnoreAnchorPointForPosition(false);
    flash->setPosition(Vec2(visible.width * 0.5f, visible.height * 0.5f));
    getUILayer()->addChild(flash, 0);
    flash->setVisible(false);
    // Off until the callback below turns it on again, so a second tap cannot start another flash
    // and open the album twice.
    if (m_pPhotoButton) m_pPhotoButton->setTouchEnabled(false);
    // The album opens after the flash has left, from the scene, which outlives it.
    flash->runAction(engine::Sequence::create(engine::Blink::create(0.35f, 2), engine::CallFunc::create([this] {
                                                  if (m_pNailHand)
                                                      NailPhotoLayer::show(m_pNailHand->allFingers(), nullptr);
                                                  if (m_pPhotoButton) m_pPhotoButton->setTouchEnabled(true);
                                              }),
                                              engine::RemoveSelf::create()));
}

// ---- single-finger design ----

void NailScene::initModel()
{
    m_pNailHand = NailHand::create();
    if (!m_pNailHand) return;
    // The hand reports taps on its nails, and onNailItemClicked turns each into a single-finger
    // design.
    m_pNailHand->setNailTouchCallback(
        [this](NailHand::FingerType finger, NailItem* nail) { onNailItemClicked(finger, nail); });
    m_pNailHand->setScale(kHandScale);
    addChild(m_pNailHand);
}

void NailScene::replaceModel() {}

void NailScene::runHandZoom(NailItem* nail, float particleScale, float scale, float angle, const Vec2& position)
{
    engine::Node* particle = celebrationParticle();
    // The particle has no parent until the first step of the sequence runs. This reference keeps
    // it alive until then, and the step releases it after adding it to the nail.
    if (particle) particle->retain();
    // The bar is off for the full second, half of it waiting and half of it moving, so no button
    // can start another zoom meanwhile.
    if (m_pButtonLayer) m_pButtonLayer->setEventEnable(false);
    m_pNailHand->runAction(engine::Sequence::create(
        engine::CallFunc::create([nail, particle, particleScale] {
            if (!particle) return;
            if (nail) {
                const engine::Size& size = nail->getContentSize();
                particle->setPosition(Vec2(size.width / 2.0f - 50.0f, size.height / 2.0f));
                particle->setScale(particleScale);
                nail->addChild(particle, 100);
            }
            particle->release();
        }),
        engine::DelayTime::create(0.5f),
        engine::Spawn::create(engine::ScaleTo::create(0.5f, scale), engine::RotateTo::create(0.5f, angle),
                              engine::MoveTo::create(0.5f, position)),
        engine::CallFunc::create([this] {
            if (m_pButtonLayer) m_pButtonLayer->setEventEnable(true);
        })));
}

void NailScene::onNailItemClicked(NailHand::FingerType finger, NailItem* nail)
{
    if (!nail || !m_pNailHand) return;
    const float angle = zoomAngle(finger);
    // Where the nail would be at the end of the zoom, measured on the hand itself.
    m_pNailHand->setRotation(angle);
    m_pNailHand->setScale(kZoomScale);
    engine::Sprite* bottom = nail->getBottom();
    const Vec2 nailPoint = bottom ? worldCentreOf(bottom) : worldCentreOf(nail);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // How far the nail would be from its target, the point kZoomRaise above the middle of the
    // screen. If the nail would land at (500, 700) and the target is (320, 668), the offset is
    // (180, 32), and a hand at (0, 0) moves to (-180, -32).
    const Vec2 offset = nailPoint - Vec2(visible.width * 0.5f, visible.height * 0.5f + kZoomRaise);
    // The trial rotation and scale are undone within the same call, before a frame is drawn, so
    // the player sees only the animated zoom.
    m_pNailHand->setRotation(0.0f);
    m_pNailHand->setScale(kHandScale);
    runHandZoom(nail, 4.5f, kZoomScale, angle, m_pNailHand->getPosition() - offset);

    // Set before the two calls that follow, because the tool pages and the tray take the canvas of
    // the current nail.
    m_pCurrentNail = nail;
    enterSingleFingerDesign();
    if (!m_pRemoverTable) initRemover();
    if (m_pCottonTool) {
        if (auto* logic = dynamic_cast<NailRemoverLogic_1*>(m_pCottonTool->getLogic()))
            logic->setSmearNode(nail->getSmearNode());
    }
    if (engine::ui::Button* next = barButton("btn_next")) next->setVisible(true);
    // After an earlier nail the button is still named "btn_done". It becomes "next" again because
    // the design starts on page 1.
    if (engine::ui::Button* done = swapBarButton("btn_done", "btn_next", UIButtonLayer::kNextPicture))
        done->setVisible(true);
}

void NailScene::enterSingleFingerDesign()
{
    engine::Node* save = barSaveNode();
    if (save && !save->isVisible()) {
        save->setVisible(true);
        // The circling particle points to the save node until something has been collected once.
        if (!store()->getBoolForKey(kClickedCollectKey, false)) {
            if (engine::ParticleSystem* particle = engine::ParticleSystem::create("particle/integralWall.plist")) {
                particle->setName("particle");
                particle->setPosition(Vec2(46.0f, 90.0f));
                save->addChild(particle);
                engine::BezierConfig down{Vec2(105.0f, 90.0f), Vec2(105.0f, 0.0f), Vec2(46.0f, 0.0f)};
                engine::BezierConfig up{Vec2(-15.0f, 0.0f), Vec2(-12.0f, 90.0f), Vec2(46.0f, 90.0f)};
                particle->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::BezierTo::create(0.6f, down), engine::BezierTo::create(0.6f, up))));
            }
        }
    }
    m_bInSingleFingerDesign = true;
    // During a design the map button leads back to the hand instead of to the hub.
    // exitSingleFingerDesign swaps it back.
    swapBarButton("btn_map", "btn_back", UIButtonLayer::kBackPicture);
    ToolManager::getInstance()->setShouldSavedTool(true);
    // Several fingers are allowed only during a design; exitSingleFingerDesign turns this off
    // again.
    RVSystemFunction().setMultipleTouchEnabled(true);
    if (!m_pDesignTable) {
        m_pDesignTable = engine::Sprite::create("content/public/table.png");
        if (!m_pDesignTable) m_pDesignTable = engine::Sprite::create();
        m_pDesignTable->setPosition(
            lumoFramework::LFVec2(Vec2(lumoFramework::SCREEN_SIZE.width * 0.5f, -200.0f), false, false));
        // The cotton tray lies at 49 and the strip table at 50 in the same layer, so the strips
        // rise from behind this table.
        getContentLayer()->addChild(m_pDesignTable, 51);
    }
    m_pDesignTable->setVisible(true);
    // The pages are loaded once and kept for later nails, so the spoken introduction is heard only
    // with the first.
    if (!m_pToolPages) {
        m_pToolPages = loadTools(kDesignToolTable, 250, 10);
        if (m_pToolPages) {
            m_pToolPages->setIndicate("content/public/point_2.png", "content/public/point_1.png");
            m_pToolPages->setAnchorPoint(Vec2(0.5f, 0.0f));
            m_pToolPages->setPosition(Vec2(m_pDesignTable->getContentSize().width * 0.5f, 200.0f));
            m_pDesignTable->addChild(m_pToolPages, 50);
            playSound("sounds/voice/nail_leadinline2.mp3");
        }
    }
    if (m_pToolPages) {
        // Each nail starts on the first page, whatever page the last one ended on.
        m_pToolPages->setPage(1);
        m_pToolPages->setVisible(true);
    }
    hideGrid();
    if (engine::ui::CheckBox* shrink = gridCheckBox()) shrink->setSelected(false);
    m_pDesignTable->runAction(engine::EaseBounceOut::create(
        engine::MoveTo::create(0.5f, Vec2(lumoFramework::SCREEN_SIZE.width * 0.5f, 0.0f))));
}

void NailScene::exitSingleFingerDesign()
{
    // Undoes enterSingleFingerDesign: the hand shrinks back to its place, the bar returns to its
    // names for the whole hand, and the table slides out. The grid then shows rings again.
    m_bInSingleFingerDesign = false;
    if (m_pNailHand) runHandZoom(m_pCurrentNail, 4.0f, kHandScale, 0.0f, Vec2::ZERO);
    if (m_pNailHand) m_pNailHand->setEventEnable(true);
    ToolManager::getInstance()->clearSavedTool();
    if (engine::ui::CheckBox* shrink = gridCheckBox()) {
        shrink->setSelected(false);
        shrink->setVisible(true);
    }
    swapBarButton("btn_back", "btn_map", UIButtonLayer::kMapPicture);
    RVSystemFunction().setMultipleTouchEnabled(false);
    if (engine::ui::Button* done = swapBarButton("btn_next", "btn_done", UIButtonLayer::kDonePicture))
        done->setVisible(true);
    if (m_pDesignTable) {
        m_pDesignTable->runAction(
            engine::Sequence::create(engine::EaseBounceOut::create(engine::MoveTo::create(
                                         0.5f, Vec2(lumoFramework::SCREEN_SIZE.width * 0.5f, -200.0f))),
                                     engine::CallFunc::create([this] {
                                         m_pDesignTable->setVisible(false);
                                         // The nail is forgotten only when the slide has ended, as
                                         // runHandZoom still adds its particle to it. Until then
                                         // "btn_done" takes the hand as still being in design.
                                         m_pCurrentNail = nullptr;
                                         if (m_pToolPages) m_pToolPages->setVisible(true);
                                     })));
    }
    hideSubToolPage(true);
    m_sGridType = "ring";
    showGrid();
}

// Sets the surroundings for each page of design tools. Pages 1 and 2 have the cotton tray and keep
// the tool in hand; page 3 has neither and shows "done" instead of "next". The tool held on the
// old page is dropped first.
void NailScene::pageChange(long page)
{
    ToolManager* manager = ToolManager::getInstance();
    manager->clearSavedTool();
    // The painting prompt goes with the patterns, so it is taken off the nail on every page but 2.
    if (page != 2 && m_pCurrentNail) m_pCurrentNail->removeSmearPrompt(false);
    if (page < 3) {
        showRemoverTable();
        manager->setShouldSavedTool(true);
        // The strips of colours belong to page 1. The tray stays, because page 2 needs it too.
        if (page == 2) hideSubToolPage(false);
    } else {
        hideRemoverTable();
        manager->setShouldSavedTool(false);
    }
    hideGrid();
    if (page == 3)
        swapBarButton("btn_next", "btn_done", UIButtonLayer::kDonePicture);
    else
        swapBarButton("btn_done", "btn_next", UIButtonLayer::kNextPicture);
}

// ---- item grid ----

void NailScene::initGridAndAdapter()
{
    // Builds only what does not exist yet, so it can be called again. The grid ends up hidden, and
    // the next showGrid therefore loads its items and plays the opening animation.
    if (!m_pGridView) {
        if (!m_pGridLayer) {
            m_pGridLayer = StudioLayer::createWithCSB(kGridLayout);
            if (m_pGridLayer) {
                m_pGridLayer->setCheckBoxCallback([this](engine::Ref* sender, engine::ui::CheckBox::EventType type) {
                    onCheckBoxClick(sender, type);
                });
                getUILayer()->addChild(m_pGridLayer, 100);
            }
        }
        engine::Node* table =
            m_pGridLayer ? StudioLayer::findViewByName<engine::Node>(m_pGridLayer->getRootNode(), kGridTable) : nullptr;
        if (table) {
            const engine::Size size = table->getContentSize();
            m_pGridView = GridView::create(engine::Size(size.width + 10.0f, size.height - 20.0f));
        } else {
            engine::log("NailScene: no \"%s\" in %s: no item grid", kGridTable, kGridLayout);
        }
        // The view is created only when the table was found, so the table can be used here without
        // another test.
        if (m_pGridView) {
            const engine::Size size = table->getContentSize();
            m_pGridView->setIgnoreAnchorPointForPosition(false);
            m_pGridView->setAnchorPoint(Vec2(0.5f, 0.5f));
            m_pGridView->setPosition(Vec2(size.width * 0.5f - 15.0f, size.height * 0.5f));
            table->addChild(m_pGridView);
            m_pGridView->setDirection(GridView::VERTICAL, 1);
            m_pGridView->setVSpace(10);
            m_pGridView->setOnItemClick([this](GridView* grid, long n) { itemClick(grid, n); });
        }
        if (engine::ui::CheckBox* shrink = gridCheckBox()) shrink->setSelected(false);
    }
    if (!m_pAdapter && m_pGridView) {
        UQCAdapter* adapter = UQCAdapter::createWithFiles(m_pGridView, kChooseMark);
        adapter->setSelectedZorder(-1);
        // Held by the scene from here on and released in the destructor.
        adapter->retain();
        m_pAdapter = adapter;
    }
    if (m_pGridView) m_pGridView->setVisible(false);
}

void NailScene::showGrid()
{
    if (!m_pGridView) return;
    // A hidden grid is filled first and then opened. The jump to the bottom and the slow scroll
    // back to the top let the player see that the list goes on.
    if (!m_pGridView->isVisible()) {
        changeGridDataSuitble(m_sGridType);
        if (engine::editor::Timeline* timeline = m_pGridLayer->getActionTimeLine())
            timeline->play(kGridInAnimation, false);
        m_pGridView->setVisible(true);
        m_pGridView->scrollToRightAndBottom(0.0f, true);
        m_pGridView->scrollToLeftAndTop(0.5f, true);
        if (engine::ui::CheckBox* shrink = gridCheckBox()) shrink->setVisible(true);
        return;
    }
    // A visible grid slides aside, changes its items and slides back. A call during the slide
    // starts no second one, and the type is read only when the grid is aside, so a type set before
    // that moment is the one that appears.
    if (m_bGridSwapping) return;
    m_bGridSwapping = true;
    m_pGridView->runAction(
        engine::Sequence::create(engine::MoveBy::create(0.15f, Vec2(150.0f, 0.0f)),
                                 engine::CallFunc::create([this] { changeGridDataSuitble(m_sGridType); }),
                                 engine::MoveBy::create(0.15f, Vec2(-150.0f, 0.0f)), engine::CallFunc::create([this] {
                                     m_pGridView->scrollToLeftAndTop(0.1f, true);
                                     m_bGridSwapping = false;
                                 })));
}

void NailScene::hideGrid()
{
    if (!m_pGridView || !m_pGridView->isVisible()) return;
    if (engine::ui::CheckBox* shrink = gridCheckBox()) {
        // A folded grid is closed by its own animation, since the usual one starts from the open
        // position.
        const bool folded = shrink->isSelected() && shrink->isVisible();
        if (engine::editor::Timeline* timeline = m_pGridLayer->getActionTimeLine())
            timeline->play(folded ? kGridFoldedOutAnimation : kGridOutAnimation, false);
        shrink->setVisible(false);
    }
    m_pGridView->setVisible(false);
    // With no current tool, the next touch or click on the same tool counts as new and opens its
    // grid again.
    m_pCurTool = nullptr;
}

// The icons are named "icon" and remembered by type. emplace keeps an entry that is already there,
// so a repeated load returns new icons but does not replace the stored ones.
engine::Vector<engine::Node*> NailScene::loadIconData(const std::string& type)
{
    engine::Vector<engine::Node*> icons = loadNumberedIcons(getIconPath(type), kIconScale);
    for (engine::Node* icon : icons) icon->setName("icon");
    m_mIconData.emplace(type, icons);
    return icons;
}

void NailScene::changeGridData(const std::string& type)
{
    NailLayer::changeGridData(type);
}

void NailScene::changeGridDataSuitble(const std::string& type)
{
    changeGridData(type);
}

// Applies a picked item to the hand or to the nail in design; the grid's current type tells which.
// Item 3 of the type "ring" is the picture content/Nail/ring/3.png and has the credit key "ring3".
void NailScene::itemClick(GridView* /*grid*/, long n)
{
    if (!m_pAdapter) return;
    const std::string category = m_pAdapter->getType();
    const std::string path = "content/Nail/" + category + "/" + std::to_string(n) + ".png";
    const std::string entry = category + std::to_string(n);
    // An item whose picture does not load is left alone: a pattern would paint what the canvas showed before.
    if (category != "nail" && !engine::TextureCache::getInstance()->addImage(path)) {
        engine::log("NailScene: the %s picture %s does not load; the pick is skipped", category.c_str(), path.c_str());
        return;
    }
    // An item pays its candy only the first time it is picked in this scene.
    if (!m_mUsedItems.count(entry)) {
        m_mUsedItems[entry] = true;
        giveCandy();
    }
    static const char* const kVoices[] = {"great_choice.mp3",    "stunning.mp3",        "classy.mp3", "charming.mp3",
                                          "love_it_so_much.mp3", "you're_a_genius.mp3", "perfect.mp3"};
    const int pick = std::abs(LmHelper::randomI(0, 6)) % 7;
    RVAudioUtil::getInstance()->playModelEffect(std::string("sounds/voice/") + kVoices[pick], 4.0f);
    engine::Node* particle = celebrationParticle();
    if (category == "ring") {
        if (m_pNailHand) {
            if (particle) {
                const engine::Size& size = m_pNailHand->getContentSize();
                particle->setPosition(Vec2(size.width * 0.5f - 150.0f, size.height * 0.5f));
                m_pNailHand->addChild(particle, 100);
            }
            m_pNailHand->setRing(path);
        }
    } else if (category == "nail") {
        // A shape is applied by its number alone, which is why "nail" is left out of the picture
        // test above. The first pick also ends the first visit, so later visits offer to skip the
        // care steps.
        changeNailShap(static_cast<int>(n));
        storeFalse(kFirstEnterKey);
    } else if (category == "pattern") {
        // A pattern is painted, not placed. It needs the tool that opened the grid, still held in
        // m_pCurTool, and a nail to paint on.
        auto* painter = m_pCurTool ? dynamic_cast<NailLogic_1*>(m_pCurTool->getLogic()) : nullptr;
        if (painter && m_pCurrentNail) {
            // Powder is turned off so that the brush paints with the picture set as its target, on
            // the canvas of the nail in design.
            painter->setPowderEnable(false);
            painter->setSmearNode(m_pCurrentNail->getSmearNode());
            painter->setPatternTarget(path);
            m_pCurrentNail->showSmearPrompt();
        } else {
            engine::log("NailScene: no pattern tool or nail for %s", path.c_str());
        }
    } else if (category == "sticker" || category == "deco") {
        // Stickers and decorations go onto the nail at once, so a tool still held is put down
        // first.
        ToolManager::getInstance()->clearSavedTool();
        if (m_pCurrentNail) {
            if (category == "sticker")
                m_pCurrentNail->addSticker(path);
            else
                m_pCurrentNail->addDecorate(path);
        } else {
            engine::log("NailScene: no nail in design for %s", path.c_str());
        }
    }
    m_pAdapter->setChoose(n);
    playSound(kClickSound);
}

void NailScene::changeNailShap(int shape)
{
    // The first shape opens the way on: the next button appears, and the nails can be tapped for
    // their single designs. The shape applies to each finger alike.
    if (engine::ui::Button* next = barButton("btn_next")) next->setVisible(true);
    if (!m_pNailHand) return;
    m_pNailHand->setEventEnable(true);
    for (NailItem* nail : m_pNailHand->allFingers()) nail->updateNailShape(shape);
}

void NailScene::itemClickAddVoice()
{
    static const char* const kLines[] = {"nice_choice.mp3", "it_fits_me_perfectly.mp3", "splendid.mp3",
                                         "gorgeous.mp3",    "my_favourite_color_2.mp3", "wow_stunning.mp3"};
    const int pick = std::abs(LmHelper::randomI(0, 5)) % 6;
    RVAudioUtil::getInstance()->playModelEffect(std::string("sounds/voice/") + kLines[pick], 4.0f);
}

// ---- colour strips ----

void NailScene::showSubToolPage(SubToolType type)
{
    playSound(kStripSound);
    showRemoverTable();
    showSlider();
    // Asking for the strip that is already open closes it. hideSubToolPage then also puts away the
    // slider shown just above.
    if (m_pSubToolTable && m_pSubToolTable->isVisible() && m_nSubToolType == type) {
        hideSubToolPage(false);
        return;
    }
    const float half = lumoFramework::SCREEN_SIZE.width * 0.5f;
    if (!m_pSubToolTable) {
        m_pSubToolTable = engine::Sprite::create(kStripTablePicture);
        if (!m_pSubToolTable) {
            engine::log("NailScene: no strip table %s", kStripTablePicture);
            m_pSubToolTable = engine::Sprite::create();
        }
        m_pSubToolTable->setPosition(lumoFramework::LFVec2(Vec2(half, -200.0f), false, false));
        m_pSubToolTable->setVisible(false);
        getContentLayer()->addChild(m_pSubToolTable, 50);
    }
    if (!m_pSubToolScroll) {
        m_pSubToolScroll =
            ToolScrollControl::create(engine::Size(engine::Director::getInstance()->getVisibleSize().width, 250.0f));
        if (!m_pSubToolScroll) return;
        m_pSubToolScroll->setAnchorPoint(Vec2(0.5f, 0.0f));
        m_pSubToolTable->addChild(m_pSubToolScroll, 50);
        // The order matters: the strip compares the container's new position with the stored one
        // to find the direction of the scroll, so the position is stored only afterwards.
        m_pSubToolScroll->addEventListener([this](engine::Ref*, engine::ui::ScrollView::EventType) {
            udpateItemPositionAndScale();
            m_fLastInnerX = m_pSubToolScroll->getInnerContainer()->getPositionX();
        });
    }
    const float tableWidth = m_pDesignTable ? m_pDesignTable->getContentSize().width : half * 2.0f;
    m_pSubToolScroll->setPosition(Vec2(tableWidth * 0.5f, type == kSubToolPure ? 200.0f : 217.0f));
    // The manager has to forget the old tools before the strip drops them, or it would keep
    // pointers to tools that may be gone.
    for (Tool* old : m_pSubToolScroll->getTools()) ToolManager::getInstance()->unregisterTool(old);
    m_pSubToolScroll->clearTools();
    const std::vector<Tool*> tools = createSubTools(type == kSubToolPure);
    for (Tool* tool : tools) m_pSubToolScroll->addTool(tool);
    engine::ui::Layout* inner = m_pSubToolScroll->getInnerContainer();
    // The container gets a fixed width, and the tools move half of it to the right while the
    // container moves half of it to the left. With a width of 2000, a tool at 100 goes to 1100 and
    // the container to -1000: it looks unmoved, yet the strip can now scroll both ways.
    const engine::Size innerSize(kStripInnerWidth, m_pSubToolScroll->getInnerContainerSize().height);
    m_pSubToolScroll->setInnerContainerSize(innerSize);
    const int count = static_cast<int>(tools.size());
    // The ends of the ring, found by tag. An empty strip has none, and udpateItemPositionAndScale
    // then does nothing.
    m_pFirstSubTool = count > 0 ? dynamic_cast<Tool*>(inner->getChildByTag(1)) : nullptr;
    m_pLastSubTool = count > 0 ? dynamic_cast<Tool*>(inner->getChildByTag(count)) : nullptr;
    for (engine::Node* child : inner->getChildren())
        child->setPositionX(child->getPositionX() + innerSize.width * 0.5f);
    m_pSubToolScroll->setInnerContainerPosition(Vec2(-innerSize.width * 0.5f, 0.0f));
    // Read again after the move, so the first scroll event is not taken for a jump of half the
    // width.
    m_fLastInnerX = inner->getPositionX();
    m_nSubToolType = type;
    m_pSubToolTable->setVisible(true);
    // A strip still sliding out would otherwise hide the table and clear the type at its end,
    // after the new strip has been set.
    m_pSubToolTable->stopAllActions();
    m_pSubToolTable->runAction(engine::EaseBounceOut::create(engine::MoveTo::create(0.5f, Vec2(half, 150.0f))));
}

// Slides the strip table out, hides the slider and puts both strip tools back to rest. The tray
// goes too only when the nail's design is left. If no strip was ever opened, there is nothing to
// do after the sound.
void NailScene::hideSubToolPage(bool withRemover)
{
    playSound(kStripSound);
    if (!m_pSubToolTable) return;
    if (withRemover) hideRemoverTable();
    hideSlider();
    if (m_pToolPages) {
        doSmearToolExitUseAnimation(m_pToolPages->getTool(1, 1));
        doSmearToolExitUseAnimation(m_pToolPages->getTool(1, 2));
    }
    ToolManager::getInstance()->clearSavedTool();
    engine::Sprite* table = m_pSubToolTable;
    table->stopAllActions();
    table->runAction(engine::Sequence::create(engine::EaseBounceOut::create(engine::MoveTo::create(
                                                  0.5f, Vec2(lumoFramework::SCREEN_SIZE.width * 0.5f, -200.0f))),
                                              engine::CallFunc::create([this, table] {
                                                  table->setVisible(false);
                                                  // The type is kept until the slide ends, so the
                                                  // strip counts as open while it is still on the
                                                  // screen.
                                                  m_nSubToolType = kSubToolNone;
                                              })));
}

// The table of tints sets the number of pure colours, and the number of pictures in the glitter
// folder that of glitters. A tool that cannot be made is left out, so the list may be shorter than
// the count.
std::vector<Tool*> NailScene::createSubTools(bool pure)
{
    std::vector<Tool*> tools;
    int count = 0;
    if (pure) {
        parsePureColor();
        count = static_cast<int>(m_vHSBs.size());
    } else {
        count = FileUtility::getImgFileCount(kGlitterFolder);
    }
    for (int i = 0; i < count; ++i) {
        if (Tool* tool = createTool(i, pure)) tools.push_back(tool);
    }
    return tools;
}

Tool* NailScene::createTool(int index, bool pure)
{
    // Pictures and credit keys count from 1, while the list of paints is read with the index from
    // 0.
    const int n = index + 1;
    const std::string root = pure ? "content/Nail/pure/pure_" : "content/Nail/bling/bling_";
    Tool* tool = Tool::create(root + "p.png", "", root + (pure ? "4" : "5") + ".png");
    if (!tool) {
        engine::log("NailScene: no strip tool %d", n);
        return nullptr;
    }
    ToolManager* manager = ToolManager::getInstance();
    tool->setDefaultState(manager->addDefaultEffect("NailDefault_1"));
    tool->setBeforeState(manager->addBeforeEffect("none"));
    tool->setUsingState(manager->addUsingEffect("NailUse_1"));
    tool->setAfterState(manager->addAfterEffect("NailAfter_1"));
    tool->setClickState(manager->addClickEffect("NailClick_1"));
    tool->setLogicCode(manager->addLogic("NailLogic_1"));
    tool->setToolPageIndex(n);
    tool->setResponsePoint(pure ? Vec2(0.5f, 0.3f) : Vec2(0.5f, 0.2f));
    tool->setDragPoint(Vec2(0.5f, 1.0f));
    tool->setToolTag(pure ? "color" : "bling_color");
    ToolBean bean;
    bean.model = m_pModel;
    bean.brushPath = kStripBrush;
    bean.particle = pure ? "particle/paint_1.plist" : "particle/paint_heart.plist";
    bean.soundLoop = "sounds/tool/cotton_use.mp3";
    bean.soundClick = "sounds/tool/tweezers_pick.mp3";
    tool->setLogicData(bean);
    manager->registerTool(tool);
    if (auto* painter = dynamic_cast<NailLogic_1*>(tool->getLogic())) {
        // Without a nail in design the tool gets no canvas.
        painter->setSmearNode(m_pCurrentNail ? m_pCurrentNail->getSmearNode() : nullptr);
        if (pure) {
            painter->setPowderEnable(false);
            // The paints come from a second table that may have fewer rows than the tints. A tool
            // beyond its end stays in the strip but gets no colour.
            if (static_cast<size_t>(index) < m_vPureColors.size()) {
                const engine::Color3B& colour = m_vPureColors[index];
                painter->setPureColor(engine::Color4B(colour.r, colour.g, colour.b, 255));
            } else {
                engine::log("NailScene: no rgb row for pure colour %d", n);
            }
        } else {
            const std::string glitter = "content/Nail/bling_color/" + std::to_string(n) + ".png";
            painter->setPowderEnable(true);
            painter->setPowder(engine::Sprite::create(glitter));
            // Glitters up to kStampedGlitters are strewn as powder. Later ones turn the powder off
            // again and use the same picture as a pattern.
            if (n > kStampedGlitters) {
                painter->setPowderEnable(false);
                painter->setPatternTarget(glitter);
            }
        }
    }
    if (pure)
        updatePureTool(tool, n);
    else
        updateBlingTool(tool, n);
    return tool;
}

// Puts up to six pictures on the tool in pairs: the first two on its normal sprite, the next two
// on the one in use and the last two on the selected one. Within a pair the second lies over the
// first. A picture or sprite that is missing is skipped without stopping the rest.
void NailScene::decorateStripTool(Tool* tool, const std::vector<std::string>& pictures)
{
    engine::Sprite* targets[] = {tool->getNormalSprite(), tool->getNormalSprite(), tool->getUseSprite(),
                                 tool->getUseSprite(),    tool->getSelectSprite(), tool->getSelectSprite()};
    for (size_t i = 0; i < pictures.size() && i < 6; ++i) {
        engine::Sprite* target = targets[i];
        engine::Sprite* picture = engine::Sprite::create(pictures[i]);
        if (!target || !picture) {
            engine::log("NailScene: the strip picture %s does not load", pictures[i].c_str());
            continue;
        }
        picture->setPosition(centreOf(target));
        target->addChild(picture);
    }
}

// The order of the list is what decorateStripTool goes by. For n = 3 the normal sprite gets
// pure_7.png with pure_6/3.png over it, while the other two sprites get their numbered picture
// below the common one.
void NailScene::updatePureTool(Tool* tool, int n)
{
    if (!tool) return;
    const std::string number = std::to_string(n);
    decorateStripTool(tool, {"content/Nail/pure/pure_7.png", "content/Nail/pure/pure_6/" + number + ".png",
                             "content/Nail/pure/pure_5/" + number + ".png", "content/Nail/pure/pure_1.png",
                             "content/Nail/pure/pure_3/" + number + ".png", "content/Nail/pure/pure_2.png"});
}

// Laid out like the pure tools, but two of the numbered pictures carry a suffix: n = 3 uses
// 3_2.png on the normal sprite, 3.png in use and 3_1.png when selected.
void NailScene::updateBlingTool(Tool* tool, int n)
{
    if (!tool) return;
    const std::string number = std::to_string(n);
    decorateStripTool(tool, {"content/Nail/bling/bling_8.png", "content/Nail/bling/bling_7/" + number + "_2.png",
                             "content/Nail/bling/bling_6/" + number + ".png", "content/Nail/bling/bling_1.png",
                             "content/Nail/bling/bling_4/" + number + "_1.png", "content/Nail/bling/bling_3.png"});
}

void NailScene::parsePureColor()
{
    // The tables are read once. If the tints could not be read the list stays empty, and the next
    // strip tries again.
    if (!m_vHSBs.empty()) return;
    PureColours colours = readPureColours(kPureHsbTable, kPureRgbTable);
    m_vHSBs = std::move(colours.tints);
    m_vPureColors = std::move(colours.paints);
}

// Reads the tints from one table and the paints from the other. Both lists keep the order of the
// rows, and createTool matches them by place, so the rows of the two tables have to correspond.
NailScene::PureColours NailScene::readPureColours(const std::string& hsbPath, const std::string& rgbPath)
{
    PureColours colours;
    if (CSVParse* hsb = CSVParse::create(hsbPath, false)) {
        // Reading starts at row 1, because row 0 does not hold a colour. Text that is not a number
        // counts as 0.
        for (unsigned row = 1; row < hsb->getRows(); ++row) {
            HSB tint;
            tint.h = std::atoi(hsb->getDatas(row, "h"));
            tint.s = std::atoi(hsb->getDatas(row, "a"));
            tint.b = std::atoi(hsb->getDatas(row, "i"));
            colours.tints.push_back(tint);
        }
    } else {
        engine::log("NailScene: no pure colour table %s", hsbPath.c_str());
    }
    // The tints decide how many tools there are, so without them the paints are not read at all.
    if (colours.tints.empty()) return colours;
    if (CSVParse* rgb = CSVParse::create(rgbPath, false)) {
        // A channel is the low byte of its value; a negative value is 0.
        auto channel = [rgb](unsigned row, const char* column) {
            // So 300 becomes 44, since 300 - 256 = 44, and -5 becomes 0.
            const float value = static_cast<float>(std::atoi(rgb->getDatas(row, column)));
            return static_cast<uint8_t>(value < 0.0f ? 0u : static_cast<unsigned>(value) & 0xffu);
        };
        for (unsigned row = 1; row < rgb->getRows(); ++row)
            colours.paints.emplace_back(channel(row, "r"), channel(row, "g"), channel(row, "b"));
    } else {
        engine::log("NailScene: no pure colour table %s", rgbPath.c_str());
    }
    return colours;
}

engine::Texture2D* NailScene::getTextureWithHSB(const std::string& path, const HSB& hsb)
{
    // The decoded image is autoreleased: it goes once the texture holds the pixels.
    engine::Image* image =
        engine::Image::createWithImageFile(engine::FileUtils::getInstance()->fullPathForFilename(path));
    // A picture that cannot be read, or one that cannot be tinted, gives null, so callers have to
    // test the result.
    if (!image) return nullptr;
    engine::Image* tinted = ImageColorHelper::imageWithHSB(image, hsb.h, hsb.s, hsb.b);
    return tinted ? engine::Texture2D::createWithImage(tinted) : nullptr;
}
