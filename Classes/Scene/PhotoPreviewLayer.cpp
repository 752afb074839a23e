/*
 * Shows a photo in a popup, saves or shares it, and makes sure that closing always ends in one
 * removal and an unlocked screen. showPhotoPreviewLayer takes over the image and init builds the
 * view. The close button and a share result both go through closePreviewLayer, which plays "out"
 * and leaves the removal to finishClose. Share results can come from another thread, so
 * postShareResult moves them to the GL thread and looks the popup up in livePopups before touching
 * it.
 */
#include "Scene/PhotoPreviewLayer.h"

#include <algorithm>
#include <set>

#include "Component/helper/LmHelper.h"
#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/analytics/RVAnalysis.h"
#include "LumoFramework/ZembraLibrary/share/RVSocialNetwork.h"
#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "depends/component/data/GameData.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {

// Frames of a layout timeline per second at speed 1.
const float kTimelineFps = 60.0f;
// The close goes through this long after "out" should have ended, whatever the timeline does.
const float kCloseGraceSeconds = 0.5f;

// The popups alive, so a share result posted before one went finds out it is gone (GL thread only).
std::set<PhotoPreviewLayer*>& livePopups()
{
    static std::set<PhotoPreviewLayer*> popups;
    return popups;
}

// Runs while the program's static objects are set up, so the popup can be found by name without a
// call from elsewhere. The picture is made only when the function is called.
const bool kRegistered = PopupRegistry::add("PhotoPreviewLayer", [](engine::Node* parent) {
    // The tour's photo: a plain sky-blue picture.
    auto* image = new engine::Image();
    // Four bytes a pixel, 64 * 96 * 4 = 24576 in all; the loop fills red, green, blue and an
    // opaque alpha.
    std::vector<unsigned char> pixels(64 * 96 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 120;
        pixels[i + 1] = 190;
        pixels[i + 2] = 240;
        pixels[i + 3] = 255;
    }
    if (!image->initWithRawData(pixels.data(), pixels.size(), 64, 96, 8, false)) {
        // The image has not been handed over yet, so it is released here. Once passed to
        // showPhotoPreviewLayer it is no longer this function's to free.
        image->release();
        return false;
    }
    return PhotoPreviewLayer::showPhotoPreviewLayer(parent, image) != nullptr;
});

} // namespace

PhotoPreviewLayer::PhotoPreviewLayer()
{
    // Listed from the constructor on, so the erase in the destructor also covers a popup whose
    // init failed.
    livePopups().insert(this);
}

PhotoPreviewLayer::~PhotoPreviewLayer()
{
    livePopups().erase(this);
    unlockLockedScene();
    // Gives up the reference taken over from the caller in init, which adds no retain of its own.
    engine::safeRelease(m_pImage);
}

PhotoPreviewLayer* PhotoPreviewLayer::showPhotoPreviewLayer(engine::Node* parent, engine::Image* image)
{
    // Without a parent the popup goes to the running scene. If there is none, the image is
    // released here, since no popup exists that could do it; after a failed create, the popup's
    // destructor does it.
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    if (!parent) {
        engine::log("PhotoPreviewLayer: nowhere to show the photo");
        if (image) image->release();
        return nullptr;
    }
    PhotoPreviewLayer* layer = create(image);
    if (layer) parent->addChild(layer, kZOrder);
    return layer;
}

PhotoPreviewLayer* PhotoPreviewLayer::create(engine::Image* image)
{
    return engine::create(new PhotoPreviewLayer(), image);
}

bool PhotoPreviewLayer::init(engine::Image* image)
{
    // Owned from the start, so a failed popup frees it too.
    m_pImage = image;
    if (!initWithCSBFile(kLayoutFile)) return false;

    engine::Node* frame = findViewByName<engine::Node>(m_pRootNode, "Panel_1");
    // A null image or a failed texture does not fail init: the popup opens with an empty frame and
    // can still be closed.
    engine::Texture2D* texture = m_pImage ? engine::Texture2D::createWithImage(m_pImage) : nullptr;
    if (!texture) engine::log("PhotoPreviewLayer: no picture to show");
    if (!frame) engine::log("PhotoPreviewLayer: %s has no frame \"Panel_1\"", kLayoutFile);
    if (texture && frame) {
        m_pPhotoSprite = engine::Sprite::createWithTexture(texture);
        const engine::Size box = frame->getContentSize();
        const engine::Size picture = m_pPhotoSprite->getContentSize();
        // The smaller ratio lets the whole picture fit with its proportions kept. A 64 x 96
        // picture in a 300 x 300 box has ratios 4.69 and 3.125, so it is scaled by 3.125 and shown
        // at 200 x 300. The test keeps an empty picture from dividing by zero.
        if (picture.width > 0 && picture.height > 0)
            m_pPhotoSprite->setScale(std::min(box.width / picture.width, box.height / picture.height));
        m_pPhotoSprite->setPosition(box.width / 2, box.height / 2);
        frame->addChild(m_pPhotoSprite);
    }
    if (m_pActionTimeLine) m_pActionTimeLine->play("in", false);

    findViewByName<engine::ui::Button>(m_pRootNode, "btn_close",
                                       [this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                                           if (type != engine::ui::Widget::TouchEventType::ENDED) return;
                                           RVAdsManager::getInstance()->showFullAds("main");
                                           engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
                                           LmHelper::lockScreen(scene);
                                           // The scene is stored because the running scene may be
                                           // another one by the time of the unlock. It must be
                                           // stored before closePreviewLayer, which can reach
                                           // finishClose, and with it the unlock, within the same
                                           // call.
                                           engine::safeAssign(m_pLockedScene, scene);
                                           closePreviewLayer();
                                       });
    if (auto* logo = findViewByName<engine::Node>(m_pRootNode, "logo_2")) logo->setVisible(false);
    return true;
}

void PhotoPreviewLayer::onEnter()
{
    PopLayerBase::onEnter();
}

// Also reached through removeFromParent in finishClose, where the scene is unlocked already.
// Clearing the handler keeps later share results from being sent to a popup off the stage.
void PhotoPreviewLayer::onExit()
{
    PopLayerBase::onExit();
    RVSocialNetwork::getInstance()->setOnSocialNeworkResult(std::function<void(int)>());
    // Taken off the stage before "out" ended: the lock goes with it.
    unlockLockedScene();
}

// Buttons are told apart by their names in the layout. "btn_close" is not handled here, as init
// gives it its own callback.
void PhotoPreviewLayer::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    const std::string& name = button->getName();
    if (name == "btn_save") {
        saveToAlbum(button);
    } else if (name == "btn_share") {
        if (!m_pImage) {
            engine::log("PhotoPreviewLayer: no picture to share");
            return;
        }
        // While the flag is down no handler is set, so the photo is shared but its result does not
        // close the popup.
        if (GameData::getInstance()->m_bShareAllowed) {
            // The Java thread may call this after the popup has gone: only the address travels.
            PhotoPreviewLayer* popup = this;
            RVSocialNetwork::getInstance()->setOnSocialNeworkResult([popup](int) { postShareResult(popup); });
        }
        RVSocialNetwork::getInstance()->shareWithImage(m_pImage);
    }
}

void PhotoPreviewLayer::saveToAlbum(engine::ui::Widget* saveButton)
{
    // Off until the album answers, so repeated taps cannot start a second save of the same photo
    // meanwhile.
    saveButton->setTouchEnabled(false);
    RVSystemFunction system;
    system.saveToAlbum(
        m_pImage,
        [saveButton](bool saved) {
            if (!saved) {
                // The button stays off: the album cannot take this photo.
                engine::log("PhotoPreviewLayer: the photo was not saved to the album");
                return;
            }
            saveButton->setTouchEnabled(true);
            RVSystemFunction().popAlertDialog("Save Successfully!", "");
        },
        kAlbumFolder);
}

void PhotoPreviewLayer::onSocialNeworkResult(int)
{
    postShareResult(this);
}

// The result code is dropped by both callers, so a cancelled share is handled just like a finished
// one.
void PhotoPreviewLayer::postShareResult(PhotoPreviewLayer* popup)
{
    engine::Director::getInstance()->getScheduler()->performFunctionInGLThread([popup] {
        // The flag goes down even when the popup has gone, because it belongs to the shared game
        // data and holds back the results of the next popup too.
        GameData::getInstance()->m_bShareAllowed = false;
        GameData::getInstance()->delayResetShareStatus();
        // The lookup must come first: it compares only the address, while isRunning would read an
        // object that may have been deleted.
        if (livePopups().count(popup) && popup->isRunning()) popup->showSocialNeworkResultUI();
    });
}

// Without an "out" animation closePreviewLayer may already have deleted the popup when it returns,
// so the lines after it must not use members.
void PhotoPreviewLayer::showSocialNeworkResultUI()
{
    closePreviewLayer();
    RVSocialNetwork::getInstance()->setOnSocialNeworkResult(std::function<void(int)>());
    RVAnalysis::getInstance()->sendEvent("SharePhotoID", "SharePhotoID");
}

void PhotoPreviewLayer::closePreviewLayer()
{
    if (m_bClosed) return;
    float seconds = 0.0f;
    if (m_pActionTimeLine && m_pActionTimeLine->isAnimationInfoExists("out")) {
        // The usual way out; the timed action at the end of this method is the fallback.
        m_pActionTimeLine->setLastFrameCallFunc([this] { finishClose(); });
        const engine::editor::AnimationInfo out = m_pActionTimeLine->getAnimationInfo("out");
        const float speed = m_pActionTimeLine->getTimeSpeed();
        // Both end frames count, hence the + 1: frames 40 to 69 at speed 1 are 30 / 60 = 0.5 s,
        // and with the grace the fallback comes after 1 s. At speed 0 or below, the division is
        // skipped and only the grace is waited.
        seconds = speed > 0 ? (out.endIndex - out.startIndex + 1) / (kTimelineFps * speed) : 0.0f;
        m_pActionTimeLine->play("out", false);
    } else {
        engine::log("PhotoPreviewLayer: %s has no \"out\", closing at once", kLayoutFile);
        finishClose();
        // finishClose may have deleted the popup, so runAction below must not be reached.
        return;
    }
    // A timeline that stalls (stopped, paused, slowed to nothing) must not keep the screen locked.
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds + kCloseGraceSeconds),
                                       engine::CallFunc::create([this] { finishClose(); }), nullptr));
}

// Called by the last frame of "out" and by the fallback timer; whichever comes first does the work
// and m_bClosed turns the other away.
void PhotoPreviewLayer::finishClose()
{
    if (m_bClosed) return;
    m_bClosed = true;
    if (m_pActionTimeLine) m_pActionTimeLine->clearLastFrameCallFunc();
    // removeFromParent can drop the last reference while this method is still running; the extra
    // hold delays the deletion to the release.
    retain();
    unlockLockedScene();
    removeFromParent();
    release();
}

void PhotoPreviewLayer::unlockLockedScene()
{
    // Null when the popup closes on a share result, as only the close button locks a scene.
    if (!m_pLockedScene) return;
    // The unlock comes before the release, which may give up the last reference to the scene.
    LmHelper::unlockScreen(m_pLockedScene);
    engine::safeRelease(m_pLockedScene);
}
