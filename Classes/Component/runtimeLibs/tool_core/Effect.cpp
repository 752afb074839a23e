#include "Component/runtimeLibs/tool_core/Effect.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"

IMPLEMENT_RUNTIME_CLASS(Effect)

Effect::~Effect()
{
    // An effect lives one frame: nothing it scheduled on itself may outlive it.
    if (engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler()) {
        scheduler->unscheduleAllForTarget(this);
    }
}

bool Effect::init()
{
    return true;
}

void Effect::execute(Tool* /*tool*/, bool /*takenParked*/)
{
    engine::logAt(engine::LogLevel::Debug, "Effect execute!");
}
