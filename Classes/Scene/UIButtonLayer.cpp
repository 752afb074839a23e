/*
 * Drives the button bar of a studio and its photo mode. A finished click is handled by widget
 * name, handed to the delegate, and followed by a short lock of the running scene. Photo mode
 * works by renaming: the bar slides out, the timeline's last-frame callback gives the same widgets
 * new names and pictures, and the bar slides back in. A photo goes from the flash in startCapture
 * to the rendering in showPhotoFrame and on to the preview layer. The bar retains the logo and the
 * locked scene, but only borrows the capture layers.
 */
#include "Scene/UIButtonLayer.h"

#include "Component/controller/SceneEnter.h"
#include "Component/helper/LmHelper.h"
#include "Component/ui/PopDialog.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "Scene/PhotoPreviewLayer.h"
#include "Scene/SettingLayer.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {

// The camera button rises this far above its own height.
const float kCameraRise = 100.0f;
const float kCameraSlideSeconds = 0.3f;
const float kFlashSeconds = 0.35f;
const int kFlashBlinks = 2;
const uint8_t kFlashOpacity = 180;
const int kLogoZ = 65534;
const float kLogoScale = 2.0f;
const float kLogoMargin = 20.0f;
const int kParticleZ = 100;
const float kParticleInset = 50.0f;
// Tag of the pending unlocks, so leaving the stage can cancel them.
const int kUnlockActionTag = 0x5a1c;

void playEffect(const char* file)
{
    RVAudioUtil::getInstance()->playEffect(file, false);
}

} // namespace

UIButtonLayer::UIButtonLayer() = default;

// Gives up the two retained references only. Unlocking the scene is the work of onExit and the
// timed action, not of the destructor.
UIButtonLayer::~UIButtonLayer()
{
    releaseLockedScene();
    engine::safeRelease(m_pLogo);
}

UIButtonLayer* UIButtonLayer::create(const std::string& layoutFile, bool previewFlag)
{
    return engine::create(new UIButtonLayer(), layoutFile, previewFlag);
}

// studio must not be null. Its two layers are stored as plain pointers, so they have to live as
// long as the bar may take photos. The content layer goes last because showPhotoFrame puts the
// logo on the last layer.
UIButtonLayer* UIButtonLayer::createForStudio(StudioLayer* studio, bool previewFlag, const ClickDelegate& delegate)
{
    UIButtonLayer* bar = create(kStudioLayout, previewFlag);
    if (!bar) return nullptr;
    bar->setCaptureLayers({studio->getBgLayer(), studio->getContentLayer()});
    bar->setLogo(engine::Sprite::create(kLogoPicture));
    bar->setDelegate(delegate);
    bar->playUIAction("default", false);
    return bar;
}

bool UIButtonLayer::init(const std::string& layoutFile, bool previewFlag)
{
    // An empty name starts a plain layer without a layout, so the code after this has to allow for
    // a missing root and a missing timeline.
    const bool loaded = layoutFile.empty() ? LFLayer::init() : initWithCSBFile(layoutFile);
    if (!loaded) return false;
    // A named layout that does not load gives no bar: the studio goes on without one.
    if (!layoutFile.empty() && !m_pRootNode) {
        engine::log("UIButtonLayer: %s has no buttons", layoutFile.c_str());
        return false;
    }
    // Must come before initPreview, which makes the camera button only when the flag is already
    // on.
    setPreviewEnable(previewFlag);
    initPreview();
    // Starts with the last-frame slot empty; showPreview and hidePreview use it for their button
    // swap.
    if (m_pActionTimeLine) m_pActionTimeLine->clearLastFrameCallFunc();
    if (auto* music = findViewByName<engine::ui::CheckBox>(m_pRootNode, "btn_music")) {
        music->setVisible(false);
        music->setEnabled(false);
    }
    if (auto* parents = findViewByName<engine::ui::Button>(m_pRootNode, "btn_forparrents")) {
        parents->setVisible(false);
        parents->setEnabled(false);
    }
    return true;
}

// The camera button is not part of the layout, so its name and listener are set by hand: the name
// "btn_photos" leads it to the photo branch of onButtonClick. With the flag off or no root it
// stays null, and the preview methods test for that.
void UIButtonLayer::initPreview()
{
    if (!m_bPreviewEnable || !m_pRootNode) return;
    m_pCameraButton = engine::ui::Button::create(kCameraPicture, "", "");
    if (!m_pCameraButton) return;
    m_pCameraButton->setName("btn_photos");
    // With the anchor at the bottom centre, a y of minus the height puts the top edge at 0. For a
    // button 120 high, showPreview later raises it by 120 + 100 = 220.
    m_pCameraButton->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    m_pCameraButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { onButtonClick(sender, type); });
    const float height = m_pCameraButton->getContentSize().height;
    m_pCameraButton->setPosition(lumoFramework::LFVec2(lumoFramework::SCREEN_SIZE.width / 2, -height, false, false));
    m_pCameraButton->setVisible(false);
    addToUILayer(m_pCameraButton, 0, 0);
}

bool UIButtonLayer::getPreviewEnable() const
{
    return m_bPreviewEnable;
}

void UIButtonLayer::setPreviewEnable(bool enable)
{
    m_bPreviewEnable = enable;
}

std::vector<engine::Node*> UIButtonLayer::getCaptureLayers() const
{
    return m_captureLayers;
}

void UIButtonLayer::setCaptureLayers(const std::vector<engine::Node*>& layers)
{
    m_captureLayers = layers;
}

UIButtonLayer::PreviewActionCallBack UIButtonLayer::getPreviewActionCallBack() const
{
    return m_previewActionCallBack;
}

void UIButtonLayer::setPreviewActionCallBack(const PreviewActionCallBack& callback)
{
    m_previewActionCallBack = callback;
}

bool UIButtonLayer::getEventEnable() const
{
    return m_bEventEnable;
}

void UIButtonLayer::setEventEnable(bool enable)
{
    m_bEventEnable = enable;
}

engine::Sprite* UIButtonLayer::getLogo() const
{
    return m_pLogo;
}

// The logo is held by the bar itself, so showPhotoFrame can attach it to a layer and take it off
// again for photo after photo.
void UIButtonLayer::setLogo(engine::Sprite* logo)
{
    engine::safeAssign(m_pLogo, logo);
}

void UIButtonLayer::setDelegate(const ClickDelegate& delegate)
{
    m_delegate = delegate;
}

void UIButtonLayer::playUIAction(const std::string& name, bool loop)
{
    if (m_pActionTimeLine) m_pActionTimeLine->play(name, loop);
}

void UIButtonLayer::playEnterAction()
{
    playUIAction("btn_in", false);
}

bool UIButtonLayer::onBackKeyDown()
{
    return false;
}

void UIButtonLayer::onExit()
{
    // The pending unlocks stop with the bar: the scene it locked must not stay locked for good.
    stopAllActionsByTag(kUnlockActionTag);
    // Called directly because the timed unlock has just been stopped.
    unlockLockedScene();
    StudioLayer::onExit();
}

// Locks the scene as a whole, not just this bar. The unlock is an action of the bar, so it is tied
// to the bar's own time on the stage.
void UIButtonLayer::lockForAWhile()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // Only one scene is remembered. A lock still held on an earlier scene is ended here, before
    // the pointer to it is overwritten.
    if (m_pLockedScene && m_pLockedScene != scene) unlockLockedScene();
    LmHelper::lockScreen(scene);
    // Retained so that the pointer is still valid at the unlock, even if the director has dropped
    // the scene in the meantime.
    engine::safeAssign(m_pLockedScene, scene);
    engine::Action* unlock = engine::Sequence::create(
        engine::DelayTime::create(kLockSeconds), engine::CallFunc::create([this] { unlockLockedScene(); }), nullptr);
    unlock->setTag(kUnlockActionTag);
    runAction(unlock);
}

// A null pointer means that no lock is held, so onExit can call this at any time. A photo click
// locks twice, and the later of its two unlocks finds nothing left to do.
void UIButtonLayer::unlockLockedScene()
{
    if (!m_pLockedScene) return;
    LmHelper::unlockScreen(m_pLockedScene);
    releaseLockedScene();
}

void UIButtonLayer::releaseLockedScene()
{
    engine::safeRelease(m_pLockedScene);
}

void UIButtonLayer::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED || !m_bEventEnable) return;
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    // The delegate may take the bar off the stage.
    retain();
    // A copy, so the comparisons do not depend on the button's own string, which swapButton
    // changes.
    const std::string name = button->getName();
    if (name == "btn_home") {
        SceneEnter::getInstance()->enterScene(SceneEnter::HomeScene, SceneEnter::ADS_NONE);
        playEffect(kClickSound);
    } else if (name == "btn_rateus") {
        PopDialog::showInNode(
            this, "rateus_in", [] { RVSystemFunction().rateUs(); }, nullptr, [] {}, "rateus.csb");
        playEffect(kPopSound);
    } else if (name == "btn_photos") {
        if (m_bPreviewEnable) {
            // Locks before the flash starts; the lock at the end of this method comes on top of
            // it.
            lockForAWhile();
            startCapture();
            playEffect(kCameraSound);
        }
    } else if (name == "btn_pre") {
        // This name exists only after showPreview has renamed "btn_map". Neither "btn_map" nor
        // "btn_next" has a branch here, so their meaning is left to the delegate.
        if (m_bPreviewEnable) {
            hidePreview();
            playEffect(kClickSound);
        }
    } else if (name == "btn_done") {
        if (m_bPreviewEnable) {
            button->stopAllActions();
            // The particle is decoration: if it cannot be made, the preview still opens. It sits
            // 50 in from the right and top edges.
            if (engine::ParticleSystem* particle = engine::ParticleSystem::create(kFinishParticle)) {
                addToUILayer(particle, kParticleZ, 0);
                particle->setPosition(lumoFramework::SCREEN_SIZE.width - kParticleInset,
                                      lumoFramework::SCREEN_SIZE.height - kParticleInset);
            }
            showPreview();
            playEffect(kClickSound);
        }
    } else if (name == "btn_Restart") {
        // Unlike "btn_close", which only removes the frame, this also leaves photo mode.
        if (m_bPreviewEnable) {
            hidePhotoFrame();
            hidePreview();
            playEffect(kClickSound);
        }
    } else if (name == "btn_close") {
        if (m_bPreviewEnable) {
            hidePhotoFrame();
            playEffect(kClickSound);
        }
    } else if (name == "btn_setting") {
        playEffect(kClickSound);
        SettingLayer::showInNode(this, nullptr);
    }
    // Reached for names without a branch too. The renaming waits for the end of "btn_out", so
    // after a click on "btn_done" the delegate can still read that name from the sender.
    if (m_delegate) m_delegate(sender, type);
    lockForAWhile();
    release();
}

// Only the box "fold" is handled; its state picks which of the two fold animations plays.
void UIButtonLayer::onCheckBoxClick(engine::Ref* sender, engine::ui::CheckBox::EventType type)
{
    auto* box = dynamic_cast<engine::ui::CheckBox*>(sender);
    if (!box || box->getName() != "fold") return;
    const bool open = type == engine::ui::CheckBox::EventType::SELECTED;
    if (m_pActionTimeLine) m_pActionTimeLine->play(open ? "btn_fold_open" : "btn_fold_unfold", false);
    playEffect(kFolderSound);
}

// Changing the name is what changes the button's meaning, since onButtonClick chooses by name. The
// widget and its listener stay the same.
void UIButtonLayer::swapButton(const std::string& from, const std::string& to, const std::string& picture)
{
    auto* button = findViewByName<engine::ui::Button>(m_pRootNode, from);
    if (!button) return;
    button->loadTextures(picture, "", "");
    button->setName(to);
}

void UIButtonLayer::showPreview()
{
    if (!m_pActionTimeLine) {
        engine::log("UIButtonLayer: no timeline, the preview names are not swapped");
        return;
    }
    // Set before "btn_out" is played, so the swap happens when the buttons have slid away.
    m_pActionTimeLine->setLastFrameCallFunc([this] {
        // Cleared before "btn_in" is played, or the end of that animation would run this callback
        // again.
        m_pActionTimeLine->clearLastFrameCallFunc();
        swapButton("btn_map", "btn_pre", kBackPicture);
        swapButton("btn_done", "btn_next", kNextPicture);
        m_pActionTimeLine->play("btn_in", false);
        if (m_pCameraButton) {
            m_pCameraButton->setVisible(true);
            // MoveBy is relative, so this rise and the fall in hidePreview must be equal and take
            // turns, or the button would drift from its starting place.
            const float rise = m_pCameraButton->getContentSize().height + kCameraRise;
            m_pCameraButton->runAction(engine::MoveBy::create(kCameraSlideSeconds, engine::Vec2(0, rise)));
        }
    });
    // Told at the start of the slide, while hidePreview reports false only after the names are
    // back.
    if (m_previewActionCallBack) m_previewActionCallBack(true);
    m_pActionTimeLine->play("btn_out", false);
}

void UIButtonLayer::hidePreview()
{
    // Without a timeline the whole change is skipped, the preview callback and the camera button
    // included.
    if (!m_pActionTimeLine) {
        engine::log("UIButtonLayer: no timeline, the preview names stay");
        return;
    }
    m_pActionTimeLine->setLastFrameCallFunc([this] {
        m_pActionTimeLine->clearLastFrameCallFunc();
        swapButton("btn_pre", "btn_map", kMapPicture);
        swapButton("btn_next", "btn_done", kDonePicture);
        m_pActionTimeLine->play("btn_in", false);
        if (m_previewActionCallBack) m_previewActionCallBack(false);
        if (engine::Node* banner = m_pBgLayer->getChildByName("remove_banner")) banner->removeFromParent();
    });
    m_pActionTimeLine->play("btn_out", false);
    // The camera button starts down at once, alongside the sliding bar, and is hidden when it
    // arrives. showPreview makes it visible again.
    if (m_pCameraButton) {
        const float fall = m_pCameraButton->getContentSize().height + kCameraRise;
        m_pCameraButton->runAction(engine::Sequence::create(
            engine::MoveBy::create(kCameraSlideSeconds, engine::Vec2(0, -fall)), engine::Hide::create(), nullptr));
    }
}

void UIButtonLayer::startCapture()
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::LayerColor* flash =
        engine::LayerColor::create(engine::Color4B(255, 255, 255, kFlashOpacity), visible.width, visible.height);
    flash->setIgnoreAnchorPointForPosition(false);
    flash->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    flash->setPosition(visible.width / 2, visible.height / 2);
    flash->setVisible(false);
    // The flash goes on the bar's own UI layer, while showPhotoFrame renders the capture layers.
    addToUILayer(flash, 0, 0);
    // The steps run in order: two blinks in 0.35 s, then the photo, then the flash removes itself.
    flash->runAction(engine::Sequence::create(engine::Blink::create(kFlashSeconds, kFlashBlinks),
                                              engine::CallFunc::create([this] { showPhotoFrame(); }),
                                              engine::RemoveSelf::create(), nullptr));
}

void UIButtonLayer::showPhotoFrame()
{
    // Without a logo or a last capture layer the photo is taken plain.
    if (m_pLogo && !m_captureLayers.empty() && m_captureLayers.back()) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        // A node can have only one parent, so a logo still attached from an earlier photo is taken
        // off first. The bar's reference keeps it alive.
        if (m_pLogo->getParent()) m_pLogo->removeFromParent();
        m_pLogo->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
        m_pLogo->setScale(kLogoScale);
        // With the anchor at the bottom right, the doubled logo grows up and to the left. In a
        // visible area of 1024 x 768 its corner is at (1004, 20).
        m_pLogo->setPosition(visible.width - kLogoMargin, kLogoMargin);
        m_captureLayers.back()->addChild(m_pLogo, kLogoZ);
        // Gone at the next frame, after this render; the bar keeps it for the next photo.
        m_pLogo->runAction(engine::RemoveSelf::create());
    }
    engine::RenderTexture* render =
        LmHelper::captureScreenWithSize(m_captureLayers, engine::Director::getInstance()->getVisibleSize());
    // A failed render and a failed image both end in null here, so one test covers them and no
    // preview opens.
    engine::Image* image = render ? render->newImage(true) : nullptr;
    if (!image) {
        engine::log("UIButtonLayer: the photo could not be rendered");
        return;
    }
    PhotoPreviewLayer::showPhotoPreviewLayer(engine::Director::getInstance()->getRunningScene(), image);
}

void UIButtonLayer::hidePhotoFrame()
{
    if (engine::Node* frame = m_pUILayer->getChildByName("name_frame")) frame->removeFromParent();
}
