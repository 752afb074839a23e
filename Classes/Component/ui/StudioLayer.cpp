/*
 * Builds a screen by loading a layout, hanging its root in the UI layer and pointing the buttons
 * and check boxes at onClick and onCBClick. A touch then runs the screen's callback or the
 * overridable handler, and after that the widget's sound. The root and the timeline are held by
 * references that the destructor gives back; both stay null when the file yields no layout. When
 * the screen leaves with an animation, the timeline's last frame and a timed fallback both lead to
 * leaveNow.
 */
#include "Component/ui/StudioLayer.h"

#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "editor/layout/AudioComponent.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"

namespace {

const int kRootZ = 100;
// How long past its length a leaving animation may take before the screen goes without it.
const float kLeaveGraceSeconds = 1.0f;
const char* kLeaveKey = "StudioLayer.leave";

} // namespace

StudioLayer::StudioLayer() = default;

StudioLayer::~StudioLayer()
{
    // The references held here go before removeAllChildren, otherwise the root would outlive its
    // removal and keep its pictures in use during the texture sweep.
    engine::safeRelease(m_pActionTimeLine);
    engine::safeRelease(m_pRootNode);
    // The layout's pictures are held by its nodes: let them go first.
    removeAllChildren();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    // Removed by one of its own actions (the end of "out"), its nodes are still held by the action manager
    // until its update ends: their pictures go at the end of the frame.
    engine::Director::getInstance()->dropUnusedTexturesAtFrameEnd();
}

StudioLayer* StudioLayer::createWithCSB(const std::string& layoutFile)
{
    return engine::createWith(new StudioLayer(), &StudioLayer::initWithCSBFile, layoutFile);
}

StudioLayer* StudioLayer::create(const std::string& file)
{
    return engine::createWith(new StudioLayer(), &StudioLayer::initWithFile, file);
}

bool StudioLayer::initWithCSBFile(const std::string& layoutFile)
{
    if (!LFLayer::init()) return false;
    // Studios that build their own screen name no file: there is nothing to look for.
    if (layoutFile.empty()) return true;
    engine::editor::LayoutReader::Layout layout = engine::editor::LayoutReader::createLayout(layoutFile);
    engine::Node* root = layout.node;
    if (!root) {
        engine::log("StudioLayer: %s gave no layout", layoutFile.c_str());
        return true;
    }
    engine::safeAssign(m_pRootNode, root);
    // The root takes the visible size before doLayout, because the layout is worked out from the
    // size of its container.
    m_pRootNode->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::ui::Helper::doLayout(m_pRootNode);
    addToUILayer(m_pRootNode, kRootZ, 0);
    // An empty callback binds the widgets to onClick and onCBClick, which look at m_buttonCallback
    // and m_checkBoxCallback at the time of the click, so a screen can set those after this call.
    setClickForBtns(m_pRootNode, ButtonCallback());
    setClickForCheckBoxs(m_pRootNode, CheckBoxCallback());

    if (engine::editor::Timeline* timeline = layout.timeline) {
        engine::safeAssign(m_pActionTimeLine, timeline);
        m_pRootNode->runAction(m_pActionTimeLine);
    }
    return true;
}

bool StudioLayer::initWithFile(const std::string& file)
{
    if (!LFLayer::init()) return false;
    engine::ui::Widget* widget = engine::editor::LayoutReader::createWidget(file);
    if (widget) {
        engine::safeAssign(m_pRootNode, static_cast<engine::Node*>(widget));
        addToUILayer(m_pRootNode, kRootZ, 0);
    }
    return true;
}

void StudioLayer::setBackground(const std::string& file)
{
    // The sprite is not retained here; the background layer it is added to keeps it alive. After a
    // failed create the pointer stays null, so the next call tries to create it again.
    if (m_pBackground) {
        m_pBackground->setTexture(file);
        return;
    }
    m_pBackground = engine::Sprite::create(file);
    if (!m_pBackground) {
        engine::log("StudioLayer: no background picture %s", file.c_str());
        return;
    }
    m_pBackground->setPosition(lumoFramework::SCREEN_SIZE.width * 0.5f, lumoFramework::SCREEN_SIZE.height * 0.5f);
    addToBgLayer(m_pBackground, 0, 0);
}

void StudioLayer::setClickForBtns(engine::Node* node, const ButtonCallback& callback)
{
    if (!node) return;
    if (auto* button = dynamic_cast<engine::ui::Button*>(node)) {
        if (callback) {
            button->addTouchEventListener(callback);
        } else {
            // The listener captures this without retaining it, so the buttons must not outlive the
            // screen.
            button->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { onClick(sender, type); });
        }
    }
    // The walk goes over a copy of the child list, so a change to the node's own list cannot break
    // the iteration.
    for (engine::Node* child : engine::Vector<engine::Node*>(node->getChildren())) setClickForBtns(child, callback);
}

void StudioLayer::setClickForCheckBoxs(engine::Node* node, const CheckBoxCallback& callback)
{
    if (!node) return;
    if (auto* checkBox = dynamic_cast<engine::ui::CheckBox*>(node)) {
        if (callback) {
            checkBox->addEventListener(callback);
        } else {
            checkBox->addEventListener(
                [this](engine::Ref* sender, engine::ui::CheckBox::EventType type) { onCBClick(sender, type); });
        }
    }
    for (engine::Node* child : engine::Vector<engine::Node*>(node->getChildren())) {
        setClickForCheckBoxs(child, callback);
    }
}

void StudioLayer::setBtnClickCall(engine::Node* node, const ButtonCallback& callback)
{
    if (!node) return;
    for (engine::Node* child : node->getChildren()) {
        // An empty callback is passed on as it is, with no fallback to onClick; a given one runs
        // without onClick's click sound.
        if (auto* button = dynamic_cast<engine::ui::Button*>(child)) button->addTouchEventListener(callback);
    }
}

void StudioLayer::setCheckBoxCallback(const CheckBoxCallback& callback)
{
    m_checkBoxCallback = callback;
}

void StudioLayer::setMusicClick(const std::string& checkBoxName)
{
    auto* checkBox = findViewByName<engine::ui::CheckBox>(m_pRootNode, checkBoxName);
    if (!checkBox) return;
    checkBox->addEventListener([this](engine::Ref* sender, engine::ui::CheckBox::EventType) {
        // The switch comes before the sound, and playEffectByNode checks the new state: turning
        // audio on is heard, turning it off is silent.
        RVAudioUtil::getInstance()->switchAllAudio();
        playEffectByNode(dynamic_cast<engine::Node*>(sender));
    });
    checkBox->setSelected(!RVAudioUtil::getInstance()->getAudioState());
}

void StudioLayer::setMusicClick(const std::string& checkBoxName, const std::string& soundFile)
{
    auto* checkBox = findViewByName<engine::ui::CheckBox>(m_pRootNode, checkBoxName);
    if (!checkBox) return;
    checkBox->addEventListener([soundFile](engine::Ref*, engine::ui::CheckBox::EventType) {
        RVAudioUtil::getInstance()->switchAllAudio();
        RVAudioUtil::getInstance()->playEffect(soundFile, false);
    });
    checkBox->setSelected(!RVAudioUtil::getInstance()->getAudioState());
}

void StudioLayer::playEffectByNode(engine::Node* node)
{
    if (!node) return;
    // The name serves twice: for a button "btnOk" both the descendant node and the audio component
    // on it must be called "btnOk_Audio", or no sound is played.
    const std::string soundName = node->getName() + "_Audio";
    engine::Node* soundNode = engine::editor::findNodeByName(node, soundName);
    if (!soundNode) return;
    auto* audio = dynamic_cast<engine::editor::AudioComponent*>(soundNode->getComponent(soundName));
    if (audio && RVAudioUtil::getInstance()->getAudioState()) audio->play();
}

void StudioLayer::onClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    // The handler may close this screen (and with it the button): both must outlive the sound below.
    retain();
    if (sender) sender->retain();
    if (m_buttonCallback) {
        // The call goes through a copy, since a handler that assigns m_buttonCallback would
        // otherwise destroy the function while it is running.
        ButtonCallback callback = m_buttonCallback;
        callback(sender, type);
    } else {
        onButtonClick(sender, type);
    }
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        if (auto* node = dynamic_cast<engine::Node*>(sender)) playEffectByNode(node);
    }
    if (sender) sender->release();
    // This may drop the last reference and delete the screen, so no member may be touched after
    // it.
    release();
}

void StudioLayer::onCBClick(engine::Ref* sender, engine::ui::CheckBox::EventType type)
{
    // Held for the same reason as in onClick: the handler may remove the screen, and
    // playEffectByNode still needs the sender.
    retain();
    if (sender) sender->retain();
    if (m_checkBoxCallback) {
        CheckBoxCallback callback = m_checkBoxCallback;
        callback(sender, type);
    } else {
        onCheckBoxClick(sender, type);
    }
    if (auto* node = dynamic_cast<engine::Node*>(sender)) playEffectByNode(node);
    if (sender) sender->release();
    release();
}

void StudioLayer::onButtonClick(engine::Ref*, engine::ui::Widget::TouchEventType)
{
    engine::log("do something here...");
}

void StudioLayer::onCheckBoxClick(engine::Ref*, engine::ui::CheckBox::EventType)
{
    engine::log("do something here...");
}

void StudioLayer::removeAfterAnimation(const std::string& animation)
{
    if (!m_pActionTimeLine) {
        removeFromParent();
        return;
    }
    m_pActionTimeLine->setLastFrameCallFunc([this] { leaveNow(); });
    if (!m_pActionTimeLine->play(animation, false)) {
        // The layout lacks the animation: the screen still goes.
        engine::log("StudioLayer: no animation %s to leave with", animation.c_str());
        leaveNow();
        return;
    }
    // A timeline held up (its node's actions stopped, a pause) must not keep the screen for good.
    const engine::editor::AnimationInfo info = m_pActionTimeLine->getAnimationInfo(animation);
    // A speed of zero or below would give an endless or negative delay, so it counts as normal
    // speed.
    const float speed = m_pActionTimeLine->getTimeSpeed() > 0 ? m_pActionTimeLine->getTimeSpeed() : 1.0f;
    // Both end frames count: an animation from frame 10 to 39 has 30 frames, and at speed 2 it
    // takes half as long as at speed 1.
    const float seconds = (info.endIndex - info.startIndex + 1) / (engine::editor::Timeline::kFramesPerSecond * speed);
    scheduleOnce([this](float) { leaveNow(); }, seconds + kLeaveGraceSeconds, kLeaveKey);
}

void StudioLayer::playThenLoop(const std::string& once, const std::string& looped)
{
    if (!m_pActionTimeLine) return;
    // The callback takes itself out before the loop starts, as the loop's own last frame would
    // otherwise call it and start the loop afresh.
    m_pActionTimeLine->setLastFrameCallFunc([this, looped] {
        m_pActionTimeLine->clearLastFrameCallFunc();
        m_pActionTimeLine->play(looped, true);
    });
    if (m_pActionTimeLine->play(once, false)) return;
    // The first animation did not start, so the callback is still waiting and would fire at the
    // end of the looped one.
    m_pActionTimeLine->clearLastFrameCallFunc();
    m_pActionTimeLine->play(looped, true);
}

void StudioLayer::leaveNow()
{
    // Whichever of the last frame and the timed fallback comes first cancels the other here, so
    // the screen is removed once.
    unschedule(kLeaveKey);
    if (m_pActionTimeLine) m_pActionTimeLine->clearLastFrameCallFunc();
    // Comes last because it can destroy the screen.
    removeFromParent();
}
