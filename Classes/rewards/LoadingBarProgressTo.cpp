/*
 * An interval action that slides a loading bar linearly to a percent. Creation stores only the end
 * value; the start value is read when the action begins to run, so earlier steps of a sequence may
 * still move the bar.
 */
#include "rewards/LoadingBarProgressTo.h"

#include "engine/ui/LoadingBar.h"

LoadingBarProgressTo* LoadingBarProgressTo::create(float duration, float percent)
{
    return engine::createWith(
        new LoadingBarProgressTo(),
        [](LoadingBarProgressTo& action, float d, float p) { return action.initWithDuration(d, p); }, duration,
        percent);
}

bool LoadingBarProgressTo::initWithDuration(float duration, float percent)
{
    if (!engine::ActionInterval::initWithDuration(duration)) return false;
    m_fTo = percent;
    return true;
}

LoadingBarProgressTo::~LoadingBarProgressTo() = default;

void LoadingBarProgressTo::startWithTarget(engine::Node* target)
{
    // The base class sets _target, which update relies on.
    engine::ActionInterval::startWithTarget(target);
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(target)) m_fFrom = bar->getPercent();
}

void LoadingBarProgressTo::update(float t)
{
    // From 20 to 60, t = 0.5 gives 40; a target that is no loading bar is left alone.
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(_target)) bar->setPercent(m_fFrom + (m_fTo - m_fFrom) * t);
}
