/*
 * Leads the player through a list of holes and words, one pair per tap, over a dimmed screen. The
 * static show functions build the layer and add it to the host; initWithGuideNode prepares the
 * shade, the stencil and the touch listener, and the first word waits for
 * onEnterTransitionDidFinish. From there an accepted tap goes from touchEnd to loadNextTipWords,
 * which plays "out" and then runs nextStep or finish. m_nStepIndex picks both the hole and the
 * word, so the two lists must stay aligned, and m_bReady decides whether a tap counts.
 */
#include "Scene/NoEventGuideLayer.h"

#include <cstdlib>

#include "Component/helper/LmHelper.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/files/SettingsStore.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"

namespace {

// Out of 255: 160 / 255 dims the screen by about 63 percent.
const uint8_t kShadeOpacity = 160;
const char* const kChineseFont = "assets_ld/xiaoxin.ttf";
const float kChineseFontSize = 24.0f;
const char* const kFont = "assets_ld/POETSENONE-REGULAR.ttf";
const float kFontSize = 20.0f;

} // namespace

NoEventGuideLayer::NoEventGuideLayer() = default;

NoEventGuideLayer::~NoEventGuideLayer()
{
    // Pairs with the safeAssign in loadTipUI; a layer that never got that far holds null here.
    engine::safeRelease(m_pTipTimeline);
}

void NoEventGuideLayer::showGuideWithMaskNodeWithTipConfig(engine::Node* parent, const std::vector<engine::Vec2>& holes,
                                                           const std::string& csvPath,
                                                           const std::function<void()>& done)
{
    showGuideWithMaskNodeWithTipWords(parent, holes, readTipWords(csvPath), done);
}

std::vector<std::string> NoEventGuideLayer::readTipWords(const std::string& csvPath)
{
    std::vector<std::string> words;
    // An empty path gives no words and no log line of its own; the tour is then turned down in
    // initWithGuideNode.
    if (csvPath.empty()) return words;
    if (CSVParse* table = CSVParse::create(csvPath, false)) {
        lumoFramework::Localization* strings = lumoFramework::Localization::getInstance();
        // Row 0 holds the column names, so a table of 4 rows gives 3 words. A cell that is no
        // number reads as id 0 through atoi.
        for (unsigned int row = 1; row < table->getRows(); ++row)
            words.push_back(strings->getString(std::atoi(table->getDatas(row, "value"))));
    } else {
        engine::log("NoEventGuideLayer: no words in %s", csvPath.c_str());
    }
    return words;
}

void NoEventGuideLayer::showGuideWithMaskNodeWithTipWords(engine::Node* parent, const std::vector<engine::Vec2>& holes,
                                                          const std::vector<std::string>& words,
                                                          const std::function<void()>& done)
{
    NoEventGuideLayer* layer = createWithGuideNode(parent, holes, words, done);
    // When no layer could be made, done is not called either, so a caller must not count on it as
    // the only signal to go on.
    if (layer) parent->addChild(layer, kZOrder);
}

NoEventGuideLayer* NoEventGuideLayer::createWithGuideNode(engine::Node* host, const std::vector<engine::Vec2>& holes,
                                                          const std::vector<std::string>& words,
                                                          const std::function<void()>& done)
{
    return engine::createWith(new NoEventGuideLayer(), &NoEventGuideLayer::initWithGuideNode, host, holes, words, done);
}

bool NoEventGuideLayer::init()
{
    return engine::Layer::init();
}

bool NoEventGuideLayer::initWithGuideNode(engine::Node* host, const std::vector<engine::Vec2>& holes,
                                          const std::vector<std::string>& words, const std::function<void()>& done)
{
    // The host is checked here because loadTipUI later adds the panel to it without another test.
    if (!init() || !host) return false;
    // A tour without words or holes would dim the screen and swallow every touch for good.
    if (words.empty() || holes.empty()) {
        engine::log("NoEventGuideLayer: %zu words and %zu holes, no tour", words.size(), holes.size());
        return false;
    }
    m_holePositions = holes;
    m_tipWords = words;
    if (m_tipWords.size() > m_holePositions.size()) {
        engine::log("NoEventGuideLayer: %zu words for %zu holes, the rest are left out", m_tipWords.size(),
                    m_holePositions.size());
        // With 5 words and 3 holes, the last two words go and the tour has 3 steps. The other way
        // round nothing is cut: 3 words with 5 holes end after the third word. Either way
        // m_nStepIndex stays valid in both lists.
        m_tipWords.resize(m_holePositions.size());
    }
    // Held without a retain: the host has to live at least until loadTipUI has added the panel to
    // it.
    m_pHostNode = host;
    m_doneCallback = done;

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_pShadeLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, kShadeOpacity), visible.width, visible.height);
    m_pStencil = engine::Sprite::create(kStencilFile);
    if (!m_pStencil) {
        // Without the hole's picture the whole screen is dimmed at every step.
        engine::log("NoEventGuideLayer: no stencil %s", kStencilFile);
        m_pStencil = engine::Sprite::create();
    }
    m_pClipping = engine::ClippingNode::create(m_pStencil);
    // Inverted, the shade is drawn everywhere except where the stencil is, which turns the stencil
    // picture into the hole.
    m_pClipping->setInverted(true);
    // At threshold 0 the fully transparent pixels of the picture do not count as stencil, so the
    // hole takes the picture's shape and not its rectangle.
    m_pClipping->setAlphaThreshold(0.0f);
    m_pClipping->addChild(m_pShadeLayer);
    m_pClipping->setName("clipping");
    addChild(m_pClipping, kZOrder);
    // Set before the first word is there, so the hole is already in place while a scene transition
    // still runs.
    m_pStencil->setPosition(m_holePositions[m_nStepIndex]);

    m_pTouchListener = engine::EventListenerTouchOneByOne::create();
    m_pTouchListener->setSwallowTouches(true);
    m_pTouchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return touchBegin(t, e); };
    m_pTouchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { touchMove(t, e); };
    m_pTouchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { touchEnd(t, e); };
    m_pTouchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { touchCancel(t, e); };
    // Bound to the shade, the listener takes its priority from the shade's place in the scene
    // graph: nodes drawn below the tour are asked after it, when touchBegin has already claimed
    // the touch.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener, m_pShadeLayer);
    return true;
}

void NoEventGuideLayer::onEnterTransitionDidFinish()
{
    engine::Layer::onEnterTransitionDidFinish();
    // Coming back on stage runs this again. Without the panel test, loadNextTipWords would take
    // that as a tap and move a running tour on by a step.
    if (!m_tipWords.empty() && !m_pTipNode) loadNextTipWords();
}

// With 3 words, taps at index 0 and 1 lead to nextStep; at index 2 the test 3 < 3 fails and the
// tour finishes.
void NoEventGuideLayer::loadNextTipWords()
{
    if (!m_pTipNode) {
        loadTipUI();
    } else if (m_nStepIndex + 1 < static_cast<int>(m_tipWords.size())) {
        // Cleared before playTip, which runs nextStep at once when "out" cannot play. Cleared
        // afterwards, it would undo the true set by nextStep and no further tap would count.
        m_bReady = false;
        playTip("out", [this] { nextStep(); });
    } else {
        m_bReady = false;
        playTip("out", [this] { finish(); });
    }
}

void NoEventGuideLayer::loadTipUI()
{
    const engine::editor::LayoutReader::Layout tip = engine::editor::LayoutReader::createLayout(kTipFile);
    m_pTipNode = tip.node;
    if (!m_pTipNode) {
        // Nothing to read and nothing to tap through: the tour ends rather than hold the screen.
        engine::log("NoEventGuideLayer: no tip panel %s, the tour ends", kTipFile);
        finish();
        return;
    }
    // The size has to come before doLayout, which arranges the panel's parts by it.
    m_pTipNode->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::ui::Helper::doLayout(m_pTipNode);
    m_pTipNode->setAnchorPoint(engine::Vec2::ZERO);
    m_pTipNode->setPosition(0.0f, kTipY);
    m_pHostNode->addChild(m_pTipNode, kTipZOrder);
    engine::safeAssign(m_pTipTimeline, tip.timeline);
    if (m_pTipTimeline) m_pTipNode->runAction(m_pTipTimeline);
    // On the first step taps count only after "in" has reached its last frame, or at once if it
    // cannot play. Later steps take them right away.
    playTip("in", [this] { m_bReady = true; });
    showStep();
}

void NoEventGuideLayer::showStep()
{
    m_pStencil->setPosition(m_holePositions[m_nStepIndex]);
    auto* text = LmHelper::findViewByName<engine::ui::Text>(m_pTipNode, "Text_1");
    if (!text) {
        engine::log("NoEventGuideLayer: %s has no \"Text_1\"", kTipFile);
        // The hole has moved by now and taps still work, so the tour goes on without its words.
        return;
    }
    const bool chinese = lumoFramework::Localization::getInstance()->isChinese();
    text->setFontName(chinese ? kChineseFont : kFont);
    text->setFontSize(chinese ? kChineseFontSize : kFontSize);
    text->setString(m_tipWords[m_nStepIndex]);
}

void NoEventGuideLayer::nextStep()
{
    // The index goes up before showStep reads both lists with it; loadNextTipWords has already
    // checked that the new value is below the word count.
    ++m_nStepIndex;
    showStep();
    playTip("in", nullptr);
    // A tap during "in" already goes on.
    m_bReady = true;
}

void NoEventGuideLayer::finish()
{
    if (m_bFinished) return;
    // Set before the callback, so a finish called from within done returns at once and done cannot
    // run twice.
    m_bFinished = true;
    // done may take the layer off its parent and drop the last reference; this hold keeps the
    // object alive until the closing release.
    retain();
    if (m_doneCallback) m_doneCallback();
    removeFromParent();
    release();
}

void NoEventGuideLayer::playTip(const std::string& animation, const std::function<void()>& step)
{
    if (m_pTipTimeline && m_pTipTimeline->isAnimationInfoExists(animation)) {
        if (step) {
            m_pTipTimeline->setLastFrameCallFunc([this, step] {
                m_pTipTimeline->clearLastFrameCallFunc();
                step();
            });
        } else {
            // A callback left from an earlier animation would otherwise run at the end of this
            // one.
            m_pTipTimeline->clearLastFrameCallFunc();
        }
        m_pTipTimeline->play(animation, false);
        return;
    }
    engine::log("NoEventGuideLayer: %s cannot play \"%s\"", kTipFile, animation.c_str());
    // The step runs inside the caller's own call here, so callers must have their state in order
    // before playTip.
    if (step) step();
}

bool NoEventGuideLayer::touchBegin(engine::Touch*, engine::Event*)
{
    // Claiming the touch is what makes the swallowing listener keep it from the nodes below and
    // report its end to touchEnd.
    return true;
}

void NoEventGuideLayer::touchMove(engine::Touch*, engine::Event*) {}

void NoEventGuideLayer::touchEnd(engine::Touch*, engine::Event*)
{
    // A tap during "out" or the first "in" is dropped, not queued, and makes no sound.
    if (!m_bReady) return;
    RVAudioUtil::getInstance()->playEffect(kTapSound, false);
    loadNextTipWords();
}

void NoEventGuideLayer::touchCancel(engine::Touch*, engine::Event*) {}

void NoEventGuideLayer::onSkipButtonClicked(engine::Ref*, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    // Stopped first, so the click started next is not cut off with the other effects.
    RVAudioUtil::getInstance()->stopAllEffect();
    RVAudioUtil::getInstance()->playEffect("sounds/ui/bt_common.mp3", false);
    engine::SettingsStore::getInstance()->setBoolForKey("isFirstGuideword", true);
    engine::SettingsStore::getInstance()->flush();
}
