#pragma once
// The base of the effects: one-shot animations of a tool's own three sprites, created by name for one
// touch phase, executed at once and released with the autorelease pool. What an effect starts runs on as
// actions of the tool's sprites. The base itself only logs.

#include "Component/runtimeLibs/tool_core/RuntimeFactory.h"
#include "engine/base/Ref.h"

class Tool;

class Effect : public engine::Ref {
    DECLARE_RUNTIME_CLASS(Effect)

public:
    ~Effect() override;

    virtual bool init();
    // Animates the tool for one phase. takenParked: the touch that runs the effect took the parked tool
    // (always false for the DEFAULT phase). The base logs "Effect execute!".
    virtual void execute(Tool* tool, bool takenParked);

protected:
    Effect() = default;
};
