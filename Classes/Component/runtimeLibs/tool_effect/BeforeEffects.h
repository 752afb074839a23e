#pragma once
// The before effects: run when a finger comes down on a tool (or on empty space while a tool is parked)
// and the studio allows the tool, they show that it has been picked up before use begins.

#include "Component/runtimeLibs/tool_effect/EffectActions.h"

// Nothing.
DECLARE_EFFECT_CLASS(BeforeEffect_None)
// Lift and wobble: the select sprite rises 20 points in 0.5 s, then swings 15 degrees forever; the use
// sprite goes to the finger in 0.3 s.
DECLARE_EFFECT_CLASS(Before_1)
// The same as Before_1.
DECLARE_EFFECT_CLASS(Before_2)
// The select and use sprites shown instead of the normal one; the use sprite hops twice in place.
DECLARE_EFFECT_CLASS(BeforeEffect_3)
// The normal sprite dims to opacity 150, unless the parked tool was taken.
DECLARE_EFFECT_CLASS(Before_3)
// Sends "test" when the parked tool was taken by a touch that is not over it.
DECLARE_EFFECT_CLASS(Before_4)
// Ends the hint pulse; the select sprite shows at opacity 160 instead of the normal one.
DECLARE_EFFECT_CLASS(BeforeNext)
