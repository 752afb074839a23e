/*
 * Runs the cupcake studio: a model in the content layer, a shelf of tool pages, and a grid of
 * items for the current tool. A tool tap sets up a skeleton animation and a hint; a grid pick goes
 * through itemClick, which retargets the painting canvas, swaps the skeleton's pictures and
 * records the choice. Those recorded indices tie the steps together: the last page repaints the
 * cake from them, and the decorations and crumbs depend on them too. Changes set m_bCakeChanged,
 * which decides on exit whether the cake is kept as a picture.
 */
#include "Scene/CakeScene.h"

#include <cstdio>
#include <cstdlib>

#include "Component/controller/SceneEnter.h"
#include "Component/effect/StudioPaintingLogics.h"
#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "Component/smearnode/SmearBone.h"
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
#include "depends/module/makeup/NumberedIcons.h"
#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureDataManager.h"
#include "editor/armature/Bone.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/Touch.h"
#include "engine/files/SettingsStore.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "rewards/GiftCenterProgressView.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Slot.h"

using engine::Vec2;
using lumoFramework::LFVec2;
using lumoFramework::SCREEN_SIZE;

namespace {

// Studios alive: the last one to go takes the model's pictures with it.
int gLiveStudios = 0;

const char* const kBackground = "bg/cake_bg.jpg";
const char* const kShelf = "content/public/table_cake.png";
const char* const kMusic = "sounds/bg/Revu Roz.mp3";
const char* const kClickSound = "sounds/ui/bt_common.mp3";
const char* const kLeadInFirst = "sounds/voice/cupcake_leadinline1.mp3";
const char* const kLeadInSecond = "sounds/voice/cupcake_leadinline2.mp3";
const char* const kAnalyticsEvent = "CupcakeID";
const char* const kSparkle = "particle/bling_lip.plist";
const char* const kPromptLayout = "hand_1.csb";
const char* const kDropSound = "sounds/tool/drop.mp3";
const char* const kCrumbParticle = "particle/candyCrumb.plist";
const char* const kBtnNext = "btn_next";
const char* const kBtnDone = "btn_done";
const char* const kBtnMap = "btn_map";
const char* const kJamCategory = "jam";
const char* const kCreamCategory = "cream/1";
const char* const kCrumbCategory = "crumb";
const float kShelfSlide = 400.0f;
const float kSwapShift = 150.0f;
const SceneEnter::AdsType kAds = SceneEnter::AdsType(3572);

// The pattern must read a long first and then, if it wants one, an int: "%ld_%d" with 3 and 2
// gives "3_2". A pattern with one field ignores the second value. Text beyond 255 characters is
// cut off.
std::string formatted(const char* pattern, long a, int b = 0)
{
    char text[256];
    std::snprintf(text, sizeof(text), pattern, a, b);
    return text;
}

// The counterpart of formatted for patterns whose first field is %d; passing an int where %ld is
// read, or the reverse, would be undefined behaviour.
std::string withColour(const char* pattern, int a, int b)
{
    char text[256];
    std::snprintf(text, sizeof(text), pattern, a, b);
    return text;
}

// Gives null for a null tool and for a tool whose logic is of another kind, so callers test the
// result before they reach for the canvas.
MyLogic_4* paintingLogicOf(Tool* tool)
{
    return tool ? dynamic_cast<MyLogic_4*>(tool->getLogic()) : nullptr;
}

// A null skeleton or a slot the skeleton lacks is passed over, so callers can set slots without
// checking them first.
void setSlotAlpha(engine::skeleton::SkeletonAnimation* skeleton, const char* slot, float alpha)
{
    if (engine::skeleton::Slot* found = skeleton ? skeleton->findSlot(slot) : nullptr) found->setAlpha(alpha);
}

// Returns null when the layout cannot be loaded. A layout without a timeline still gives a prompt,
// just a motionless one. The caller adds it to a layer and keeps the pointer for removePrompt.
engine::Node* loadPrompt(const char* animation)
{
    engine::Node* prompt = LmHelper::loadCSB(kPromptLayout);
    if (!prompt) return nullptr;
    if (engine::editor::Timeline* timeline = LmHelper::getActionTimeLine(kPromptLayout, prompt))
        timeline->play(animation, true);
    prompt->setPosition(Vec2(SCREEN_SIZE.width, SCREEN_SIZE.height) * 0.5f);
    return prompt;
}

} // namespace

// A layer that could not be created leaves an empty scene rather than a null one.
engine::Scene* CakeScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (CakeScene* layer = create()) scene->addChild(layer);
    return scene;
}

CakeScene* CakeScene::create()
{
    return engine::create(new CakeScene());
}

CakeScene::CakeScene()
{
    // Paired with the decrement in the destructor. When one studio is built before the previous
    // one is destroyed, the count stays above zero and the shared armature data survives the older
    // one's end.
    ++gLiveStudios;
}

CakeScene::~CakeScene()
{
    // The listener's callback captures this, so it has to go before the object does.
    if (m_pLogicDoneListener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_pLogicDoneListener);
    // The children go first, so that the textures they hold are already released when the unused
    // ones are purged below.
    removeAllChildren();
    // Every way out (next, map, home, back) ends here; a studio built again loads the model anew.
    if (--gLiveStudios == 0)
        engine::armature::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kArmatureFile);
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

bool CakeScene::init()
{
    if (!initWithCSBFile(kLayout)) return false;
    ToolManager* manager = ToolManager::getInstance();
    // The tool manager is shared, so tools and callbacks left in it by an earlier screen are
    // cleared before this studio's content layer is registered and the tool pages are loaded.
    manager->clear(true);
    manager->clearToolfnCall();
    manager->registerManager(getContentLayer(), 49);
    manager->setShouldSavedTool(true);
    m_pLogicDoneListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kLogicDoneEvent, [this](engine::EventCustom* event) { logicDone(event); });
    setBackground(kBackground);
    initToolPages();
    initUi();
    return true;
}

// ---- the frame

void CakeScene::initUi()
{
    m_pUIButtonLayer = UIButtonLayer::createForStudio(
        this, true, [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { uiClick(sender, type); });
    if (m_pUIButtonLayer) {
        addToUILayer(m_pUIButtonLayer, 101, 0);
        m_pUIButtonLayer->setPreviewActionCallBack([this](bool open) { previewChanged(open); });
        if (engine::Node* save = findViewByName<engine::Node>(m_pUIButtonLayer->getRootNode(), "save"))
            save->setVisible(false);
    }
    m_pGiftProgress = GiftCenterProgressView::createForStudio();
    if (m_pGiftProgress) addToUILayer(m_pGiftProgress, 100, 0);
}

// Opening the preview clears the view of the cake: the grid closes, the shelf slides down 400 and
// the skeleton and click hint disappear. The slide is relative, so an open must be matched by one
// close: two opens in a row would leave the shelf 800 lower.
void CakeScene::previewChanged(bool open)
{
    if (open) hideGrid();
    if (engine::Node* shelf = m_pToolPages ? m_pToolPages->getParent() : nullptr)
        shelf->runAction(engine::MoveBy::create(0.25f, Vec2(0, open ? -kShelfSlide : kShelfSlide)));
    if (m_pToolSpine) m_pToolSpine->setVisible(!open);
    if (m_pClickPrompt) m_pClickPrompt->setVisible(!open);
}

void CakeScene::playLayout(const std::string& animation)
{
    if (m_pActionTimeLine) m_pActionTimeLine->play(animation, false);
}

// The scene change runs in the callback given to the gift step, not directly. The callback
// captures just the sound flag and not this, so it does not depend on the layer still being alive.
void CakeScene::leaveToHub(bool withSound)
{
    GiftCenterProgressView::handOutGiftThen(m_pGiftProgress, [withSound] {
        SceneEnter::getInstance()->enterScene(SceneEnter::MapScene, kAds);
        if (withSound) RVAudioUtil::getInstance()->playEffect(kClickSound, false);
    });
}

void CakeScene::uiClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    // A press also reports its earlier phases here; acting on the end alone makes one tap count
    // once.
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string& name = node->getName();
    if (name == kBtnMap) {
        leaveToHub(true);
    } else if (name == kBtnNext) {
        // Without tool pages the page counts as the last one, so the next button still leads out
        // of the studio instead of using a null pointer.
        const int page = m_pToolPages ? m_pToolPages->getCurPageIndex() : kLastPage;
        if (page < kLastPage) {
            m_pToolPages->scrollToPage(page + 1, true);
            RVAudioUtil::getInstance()->playEffect(kClickSound, false);
            return;
        }
        leaveToHub(true);
    }
}

// Leaves by the same route as the map button but without the click sound; returning true reports
// the key as handled.
bool CakeScene::onBackKeyDown()
{
    leaveToHub(false);
    return true;
}

void CakeScene::onEnter()
{
    MakeUpLayer::onEnter();
    playLayout("default");
    if (m_pGiftProgress) m_pGiftProgress->showGiftStateAgain();
    RVAnalysis::getInstance()->beginEvent(kAnalyticsEvent);
    RVAudioUtil::getInstance()->playBackGroundMusic(kMusic);
}

void CakeScene::onEnterTransitionDidFinish()
{
    // The flag keeps the button bar's entrance to the first time this layer is shown, while the
    // lead-in line below plays on each call.
    if (m_bFirstEnter) {
        m_bFirstEnter = false;
        if (m_pUIButtonLayer) m_pUIButtonLayer->playEnterAction();
    }
    // The two lead-in lines take turns from visit to visit, across runs too.
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    // With nothing stored yet the default true picks the first line and stores false, so the next
    // visit plays the second and stores true again.
    const bool first = settings->getBoolForKey(kLeadInKey, true);
    settings->setBoolForKey(kLeadInKey, !first);
    settings->flush();
    RVAudioUtil::getInstance()->playEffect(first ? kLeadInFirst : kLeadInSecond, false);
}

void CakeScene::onExitTransitionDidStart() {}

// The single way the cake is photographed. The saved picture, the crumb outline and its renewal
// after a decoration all use it, so they share the same framing offset.
engine::RenderTexture* CakeScene::captureCake()
{
    return LmHelper::captureNodeImage(m_pModel, Vec2(0, kCaptureDrop));
}

void CakeScene::onExit()
{
    // Whichever way the studio is left, the cake she worked on joins the girl's cake pictures. An untouched
    // cake is not kept: it would push her oldest picture out of the two she keeps.
    engine::RenderTexture* capture = m_bCakeChanged ? captureCake() : nullptr;
    if (capture) {
        if (engine::Image* picture = capture->newImage(true)) {
            // The picture is handed over first and released afterwards, which gives up the
            // reference newImage returned; leaving the release out would leak the image.
            RoleManager::getInstance()->addCakePicture(picture);
            picture->release();
        }
    }
    RVAnalysis::getInstance()->endEvent(kAnalyticsEvent);
    MakeUpLayer::onExit();
}

void CakeScene::logicDone(engine::EventCustom*) {}

// ---- the cupcake

void CakeScene::initModel()
{
    auto* armatures = engine::armature::ArmatureDataManager::getInstance();
    // Dropping the entry before adding it makes the file load anew even when another studio still
    // has it registered.
    armatures->removeArmatureFileInfo(kArmatureFile);
    armatures->addArmatureFileInfo(kArmatureFile);
    m_pModel = engine::armature::Armature::create(kArmatureName);
    // Without the armature the model pointer stays null and the studio goes on without a cake,
    // which is why later uses of the model test it.
    if (!m_pModel) {
        engine::log("CakeScene : no armature \"%s\"", kArmatureName);
        return;
    }
    m_pModel->setPosition(LFVec2(SCREEN_SIZE.width / 2, SCREEN_SIZE.height / 2 - 20, false, false));
    addToContentLayer(m_pModel, 0, 0);
    LmHelper::setBonesBlendFuncAlpha(m_pModel);
}

// Index -1 leaves a bone with nothing displayed, so the cake starts without decorations and
// without the model's own cream.
void CakeScene::replaceModel()
{
    if (!m_pModel) return;
    for (const char* bone : {"deco_1", "deco_2", "deco_3", "deco_4", "cream_1"}) {
        if (engine::armature::Bone* found = m_pModel->getBone(bone)) found->changeDisplayWithIndex(-1, true);
    }
}

// The studio saves a captured picture, not bones.
void CakeScene::initSaveBoneNames(std::vector<std::string>*) {}

// ---- the tools

Tool* CakeScene::getJamTool() const
{
    return m_pToolPages ? m_pToolPages->getTool(2, 1) : nullptr;
}

Tool* CakeScene::getCreamTool() const
{
    return m_pToolPages ? m_pToolPages->getTool(2, 2) : nullptr;
}

Tool* CakeScene::getCrumbTool() const
{
    return m_pToolPages ? m_pToolPages->getTool(3, 2) : nullptr;
}

// The null test matters: before the pages are loaded the lookups also give null, and a null tool
// would otherwise compare equal to them and pass as a painting tool.
bool CakeScene::isPaintingTool(Tool* tool) const
{
    return tool && (tool == getJamTool() || tool == getCreamTool());
}

bool CakeScene::isSkeletonTool(Tool* tool) const
{
    return tool && (isPaintingTool(tool) || tool == getCrumbTool());
}

// Looks the tag up without inserting it, as operator[] would; a tool with no recorded item gives
// 0.
int CakeScene::toolItemCode(const std::string& tag) const
{
    auto found = m_mapToolItemIndex.find(tag);
    return found == m_mapToolItemIndex.end() ? 0 : found->second;
}

void CakeScene::initToolPages()
{
    GameData::getInstance()->setLogicParentTypeFile("cake");
    engine::Sprite* picture = engine::Sprite::create(kShelf);
    // If the shelf picture is missing a plain node takes its place, so the tool pages still have a
    // parent and previewChanged still has something to slide.
    engine::Node* shelf = picture ? static_cast<engine::Node*>(picture) : engine::Node::create();
    shelf->setAnchorPoint(Vec2(0.5f, 0.0f));
    shelf->setPosition(LFVec2(SCREEN_SIZE.width * 0.5f, 0, false, false));
    addToContentLayer(shelf, 50, 0);

    m_pToolPages = loadTools(kToolTable, 250, 70);
    if (!m_pToolPages) return;
    m_pToolPages->setIgnoreAnchorPointForPosition(false);
    m_pToolPages->setAnchorPoint(Vec2(0.5f, 0.0f));
    m_pToolPages->setPosition(Vec2(shelf->getContentSize().width * 0.5f, 120));
    shelf->addChild(m_pToolPages, 50);
    m_pToolPages->setPage(1);
    m_pToolPages->setIndicate("content/public/point_2.png", "content/public/point_1.png");
    m_pToolPages->setIndicateOffsetY(20);
    // Starting codes for painting before anything is picked: jam item 1, and cream item 1 in
    // colour 1, written as 11. itemClick overwrites them with the later choices.
    if (Tool* jam = getJamTool()) m_mapToolItemIndex.emplace(jam->getToolTag(), 1);
    if (Tool* cream = getCreamTool()) m_mapToolItemIndex.emplace(cream->getToolTag(), 11);
}

// Asks the tool to report its painted fraction to toolPrecentCallback and sets the area it is
// measured over. The "rouge" tool is measured over a 136 by 48 area that starts at the lip bone's
// world position; other tools, or a model without that bone, get the fixed area.
void CakeScene::toolAdded(Tool* tool)
{
    if (!tool) return;
    tool->setPrecentEnable(true);
    tool->setPrecentDelegate([this](Tool* t, float fraction) { toolPrecentCallback(t, fraction); });
    engine::armature::Bone* lip = m_pModel ? m_pModel->getBone("lip_1") : nullptr;
    if (tool->getToolTag() == "rouge" && lip) {
        // The bone's setup position is in the model's space, while the area is given in world
        // coordinates, hence the conversion.
        const engine::armature::BoneTransform& setup = lip->getBoneData()->getSetup();
        const Vec2 origin = m_pModel->convertToWorldSpace(Vec2(setup.x, setup.y));
        tool->setPrecentRect(engine::Rect(origin.x, origin.y, 136, 48));
    } else {
        tool->setPrecentRect(engine::Rect(93.9f, 393.5f, 450, 500));
    }
}

bool CakeScene::touchTool(Tool*)
{
    return true;
}

void CakeScene::toolCanNotUse(Tool*) {}

// The clicked tool is recorded first because initToolSpine compares it with the skeleton's owner
// to tell a new tool from a repeated tap. A tool without a skeleton clears the one left by the
// previous tool, along with its hints.
void CakeScene::toolClick(Tool* tool)
{
    m_pLastClickedTool = tool;
    MakeUpLayer::toolClick(tool);
    if (isSkeletonTool(tool)) {
        initToolSpine();
    } else {
        removeToolSpine(true);
        removePrompt();
    }
    showSmearPrompt();
}

void CakeScene::toolBegin(Tool* tool)
{
    // A painting tool whose use sprite is hidden has nothing to paint with, so the stroke is
    // cancelled before the cake is marked as changed. toolEnd makes the same test, so a cancelled
    // stroke does not bring the grid back.
    if (isPaintingTool(tool) && !(tool->getUseSprite() && tool->getUseSprite()->isVisible())) {
        ToolManager::getInstance()->toolExitUse();
        RVAudioUtil::getInstance()->stopAllEffect();
        return;
    }
    m_bCakeChanged = true;
    MakeUpLayer::toolBegin(tool);
    toolSpineAnimation();
    removePrompt();
}

// The grid closes while the tool moves, so it does not cover the cake; toolEnd opens it again. Jam
// and cream also drag a sparkle along, made on the first move and reused until the stroke ends.
void CakeScene::toolMove(Tool* tool)
{
    hideGrid();
    // A sparkle lives on the skeleton: none is made while there is no skeleton to hold it.
    auto follow = [this](engine::ParticleSystem*& sparkle, const Vec2& offset) {
        if (!m_pToolSpine) return;
        if (!sparkle) sparkle = engine::ParticleSystem::create(kSparkle);
        if (!sparkle) return;
        // The sparkle is attached once; later moves find it has a parent and just shift it.
        if (!sparkle->getParent()) m_pToolSpine->addChild(sparkle);
        sparkle->setPosition(m_pToolSpine->getPosition() + offset);
    };
    if (tool && tool == getJamTool()) {
        follow(m_pJamParticle, Vec2(-200, -140));
    } else if (tool && tool == getCreamTool()) {
        follow(m_pCreamParticle, Vec2(-100, -180));
    }
    MakeUpLayer::toolMove(tool);
}

void CakeScene::toolEnd(Tool* tool)
{
    if (isPaintingTool(tool)) {
        if (!(tool->getUseSprite() && tool->getUseSprite()->isVisible())) return;
        // Clearing the pointers with the particles makes the next stroke create fresh ones instead
        // of touching removed nodes.
        for (engine::ParticleSystem** sparkle : {&m_pJamParticle, &m_pCreamParticle}) {
            if (!*sparkle) continue;
            (*sparkle)->removeFromParent();
            *sparkle = nullptr;
        }
    }
    stopToolSpineAnimation();
    showGridNoAction();
    MakeUpLayer::toolEnd(tool);
}

// Drops the skeleton and the pointers that depended on it. With forgetOwner set, the next tap on
// the same tool builds a new skeleton; otherwise the recorded owner would make initToolSpine treat
// that tap as a repeat.
void CakeScene::removeToolSpine(bool forgetOwner)
{
    if (m_pToolSpine) m_pToolSpine->removeFromParent();
    m_pToolSpine = nullptr;
    // The sparkles were the skeleton's children and went with it.
    m_pJamParticle = nullptr;
    m_pCreamParticle = nullptr;
    if (forgetOwner) m_pToolSpineOwner = nullptr;
}

// Builds the skeleton for the tool just tapped, after removing one that belongs to another tool.
// One skeleton file serves jam, cream and crumbs: its slots are first made transparent, then those
// of the current tool are shown and given the pictures of its chosen item.
void CakeScene::initToolSpine()
{
    if (m_pToolSpine && m_pToolSpineOwner != m_pLastClickedTool) removeToolSpine(false);
    // The same tool tapped again keeps its skeleton as it is.
    if (m_pToolSpine || m_pToolSpineOwner == m_pLastClickedTool || !isSkeletonTool(m_pCurTool)) return;
    // The owner is recorded before loading, so a skeleton that fails to load is not tried again
    // when the same tool is tapped once more.
    m_pToolSpineOwner = m_pLastClickedTool;
    m_pToolSpine = engine::skeleton::SkeletonAnimation::createWithFile(kToolSkeleton, kToolAtlas, 1.0f);
    if (!m_pToolSpine) return;

    Tool* crumb = getCrumbTool();
    // The crumb skeleton stands in the UI layer, where addCandyCrumb moves it to the touch. The
    // others are children of the tool's use sprite and follow the tool by themselves.
    if (m_pCurTool == crumb) {
        addToUILayer(m_pToolSpine, 0, 0);
        m_pToolSpine->setPosition(Vec2(SCREEN_SIZE.width, SCREEN_SIZE.height) * 0.5f + Vec2(0, 300));
    } else if (engine::Sprite* use = m_pCurTool->getUseSprite()) {
        use->addChild(m_pToolSpine);
        m_pToolSpine->setPosition(Vec2(use->getContentSize().width, use->getContentSize().height) * 0.5f);
    }
    for (const char* slot : kSpineSlots) setSlotAlpha(m_pToolSpine, slot, 0.0f);

    if (m_pCurTool == getJamTool()) {
        setSlotAlpha(m_pToolSpine, kSpineSlots[0], 1.0f);
        changeToolSpineSkin(toolItemCode(m_pCurTool->getToolTag()));
    } else if (m_pCurTool == getCreamTool()) {
        setSlotAlpha(m_pToolSpine, kSpineSlots[1], 1.0f);
        // The cream's code is its item followed by the colour digit.
        changeToolSpineSkin(std::to_string(toolItemCode(m_pCurTool->getToolTag())).front() - '0');
    } else if (m_pToolSpine->findSlot(kSpineSlots[2]) && m_pToolSpine->findSlot(kSpineSlots[3])) {
        setSlotAlpha(m_pToolSpine, kSpineSlots[2], 1.0f);
        setSlotAlpha(m_pToolSpine, kSpineSlots[3], 1.0f);
        // The current index is already the chosen one here, so changeToolSpineSkin would see no
        // change; the pictures are therefore set directly below.
        m_pToolSpine->addAnimation(4, "3", false);
        changeToolSpineSkin(m_nCrumbIndex);
        SpineUtils::changeDisplay(m_pToolSpine, kSpineSlots[2],
                                  formatted("content/cake/candy_ping_tool/%ld_1.png", m_nCrumbIndex));
        SpineUtils::changeDisplay(m_pToolSpine, kSpineSlots[3],
                                  formatted("content/cake/candy_ping_tool/%ld_2.png", m_nCrumbIndex));
        renderCandyCrumbScopePicture();
        showClickPrompt();
    }
}

// Puts the item's picture on the skeleton of the current tool. Jam takes the index alone, cream
// the index and the colour: shape 3 in colour 2 uses "3_2.png". Crumbs swap with an animation, and
// just when the index differs from the one shown.
void CakeScene::changeToolSpineSkin(long index)
{
    if (!m_pToolSpine || !m_pCurTool) return;
    if (m_pCurTool == getJamTool()) {
        SpineUtils::changeDisplay(m_pToolSpine, kSpineSlots[0], formatted("content/cake/bottle_tool/%ld.png", index));
    } else if (m_pCurTool == getCreamTool()) {
        SpineUtils::changeDisplay(m_pToolSpine, kSpineSlots[1],
                                  formatted("content/cake/cream_tool/%ld_%d.png", index, m_nCreamColor));
    } else if (m_pCurTool == getCrumbTool() && index != m_nCrumbIndex) {
        // The bottles swap their pictures while they are off screen in "6".
        runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f), engine::CallFunc::create([this, index] {
                // Half a second later the tool may have been changed or the page turned, so the
                // skeleton is tested again instead of being trusted to exist.
                if (!m_pToolSpine) return;
                SpineUtils::changeDisplay(m_pToolSpine, kSpineSlots[2],
                                          formatted("content/cake/candy_ping_tool/%ld_1.png", index));
                SpineUtils::changeDisplay(m_pToolSpine, kSpineSlots[3],
                                          formatted("content/cake/candy_ping_tool/%ld_2.png", index));
            })));
        // A zero mix time makes "3" follow "6" without blending the two poses; both are queued on
        // track 1 and play in that order.
        m_pToolSpine->setMix("6", "3", 0.0f);
        m_pToolSpine->addAnimation(1, "6", false);
        m_pToolSpine->addAnimation(1, "3", false);
        // Recorded after the comparison above. Setting it any earlier would make a new choice look
        // unchanged and skip the swap.
        m_nCrumbIndex = static_cast<int>(index);
    }
}

void CakeScene::toolSpineAnimation()
{
    if (!m_pToolSpine) return;
    // Whatever still plays, such as the resting "3" of the crumbs, is cleared first so that it
    // does not mix with the working loop on another track.
    m_pToolSpine->clearTracks();
    if (m_pCurTool && m_pCurTool == getJamTool()) {
        m_pToolSpine->addAnimation(1, "1", true, 0.0f);
    } else if (m_pCurTool && m_pCurTool == getCreamTool()) {
        m_pToolSpine->setAnimation(2, "2", true);
    } else if (m_pCurTool && m_pCurTool == getCrumbTool()) {
        m_pToolSpine->setAnimation(1, "1", true);
    }
}

void CakeScene::stopToolSpineAnimation()
{
    if (m_pToolSpine) m_pToolSpine->clearTracks();
}

void CakeScene::giveCandy()
{
    if (m_pGiftProgress) m_pGiftProgress->increaseScore(1, true, Vec2(SCREEN_SIZE.width, SCREEN_SIZE.height) * 0.5f);
}

// Praise and a candy for having painted enough. Reports below 0.3 are ignored; the first at or
// above it switches further reports off until itemClick turns them on for a new pick. The praise
// may repeat for an item, but the candy is given once per tool and item.
void CakeScene::toolPrecentCallback(Tool* tool, float fraction)
{
    if (!tool || fraction < 0.3f) return;
    toolPrecentAddVoice(tool);
    tool->setPrecentEnable(false);
    // The key joins the tool's tag and the item index, so jam 2 and cream 2 are rewarded
    // separately.
    const std::string key = tool->getToolTag() + std::to_string(m_nLastSmearIndex);
    if (m_mapPaintedItems.count(key)) return;
    m_mapPaintedItems[key] = true;
    giveCandy();
}

void CakeScene::toolPAddVoice()
{
    // lrand48 gives no negative numbers, so the remainder is a valid index from 0 to kPraiseCount
    // - 1.
    const long r = lrand48() % kPraiseCount;
    RVAudioUtil::getInstance()->playModelEffect(std::string("sounds/voice/") + kPraiseVoices[static_cast<size_t>(r)],
                                                4.0f);
}

void CakeScene::toolPrecentAddVoice(Tool*)
{
    toolPAddVoice();
}

// These categories change the cake at the tap itself, so they are praised here; jam and cream are
// praised by toolPrecentCallback once enough has been painted.
void CakeScene::itemClickAddVoice(const std::string& category)
{
    if (category == "cake" || category == "cup" || category == "decorate") toolPAddVoice();
}

// Sets the picture, clears what was painted by hand, then draws the picture in full. The order
// matters: clearing last would leave an empty canvas. Tools without a painting canvas are skipped.
void CakeScene::fillCanvas(Tool* tool, const std::string& picture)
{
    MyLogic_4* logic = paintingLogicOf(tool);
    if (!logic || !logic->m_pSmearBone) return;
    logic->m_pSmearBone->setTarget(picture);
    logic->m_pSmearBone->clearSelf();
    logic->m_pSmearBone->drawSelf();
}

// Resets what belonged to the previous page: saved tool, skeleton, hints and current tool. Tools
// are kept as saved on page 2 but not on pages 1 and 3, where the active one is also left.
void CakeScene::pageChange(long page)
{
    MakeUpLayer::pageChange(page);
    ToolManager* manager = ToolManager::getInstance();
    manager->clearSavedTool();
    manager->setShouldSavedTool(page != 1 && page != 3);
    removeToolSpine(true);
    if (page == 1 || page == 3) manager->exitActive();

    engine::Node* bar = m_pUIButtonLayer ? m_pUIButtonLayer->getRootNode() : nullptr;
    if (page == kLastPage) {
        if (auto* next = bar ? findViewByName<engine::ui::Button>(bar, kBtnNext) : nullptr) {
            // The button's name records its state: the branch below looks for this name to turn
            // the button back into next when the player leaves the last page.
            next->setName(kBtnDone);
            next->loadTextures("assets_ld/public/button/btn_done.png", "", "");
        }
        // However much was painted, the last page shows the chosen jam and cream whole: a finished cake.
        m_bCakeChanged = true;
        // Jam 2 with cream 3 in colour 4 draws "jam/2.png" and "cream/3_4.png". These indices come
        // from itemClick, not from the strokes.
        fillCanvas(getJamTool(), formatted("content/cake/jam/%ld.png", m_nJamIndex));
        fillCanvas(getCreamTool(), formatted("content/cake/cream/%ld_%d.png", m_nCreamIndex, m_nCreamColor));
    } else if (auto* done = bar ? findViewByName<engine::ui::Button>(bar, kBtnDone) : nullptr) {
        done->setName(kBtnNext);
        done->loadTextures("assets_ld/public/button/btn_next.png", "", "");
    }
    removePrompt();
    // From here until another tool is chosen there is no current tool; openGrid and
    // changeToolSpineSkin test for that and do nothing with a tool from the old page.
    m_pCurTool = nullptr;
}

// The smear hint belongs to page 2, where jam and cream are, and a second one is not stacked on a
// hint already showing.
void CakeScene::showSmearPrompt()
{
    if (m_pSmearPrompt || !m_pToolPages || m_pToolPages->getCurPageIndex() != 2) return;
    m_pSmearPrompt = loadPrompt("hand_smear_1");
    if (m_pSmearPrompt) addToUILayer(m_pSmearPrompt, 500);
}

void CakeScene::showClickPrompt()
{
    // A crumb skeleton built again finds its prompt still there.
    if (m_pClickPrompt) return;
    m_pClickPrompt = loadPrompt("hand_standby");
    if (m_pClickPrompt) addToUILayer(m_pClickPrompt, 500);
}

// Each pointer is cleared with its node, which is what lets the two show methods create a hint
// again later.
void CakeScene::removePrompt()
{
    for (engine::Node** prompt : {&m_pClickPrompt, &m_pSmearPrompt}) {
        if (!*prompt) continue;
        (*prompt)->removeFromParent();
        *prompt = nullptr;
    }
}

// ---- the grid and the cream colours

void CakeScene::initGridAndAdapter()
{
    // The grid is sized from the table it sits on: a table of 600 by 200 gives a grid of 640 by
    // 190 centred at (284, 105). Without the table no grid is made, and the methods that open or
    // hide it return early.
    if (engine::Node* table = findViewByName<engine::Node>(getRootNode(), "dress_table_bg")) {
        const engine::Size size = table->getContentSize();
        buildItemGrid(m_pGridView, m_pAdapter, table, engine::Size(size.width + 40, size.height - 10), Vec2(0.5f, 0.5f),
                      Vec2(size.width * 0.5f, size.height / 2) + Vec2(-16, 5), 0,
                      [this](GridView* grid, long index) { itemClick(grid, index); });
    }
    if (m_pGridView) m_pGridView->setVisible(false);
}

// Ticks one of the boxes 1 to 4 and clears the others; a colour outside that range would leave
// them all clear.
void CakeScene::selectCreamBox(int colour)
{
    for (int i = 1; i <= 4; ++i) {
        if (auto* box = findViewByName<engine::ui::CheckBox>(getRootNode(), withColour("cream_colour%d", i, 0)))
            box->setSelected(i == colour);
    }
}

// Shows the current tool's items, with two paths. An open grid slides 150 aside, swaps its
// contents and slides back, while the cream colours come in or go out as needed. A closed grid is
// filled at once and brought in together with the colours for cream, or alone for other tools.
void CakeScene::openGrid(bool animated)
{
    if (!m_pGridView) return;
    const bool cream = m_pCurTool && m_pCurTool == getCreamTool();
    auto fill = [this] {
        // Runs a quarter of a second late on the sliding path, when a page change may already have
        // cleared the current tool. It reads the tool at that moment, so a tool chosen meanwhile
        // is the one whose items appear.
        if (m_pCurTool) changeGridData(m_pCurTool->getToolBean()->targetPath);
    };
    if (m_pGridView->isVisible()) {
        // A second slide started before the first has ended would overlap it, so the request is
        // dropped until the flag is cleared at the end of the sequence.
        if (m_bGridMoving) return;
        m_bGridMoving = true;
        m_pGridView->runAction(engine::Sequence::create(
            engine::MoveBy::create(0.25f, Vec2(kSwapShift, 0)), engine::CallFunc::create(fill),
            engine::MoveBy::create(0.25f, Vec2(-kSwapShift, 0)), engine::CallFunc::create([this, animated] {
                m_bGridMoving = false;
                if (animated) m_pGridView->scrollToLeftAndTop(0.5f, true);
            })));
        // "in" and "out" move the colour panel while the grid stays; the popup variants used
        // elsewhere move both. m_bCreamPanelShown keeps them paired, so the panel does not enter
        // or leave twice.
        if (cream && !m_bCreamPanelShown) {
            playLayout("in");
            selectCreamBox(m_nCreamColor);
            m_bCreamPanelShown = true;
        } else if (m_bCreamPanelShown && !cream) {
            playLayout("out");
            m_bCreamPanelShown = false;
        }
    } else {
        if (!m_pCurTool) return;
        fill();
        if (cream && !m_bCreamPanelShown) {
            playLayout("popup_in");
            selectCreamBox(m_nCreamColor);
            m_bCreamPanelShown = true;
        } else {
            playLayout("item_in");
        }
        m_pGridView->setVisible(true);
        if (animated) {
            // Jumps to the far end at once, then scrolls back over half a second, which shows the
            // player that there are more items.
            m_pGridView->scrollToRightAndBottom(0, true);
            m_pGridView->scrollToLeftAndTop(0.5f, true);
        }
    }
    m_pGridView->setVisible(true);
    m_pGridView->refresh();
}

void CakeScene::showGrid()
{
    openGrid(true);
}

void CakeScene::showGridNoAction()
{
    openGrid(false);
}

// Chooses the exit that matches how the grid came in: with the colour panel, or without it. A grid
// already hidden returns early, so toolMove can call this on each move without replaying the
// animation.
void CakeScene::hideGrid()
{
    if (!m_pGridView || !m_pGridView->isVisible()) return;
    if (m_bCreamPanelShown) {
        playLayout("popup_out");
        m_bCreamPanelShown = false;
    } else {
        playLayout("item_out");
    }
    m_pGridView->setVisible(false);
}

// Makes the four boxes behave as one choice. A new colour is stored first, then the grid is
// refilled and the last cream shape picked again, so the canvas, the skeleton and the recorded
// code take the new colour: shape 3 in colour 2 becomes code 32.
void CakeScene::onCheckBoxClick(engine::Ref* sender, engine::ui::CheckBox::EventType type)
{
    auto* box = dynamic_cast<engine::ui::CheckBox*>(sender);
    if (!box) return;
    if (type == engine::ui::CheckBox::EventType::UNSELECTED) {
        // The chosen colour cannot be cleared.
        box->setSelected(true);
        return;
    }
    for (int i = 1; i <= 4; ++i) {
        auto* other = findViewByName<engine::ui::CheckBox>(getRootNode(), withColour("cream_colour%d", i, 0));
        if (!other) continue;
        other->setSelected(other == box);
        if (other != box) continue;
        m_nCreamColor = i;
        showGrid();
        itemClick(m_pGridView, m_nCreamIndex);
    }
}

// Applies a pick from the grid: it records the index, points the canvas at the new picture,
// settles rewards and sounds, and leaves the model itself to the base class at the end. Picking
// counts as changing the cake even when the item was already chosen.
void CakeScene::itemClick(GridView* grid, long index)
{
    if (auto* adapter = dynamic_cast<UQCAdapter*>(m_pAdapter)) adapter->setLastSelected(index);
    m_bCakeChanged = true;
    const std::string category = m_pAdapter ? m_pAdapter->getType() : std::string();
    MyLogic_4* painting = paintingLogicOf(m_pCurTool);
    if (category == kJamCategory) {
        if (painting && painting->m_pSmearBone)
            painting->m_pSmearBone->setTarget(formatted("content/cake/jam/%ld.png", index));
        m_nJamIndex = static_cast<int>(index);
    } else if (category == kCreamCategory) {
        if (painting && painting->m_pSmearBone)
            painting->m_pSmearBone->setTarget(formatted("content/cake/cream/%ld_%d.png", index, m_nCreamColor));
        m_nCreamIndex = static_cast<int>(index);
    } else if (category == kCrumbCategory) {
        // The crumb bottles swap half a second into their animation; touches stay locked for two
        // seconds so that another pick cannot start a second swap meanwhile.
        LmHelper::lockScreen(nullptr);
        runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                           engine::CallFunc::create([] { LmHelper::unlockScreen(nullptr); })));
    }

    if (category == "cake" || category == "cup" || category == "decorate") {
        // The key is category and index, such as "cup3", so the first pick of an item earns a
        // candy and later picks of it do not.
        const std::string key = category + std::to_string(index);
        if (!m_mapUsedItems.count(key)) {
            m_mapUsedItems[key] = true;
            giveCandy();
        }
    } else if ((category == kJamCategory || category == kCreamCategory) && m_pCurTool) {
        // toolPrecentCallback builds its reward key from this index. The painted count restarts
        // from zero and reporting is switched on again, so the new item has to reach the threshold
        // by itself.
        m_nLastSmearIndex = index;
        m_pCurTool->setPrecentCount(0);
        m_pCurTool->setPrecentEnable(true);
        if (isPaintingTool(m_pCurTool)) {
            // Cream shape 3 in colour 2 is stored as 3 * 10 + 2 = 32, jam 3 as plain 3.
            // initToolSpine reads the first digit back as the cream's shape, which holds while
            // shapes have one digit.
            m_mapToolItemIndex[m_pCurTool->getToolTag()] =
                category == kCreamCategory ? static_cast<int>(index) * 10 + m_nCreamColor : static_cast<int>(index);
        }
    }
    itemClickAddVoice(category);
    // Crumbs are compared with the old m_nCrumbIndex in there, which is why that index is not
    // updated in this method as the jam and cream ones are.
    changeToolSpineSkin(index);
    RVAudioUtil::getInstance()->playEffect(kClickSound, false);
    MakeUpLayer::itemClick(grid, index);
}

std::string CakeScene::getMakeUpRootPath()
{
    return kCakeRoot;
}

// Loaded anew each time, so the cream icons follow the chosen colour.
bool CakeScene::isIconLoaded(const std::string&)
{
    return false;
}

// Cream icons are picked by shape and chosen colour, shape 3 in colour 2 being "3/2.png"; a
// picture that fails to load is left out. Other types load their numbered icons from the type's
// folder.
engine::Vector<engine::Node*> CakeScene::loadIconData(const std::string& type)
{
    engine::Vector<engine::Node*> icons;
    if (type == kCreamCategory) {
        for (int shape = 1; shape <= 4; ++shape) {
            engine::Sprite* icon =
                engine::Sprite::create(withColour("content/cake/cream/%d/%d.png", shape, m_nCreamColor));
            if (!icon) continue;
            icon->setScale(0.6f);
            icons.pushBack(icon);
        }
    } else {
        icons = loadNumberedIcons(getIconPath(type), 0.6f);
    }
    m_mIconData.emplace(type, icons);
    return icons;
}

// Each cream shape has its own decoration bone, so with cream 2 the picture goes on deco_2 and the
// other three are emptied. Categories other than "decorate" are left to the base class.
bool CakeScene::changeClothes(const std::string& type, long index)
{
    if (type != "decorate") return MakeUpLayer::changeClothes(type, index);
    for (int n = 1; n <= 4; ++n) {
        const std::string bone = "deco_" + std::to_string(n);
        if (n != m_nCreamIndex) {
            if (engine::armature::Bone* found = m_pModel ? m_pModel->getBone(bone) : nullptr)
                found->changeDisplayWithIndex(-1, true);
            continue;
        }
        changeBoneSkin(bone, formatted("content/cake/decorate/%ld.png", index));
        if (!m_pCandyClipper) continue;
        // The crumbs' outline takes the decoration in, but not the crumbs themselves.
        engine::Node* crumbs = m_pCandyClipper->getChildByName(kCrumbLayerName);
        // Hidden just for the capture: crumbs in the picture would become part of their own
        // stencil and widen the area where new ones show.
        if (crumbs) crumbs->setVisible(false);
        engine::RenderTexture* capture = captureCake();
        if (crumbs) crumbs->setVisible(true);
        if (capture) m_pCandyClipper->setStencil(capture->getSprite());
    }
    return true;
}

// ---- the crumbs

void CakeScene::renderCandyCrumbScopePicture()
{
    if (!m_pModel) return;
    engine::RenderTexture* capture = captureCake();
    if (!capture) return;
    capture->saveToFile(kCrumbScopeFile, false);
    if (!m_pCandyClipper) {
        m_pCandyClipper = engine::ClippingNode::create();
        // Parts of the captured picture with alpha of 0.2 or less do not count as cake, so faint
        // edges and the empty surroundings show no crumbs.
        m_pCandyClipper->setAlphaThreshold(0.2f);
        m_pModel->addChild(m_pCandyClipper, 100);
        m_pCandyClipper->setPosition(Vec2(0, 100));
        m_pCandyClipper->setStencil(capture->getSprite());
    }
    if (!m_pCandyLayer) {
        m_pCandyLayer = engine::Layer::create();
        m_pCandyClipper->addChild(m_pCandyLayer);
        m_pCandyLayer->setContentSize(m_pModel->getContentSize());
        const engine::Size clip = m_pCandyClipper->getContentSize();
        m_pCandyLayer->setPosition(Vec2(clip.width, clip.height) * 0.5f - Vec2(200, 140));
        // changeClothes finds the layer by this name when it hides the crumbs for a capture.
        m_pCandyLayer->setName(kCrumbLayerName);
        LmHelper::addNodeEvent(
            m_pCandyLayer, [this](LmHelper::_EventParams params) { addCandyCrumb(params); }, false);
    }
}

// Answers a tap on the cake: the bottle moves to the finger and shakes, and the crumbs follow half
// a second later. Taps that end outside, or come while there is no skeleton, are ignored.
void CakeScene::addCandyCrumb(const LmHelper::_EventParams& params)
{
    if (!params.isTouchEndedInSide() || !m_pToolSpine || !params.touch) return;
    m_pToolSpine->setAnimation(5, "5", false);
    // The position is copied now because the delayed drop runs after this touch is over and must
    // not depend on the touch object.
    const Vec2 world = params.touch->getLocation();
    m_pToolSpine->setPosition(getUILayer()->convertToNodeSpace(world) + Vec2(60, 100));
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this, world] { dropCrumbs(world); })));
    RVAudioUtil::getInstance()->playEffect(kDropSound, false);
    if (engine::ParticleSystem* particle = engine::ParticleSystem::create(kCrumbParticle)) {
        // Takes back the 60 the bottle was shifted to the right, so the falling particles line up
        // with the finger horizontally.
        particle->setPosition(Vec2(-60, 0));
        m_pToolSpine->addChild(particle);
    }
    removePrompt();
}

// Scatters a few random crumbs of the chosen kind around the point and returns how many were
// attempted, counting those whose picture failed to load. Without the crumb layer it returns 0.
int CakeScene::dropCrumbs(const Vec2& world)
{
    if (!m_pCandyLayer) return 0;
    // A new bound before each crumb: 2 crumbs a third of the time, 3 four ninths, 4 two ninths.
    int count = 0;
    for (int i = 0; LmHelper::randomI(2, 4) > i; ++i) {
        ++count;
        engine::Sprite* crumb =
            engine::Sprite::create(formatted("content/cake/crumb/%ld_%d.png", m_nCrumbIndex, LmHelper::randomI(1, 3)));
        if (!crumb) continue;
        m_pCandyLayer->addChild(crumb);
        m_bCakeChanged = true;
        const int dx = LmHelper::randomI(-20, 20);
        const int dy = LmHelper::randomI(-20, 20);
        // The touch is in world coordinates, so it is converted to the layer's space before the
        // scatter of up to 20 either way is added.
        crumb->setPosition(m_pCandyLayer->convertToNodeSpace(world) + Vec2(dx, dy));
        crumb->setRotation(LmHelper::randomF(0, 360, 2));
        const std::string key = std::string(kCrumbCategory) + std::to_string(m_nCrumbIndex);
        // One candy per crumb kind: the first crumb of kind 2 stores "crumb2", and the rest of
        // that handful and later ones skip the reward.
        if (m_mapUsedItems.count(key)) continue;
        m_mapUsedItems[key] = true;
        giveCandy();
    }
    return count;
}
