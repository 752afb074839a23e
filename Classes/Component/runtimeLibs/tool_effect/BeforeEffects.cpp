/*
 * Changes the look of a tool's sprites when it is picked up. The effects that lift the tool share
 * pickUp, which swaps the normal sprite for the other two, and then add their own motion. The
 * changes to opacity and visibility stay until something else undoes them, such as an after effect
 * that sets the opacity back to 255.
 */
#include "Component/runtimeLibs/tool_effect/BeforeEffects.h"

#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "engine/actions/JumpBy.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;
using namespace effectActions;

// Registered in this order when the library loads.
IMPLEMENT_RUNTIME_CLASS(BeforeEffect_None)
IMPLEMENT_RUNTIME_CLASS(Before_1)
IMPLEMENT_RUNTIME_CLASS(Before_2)
IMPLEMENT_RUNTIME_CLASS(BeforeEffect_3)
IMPLEMENT_RUNTIME_CLASS(Before_3)
IMPLEMENT_RUNTIME_CLASS(Before_4)
IMPLEMENT_RUNTIME_CLASS(BeforeNext)

namespace {

// Normal sprite hidden, select and use sprites shown.
void pickUp(Tool* tool)
{
    tool->stopToolAction();
    tool->getNormalSprite()->setVisible(false);
    tool->getSelectSprite()->setVisible(true);
    tool->getUseSprite()->setVisible(true);
}

void liftAndWobble(Tool* tool)
{
    // pickUp has to come first: its stopToolAction would otherwise end the motions started by the
    // next two calls.
    pickUp(tool);
    riseAndSwing(tool);
    tool->moveUseToTouchPos(true);
}

} // namespace

void BeforeEffect_None::execute(Tool*, bool) {}

void Before_1::execute(Tool* tool, bool)
{
    liftAndWobble(tool);
}

void Before_2::execute(Tool* tool, bool)
{
    liftAndWobble(tool);
}

void BeforeEffect_3::execute(Tool* tool, bool)
{
    pickUp(tool);
    // Two hops of 30 points, 0.25 s each, with no net shift, so the sprite ends where it began.
    tool->getUseSprite()->runAction(engine::JumpBy::create(0.5f, Vec2::ZERO, 30, 2));
}

void Before_3::execute(Tool* tool, bool takenParked)
{
    tool->stopToolAction();
    if (!takenParked) tool->getNormalSprite()->setOpacity(150);
}

void Before_4::execute(Tool* tool, bool takenParked)
{
    engine::Touch* current = tool->getCurrentTouch();
    if (!current || !takenParked) return;
    // A copy, so the hit test cannot disturb the touch that drives the tool.
    auto* copy = engine::autoreleased(new engine::Touch());
    copy->setTouchInfo(current->getID(), current->getLocation());
    // A touch on the tool itself, or a tool that is not active, sends no event.
    if (tool->isTouchTool(copy) || !ToolManager::getInstance()->isActive(tool)) return;
    // Lives on the stack, so a listener must not keep the pointer once this method has returned.
    LogicData data(tool, "false");
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("test", &data);
}

void BeforeNext::execute(Tool* tool, bool)
{
    tool->stopToolAction();
    tool->getNormalSprite()->setVisible(false);
    engine::Sprite* select = tool->getSelectSprite();
    select->setOpacity(160);
    select->setVisible(true);
}
