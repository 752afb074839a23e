/*
 * Shows the wallet as a number and a heart bar, and animates amounts flying into its star.
 * Building the layer plays "in"; when that ends, the star's position is taken as the flight target
 * and a tap area is laid over it. Each added amount goes to UQCManager first, then the counter is
 * refreshed, and last LvManager may raise the level and empty the wallet. Other code can reach the
 * layer through the running scene by its name.
 */
#include "rewards/VirtualCurrencyLayer.h"

#include <cstdio>

#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "SharedConstants.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "rewards/LvManager.h"
#include "rewards/UQCManager.h"

namespace {

const char* const kTapSound = "sounds/ui/get_star.mp3";
const char* const kFlySound = "sounds/ui/the stars flash.mp3";
const float kFlySeconds = 0.75f;
const float kFadeSeconds = 0.25f;
const float kTapWidth = 177.0f;
const float kTapHeight = 50.0f;

void playEffect(const char* file)
{
    RVAudioUtil::getInstance()->playEffect(file, false);
}

void setNumber(engine::ui::Text* text, int value)
{
    // Layouts may lack a text, so a null one is skipped.
    if (text) text->setString(std::to_string(value));
}

} // namespace

VirtualCurrencyLayer::VirtualCurrencyLayer() = default;

VirtualCurrencyLayer::~VirtualCurrencyLayer() = default;

VirtualCurrencyLayer* VirtualCurrencyLayer::create()
{
    return engine::create(new VirtualCurrencyLayer());
}

bool VirtualCurrencyLayer::init()
{
    if (!initWithCSBFile(kLayoutFile)) return false;
    // findInRunningScene looks for this name.
    setName(VirtualCurrencyLayerCommonName);
    m_pCurrencyText = findViewByName<engine::ui::Text>(m_pRootNode, "Text_1");
    // The counter shows the wallet as it is: building it never empties it.
    setNumber(m_pCurrencyText, UQCManager::getInstance()->getTotalVGC());
    // Nor does it raise the level (which would spend diamonds): the bar only shows where it stands.
    refreshHeartBar();
    if (m_pActionTimeLine) {
        // Set before playing so the end of "in" cannot be missed. Without a timeline onInFinished
        // does not run, and there is neither a tap area nor a measured flight target.
        m_pActionTimeLine->setLastFrameCallFunc([this] { onInFinished(); });
        m_pActionTimeLine->play("in", false);
    }
    findViewByName<engine::ui::Widget>(
        m_pRootNode, "Panel_1",
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { uiClick(sender, type); });
    return true;
}

void VirtualCurrencyLayer::onInFinished()
{
    // The same timeline later plays "click"; left in place, the callback could run again at its
    // end and stack another tap area on the star.
    m_pActionTimeLine->clearLastFrameCallFunc();
    engine::Node* star = findViewByName<engine::Node>(m_pRootNode, "star");
    if (!star) return;
    const engine::Size& size = star->getContentSize();
    // Measured only now because the star has reached its resting place. The point is the star's
    // centre in world coordinates.
    m_flyTarget = star->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    // Alpha 0 makes the area invisible; it serves only to give the listener a place in the scene
    // graph.
    engine::LayerColor* area = engine::LayerColor::create(engine::Color4B(255, 255, 0, 0), kTapWidth, kTapHeight);
    area->setPosition(engine::Vec2::ZERO);
    star->addChild(area);
    const engine::Vec2 corner = area->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 opposite = area->convertToWorldSpace(engine::Vec2(kTapWidth, kTapHeight));
    // Built from two converted corners so that scaling of the star's parents is included. The
    // listener keeps a copy, so the rectangle does not follow a star that moves later.
    const engine::Rect rect(corner.x, corner.y, opposite.x - corner.x, opposite.y - corner.y);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this, rect](engine::Touch* touch, engine::Event*) {
        // Returning false lets a touch outside the area go on to other listeners; one inside is
        // swallowed.
        if (!rect.containsPoint(touch->getLocation())) return false;
        playEffect(kTapSound);
        if (m_pActionTimeLine) m_pActionTimeLine->play("click", false);
        return true;
    };
    // The listener is tied to the area node and goes away with it.
    area->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, area);
}

void VirtualCurrencyLayer::onEnter()
{
    StudioLayer::onEnter();
}

void VirtualCurrencyLayer::onExit()
{
    StudioLayer::onExit();
}

void VirtualCurrencyLayer::addVirtualCurrency(int amount)
{
    // The wallet must change first: updateUI shows the new total, and updateHeartUI then checks
    // that total for a level-up, which may set it back to 0.
    UQCManager::getInstance()->addVGC(amount);
    updateUI();
    updateHeartUI();
}

// Without flyGivenNode a new candy flies from the start point and flyNode is ignored. With it,
// flyNode itself flies from where it stands and is removed at the end. The wallet is credited on
// landing, about one second after the call (0.75 s of flight and 0.25 s of fading).
void VirtualCurrencyLayer::addVirtualCurrencyWithAction(int amount, engine::Vec2 from, engine::Node* flyNode,
                                                        bool flyGivenNode, bool hideAfter, bool alreadyCounted)
{
    showText(amount, from, engine::Vec2::ANCHOR_MIDDLE, engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    engine::Node* flier = flyNode;
    engine::FiniteTimeAction* flight = nullptr;
    if (!flyGivenNode) {
        engine::Sprite* candy = engine::Sprite::create(kFlyPicture);
        // If the picture is missing an empty sprite flies instead, so the steps at the end of the
        // flight still run.
        if (!candy) candy = engine::Sprite::create();
        candy->setScale(1.5f);
        candy->setPosition(from);
        addChild(candy, kFlyZOrder);
        flier = candy;
        // MoveTo works in the coordinates of the flier's parent, while the target is a world
        // point; the two match only when that parent sits at the world origin without scaling.
        flight = engine::Spawn::create(engine::MoveTo::create(kFlySeconds, m_flyTarget),
                                       engine::RotateBy::create(kFlySeconds, 360.0f),
                                       engine::ScaleTo::create(kFlySeconds, 1.0f), nullptr);
    } else if (flyNode) {
        flight = engine::Spawn::create(engine::MoveTo::create(kFlySeconds, m_flyTarget),
                                       engine::ScaleTo::create(kFlySeconds, 1.0f), nullptr);
    }
    auto count = [this, amount, alreadyCounted] {
        // With alreadyCounted the caller has put the amount in the wallet, and adding it here
        // would count it twice; only the display is refreshed.
        if (!alreadyCounted) UQCManager::getInstance()->addVGC(amount);
        updateUI();
        updateHeartUI();
    };
    if (flier && flight) {
        // RemoveSelf has to come last, since removing the flier with cleanup also stops the
        // actions running on it.
        flier->runAction(engine::Sequence::create(flight, engine::FadeOut::create(kFadeSeconds),
                                                  engine::CallFunc::create(count),
                                                  engine::CallFunc::create([this, hideAfter] {
                                                      if (hideAfter) hide();
                                                  }),
                                                  engine::RemoveSelf::create(), nullptr));
    } else {
        // Nothing to fly: the amount still counts.
        count();
    }
    playEffect(kFlySound);
}

VirtualCurrencyLayer* VirtualCurrencyLayer::findInRunningScene()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Looks only at direct children of the scene; without a scene, or when the name belongs to
    // another type, the result is null.
    return scene ? dynamic_cast<VirtualCurrencyLayer*>(scene->getChildByName(VirtualCurrencyLayerCommonName)) : nullptr;
}

void VirtualCurrencyLayer::updateUI()
{
    if (m_pActionTimeLine) m_pActionTimeLine->play("click", false);
    setNumber(m_pCurrencyText, UQCManager::getInstance()->getTotalVGC());
    playEffect(kTapSound);
}

void VirtualCurrencyLayer::updateHeartUI()
{
    // The bar shows the wallet after a level-up too.
    LvManager::getInstance()->checkLevelIsUpgrade();
    // Runs even without a level-up, because the wallet has changed and the bar must follow it.
    refreshHeartBar();
}

void VirtualCurrencyLayer::refreshHeartBar()
{
    LvManager* levels = LvManager::getInstance();
    UQCManager* wallet = UQCManager::getInstance();
    auto* bar = findViewByName<engine::ui::LoadingBar>(m_pRootNode, "LoadingBar");
    // A wallet of 30 against a need of 120 gives 25 percent; the cast to float keeps the division
    // from dropping the fraction.
    const int need = levels->getCurrentLevelHeartNum();
    // A level without a requirement shows a full bar.
    const float percent = need > 0 ? static_cast<float>(wallet->getTotalVGC()) / need * 100.0f : 100.0f;
    if (bar) bar->setPercent(percent);
    // At the top level there is nothing left to reach, so the bar is full and the numbers are
    // hidden. With no level table both values are 0, which ends up here as well.
    if (levels->getLevel() == levels->getMaxLevel()) {
        if (bar) bar->setPercent(100.0f);
        for (const char* name : {"Text_1", "Text_2", "tex"}) {
            if (auto* node = findViewByName<engine::Node>(m_pRootNode, name)) node->setVisible(false);
        }
    }
    setNumber(m_pCurrencyText, wallet->getTotalVGC());
    setNumber(findViewByName<engine::ui::Text>(m_pRootNode, "Text_2"), need);
}

void VirtualCurrencyLayer::uiClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    // Reacts once per tap, on release; the start, move and cancel events of a touch are ignored.
    if (type != engine::ui::Widget::TouchEventType::ENDED || !widget || widget->getName() != "Panel_1") return;
    if (m_pActionTimeLine) m_pActionTimeLine->play("click", false);
    playEffect(kTapSound);
}
