#pragma once
// The effects of particular studio tools: the eye-mask tool's four phases, the shower, oil, painting,
// blusher, stone, lip-gloss and lash tools, the two tools that stay parked between touches
// (UsingShadow_10_Ext, UsingShadow_10_MU) and the shadow-extension and delayed-return tools.

#include "Component/runtimeLibs/tool_effect/EffectActions.h"

// The eye-mask tool shows a left and a right mask ("LeftEyeMask", "RightEyeMask", children of the tool
// made from the select sprite's picture); the use sprite carries one at a time and the tool's node name
// says which. A mask child at opacity 0 is being carried.
// Makes the two masks (once); the select and use sprites transparent.
DECLARE_EFFECT_CLASS(DefaultEyeMask_1)
// Takes the mask on the touched half of the tool, unless it is taken already: the use sprite carries it.
DECLARE_EFFECT_CLASS(UsingEyeMask_1)
// The right mask hops, while it is visible.
DECLARE_EFFECT_CLASS(ClickEyeMask_1)
// A carried mask fades back in on the tool while the use sprite sinks, fades and goes home.
DECLARE_EFFECT_CLASS(AfterEyeMask_1)
// The normal and select sprites centred and shown; the use sprite hidden.
DECLARE_EFFECT_CLASS(Default_Shower)
// The use sprite home in 0.5 s, then hidden; the normal sprite fades in from 0.4 s to 0.9 s.
DECLARE_EFFECT_CLASS(After_Shower)
// Not while parked: the select sprite hops twice onto the use sprite's origin while the normal sprite
// makes two blinking counter-hops.
DECLARE_EFFECT_CLASS(Click_Shower)
// Not while parked: the use sprite, when shown, hops twice onto its origin.
DECLARE_EFFECT_CLASS(Click_Painting)
// Not while parked: to the finger turning to -45 in 0.15 s.
DECLARE_EFFECT_CLASS(Using_Painting)
// The select sprite fades; to the finger turning to 10 in 0.15 s.
DECLARE_EFFECT_CLASS(Using_Blusher)
// The use sprite opaque and placed at the finger.
DECLARE_EFFECT_CLASS(UsingShadow_Stone)
// All shown; the use sprite takes the select sprite's anchor and position.
DECLARE_EFFECT_CLASS(Default_Oil)
// The use sprite hops twice onto its origin (0.7 s), locked.
DECLARE_EFFECT_CLASS(Click_Oil)
// The use sprite home and straight in 0.3 s, locked; then every sprite shown and opaque.
DECLARE_EFFECT_CLASS(After_Oil)
// The use sprite opaque; to the finger turning to 100 in 0.15 s.
DECLARE_EFFECT_CLASS(UsingShadow_Oil)
// As Default_2, with the select sprite shown exactly over the use sprite.
DECLARE_EFFECT_CLASS(DefaultShadow_2)
// Parks the tool with its use sprite 200 points right of the window's centre, shaking; touched itself,
// ends the parked use.
DECLARE_EFFECT_CLASS(UsingShadow_10_Ext)
// Parks the tool (again on every run) with its use sprite 200 points above the window's centre.
DECLARE_EFFECT_CLASS(UsingShadow_10_MU)
// The select sprite fades; to the finger in 0.1 s turning to 45 and growing to 1.3.
DECLARE_EFFECT_CLASS(UsingShadow_6_Ext)
// The use sprite home, straight and unscaled in 0.2 s, locked; the select sprite fades in.
DECLARE_EFFECT_CLASS(AfterShadow_4_Ext)
// The hint pulse on the normal sprite, forever (down to opacity 125 in 0.45 s and back).
DECLARE_EFFECT_CLASS(DefaultNext_Ext)
// The select and use sprites centred, the normal sprite drawn over them.
DECLARE_EFFECT_CLASS(DefaultLipGross)
// The select sprite fades; to the finger turning to 135 in 0.15 s (-135 without a touch).
DECLARE_EFFECT_CLASS(UsingLipGross)
// The use sprite grown to 1.5, opaque, placed at the finger; the select sprite fades.
DECLARE_EFFECT_CLASS(UsingShadow_5_Lashes)
// Not while parked: the use sprite home and unscaled in 0.5 s; a use sprite hidden meanwhile shows again
// 1.5 s later.
DECLARE_EFFECT_CLASS(AfterShadow_delay)
