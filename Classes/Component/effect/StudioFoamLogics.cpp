/*
 * Turns finger strokes into foam bubbles, or wipes bubbles away. The makers place a bubble where
 * each move started, as long as that point is in the rectangle and creation is not paused. The
 * wipers work from timers begun in touchDown, so wiping does not depend on the finger moving.
 */
#include "Component/effect/StudioFoamLogics.h"

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"

using engine::Node;
using engine::Vec2;

namespace {

engine::Scheduler* scheduler()
{
    return engine::Director::getInstance()->getScheduler();
}

} // namespace

void MyLogic_1::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    if (isInRect(previous)) createBubbles(previous);
}

void MyLogic_1::createBubbles(const Vec2& point)
{
    if (!m_bCanCreate) return;
    // Read before the new bubble is made: with 199 results the next one brings no pause, with 200
    // it does.
    bool crowded = m_vResults.size() >= static_cast<size_t>(kFreeBubbles);
    if (makeBubble(point, -1, randomBubbleScale(), 0.1f) && crowded) pauseBubbles();
}

void MyLogic_5::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    if (isInRect(previous)) createBubbles(previous);
}

void MyLogic_5::createBubbles(const Vec2& point)
{
    if (!m_bCanCreate) return;
    makeBubble(point, -1, randomBubbleScale(), 0.1f);
}

MyLogic_2::~MyLogic_2()
{
    // The scheduler keeps calling its target until told otherwise, so a logic destroyed in
    // mid-touch has to drop its timer here.
    scheduler()->unscheduleAllForTarget(this);
}

void MyLogic_2::dataRefresh()
{
    Logic_2::dataRefresh();
}

void MyLogic_2::touchDown(const Vec2& position)
{
    Logic_2::touchDown(position);
    m_lastPoint = position;
    scheduler()->schedule(schedule_selector(MyLogic_2::checkBubbles), this, kRule.interval, false);
}

void MyLogic_2::touchMove(const Vec2& previous, const Vec2& current)
{
    Logic_2::touchMove(previous, current);
    m_lastPoint = current;
}

void MyLogic_2::touchEnd(const Vec2& position)
{
    Logic_2::touchEnd(position);
    scheduler()->unschedule(schedule_selector(MyLogic_2::checkBubbles), this);
}

void MyLogic_2::clearResults()
{
    foam::fadeAway(m_vResults, 0.1f);
}

void MyLogic_2::addNode(engine::Vector<Node*>& list)
{
    foam::addNodes(m_vResults, list);
    list.clear();
}

void MyLogic_2::checkBubbles(float /*dt*/)
{
    // At most 10 bubbles go per tick, so 25 under the line take three ticks.
    foam::wipeHits(
        m_vResults, [this](Node* bubble) { return isCrossRect(bubble, m_lastPoint); }, kRule);
}

bool MyLogic_2::isCrossRect(Node* bubble, const Vec2& point) const
{
    return foam::diagonalHits(bubble, point, 50);
}

void MyLogic_e4::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    startChecking(position, kCheckInterval);
}
