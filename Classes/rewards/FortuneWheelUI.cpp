/*
 * Shows the button that opens the wheel and draws attention to it while a free spin is due. A
 * half-second refresh compares the stored time with the clock; once the spin is due it starts the
 * animation and the guidance hand and stops itself. The wheel's spin callback starts the refresh
 * again, and its next tick sees the newly stored time and takes the hand away.
 */
#include "rewards/FortuneWheelUI.h"

#include <cstdlib>

#include "Component/helper/LmHelper.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Log.h"
#include "engine/files/SettingsStore.h"
#include "engine/scene/Sprite.h"
#include "rewards/FortuneWheel.h"

namespace {

const char* const kRefreshKey = "FortuneWheelUI::refreshTimer";
const float kRefreshSeconds = 0.5f;
const int kPausedFrame = 30;

} // namespace

FortuneWheelUI::FortuneWheelUI() = default;

FortuneWheelUI::~FortuneWheelUI() = default;

FortuneWheelUI* FortuneWheelUI::create()
{
    return engine::createWith(new FortuneWheelUI(), [](FortuneWheelUI& layer) { return layer.initlize(); });
}

bool FortuneWheelUI::initlize()
{
    if (!initWithCSBFile(kLayoutFile)) return false;
    m_pLockGetFree = findViewByName<engine::Sprite>(m_pRootNode, "lock_getfree");
    if (m_pLockGetFree) m_pLockGetFree->setVisible(false);
    if (m_pActionTimeLine) m_pActionTimeLine->play("in", false);
    return true;
}

void FortuneWheelUI::onEnter()
{
    StudioLayer::onEnter();
    scheduleRefresh();
}

void FortuneWheelUI::onEnterTransitionDidFinish()
{
    engine::Node::onEnterTransitionDidFinish();
}

void FortuneWheelUI::onExit()
{
    StudioLayer::onExit();
}

void FortuneWheelUI::scheduleRefresh()
{
    if (!isScheduled(kRefreshKey)) schedule([this](float dt) { refreshTimer(dt); }, kRefreshSeconds, kRefreshKey);
}

// Applies the same strict rule as FortuneWheel::isFreeSpinAvailable, so button and wheel agree on
// when a spin is free.
void FortuneWheelUI::refreshTimer(float)
{
    const long record = std::atol(engine::SettingsStore::getInstance()->getStringForKey("key_timer", "0").c_str());
    const long now = static_cast<long>(LmHelper::currentTimeMillis() / 1000);
    engine::log("timeNow=====>%ld", now);
    engine::log("timeRecord======>%ld", record);
    engine::Node* button = findViewByName<engine::Node>(m_pRootNode, "btn_raffle");
    if (record + FortuneWheel::kFreeSpinSeconds < now) {
        engine::log("enter------->enter");
        // Without this each tick would restart "standby" and add the guidance again.
        unschedule(kRefreshKey);
        if (m_pActionTimeLine) m_pActionTimeLine->play("standby", true);
        if (button) LmHelper::addGuidanceToNode(button, engine::Vec2::ZERO);
    } else {
        if (m_pActionTimeLine) m_pActionTimeLine->pause();
        if (button) LmHelper::removeGuidance(button);
    }
}

void FortuneWheelUI::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (type != engine::ui::Widget::TouchEventType::ENDED || !widget || widget->getName() != "btn_raffle") return;
    // The callback runs at the start of each spin, after a free spin has been recorded. For a paid
    // spin the refresh is usually still running and scheduleRefresh changes nothing.
    FortuneWheel::show([this] { scheduleRefresh(); });
    if (m_pActionTimeLine) m_pActionTimeLine->gotoFrameAndPause(kPausedFrame);
    if (m_pLockGetFree) m_pLockGetFree->setVisible(false);
}
