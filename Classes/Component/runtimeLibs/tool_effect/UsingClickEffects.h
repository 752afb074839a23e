#pragma once
// The generic using effects, run when use of a tool begins, and the generic click effects, run on a tap.
//
// Using: most bring the use sprite under the finger turned to a fixed angle while the shelf sprites hide
// or fade (follow and tilt); Using_3, UsingShadow_10 and UsingShadow_13 park the tool, which then stays in
// use between touches. Click: a sprite hops back onto its origin; some lock the tool while it hops.

#include "Component/runtimeLibs/tool_effect/EffectActions.h"

// The use sprite hops onto its origin (0.5 s, height 30, twice), locked; only its opacity restored on the
// normal sprite when the use sprite is hidden.
DECLARE_EFFECT_CLASS(Click_1)
// The select sprite, instead of the normal one, hops onto the use sprite's origin, locked.
DECLARE_EFFECT_CLASS(Click_2)
// Stops the tool and restores the normal sprite's opacity.
DECLARE_EFFECT_CLASS(Click_3)
// As Click_1.
DECLARE_EFFECT_CLASS(Click_4)
// Shelf sprites hidden; the use sprite to the finger in 0.3 s.
DECLARE_EFFECT_CLASS(Using_1)
// As Using_1 without stopping the tool, the normal sprite kept.
DECLARE_EFFECT_CLASS(Using_2)
// Parks the tool: the use sprite to the finger, the select sprite risen and swinging, the normal hidden.
DECLARE_EFFECT_CLASS(Using_3)
// To the finger turning to -90 degrees in 0.3 s.
DECLARE_EFFECT_CLASS(Using_4)
// To the finger turning to -45 degrees in 0.3 s.
DECLARE_EFFECT_CLASS(Using_5)
// Shelf sprites hidden; to the finger turning to -45 degrees in 0.3 s.
DECLARE_EFFECT_CLASS(Using_6)
// Shelf sprites hidden, the use sprite turned to -45 at once, to the finger in 0.3 s.
DECLARE_EFFECT_CLASS(Using_RotateNegative45)
// The select sprite fades; to the finger turning to -45 in 0.15 s.
DECLARE_EFFECT_CLASS(UsingShadow_3)
// The normal sprite fades; to the finger in 0.3 s.
DECLARE_EFFECT_CLASS(UsingShadow_4)
// The select sprite fades; the use sprite placed at the finger.
DECLARE_EFFECT_CLASS(UsingShadow_5)
// The select sprite fades; to the finger turning to 45 in 0.15 s.
DECLARE_EFFECT_CLASS(UsingShadow_6)
// The normal sprite fades; to the finger turning to -45 in 0.15 s.
DECLARE_EFFECT_CLASS(UsingShadow_7)
// The normal sprite fades; to the finger turning to 67 in 0.15 s.
DECLARE_EFFECT_CLASS(UsingShadow_8)
// The normal sprite fades; to the finger turning to -120 in 0.25 s.
DECLARE_EFFECT_CLASS(UsingShadow_9)
// Parks the tool (again on every run) with the use sprite at the window's centre.
DECLARE_EFFECT_CLASS(UsingShadow_10)
// The select sprite fades; to the finger turning to -22 in 0.15 s.
DECLARE_EFFECT_CLASS(UsingShadow_11)
// The select sprite fades; to the finger turning to -90 in 0.15 s.
DECLARE_EFFECT_CLASS(UsingShadow_12)
// The use sprite hops twice onto its origin while the normal sprite shows and makes two blinking
// counter-hops onto the same point; the select sprite shows.
DECLARE_EFFECT_CLASS(ClickShadow_1)
// The use sprite, when shown, hops twice onto its origin while the select sprite makes two blinking
// counter-hops onto its own.
DECLARE_EFFECT_CLASS(ClickShadow_2)
// The select sprite hops onto the use sprite's origin, locked; the normal sprite shown.
DECLARE_EFFECT_CLASS(ClickShadow_3)
// Parks the tool with the use sprite at the window's centre; touched itself, ends the parked use.
DECLARE_EFFECT_CLASS(UsingShadow_13)
