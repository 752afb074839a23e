#pragma once
// The effects of the nail salon's colour and glitter tools, one per phase: in use the use sprite lifts by
// half its height, goes to the finger tilted at 135 degrees and is drawn above the tool's other sprites;
// let go it comes back above its origin and drops into place, the tool locked meanwhile.

#include "Component/runtimeLibs/tool_effect/EffectActions.h"

// All three sprites centred and shown at drawing orders 10, 20 and 30.
DECLARE_EFFECT_CLASS(NailDefault_1)
// Lift by half the height in 0.1 s, then to the finger turning to 135 in 0.2 s, drawn at 50.
DECLARE_EFFECT_CLASS(NailUse_1)
// Back above the origin (by half the width) and straight in 0.25 s, then down to the origin in 0.1 s,
// drawn at 20 on the way down; locked until then.
DECLARE_EFFECT_CLASS(NailAfter_1)
// The use sprite hops twice onto its origin.
DECLARE_EFFECT_CLASS(NailClick_1)
// Hides the select sprite's child with tag 1001, when it has one.
DECLARE_EFFECT_CLASS(NailBefore_1)
