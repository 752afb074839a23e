/*
 * Sorts one touch on a tool shelf into a scroll or a tool drag. begin clears the travel sums and
 * offers the touch to ToolManager, move adds up the travel and decides, and end reports whether
 * the shelf still has to let go. The three share the member flags and sums, so begin has to run
 * first for each touch; listen wires a shelf's handlers to the event dispatcher.
 */
#include "Component/runtimeLibs/tool_core/ToolShelfGesture.h"

#include <cmath>

#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kSwipeAngle = 45.0f;

} // namespace

bool ToolShelfGesture::isSteep(const engine::Vec2& delta)
{
    if (delta.x == 0.0f) return true;
    // atan folds opposite directions into one slope and fabs drops its sign: (3, 4) gives 53
    // degrees, steep, and (-4, 3) gives 37, not steep.
    return std::fabs(std::atan(delta.y / delta.x)) * kDegreesPerRadian > kSwipeAngle;
}

void ToolShelfGesture::listen(engine::Node* shelf, const BeganHandler& began, const TouchHandler& moved,
                              const TouchHandler& ended)
{
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = began;
    listener->onTouchMoved = moved;
    listener->onTouchEnded = ended;
    listener->onTouchCancelled = ended;
    shelf->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, shelf);
}

void ToolShelfGesture::begin(engine::Touch* touch, engine::Event* event)
{
    m_bPulledOut = false;
    m_fVerticalTravel = 0.0f;
    m_fTravel = 0.0f;
    ToolManager* manager = ToolManager::getInstance();
    manager->setToolInScroll(true);
    m_bToolTouched = manager->toolTouchBegin(touch, event);
}

void ToolShelfGesture::move(engine::Touch* touch, engine::Event* event, const Shelf& shelf)
{
    ToolManager* manager = ToolManager::getInstance();
    if (!m_bToolTouched) {
        manager->setToolInScroll(false);
        if (shelf.canScroll()) shelf.scroll(touch);
        return;
    }
    const engine::Vec2 delta = touch->getDelta();
    if (m_fTravel > kDecisionTravel) {
        manager->toolTouchMove(touch, event);
        // A shelf that cannot scroll stops here, so it gathers no rise and the late pull-out
        // cannot happen.
        if (m_bPulledOut || !shelf.canScroll()) return;
        shelf.scroll(touch);
        // Signed, so downward moves count against the rise: 20 up, 5 down and 15 up make 30.
        m_fVerticalTravel += delta.y;
        if (m_fVerticalTravel >= kPullOutRise) {
            m_bPulledOut = true;
            manager->setToolInScroll(false);
            manager->toolEnterUse();
            shelf.release(touch);
        }
        return;
    }
    // Path length, not distance from the start: moves of 6 and 5 points sum to 11, so the second
    // one decides, judged by its own delta.
    m_fTravel += delta.length();
    if (m_fTravel <= kDecisionTravel) {
        manager->toolTouchMove(touch, event);
        return;
    }
    // The decision, once per touch.
    if (manager->isExecuteMove() || shelf.canDragTool(delta)) {
        m_bPulledOut = true;
        manager->setToolInScroll(false);
        manager->toolTouchMove(touch, event);
    } else {
        m_bPulledOut = false;
        manager->toolExitUse();
    }
    manager->stopExecuteMoveEffect(false);
}

bool ToolShelfGesture::end(engine::Touch* touch, engine::Event* event)
{
    if (!m_bToolTouched) return true;
    ToolManager* manager = ToolManager::getInstance();
    manager->setToolInScroll(false);
    manager->toolTouchEnd(touch, event);
    m_bToolTouched = false;
    return !m_bPulledOut;
}
