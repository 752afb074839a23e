#pragma once
// The default effects: run once when a tool is registered, they lay the tool out at rest on its shelf
// (which sprites show, where the select and use sprites sit) and save the sprites' origins last, for the
// later phases to bring the sprites back to.

#include "Component/runtimeLibs/tool_effect/EffectActions.h"

// Only saves the origins.
DECLARE_EFFECT_CLASS(Default_1)
// The use sprite beside the tool: its anchor on the tool's right edge, its bottom on the tool's bottom.
DECLARE_EFFECT_CLASS(Default_2)
// The use sprite 5 points right of the tool, its bottom on the tool's bottom.
DECLARE_EFFECT_CLASS(Default_3)
// The use sprite shown, centred.
DECLARE_EFFECT_CLASS(Default_4)
// The normal and select sprites shown.
DECLARE_EFFECT_CLASS(DefaultShadow_1)
// All three shown, the select and use sprites centred (shown after the origins are saved).
DECLARE_EFFECT_CLASS(DefaultShadow_3)
// The use sprite at the select sprite's position, its anchor (the drag point) kept.
DECLARE_EFFECT_CLASS(DefaultShadow_4)
// The use sprite hanging from the tool's top edge, the select sprite exactly over it.
DECLARE_EFFECT_CLASS(DefaultShadow_6)
// The select sprite's top on the tool's top, the use sprite's bottom on the tool's bottom.
DECLARE_EFFECT_CLASS(DefaultShadow_7)
// The hint pulse on the normal sprite, forever (down to opacity 25 in 0.85 s and back).
DECLARE_EFFECT_CLASS(DefaultNext)
