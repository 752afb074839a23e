/*
 * Runs the makeup studio: a head built as an armature stands behind a shelf of tool pages, and
 * strokes and item picks change the pictures on its bones. init sets up the tool manager, then the
 * side tables and the pages; pageChange then fits the remover, the zoom and the next button to the
 * page. A drag goes through toolBegin, toolMove and toolEnd, while item picks come in through
 * itemClick. Coverage of the face and first picks earn candies. m_nCurPage, m_pCurTool and the
 * visibility of the grid are the state these steps share. onExit saves the painted face, and
 * replaceModel lays it on the head again next time.
 */
#include "Scene/MakeUpScene.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>

#include "Component/controller/SceneEnter.h"
#include "Component/effect/StudioPaintingLogics.h"
#include "Component/helper/LmHelper.h"
#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "Component/runtimeLibs/tool_effect/FoamLogics.h"
#include "Component/runtimeLibs/tool_effect/PictureIndexLogics.h"
#include "Component/smearnode/SmearBone.h"
#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/LumoExpanded/UQCAdapter.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/analytics/RVAnalysis.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "Scene/UIButtonLayer.h"
#include "depends/component/data/GameData.h"
#include "depends/component/data/RoleManager.h"
#include "depends/module/makeup/ItemGrid.h"
#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureData.h"
#include "editor/armature/ArmatureDataManager.h"
#include "editor/armature/Bone.h"
#include "editor/armature/Skin.h"
#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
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
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "rewards/GiftCenterProgressView.h"

using engine::Vec2;
using lumoFramework::LFVec2;
using lumoFramework::SCREEN_SIZE;

namespace {

// Studios alive: the last one to go takes the model's pictures with it.
int gLiveStudios = 0;

const char* const kBackground = "bg/makeup_bg.jpg";
const char* const kRightTable = "assets_ld/cupakce/cupcake_popup_bg.png";
const char* const kLeftTable = "content/public/table_sub.png";
const char* const kShelf = "content/public/table.png";
const char* const kLeadIn = "sounds/voice/make_leadinline.mp3";
const char* const kMusic = "sounds/bg/Kids Birthday.mp3";
const char* const kClickSound = "sounds/ui/bt_common.mp3";
const char* const kDoneSound = "sounds/ui/done.mp3";
const char* const kAnalyticsEvent = "MakeUpID";
const char* const kBtnNext = "btn_next";
const char* const kBtnDone = "btn_done";
const char* const kBtnMap = "btn_map";
const char* const kEyeBone = "h_eye_1";
const char* const kLensBone = "contact lenses_1";
// These have to equal a tool's targetPath letter for letter, since displayCategory and
// loadIconData compare the whole string. The group names two targets, one for the open and one for
// the closed eye.
const char* const kEyeShadowGroup = "{eye_shadow,close_eye_shadow}";
const char* const kBlingShadowGroup = "{bling_eye_shadow,close_bling_eye_shadow}";
const float kShelfSlide = 350.0f;
const engine::Size kSavedPictureSize(500, 500);
// The offsets are used twice: onExit gives them to saveMakeup, and initModel places the
// saved_makeup bone with the opposite sign. Changing them in one place only would make the old
// makeup shift on the face at the next visit.
const float kSavedPictureDx = 10.0f;
const float kSavedPictureDy = -230.0f;
// The picture she made on earlier visits, under the makeup layers (eye_shadow_1, the lowest, is at z 9),
// where the saved picture's pixels lie on the head: the next save draws it first, so new strokes go on top.
const char* const kSavedMakeupBone = "saved_makeup";
const int kSavedMakeupZ = 8;

bool onPage(int page, std::initializer_list<int> pages)
{
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

// Pages where the remover's table stays away. The same answer also decides in pageChange whether
// the manager saves the tool, and in toolMove whether her eyes follow the touch.
bool noRemoverPage(int page)
{
    return onPage(page, {1, 5, 10, 11});
}

// The pattern must hold exactly one %d. A result longer than 255 characters is cut off by
// snprintf, not written past the buffer.
std::string withGirl(const char* pattern, int id)
{
    char text[256];
    std::snprintf(text, sizeof(text), pattern, id);
    return text;
}

std::string withTwo(const char* pattern, int a, int b)
{
    char text[256];
    std::snprintf(text, sizeof(text), pattern, a, b);
    return text;
}

// A draw of twenty places of which only the first ten hold a line: half the draws say nothing (and
// still hold the voice's 4 s).
void playPraise(const std::array<const char*, MakeUpScene::kVoiceCount>& list)
{
    const long r = lrand48() % (2 * MakeUpScene::kVoiceCount);
    const char* entry = r < MakeUpScene::kVoiceCount ? list[static_cast<size_t>(r)] : "";
    RVAudioUtil::getInstance()->playModelEffect(std::string("sounds/voice/") + entry, 4.0f);
}

// The node's content rectangle through its node-to-world transform.
engine::Rect worldBox(engine::Node* node)
{
    const engine::Size size = node->getContentSize();
    float left = 0, right = 0, bottom = 0, top = 0;
    bool first = true;
    // All four corners are needed because a turned or mirrored node may have its leftmost point at
    // any of them. A node 100 wide, mirrored, with its origin at x 300, has corners at 300 and
    // 200, which gives left 200 and width 100.
    for (const Vec2& corner : {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)}) {
        const Vec2 p = node->convertToWorldSpace(corner);
        left = first ? p.x : std::min(left, p.x);
        right = first ? p.x : std::max(right, p.x);
        bottom = first ? p.y : std::min(bottom, p.y);
        top = first ? p.y : std::max(top, p.y);
        first = false;
    }
    return engine::Rect(left, bottom, right - left, top - bottom);
}

SmearBone* canvasOn(engine::armature::Armature* model, const std::string& boneName)
{
    engine::armature::Bone* bone = model ? model->getBone(boneName) : nullptr;
    return bone ? dynamic_cast<SmearBone*>(bone->getDisplayRenderNode()) : nullptr;
}

// Where a bone's canvas shows on the screen: its picture through the bone's transform. A tool's bone
// name may be a group ("{eye_shadow_1,close_eye_shadow_1}"): the first bone is the one that shows.
bool canvasBox(engine::armature::Armature* model, std::string boneName, engine::Rect* box)
{
    // Takes the text between the brace and the first comma or closing brace. For
    // "{eye_shadow_1,close_eye_shadow_1}" the comma is at index 13, so substr(1, 12) yields
    // "eye_shadow_1". A plain name passes unchanged.
    if (!boneName.empty() && boneName.front() == '{') boneName = boneName.substr(1, boneName.find_first_of(",}") - 1);
    engine::armature::Bone* bone = model ? model->getBone(boneName) : nullptr;
    SmearBone* canvas = bone ? dynamic_cast<SmearBone*>(bone->getDisplayRenderNode()) : nullptr;
    // The box is written only on success. On false it keeps its old value, so a caller has to look
    // at the result first, as toolAdded does.
    if (!canvas) return false;
    engine::Sprite* picture = canvas->getSprite();
    // Transforms apply from right to left: first the picture within its canvas, then the bone's
    // display to the world. The canvas is shown through the bone, so worldBox on the picture is
    // not used here.
    const engine::Mat4 toWorld = bone->getDisplayNodeToWorldTransform() * picture->getNodeToParentTransform();
    const engine::Size size = picture->getContentSize();
    float left = 0, right = 0, bottom = 0, top = 0;
    bool first = true;
    for (const Vec2& corner : {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)}) {
        const Vec2 p = toWorld.transformPoint(corner);
        left = first ? p.x : std::min(left, p.x);
        right = first ? p.x : std::max(right, p.x);
        bottom = first ? p.y : std::min(bottom, p.y);
        top = first ? p.y : std::max(top, p.y);
        first = false;
    }
    *box = engine::Rect(left, bottom, right - left, top - bottom);
    return true;
}

} // namespace

engine::Scene* MakeUpScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (MakeUpScene* layer = create()) scene->addChild(layer);
    return scene;
}

MakeUpScene* MakeUpScene::create()
{
    return engine::create(new MakeUpScene());
}

MakeUpScene::MakeUpScene()
{
    ++gLiveStudios;
}

MakeUpScene::~MakeUpScene()
{
    // The children go first, so that the pictures they hold are let go before the unused textures
    // are purged at the end. The counter matters when a new studio is built before the old one is
    // destroyed: it goes from 2 to 1, and the model data the new one uses stays loaded.
    removeAllChildren();
    // Every way out (next, map, home, back) ends here; a studio built again loads the model anew.
    if (--gLiveStudios == 0)
        engine::armature::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kArmatureFile);
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

bool MakeUpScene::init()
{
    if (!initWithNoFile()) return false;
    // The tool manager is a singleton and may still hold tools and callbacks of an earlier studio,
    // so it is emptied before this layer's content is registered and before initRemover and
    // initToolPages add to it.
    ToolManager* manager = ToolManager::getInstance();
    manager->clear(true);
    manager->clearToolfnCall();
    manager->registerManager(getContentLayer(), 49);
    manager->setShouldSavedTool(true);
    setBackground(kBackground);
    initUi();
    // The left table comes before the remover, which hangs itself on that table when there is one.
    initLeftTable();
    initRemover();
    initToolPages();
    schedule([this](float dt) { updateEyeImage(dt); }, kBlinkInterval, kBlinkKey);
    // The listener's lambda holds a bare this, so onExit has to remove it before the layer can go
    // away.
    m_pLogicDoneListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kLogicDoneEvent, [this](engine::EventCustom* event) { logicDone(event); });
    return true;
}

// ---- the frame

void MakeUpScene::initUi()
{
    m_pUIButtonLayer = UIButtonLayer::createForStudio(
        this, true, [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { uiClick(sender, type); });
    if (m_pUIButtonLayer) {
        addToUILayer(m_pUIButtonLayer, 100, 100);
        if (engine::Node* save = findViewByName<engine::Node>(m_pUIButtonLayer->getRootNode(), "save"))
            save->setVisible(false);
        m_pUIButtonLayer->setPreviewActionCallBack([this](bool open) { previewChanged(open); });
    }
    m_pGiftProgress = GiftCenterProgressView::createForStudio();
    if (m_pGiftProgress) addToUILayer(m_pGiftProgress, 0, 0);
}

// With the anchor at its right middle, a table at x 0 lies wholly beyond the left edge.
// showRemoverTable moves it to x equal to its own width: a table 200 wide goes from 0 to 200 and
// then covers 0 to 200.
void MakeUpScene::initLeftTable()
{
    m_pLeftTable = engine::Sprite::create(kLeftTable);
    if (!m_pLeftTable) return;
    m_pLeftTable->setAnchorPoint(Vec2(1.0f, 0.5f));
    m_pLeftTable->setPosition(LFVec2(0, 300, false, false));
    m_pLeftTable->setVisible(false);
    addToContentLayer(m_pLeftTable, 50, 0);
}

// The table hangs from its top left corner: at the screen's width it is just out of sight, and one
// table width further left it is fully in view. The two grid positions are in the table's
// coordinates, as the grid is its child: with a table 300 wide they are x 600 hidden and x 330
// shown.
void MakeUpScene::initRightTable()
{
    m_pRightTable = engine::Sprite::create(kRightTable);
    if (!m_pRightTable) return;
    const engine::Size size = m_pRightTable->getContentSize();
    m_rightTableHidePos = LFVec2(SCREEN_SIZE.width, SCREEN_SIZE.height - 150, false, false);
    m_rightTableShowPos = LFVec2(SCREEN_SIZE.width - size.width, m_rightTableHidePos.y, false, false);
    m_gridHidePos = Vec2(size.width * 2, size.height / 2);
    m_gridShowPos = Vec2(size.width, size.height / 2) + Vec2(30, 0);
    m_pRightTable->setAnchorPoint(Vec2(0, 1));
    m_pRightTable->setPosition(m_rightTableHidePos);
    addToUILayer(m_pRightTable, 0, 0);
}

// The shelf moves by a relative step, 350 down on open and 350 up on close, so the calls must come
// in pairs or the shelf drifts. The remover returns only on pages that have it, while the grid
// stays closed until a tool brings it back.
void MakeUpScene::previewChanged(bool open)
{
    engine::Node* shelf = m_pToolPages ? m_pToolPages->getParent() : nullptr;
    if (open) {
        hideRemoverTable();
        hideGrid();
        if (shelf) shelf->runAction(engine::MoveBy::create(0.25f, Vec2(0, -kShelfSlide)));
        return;
    }
    if (m_pToolPages && !noRemoverPage(m_pToolPages->getCurPageIndex())) showRemoverTable();
    if (shelf) shelf->runAction(engine::MoveBy::create(0.25f, Vec2(0, kShelfSlide)));
}

// Handing the scene change over as a function lets the gift view deal with a gift first and change
// the scene afterwards. The ways out in this class go through here, so a new one should too, or
// the player could leave without her gift.
void MakeUpScene::leaveWith(const std::function<void()>& leave)
{
    GiftCenterProgressView::handOutGiftThen(m_pGiftProgress, leave);
}

void MakeUpScene::uiClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string& name = node->getName();
    if (name == kBtnNext) {
        // Without tool pages the page counts as kLastPage, so the null pointer is never followed
        // and the click leads on to the dress-up scene.
        const int page = m_pToolPages ? m_pToolPages->getCurPageIndex() : kLastPage;
        if (page < kLastPage) {
            m_pToolPages->scrollToPage(page + 1, true);
            RVAudioUtil::getInstance()->playEffect(kClickSound, false);
            return;
        }
        leaveWith([] {
            RVAudioUtil::getInstance()->playEffect(kDoneSound, false);
            SceneEnter::getInstance()->enterScene(SceneEnter::DressUpScene, SceneEnter::AdsType(3572));
        });
    } else if (name == kBtnMap) {
        leaveWith([] {
            SceneEnter::getInstance()->enterScene(SceneEnter::MapScene, SceneEnter::AdsType(3572));
            RVAudioUtil::getInstance()->playEffect(kClickSound, false);
        });
    }
}

bool MakeUpScene::onBackKeyDown()
{
    leaveWith([] {
        engine::armature::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kArmatureFile);
        SceneEnter::getInstance()->enterScene(SceneEnter::MapScene, SceneEnter::AdsType(3572));
    });
    // True marks the key as handled here.
    return true;
}

void MakeUpScene::showPrompt() {}

void MakeUpScene::removePrompt()
{
    engine::Node* prompt = getUILayer()->getChildByName("prompt");
    if (!prompt) return;
    engine::SettingsStore::getInstance()->setBoolForKey("showPrompt", false);
    engine::SettingsStore::getInstance()->flush();
    prompt->removeFromParent();
}

void MakeUpScene::onEnter()
{
    MakeUpLayer::onEnter();
    if (m_pGiftProgress) m_pGiftProgress->showGiftStateAgain();
    RVAnalysis::getInstance()->beginEvent(kAnalyticsEvent);
}

void MakeUpScene::onEnterTransitionDidFinish()
{
    if (m_bFirstEnter) {
        // Entering again with the same layer must not play the buttons' entrance a second time;
        // the lead-in voice and the music start on every entry.
        m_bFirstEnter = false;
        if (m_pUIButtonLayer) m_pUIButtonLayer->playEnterAction();
    }
    RVAudioUtil::getInstance()->playEffect(kLeadIn, false);
    RVAudioUtil::getInstance()->playBackGroundMusic(kMusic);
}

void MakeUpScene::onExitTransitionDidStart() {}

void MakeUpScene::onExit()
{
    RoleManager* roles = RoleManager::getInstance();
    // A copy is extended, not the member, so the saved_makeup bone cannot pile up in
    // m_vSaveBoneNames when the layer exits more than once. Inserting it at the front puts earlier
    // makeup underneath the new strokes.
    std::vector<std::string> bones = m_vSaveBoneNames;
    bones.insert(bones.begin(), kSavedMakeupBone);
    roles->saveMakeup(m_pModel, kSavedPictureSize, bones, kSavedPictureDx, kSavedPictureDy);
    roles->saveModelsData();
    if (m_pLogicDoneListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_pLogicDoneListener);
        // The null keeps a second exit from removing the same listener again.
        m_pLogicDoneListener = nullptr;
    }
    RVAudioUtil::getInstance()->stopAllEffect();
    RVAnalysis::getInstance()->endEvent(kAnalyticsEvent);
    MakeUpLayer::onExit();
}

// ---- the head

void MakeUpScene::initModel()
{
    auto* armatures = engine::armature::ArmatureDataManager::getInstance();
    // Removing before adding forces a fresh load, so the armature data does not carry over what an
    // earlier studio left in it.
    armatures->removeArmatureFileInfo(kArmatureFile);
    armatures->addArmatureFileInfo(kArmatureFile);
    if (engine::armature::ArmatureData* data = armatures->getArmatureData(kArmatureName)) {
        // The extra bone has to be in the data before Armature::create builds the model from it;
        // the check avoids a double when the data already has one.
        if (!data->getBoneData(kSavedMakeupBone)) {
            engine::armature::BoneData* saved = engine::armature::BoneData::create(kSavedMakeupBone);
            engine::armature::BoneTransform at;
            // With a picture of 500 by 500 and offsets 10 and -230 the bone lands at (-260, 230).
            // showSavedMakeup anchors the picture at its lower left corner, so it covers (-260,
            // 230) to (240, 730) in the model's coordinates.
            at.x = -(kSavedPictureSize.width / 2 + kSavedPictureDx);
            at.y = -kSavedPictureDy;
            saved->setSetup(at);
            saved->setZOrder(kSavedMakeupZ);
            data->addBoneData(saved);
        }
    }
    m_pModel = engine::armature::Armature::create(kArmatureName);
    if (!m_pModel) {
        engine::log("MakeUpScene : no armature \"%s\"", kArmatureName);
        return;
    }
    m_pModel->setScale(kModelScale);
    m_pModel->setPosition(LFVec2(SCREEN_SIZE.width / 2, SCREEN_SIZE.height / 2 - 550, false, false));
    addToContentLayer(m_pModel, 0, 0);
    LmHelper::setBonesBlendFuncAlpha(m_pModel);
}

// Dresses the bare armature in steps whose order counts. First come the pictures shared by all
// girls, then those of the current girl, then the stored picks on top. Next the head is fitted to
// the hair, and last the listed bones are emptied and the saved makeup is laid on.
void MakeUpScene::replaceModel()
{
    if (!m_pModel) return;
    const int girl = GameData::getInstance()->getModeId();
    for (const char* bone : {"hair_1", "hair_2", "hair_3", "lip_1", "white"})
        changeBoneSkin(bone, std::string("content/makeup/tp/") + bone + ".png");
    for (const char* bone : {"h_head", "h_model", "h_eye", "h_close_eye"})
        changeBoneSkin(std::string(bone) + "_1",
                       withGirl((std::string("content/makeup/tp/") + bone + "_%d.png").c_str(), girl));
    GameData::getInstance()->changedByIndexData(m_pModel,
                                                [](const std::string&) { return std::string("content/makeup"); });
    // Has to follow changedByIndexData, because it reads whether hair_3 shows a picture, which
    // depends on the stored picks.
    fitHeadToHair();
    for (const char* bone : {"h_close_eye_1", "hair_2", "necklace_1", "earrings_1", "eyeliner_1", "bling_eyelash_1",
                             "lip_1", "contact lenses_1", "eye_shadow_1", "close_eye_shadow_1"}) {
        // Display index -1 means no picture. Emptying these bones after the stored picks are
        // applied makes the studio begin with them blank, with the eyes open and no lenses.
        if (engine::armature::Bone* found = m_pModel->getBone(bone)) found->changeDisplayWithIndex(-1, true);
    }
    showSavedMakeup();
}

// On a first visit there is no file name or no file, and the bone simply stays empty. The anchor
// (0, 0) must stay as it is, because initModel worked out the bone's place for a picture hung by
// its lower left corner.
void MakeUpScene::showSavedMakeup()
{
    engine::armature::Bone* bone = m_pModel->getBone(kSavedMakeupBone);
    const std::string name = RoleManager::getInstance()->getMakeFileName();
    if (!bone || name.empty()) return;
    const std::string path = engine::FileUtils::getInstance()->getWritablePathOfName(name);
    if (path.empty() || !engine::FileUtils::getInstance()->isFileExist(path)) return;
    engine::Sprite* picture = engine::Sprite::create(path);
    if (!picture) return;
    picture->setAnchorPoint(Vec2(0, 0));
    bone->addDisplay(picture, 0);
    bone->changeDisplayWithIndex(0, true);
}

// Only painted bones are listed. Hair, earrings, necklace and lenses are left out, as itemClick
// stores those picks by index through RoleManager. A new painted layer has to be added here to
// survive the visit.
void MakeUpScene::initSaveBoneNames(std::vector<std::string>* names)
{
    for (const char* bone :
         {"eyeliner_1", "eye_shadow_1", "eyelid_1", "bling_eyelash_1", "blusher_1", "lip_1", "brow_1"})
        names->push_back(bone);
    setMakeUpSizeAndScale(engine::Size(512, 512), 0.185f);
}

// The index is stored first and the clothes are changed second, since fitHeadToHair depends on
// both: it reads the "hair" index back from GameData and looks at what hair_3 shows now. The
// result is the base class's, whether or not the head was changed.
bool MakeUpScene::changeClothes(const std::string& type, long index)
{
    GameData::getInstance()->insertIndexData(type, index);
    const bool found = MakeUpLayer::changeClothes(type, index);
    if (type == "hair") fitHeadToHair();
    return found;
}

// Her head picture carries her own hair; a picked hairstyle (its front part shown) goes on her head
// without it, so that she never wears two at once.
void MakeUpScene::fitHeadToHair()
{
    engine::armature::Bone* front = m_pModel ? m_pModel->getBone("hair_3") : nullptr;
    // Both conditions must hold: a stored hair index above 0 and a front hair bone that shows
    // something. With girl 1 and hair 3 on show the head is h_face_1.png; with index 0, or with
    // hair_3 hidden, it is h_head_1.png.
    const bool picked = GameData::getInstance()->getIndexByType("hair") > 0 && front &&
                        front->getDisplayManager()->getCurrentDisplayIndex() >= 0;
    const int girl = GameData::getInstance()->getModeId();
    changeBoneSkin("h_head_1",
                   withGirl(picked ? "content/makeup/tp/h_face_%d.png" : "content/makeup/tp/h_head_%d.png", girl));
}

// closeEyes and openEyes are mirror images over the same four bones. A bone added to one must be
// added to the other, or it stays shown or hidden after the first blink.
void MakeUpScene::closeEyes()
{
    LmHelper::showBone(m_pModel, "h_close_eye_1");
    LmHelper::showBone(m_pModel, "close_eye_shadow_1");
    LmHelper::hideBone(m_pModel, "bling_eyelash_1");
    LmHelper::hideBone(m_pModel, "eyelid_1");
}

void MakeUpScene::openEyes()
{
    LmHelper::hideBone(m_pModel, "h_close_eye_1");
    LmHelper::hideBone(m_pModel, "close_eye_shadow_1");
    LmHelper::showBone(m_pModel, "bling_eyelash_1");
    LmHelper::showBone(m_pModel, "eyelid_1");
}

// Runs every kBlinkInterval. One blink is two one-shot timers in a row: the lids shut after 0.1 s
// and open 0.1 s later. Both timers have keys of their own, so unscheduling kBlinkKey stops new
// blinks but not one already begun.
void MakeUpScene::updateEyeImage(float)
{
    if (!m_pModel) return;
    scheduleOnce(
        [this](float) {
            closeEyes();
            scheduleOnce([this](float) { openEyes(); }, 0.1f, "openEyeAnimation");
        },
        0.1f, "closeEyeAnimation");
}

// ---- the grid

std::string MakeUpScene::displayCategory(const std::string& category)
{
    if (category == kEyeShadowGroup) return "eye_shadow";
    if (category == kBlingShadowGroup) return "bling_eye_shadow";
    return category;
}

// Categories worn and not painted. itemClick stores their picks with the role instead of arming a
// tool, and itemClickAddVoice praises them. The names are data keys, so the space in "contact
// lenses" belongs there.
bool MakeUpScene::isDressCategory(const std::string& category)
{
    return category == "hair" || category == "earrings" || category == "necklace" || category == "contact lenses";
}

// The table comes first because it is the grid's parent and sets its size: a table of 300 by 600
// gets a grid of 356 by 580. The grid starts invisible, and showGrid, hideGrid and toolEnd read
// that visibility as "the table is out".
void MakeUpScene::initGridAndAdapter()
{
    initRightTable();
    if (m_pRightTable) {
        const engine::Size size = m_pRightTable->getContentSize();
        buildItemGrid(m_pGridView, m_pAdapter, m_pRightTable, engine::Size(size.width + 56, size.height - 20),
                      Vec2(1.0f, 0.5f), Vec2(size.width, size.height * 0.5f), 50,
                      [this](GridView* grid, long index) { itemClick(grid, index); });
    }
    if (m_pGridView) m_pGridView->setVisible(false);
}

void MakeUpScene::changeGridDataSuitble(const std::string& type)
{
    changeGridData(type);
}

// Tests only the ending of the target path. "eye_shadow" names items, "foam.png" does not, and a
// target shorter than four characters counts as a name. A null tool names nothing.
bool MakeUpScene::namesItems(Tool* tool)
{
    if (!tool) return false;
    const std::string& target = tool->getToolBean()->targetPath;
    const std::string picture = ".png";
    return target.size() < picture.size() || target.compare(target.size() - picture.size(), picture.size(), picture);
}

void MakeUpScene::showGrid()
{
    if (!m_pGridView || !m_pRightTable) return;
    // The tools on these pages are not chosen through the grid, so the table stays in for them.
    if (m_pToolPages && onPage(m_pToolPages->getCurPageIndex(), {5, 6, 8, 9})) return;
    // A target that is a picture (the foam's bubbles) names no items: no empty table comes in for it.
    if (m_pCurTool && !namesItems(m_pCurTool)) return;
    // With the grid already out, only its contents change: it slides away, swaps its data while
    // out of place and slides back, 0.15 s each way. The current tool is read when the callback
    // runs, not when the sequence is built, so it is checked for null there.
    if (m_pGridView->isVisible()) {
        m_pGridView->stopAllActions();
        m_pGridView->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.15f, m_gridHidePos), engine::CallFunc::create([this] {
                if (m_pCurTool) changeGridDataSuitble(displayCategory(m_pCurTool->getToolBean()->targetPath));
            }),
            engine::MoveTo::create(0.15f, m_gridShowPos),
            engine::CallFunc::create([this] { m_pGridView->scrollToLeftAndTop(0.1f, false); })));
    } else {
        if (m_pCurTool) changeGridDataSuitble(displayCategory(m_pCurTool->getToolBean()->targetPath));
        // Stopping the table's actions cancels a hideGrid still under way; otherwise the Hide at
        // its end would make the table vanish right after it was called back.
        m_pRightTable->stopAllActions();
        m_pGridView->stopAllActions();
        m_pRightTable->runAction(
            engine::Sequence::create(engine::Show::create(), engine::MoveTo::create(0.15f, m_rightTableShowPos)));
        m_pGridView->runAction(engine::MoveTo::create(0.15f, m_gridShowPos));
        m_pGridView->setVisible(true);
        m_pGridView->scrollToRightAndBottom(0, true);
        m_pGridView->scrollToLeftAndTop(0.5f, false);
    }
    m_pGridView->setVisible(true);
    m_pGridView->refresh();
}

// The grid disappears at once while the table takes 0.35 s to slide out. From the first moment it
// counts as closed, so a showGrid during the slide takes the opening branch.
void MakeUpScene::hideGrid()
{
    if (!m_pGridView || !m_pGridView->isVisible() || !m_pRightTable) return;
    m_pRightTable->stopAllActions();
    m_pRightTable->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.35f, m_rightTableHidePos), engine::Hide::create()));
    m_pGridView->setVisible(false);
}

// The group names cannot serve as folder names because of their braces and comma, so those two get
// the folder of their open-eye part.
engine::Vector<engine::Node*> MakeUpScene::loadIconData(const std::string& type)
{
    std::string folder = getIconPath(type);
    if (type == kEyeShadowGroup) folder = "content/makeup/eye_shadow/icon";
    if (type == kBlingShadowGroup) folder = "content/makeup/bling_eye_shadow/icon";
    return loadIcons(type, folder, 0.7f);
}

void MakeUpScene::itemClick(GridView* grid, long index)
{
    auto* adapter = dynamic_cast<UQCAdapter*>(m_pAdapter);
    if (adapter) adapter->setLastSelected(index);
    const std::string category = m_pAdapter ? m_pAdapter->getType() : std::string();
    // Category and index together name an item, so "hair" and 3 give "hair3". m_mapUsedItems keeps
    // these keys, and each item earns its candy once per studio however often it is picked.
    const std::string key = category + std::to_string(index);

    const bool candyPick = category == "hair" || category == "contact lenses" ||
                           ((category == "necklace" || category == "earrings") && index != 1);
    if (candyPick && !m_mapUsedItems.count(key)) {
        m_mapUsedItems[key] = true;
        giveCandy();
    }
    if (isDressCategory(category)) {
        RoleManager::getInstance()->insertDressTypeIndex(category, std::to_string(index));
    } else if (m_pCurTool) {
        // A new item starts the tool's coverage again from zero and switches its counting back on,
        // which toolPrecentCallback had switched off after the last reward. For grid painting
        // tools the item is remembered too, so that its candy is counted apart from those of other
        // items.
        m_pCurTool->setPrecentEnable(true);
        m_pCurTool->setPrecentCount(0);
        if (isGridPaintingTool(m_pCurTool)) m_mapToolItemIndex[m_pCurTool->getToolTag()] = static_cast<int>(index);
    }

    // The effects are children of the model, so their places are in its coordinates and they move
    // and scale with the head when a page zooms it.
    auto particle = [this](const char* file, const Vec2& at) {
        if (!m_pModel) return;
        if (engine::ParticleSystem* system = engine::ParticleSystem::create(file)) {
            system->setPosition(at);
            m_pModel->addChild(system, 100);
        }
    };
    if (category == "hair") {
        particle("particle/change_light.plist", Vec2(0, 700));
    } else if (category == "earrings" && index != 1) {
        particle("particle/choose_bling.plist", Vec2(-200, 420));
        particle("particle/choose_bling.plist", Vec2(190, 440));
    } else if (category == "necklace" && index != 1) {
        particle("particle/dressup_star.plist", Vec2(0, 150));
    }
    itemClickAddVoice(category);
    MakeUpLayer::itemClick(grid, index);
    RVAudioUtil::getInstance()->playEffect(kClickSound, false);
}

// ---- the tools

Vec2 MakeUpScene::placeOf(Tool* tool) const
{
    return m_pToolPages && tool ? m_pToolPages->getPageIndexByTool(tool) : Vec2::ZERO;
}

// The same five places are listed in initToolPages, where each starts with item 1. A tool missing
// here never has its picked item recorded by itemClick, so its candies would all count for item 1.
bool MakeUpScene::isGridPaintingTool(Tool* tool) const
{
    if (!m_pToolPages || !tool) return false;
    for (const Vec2& place : {Vec2(2, 1), Vec2(3, 1), Vec2(4, 1), Vec2(4, 2), Vec2(7, 1)}) {
        if (m_pToolPages->getTool(static_cast<int>(place.x), static_cast<int>(place.y)) == tool) return true;
    }
    return false;
}

void MakeUpScene::initRemover()
{
    m_pRemover =
        Tool::create("content/makeup/nail_remover.png", "content/makeup/cotton_d.png", "content/makeup/cotton_s.png");
    if (!m_pRemover) return;
    ToolManager* manager = ToolManager::getInstance();
    m_pRemover->setDefaultState(manager->addDefaultEffect("DefaultShadow_3"));
    m_pRemover->setBeforeState(manager->addBeforeEffect("none"));
    m_pRemover->setUsingState(manager->addUsingEffect("UsingShadow_3"));
    m_pRemover->setAfterState(manager->addAfterEffect("AfterShadow_4"));
    m_pRemover->setClickState(manager->addClickEffect("ClickShadow_2"));
    m_pRemover->setLogicCode(manager->addLogic("Logic_11_Remover"));
    m_pRemover->setResponsePoint(Vec2(0.64f, 0.36f));
    m_pRemover->setDragPoint(Vec2(0.64f, 0.36f));
    m_pRemover->setToolTag(kRemoverTag);
    if (engine::Sprite* normal = m_pRemover->getNormalSprite()) normal->setPosition(Vec2(0, 65));
    ToolBean bean;
    // The bean takes the model pointer as it stands now, so the model has to be made before the
    // remover. It gets no bone name, as pageChange fills in the bones to wipe for each page.
    bean.model = m_pModel;
    bean.brushPath = "content/brush/solid_brush_48.png";
    bean.soundLoop = "sounds/tool/cotton_use.mp3";
    bean.soundClick = "sounds/tool/select1.mp3";
    m_pRemover->setLogicData(bean);
    m_pRemover->setPosition(Vec2(50.05f, 185.91f));
    if (m_pLeftTable) {
        // As a child of the left table the remover slides and hides with it. Without the table
        // picture it stands on the content layer instead, so it can still be used.
        m_pLeftTable->addChild(m_pRemover);
    } else {
        addToContentLayer(m_pRemover, 50);
    }
    manager->registerTool(m_pRemover);
}

void MakeUpScene::initToolPages()
{
    GameData::getInstance()->setLogicParentTypeFile("makeup");
    engine::Sprite* shelf = engine::Sprite::create(kShelf);
    // A plain node stands in when the shelf picture cannot be loaded, so the pages still have a
    // parent to hang on and previewChanged still has something to slide.
    m_pShelf = shelf ? static_cast<engine::Node*>(shelf) : engine::Node::create();
    m_pShelf->setAnchorPoint(Vec2(0.5f, 0.0f));
    m_pShelf->setPosition(LFVec2(SCREEN_SIZE.width * 0.5f, -100, false, false));
    addToContentLayer(m_pShelf, 50);

    m_pToolPages = loadTools(kToolTable, 250, 10);
    if (m_pToolPages) {
        // Layer-like nodes may ignore their anchor when placed. Turning that off lets the anchor
        // (0.5, 0) centre the pages over the middle of the shelf.
        m_pToolPages->setIgnoreAnchorPointForPosition(false);
        m_pToolPages->setAnchorPoint(Vec2(0.5f, 0.0f));
        m_pToolPages->setPosition(Vec2(m_pShelf->getContentSize().width * 0.5f, 200));
        m_pShelf->addChild(m_pToolPages, 50);
        m_pToolPages->setPage(1);
        m_pToolPages->setIndicate("content/public/point_2.png", "content/public/point_1.png");
        m_pToolPages->setIndicateOffsetY(-30);
    }
    showPrompt();
    if (!m_pToolPages) return;

    // Page 5 holds the lash styles. Their resting picture is lowered 15 from its original place
    // and the picture for use is turned upside down.
    for (int slot = 1; slot <= 5; ++slot) {
        Tool* lash = m_pToolPages->getTool(5, slot);
        if (!lash) continue;
        if (lash->getNormalSprite()) lash->getNormalSprite()->setPosition(lash->getOriginDefault() + Vec2(0, -15));
        if (lash->getSelectSprite()) lash->getSelectSprite()->setFlippedY(true);
    }
    const int girl = GameData::getInstance()->getModeId();
    Tool* brow = m_pToolPages->getTool(2, 1);
    auto* browLogic = brow ? dynamic_cast<Logic_12*>(brow->getLogic()) : nullptr;
    if (browLogic && browLogic->m_pSmearBone) {
        SmearBone* canvas = browLogic->m_pSmearBone;
        // The brow canvas is filled with the girl's own brow before any stroke. The target must be
        // set before drawSelf, which draws from it, and the brush is given last, ready for
        // painting.
        canvas->clearSelf();
        canvas->setTarget(withGirl("content/makeup/tp/h_brow_%d.png", girl));
        engine::logAt(engine::LogLevel::Debug, "l->m_sDaubTargetPath====>%s", browLogic->m_sDaubTargetPath.c_str());
        canvas->drawSelf();
        canvas->setPaint(brow->getToolBean()->brushPath, SmearNode::PAINT);
    }
    // The eyelid gets the same treatment: the canvas of the first lash tool is filled with the
    // girl's own lid.
    if (Tool* lash = m_pToolPages->getTool(5, 1)) {
        if (SmearBone* eyelid = canvasOn(m_pModel, lash->getToolBean()->boneName)) {
            eyelid->clearSelf();
            eyelid->setTarget(withGirl("content/makeup/tp/eyelid_%d.png", girl));
            eyelid->drawSelf();
        }
    }
    for (const Vec2& place : {Vec2(2, 1), Vec2(3, 1), Vec2(4, 1), Vec2(4, 2), Vec2(7, 1)}) {
        if (Tool* tool = m_pToolPages->getTool(static_cast<int>(place.x), static_cast<int>(place.y)))
            m_mapToolItemIndex.emplace(tool->getToolTag(), 1);
    }
}

void MakeUpScene::showRemoverTable()
{
    if (!m_pLeftTable || m_pLeftTable->isVisible()) return;
    const Vec2 shown = LFVec2(m_pLeftTable->getContentSize().width, 300, false, false);
    m_pLeftTable->runAction(engine::Sequence::create(engine::Show::create(), engine::MoveTo::create(0.15f, shown),
                                                     engine::CallFunc::create([this, shown] {
                                                         m_pLeftTable->setVisible(true);
                                                         m_pLeftTable->setPosition(shown);
                                                     })));
}

// Returns at once when the table is hidden already, so pageChange and previewChanged can call it
// without knowing the present state.
void MakeUpScene::hideRemoverTable()
{
    if (!m_pLeftTable || !m_pLeftTable->isVisible()) return;
    m_pLeftTable->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.15f, Vec2(0, 300)), engine::Hide::create(),
                                 engine::CallFunc::create([this] { m_pLeftTable->setVisible(false); })));
}

void MakeUpScene::pageChange(long page)
{
    MakeUpLayer::pageChange(page);
    ToolManager* manager = ToolManager::getInstance();
    manager->clearSavedTool();
    // On pages without the remover the manager does not keep a tool; one kept from the page before
    // was dropped just above.
    manager->setShouldSavedTool(!noRemoverPage(static_cast<int>(page)));

    if (m_pModel) {
        const float scale = m_pModel->getScale();
        // From page 10 on the head is drawn at the other scale and 230 higher, from 550 to 320
        // below the middle. The test of the present scale keeps a step from page 10 to 11 from
        // starting the same move again.
        if (page >= 10 && scale == kModelScale) {
            m_pModel->runAction(engine::Spawn::create(
                engine::MoveTo::create(0.25f,
                                       LFVec2(SCREEN_SIZE.width / 2, SCREEN_SIZE.height / 2 - 320, false, false)),
                engine::ScaleTo::create(0.25f, kZoomedScale)));
        } else if (page < 10 && scale == kZoomedScale) {
            m_pModel->runAction(engine::Spawn::create(
                engine::MoveTo::create(0.25f,
                                       LFVec2(SCREEN_SIZE.width / 2, SCREEN_SIZE.height / 2 - 550, false, false)),
                engine::ScaleTo::create(0.25f, kModelScale)));
        }
    }

    if (m_pUIButtonLayer && m_pUIButtonLayer->getRootNode()) {
        engine::Node* root = m_pUIButtonLayer->getRootNode();
        // The button's name serves as the state: off the last page it is found as kBtnDone only if
        // it was renamed before, so ordinary page changes do not reload its picture.
        if (page == kLastPage) {
            if (auto* next = findViewByName<engine::ui::Button>(root, kBtnNext)) {
                next->setName(kBtnDone);
                next->loadTextures("assets_ld/public/button/btn_done.png", "", "");
            }
        } else if (auto* done = findViewByName<engine::ui::Button>(root, kBtnDone)) {
            done->setName(kBtnNext);
            done->loadTextures("assets_ld/public/button/btn_next.png", "", "");
        }
    }

    auto* remover = m_pRemover ? dynamic_cast<Logic_11_Remover*>(m_pRemover->getLogic()) : nullptr;
    // Pages count from 1 but the vector from 0, so page 3 reads index 2. The range check has to
    // come before at(), which throws on a bad index.
    if (remover && m_pToolPages && page >= 1 && page <= m_pToolPages->getPageCount()) {
        // The remover wipes the bones that the tools of this page paint. Its bone list is built
        // anew, and canvases kept from the page before are dropped, or it would go on wiping
        // features that belong to another page.
        remover->m_vBoneNames.clear();
        for (engine::Node* child : m_pToolPages->getPages().at(static_cast<size_t>(page - 1))->getChildren()) {
            if (auto* tool = dynamic_cast<Tool*>(child)) remover->m_vBoneNames.push_back(tool->getToolBean()->boneName);
        }
        remover->m_vScibbleNodes.clear();
        // On the brow and lash colour pages wiping paints instead of erasing. toolBegin sets the
        // target to the girl's bare brow or lid, so the remover brings that back and does not
        // leave a hole in her face.
        remover->setPaintType(page == 2 || page == 6 ? SmearNode::PAINT : SmearNode::ERASE);
    }
    if (noRemoverPage(static_cast<int>(page))) {
        hideRemoverTable();
    } else {
        showRemoverTable();
    }
    m_nCurPage = static_cast<int>(page);
}

// Only tools whose table row sets kCoverageKey to "1" are measured. Each gets a screen rectangle,
// and the fraction of it covered by strokes comes back through toolPrecentCallback.
void MakeUpScene::toolAdded(Tool* tool)
{
    if (!tool || tool->getConfigData(kCoverageKey) != "1") return;
    tool->setPrecentEnable(true);
    tool->setPrecentDelegate([this](Tool* t, float fraction) { toolPrecentCallback(t, fraction); });
    if (tool->getToolTag() == "rouge") {
        engine::armature::Bone* lip = m_pModel ? m_pModel->getBone("lip_1") : nullptr;
        Vec2 origin;
        if (lip) {
            const engine::armature::BoneTransform& setup = lip->getBoneData()->getSetup();
            // The lip bone's resting place is in the model's coordinates, so it is converted to
            // the world before the 136 by 48 field is laid from it. The setup is used, not the
            // current pose, so an animation cannot shift it.
            origin = m_pModel->convertToWorldSpace(Vec2(setup.x, setup.y));
        }
        tool->setPrecentRect(engine::Rect(origin.x, origin.y, 136, 48));
    } else {
        // A brow, liner, shadow or blush is a strip of the face: its cells are those of its own canvas, so
        // that strokes along the feature earn its candy. The lash styles, and a tool without a canvas,
        // count over the whole face.
        engine::Rect feature;
        // The order of the test matters: the lash styles are ruled out before canvasBox is asked,
        // and feature is used only when canvasBox has filled it.
        const bool ownCanvas =
            tool->getToolTag() != "eyelash" && canvasBox(m_pModel, tool->getToolBean()->boneName, &feature);
        tool->setPrecentRect(ownCanvas ? feature : engine::Rect(93.9f, 393.5f, 450, 500));
    }
}

// On page 4 the eyes close as soon as a painting tool is touched, so the lid can be seen before
// the drag begins. The remover is left out here, but toolBegin closes the eyes for it too. Every
// touch is accepted.
bool MakeUpScene::touchTool(Tool* tool)
{
    if (m_nCurPage == 4 && tool && tool->getToolTag() != kRemoverTag) closeEyes();
    return true;
}

// The key is cleared before anything is drawn, so a tip is tried once, even when its picture or
// bone is missing. The tip blinks three times in a second and then removes itself, which ends the
// repeat after one round. It is placed in the model's coordinates, next to the bone's display.
void MakeUpScene::showTip(const char* key, const char* picture, const char* bone, const Vec2& offset)
{
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    settings->setBoolForKey(key, false);
    settings->flush();
    engine::Sprite* tip = engine::Sprite::create(picture);
    engine::armature::Bone* found = m_pModel ? m_pModel->getBone(bone) : nullptr;
    if (!tip || !found) return;
    tip->setName("tool_tips");
    engine::Node* display = found->getDisplayRenderNode();
    tip->setPosition((display ? display->getPosition() : found->getPositionInArmature()) + offset);
    m_pModel->addChild(tip, 100);
    tip->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::Blink::create(1.0f, 3), engine::RemoveSelf::create())));
}

void MakeUpScene::toolBegin(Tool* tool)
{
    const int girl = GameData::getInstance()->getModeId();
    const Vec2 place = placeOf(tool);
    const int page = static_cast<int>(place.x);
    const int slot = static_cast<int>(place.y);
    const int current = m_pToolPages ? m_pToolPages->getCurPageIndex() : m_nCurPage;
    // The blink timer would open the eyes in the middle of a stroke. toolEnd starts it again on
    // the pages that get past its early return.
    unschedule(kBlinkKey);
    if (m_nCurPage == 4) closeEyes();

    auto* remover = tool && tool == m_pRemover ? dynamic_cast<Logic_11_Remover*>(tool->getLogic()) : nullptr;
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    if (remover && (current == 2 || current == 6)) {
        // Matches the PAINT mode set in pageChange: brow canvases on page 2 and lid canvases on
        // page 6 get the girl's own picture as the one the remover paints back.
        const std::string target =
            withGirl(current == 2 ? "content/makeup/tp/h_brow_%d.png" : "content/makeup/tp/eyelid_%d.png", girl);
        // A page above 0 implies that tool is not null, because placeOf gives zero for null. The
        // branches from here on rely on that when they follow the pointer.
        for (SmearBone* canvas : remover->m_vScibbleNodes) canvas->setTarget(target);
    } else if (page == 8 || page == 9) {
        if (auto* logic = dynamic_cast<Logic_MakeUp*>(tool->getLogic())) logic->updateIndex(slot);
        engine::logAt(engine::LogLevel::Debug, "(int)pageIndex.y=====>%d", slot);
    } else if (page == 6 && slot != 1 && slot != 10) {
        if (auto* logic = dynamic_cast<Logic_10_Type*>(tool->getLogic()))
            logic->updateIndex(slot > 5 ? slot - 5 : slot);
    } else if (page == 2 && settings->getBoolForKey("kFirstBrowTip", true)) {
        showTip("kFirstBrowTip", "content/makeup/eyebrow_indicate.png", "brow_1", Vec2(0, -40));
    } else if (page == 3 && settings->getBoolForKey("kFirstEyelineTip", true)) {
        showTip("kFirstEyelineTip", "content/makeup/eyeliner_indicate.png", "eyeliner_1", Vec2(0, 20));
    } else if (page == 4 && settings->getBoolForKey("kFirstEyeshadowTip", true)) {
        showTip("kFirstEyeshadowTip", "content/makeup/eyeshadow_indicate.png", "eye_shadow_1", Vec2(0, 0));
    }
    // Done before the base class begins the stroke, so the wiper already knows the bubbles when it
    // starts moving.
    handFoamTo(tool);
    MakeUpLayer::toolBegin(tool);
}

// Passes the foam from the tools that made it to the one that wipes it off. Each slot of the
// wiper's page is asked until the first empty one, so a gap in the slots would hide the makers
// behind it. A page of at least 1 also proves that m_pToolPages is set.
void MakeUpScene::handFoamTo(Tool* tool)
{
    auto* wiper = tool ? dynamic_cast<Logic_4*>(tool->getLogic()) : nullptr;
    const int page = static_cast<int>(placeOf(tool).x);
    if (!wiper || page < 1) return;
    for (int slot = 1; Tool* other = m_pToolPages->getTool(page, slot); ++slot) {
        auto* maker = dynamic_cast<Logic_3*>(other->getLogic());
        if (!maker) continue;
        engine::Vector<engine::Node*> bubbles = maker->getResults();
        wiper->addNode(bubbles);
    }
}

// Eye and lens move together, or the lens would slide off the eye. Each display is first put back
// to rest and then moved, since toolMove calls this over and over and the offsets would otherwise
// add up.
void MakeUpScene::placeEyes(const Vec2& offset)
{
    for (const char* name : {kEyeBone, kLensBone}) {
        engine::armature::Bone* bone = m_pModel ? m_pModel->getBone(name) : nullptr;
        engine::Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
        if (!display) continue;
        // At rest the display sits where its bone puts it; the offset moves it from there.
        if (auto* skin = dynamic_cast<engine::armature::Skin*>(display)) {
            skin->updateArmatureTransform();
        } else {
            display->setPosition(Vec2::ZERO);
        }
        display->setPosition(display->getPosition() + offset);
    }
}

void MakeUpScene::toolMove(Tool* tool)
{
    MakeUpLayer::toolMove(tool);
    if (!tool || !tool->getCurrentTouch()) return;
    const Vec2 touch = tool->getCurrentTouch()->getLocation();
    if (m_pRightTable) {
        // A tool dragged over the item table closes it, so the table does not lie in the way of
        // the stroke; toolEnd brings it back. The box and the touch are both in world coordinates.
        if (worldBox(m_pRightTable).containsPoint(touch)) hideGrid();
    }
    const int page = static_cast<int>(placeOf(tool).x);
    if (tool->getToolTag() == kRemoverTag || noRemoverPage(page)) return;
    engine::logAt(engine::LogLevel::Debug, "tooooooool==>Vec2(%f,%f)", touch.x, touch.y);
    // Her eyes follow the tool by a thirtieth of its distance from the screen's middle, held
    // within kEyeClamp both ways. A touch 60 to the right and 90 below gives (2, -3) before the
    // clamp.
    m_eyeOffset = Vec2(std::clamp((touch.x - SCREEN_SIZE.width * 0.5f) / 30, -kEyeClamp, kEyeClamp),
                       std::clamp((touch.y - SCREEN_SIZE.height * 0.5f) / 30, -kEyeClamp, kEyeClamp));
    placeEyes(m_eyeOffset);
}

// Undoes what the drag did: the eyes return to rest, the lids open on page 4, and the item table
// that toolMove closed slides back in with the current tool's items. On the pages listed, and
// after the remover, it stops before the table and the blink timer.
void MakeUpScene::toolEnd(Tool* tool)
{
    MakeUpLayer::toolEnd(tool);
    placeEyes(Vec2::ZERO);
    if (m_nCurPage == 4) openEyes();
    const int current = m_pToolPages ? m_pToolPages->getCurPageIndex() : m_nCurPage;
    if (onPage(current, {1, 5, 6, 8, 9}) || !tool || tool->getToolTag() == kRemoverTag) return;
    if (m_pGridView && m_pRightTable && !m_pGridView->isVisible() && (!m_pCurTool || namesItems(m_pCurTool))) {
        if (m_pCurTool) changeGridDataSuitble(displayCategory(m_pCurTool->getToolBean()->targetPath));
        m_pRightTable->runAction(
            engine::Sequence::create(engine::Show::create(), engine::MoveTo::create(0.15f, m_rightTableShowPos)));
        m_pGridView->setVisible(true);
    }
    schedule([this](float dt) { updateEyeImage(dt); }, kBlinkInterval, kBlinkKey);
}

void MakeUpScene::toolClick(Tool* tool)
{
    MakeUpLayer::toolClick(tool);
}

// Finds the tool among the first seven slots of the page and gives its logic the slot number: the
// tool in slot 3 makes updateIndex(3). True means the tool stands on that page, even when its
// logic is of another type and nothing was updated.
bool MakeUpScene::retargetBySlot(Tool* tool, int page)
{
    for (int slot = 1; slot <= 7; ++slot) {
        if (!m_pToolPages || !tool || m_pToolPages->getTool(page, slot) != tool) continue;
        if (auto* logic = dynamic_cast<Logic_MakeUp*>(tool->getLogic())) logic->updateIndex(slot);
        return true;
    }
    return false;
}

bool MakeUpScene::changeRougeIndex(Tool* tool)
{
    return retargetBySlot(tool, 9);
}

bool MakeUpScene::changeLipRougeIndex(Tool* tool)
{
    return retargetBySlot(tool, 8);
}

// The user data is cast without a check, so whoever sends kLogicDoneEvent must pass a LogicData. A
// tool from page 5 is a finished lash style and gets the extra steps; a null tool has place zero
// and skips them.
void MakeUpScene::logicDone(engine::EventCustom* event)
{
    auto* data = event ? static_cast<LogicData*>(event->getUserData()) : nullptr;
    Tool* tool = data ? data->tool : nullptr;
    const Vec2 place = placeOf(tool);
    if (tool && static_cast<int>(place.x) == 5) {
        const int style = static_cast<int>(place.y);
        // The counting flag doubles as "candy not yet given". toolPrecentCallback turns off the
        // same flag, so a lash style is paid once, whether its coverage or its finish comes first.
        if (tool->getPrecentEnable()) {
            tool->setPrecentEnable(false);
            giveCandy();
        }
        if (tool->getUseSprite()) tool->getUseSprite()->setVisible(false);
        if (SmearBone* lashes = canvasOn(m_pModel, tool->getToolBean()->boneName)) {
            // The strokes are replaced by the complete picture of the style, so the lashes come
            // out whole however roughly she brushed.
            lashes->clearSelf();
            lashes->setTarget(withGirl("makeup/eyelashes/%d/1.png", style));
            lashes->drawSelf();
        }
        // The colour tools on page 6 follow the style chosen on page 5. Slot 1 is no colour, so
        // slots 2 to 9 stand for colours 1 to 8: style 3 and slot 5 load makeup/eyelash/3/4.png.
        for (int slot = 2; slot <= 9 && m_pToolPages; ++slot) {
            Tool* colour = m_pToolPages->getTool(6, slot);
            auto* logic = colour ? dynamic_cast<Logic_10_Type*>(colour->getLogic()) : nullptr;
            if (!logic) continue;
            logic->setType(style);
            colour->updateUseImg(withTwo("makeup/eyelash/%d/%d.png", style, slot - 1));
            colour->setToolIconFile(withTwo("content/makeup/eyelash/%d/%d.png", style, slot - 1));
        }
    }
    itemClickAddVoice("");
}

// ---- candies and praise

void MakeUpScene::giveCandy()
{
    if (m_pGiftProgress) m_pGiftProgress->increaseScore(1, true, Vec2(SCREEN_SIZE.width, SCREEN_SIZE.height) * 0.5f);
}

void MakeUpScene::toolPrecentCallback(Tool* tool, float fraction)
{
    if (!tool) return;
    const std::string& tag = tool->getToolTag();
    // Rouge needs a tenth of its small lip field, lashes three tenths of the whole face. Both are
    // paid each time their counting is on, without the item check of the other tools. Counting
    // goes off first, so further strokes cannot pay again until something turns it back on.
    if ((tag == "rouge" && fraction >= 0.1f) || (tag == "eyelash" && fraction >= 0.3f)) {
        tool->setPrecentEnable(false);
        giveCandy();
        toolPrecentAddVoice(tool);
    } else if (fraction >= 0.3f) {
        tool->setPrecentEnable(false);
        // A marked tool off the five grid painting places has no pick of its own: its item is 1.
        auto found = m_mapToolItemIndex.find(tag);
        const std::string key = tag + std::to_string(found == m_mapToolItemIndex.end() ? 1 : found->second);
        // The key joins tag and item, so every item painted with a tool pays once. With item 4
        // picked, the first time 0.3 is reached gives a candy and praise; painting the same item
        // again later brings only the praise.
        if (!m_mapPaintedItems.count(key)) {
            m_mapPaintedItems[key] = true;
            giveCandy();
        }
        toolPrecentAddVoice(tool);
    }
}

void MakeUpScene::toolPrecentAddVoice(Tool*)
{
    playPraise(kCoverageVoices);
}

void MakeUpScene::itemClickAddVoice(const std::string& category)
{
    if (category.empty() || isDressCategory(category)) playPraise(kPickVoices);
}
