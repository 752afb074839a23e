/*
 * Darkens the screen except for a hole shaped by a mask node, and can add a pointing hand, a frame
 * and a panel of tip words. The public entry points all narrow down to
 * showGuideWithMaskNodeWithTipWords, which puts the shade layer inside an inverted clipping node
 * named "clipping" on the host. The hand, the frame and the tip panel are children of the host,
 * not of the layer, so they have to be removed separately. A touch lifted in the hole ends the
 * guide, and so does an optional timer. The stored first-word flag decides whether the tip lines
 * are also spoken.
 */
#include "Scene/GuideLayer.h"

#include <cstdio>

#include "Component/helper/LmHelper.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"

namespace {

// Out of 255, so the shade covers about 63 percent.
const uint8_t kShadeOpacity = 160;
const int kHandZOrder = 2147483647;
// One below the hand, which has the largest 32-bit value, so the hand is drawn over the frame.
const int kFrameZOrder = 2147483646;
const int kTipZOrder = 2147483647;
const char* const kTipFont = "res/assets_ld/minijiantikatong.TTF";
const float kTipFontSize = 32.0f;
// Set once the tips have been read to the end or skipped; from then on loadNextTipWords changes
// the text without a voice.
const char* const kFirstWordKey = "isFirstGuideword";

// A one-by-one listener that swallows, its four phases bound to the layer's handlers.
engine::EventListenerTouchOneByOne* swallowingListener(GuideLayer* layer,
                                                       bool (GuideLayer::*began)(engine::Touch*, engine::Event*),
                                                       void (GuideLayer::*moved)(engine::Touch*, engine::Event*),
                                                       void (GuideLayer::*ended)(engine::Touch*, engine::Event*),
                                                       void (GuideLayer::*cancelled)(engine::Touch*, engine::Event*))
{
    // The four functions keep a plain pointer to the layer, so the listener must not outlive it.
    // One is tied to the layer itself, the other to the tip panel, which closeTip takes down
    // before the layer goes.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [layer, began](engine::Touch* t, engine::Event* e) { return (layer->*began)(t, e); };
    listener->onTouchMoved = [layer, moved](engine::Touch* t, engine::Event* e) { (layer->*moved)(t, e); };
    listener->onTouchEnded = [layer, ended](engine::Touch* t, engine::Event* e) { (layer->*ended)(t, e); };
    listener->onTouchCancelled = [layer, cancelled](engine::Touch* t, engine::Event* e) { (layer->*cancelled)(t, e); };
    return listener;
}

} // namespace

GuideLayer::GuideLayer() = default;

GuideLayer::~GuideLayer()
{
    // The timeline is the one member released here, matching the safeAssign in
    // loadTipModelAndWords.
    engine::safeRelease(m_pTipTimeline);
}

bool GuideLayer::init()
{
    return initWithColor(engine::Color4B(0, 0, 0, kShadeOpacity));
}

void GuideLayer::showGuideWithMaskNodeWithTipWords(engine::Node* parent, engine::Node* mask,
                                                   const std::vector<std::string>& tipWords, float handFlag,
                                                   float tipCloseDelay)
{
    if (!parent || !mask) {
        engine::log("GuideLayer: no spotlight without a parent and a mask");
        return;
    }
    engine::ClippingNode* clipping = engine::ClippingNode::create(mask);
    // Inverted, the clipping node draws its content everywhere but on the mask, which turns the
    // mask into the hole.
    clipping->setInverted(true);
    clipping->setAlphaThreshold(0.0f);
    // Removing the clipping node takes the shade layer with it, since the layer is its child.
    auto done = [clipping] { clipping->removeFromParent(); };
    // The tip panel and the hand join the host during this call, before the clipping node does. If
    // it returns null, the clipping node is never attached.
    GuideLayer* layer = createWithGuideNode(parent, mask, done, tipWords, handFlag, tipCloseDelay);
    if (!layer) return;
    clipping->addChild(layer);
    // The timed close in loadTipModelAndWords finds the spotlight on the host by this name.
    clipping->setName("clipping");
    parent->addChild(clipping, kZOrder);
}

GuideLayer* GuideLayer::createWithGuideNode(engine::Node* host, engine::Node* mask, const std::function<void()>& done,
                                            const std::vector<std::string>& tipWords, float handFlag,
                                            float tipCloseDelay)
{
    return engine::createWith(new GuideLayer(), &GuideLayer::initWithGuideNode, host, mask, done, tipWords, handFlag,
                              tipCloseDelay);
}

bool GuideLayer::initWithGuideNode(engine::Node* host, engine::Node* mask, const std::function<void()>& done,
                                   const std::vector<std::string>& tipWords, float handFlag, float tipCloseDelay)
{
    if (!init() || !host || !mask) return false;
    m_tipWords = tipWords;
    m_doneCallback = done;
    // Host and mask must be set before the tip and hand steps at the end, which place their nodes
    // by them.
    m_pHostNode = host;
    m_pMaskNode = mask;
    const engine::Vec2 origin = mask->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Size size = mask->getContentSize();
    // The hole for touches is a plain rectangle in world space, whatever the shape of the mask
    // picture. Only the mask's own scale is counted, not that of its ancestors: a 200 by 100 mask
    // at scale 0.5 gives a hole of 100 by 50.
    m_holeRect = engine::Rect(origin.x, origin.y, size.width * mask->getScaleX(), size.height * mask->getScaleY());

    m_pTouchListener = swallowingListener(this, &GuideLayer::touchBegin, &GuideLayer::touchMove, &GuideLayer::touchEnd,
                                          &GuideLayer::touchCancel);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener, this);

    // An empty word list means no panel, and then tipCloseDelay has no effect either, as the timer
    // is started by the panel's loading.
    if (!m_tipWords.empty()) loadTipModelAndWords(tipCloseDelay);
    // The flag is a float but works as a switch: zero means no hand yet, anything else shows it at
    // once.
    if (handFlag != 0.0f) showHandClickAnimation();
    return true;
}

void GuideLayer::showGuideOnNodeWithTipWords(engine::Node* parent, engine::Node* node,
                                             const std::vector<std::string>& tipWords, float handFlag,
                                             float tipCloseDelay)
{
    engine::RenderTexture* picture = node ? LmHelper::captureNodeImage(node, engine::Vec2::ZERO) : nullptr;
    if (!picture) {
        engine::log("GuideLayer: no picture of the node to shape the spotlight");
        return;
    }
    engine::Sprite* mask = engine::Sprite::createWithTexture(picture->getTexture());
    // A render texture holds its picture upside down, so the mask is flipped to match the node on
    // screen.
    mask->setFlippedY(true);
    const engine::Size size = node->getContentSize();
    // The mask has no parent here, so its position is given in world space. The middle of the node
    // is used because a sprite is anchored at its centre.
    mask->setPosition(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    showGuideWithMaskNodeWithTipWords(parent, mask, tipWords, handFlag, tipCloseDelay);
}

std::vector<std::string> GuideLayer::readTipWords(const std::string& csvPath)
{
    std::vector<std::string> words;
    if (CSVParse* table = csvPath.empty() ? nullptr : CSVParse::create(csvPath, false)) {
        // Row 0 holds the column names, so a table of four rows gives three words. An empty path
        // or a table that cannot be created gives an empty list, and the guide then runs without a
        // tip panel.
        for (unsigned int row = 1; row < table->getRows(); ++row) words.push_back(table->getDatas(row, "value"));
    }
    return words;
}

void GuideLayer::showGuideOnNodeWithTipConfig(engine::Node* parent, engine::Node* node, const std::string& csvPath,
                                              float handFlag, float tipCloseDelay)
{
    showGuideOnNodeWithTipWords(parent, node, readTipWords(csvPath), handFlag, tipCloseDelay);
}

void GuideLayer::showGuideWithMaskNodeWithTipConfig(engine::Node* parent, engine::Node* mask,
                                                    const std::string& csvPath, float handFlag, float tipCloseDelay)
{
    showGuideWithMaskNodeWithTipWords(parent, mask, readTipWords(csvPath), handFlag, tipCloseDelay);
}

void GuideLayer::showGuideOnNodes(engine::Node*, const std::vector<engine::Node*>&, const std::string&) {}

void GuideLayer::showHandClickAnimation()
{
    // Taken over without conversion, so the host's coordinates must agree with those the mask was
    // placed in.
    const engine::Vec2 position = m_pMaskNode->getPosition();
    const float scale = m_pMaskNode->getScale();
    if (engine::Node* hand = LmHelper::loadRunCSBAction(kHandFile, "hand_standby", true, nullptr)) {
        hand->setPosition(position);
        hand->setName("hand");
        // The hand shrinks with a small mask but never grows beyond its own size, while the frame
        // follows the mask fully. A mask at 0.6 gives 0.6 for both; one at 1.5 gives a hand at 1
        // and a frame at 1.5.
        hand->setScale(scale < 1.0f ? scale : 1.0f);
        m_pHostNode->addChild(hand, kHandZOrder);
        engine::logAt(engine::LogLevel::Debug, "nPos=====>Vec2(%f,%f)", position.x, position.y);
    } else {
        engine::log("GuideLayer: no hand %s", kHandFile);
    }
    if (engine::Sprite* frame = engine::Sprite::create(kFrameFile)) {
        frame->setPosition(position);
        frame->setScale(scale);
        frame->setName("mask_box");
        m_pHostNode->addChild(frame, kFrameZOrder);
        engine::logAt(engine::LogLevel::Debug, "mask_boxPos=====>Vec2(%f,%f)", position.x, position.y);
    }
}

bool GuideLayer::isInHole(engine::Touch* touch) const
{
    return m_holeRect.containsPoint(touch->getLocation());
}

bool GuideLayer::touchBegin(engine::Touch* touch, engine::Event*)
{
    // Let the control under the hole have this touch too; swallowing stays off from now on.
    if (isInHole(touch)) m_pTouchListener->setSwallowTouches(false);
    // Touches outside the hole are claimed as well, which keeps them from the controls under the
    // shade while swallowing is on.
    return true;
}

void GuideLayer::touchMove(engine::Touch*, engine::Event*) {}

void GuideLayer::touchEnd(engine::Touch* touch, engine::Event*)
{
    // Only the place where the touch is lifted counts: one that began outside and ends in the hole
    // completes the guide. Once the done function has been used up, later touches stop here.
    if (!isInHole(touch) || !m_doneCallback) return;
    if (engine::Node* hand = LmHelper::findViewByName<engine::Node>(m_pHostNode, "hand")) {
        hand->removeFromParent();
        if (engine::Node* frame = m_pHostNode->getChildByName("mask_box")) frame->removeFromParent();
    }
    // Must come before the done function, because the panel's listener and skip button still point
    // to this layer.
    closeTip();
    // The done function removes this layer: it must outlive the call.
    std::function<void()> done;
    // Emptying the member first makes the guide finish once, and the local copy stays valid while
    // the layer is taken down.
    done.swap(m_doneCallback);
    retain();
    done();
    release();
}

void GuideLayer::touchCancel(engine::Touch*, engine::Event*) {}

void GuideLayer::closeTip()
{
    if (!m_pTipNode) return;
    m_pTipNode->removeFromParent();
    // Cleared because the timer tests this pointer to learn whether the tip is still open.
    m_pTipNode = nullptr;
}

void GuideLayer::showTipWord(const std::string& word)
{
    auto* text = LmHelper::findViewByName<engine::ui::Text>(m_pTipNode, "Text");
    if (!text) return;
    text->setFontName(kTipFont);
    text->setFontSize(kTipFontSize);
    text->setString(word);
}

void GuideLayer::loadTipModelAndWords(float delay)
{
    const engine::editor::LayoutReader::Layout tip = engine::editor::LayoutReader::createLayout(kTipFile);
    m_pTipNode = tip.node;
    if (!m_pTipNode) {
        engine::log("GuideLayer: no tip panel %s", kTipFile);
        return;
    }
    // The size is set before doLayout, which arranges the panel's children by it.
    m_pTipNode->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::ui::Helper::doLayout(m_pTipNode);
    m_pHostNode->addChild(m_pTipNode, kTipZOrder);
    // Kept in a member, and any earlier timeline is replaced. A layout without a timeline is
    // accepted: the panel then simply appears without its "in" animation.
    engine::safeAssign(m_pTipTimeline, tip.timeline);
    if (m_pTipTimeline) {
        m_pTipNode->runAction(m_pTipTimeline);
        m_pTipTimeline->play("in", false);
    }
    if (!m_tipWords.empty()) {
        showTipWord(m_tipWords.front());
        // Counts the words shown so far, so it is also the index of the next word.
        m_nTipIndex = 1;
    }
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        swallowingListener(this, &GuideLayer::tipTouchBegin, &GuideLayer::tipTouchMove, &GuideLayer::tipTouchEnd,
                           &GuideLayer::tipTouchCancel),
        m_pTipNode);
    LmHelper::findViewByName<engine::ui::Button>(
        m_pTipNode, "btn_skip",
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { onSkipButtonClicked(sender, type); });
    // Zero means no timer: the panel stays until something else closes it.
    if (delay == 0.0f) return;
    // Run on this layer, so the timer ends with it when the guide is finished by a touch first.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this] {
                                           // A tip that is already closed leaves nothing to do,
                                           // and then no notification is sent.
                                           if (!m_pTipNode) return;
                                           closeTip();
                                           if (engine::Node* clipping = m_pHostNode->getChildByName("clipping"))
                                               clipping->removeFromParent();
                                           // Sent only for the timed close; a touch in the hole
                                           // reports through the done function instead.
                                           engine::NotificationCenter::getInstance()->postNotification(
                                               "GuideLayer Close");
                                       }),
                                       nullptr));
}

void GuideLayer::loadNextTipWords()
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    if (m_nTipIndex < static_cast<int>(m_tipWords.size())) {
        ++m_nTipIndex;
        showTipWord(m_tipWords[m_nTipIndex - 1]);
        if (!store->getBoolForKey(kFirstWordKey, false)) {
            // Cuts the previous line, so quick taps do not make the voices overlap.
            RVAudioUtil::getInstance()->stopAllEffect();
            char voice[64];
            std::snprintf(voice, sizeof(voice), "sounds/voice/map_leadinline%d.mp3", m_nTipIndex);
            RVAudioUtil::getInstance()->playEffect(voice, false);
        }
        return;
    }
    showHandClickAnimation();
    store->setBoolForKey(kFirstWordKey, true);
    // Written out at once, so the flag does not depend on a later save.
    store->flush();
}

bool GuideLayer::tipTouchBegin(engine::Touch* touch, engine::Event*)
{
    auto* skip = LmHelper::findViewByName<engine::Node>(m_pTipNode, "btn_skip");
    if (!skip) return true;
    const engine::Vec2 origin = skip->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Size size = skip->getContentSize();
    // False on the skip button, so this listener does not claim touches meant for it. The
    // rectangle uses the button's unscaled size.
    return !engine::Rect(origin.x, origin.y, size.width, size.height).containsPoint(touch->getLocation());
}

void GuideLayer::tipTouchMove(engine::Touch*, engine::Event*) {}

void GuideLayer::tipTouchEnd(engine::Touch* touch, engine::Event* event)
{
    // The began test is reused for the lifting point: a touch that slides onto the skip button
    // before it ends does not turn to the next word.
    if (tipTouchBegin(touch, event)) loadNextTipWords();
}

void GuideLayer::tipTouchCancel(engine::Touch*, engine::Event*) {}

void GuideLayer::onSkipButtonClicked(engine::Ref*, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    showHandClickAnimation();
    // Stops a tip line still being spoken. It has to precede the click sound, which would
    // otherwise be cut off as well.
    RVAudioUtil::getInstance()->stopAllEffect();
    RVAudioUtil::getInstance()->playEffect("sounds/ui/bt_common.mp3", false);
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // Skipping counts as having heard the lines, just as reading to the last word does.
    store->setBoolForKey(kFirstWordKey, true);
    store->flush();
}
