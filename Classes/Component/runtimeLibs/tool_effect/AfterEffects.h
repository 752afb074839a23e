#pragma once
// The after effects: run when use of a tool ends (the finger lifts, the touch is cancelled, the tool was
// still current at the next touch, or its parked use is ended), they take the tool back to its shelf.
// Several lock the tool until they are done; After_4, AfterShadow_2 and AfterShadow_5 do nothing while
// the tool is parked, so that it stays where its using effect parked it.

#include "Component/runtimeLibs/tool_effect/EffectActions.h"

// Not while parked: the select sprite turns back (0.3 s) and goes home (0.5 s), then the normal sprite
// shows; the hidden use sprite goes home in 0.3 s. Registered a second time through After_4Loader (the
// first registration stays).
class After_4 : public Effect {
    DECLARE_RUNTIME_CLASS(After_4)
    static ClassBootLoader<After_4>* After_4Loader;

public:
    void execute(Tool* tool, bool takenParked) override;
};
// After_4's return, locked for its 0.8 s.
DECLARE_EFFECT_CLASS(After_1)
// The use sprite goes home in 0.5 s, locked; then it hides, the normal sprite shows, the select fades in.
DECLARE_EFFECT_CLASS(After_2)
// The use sprite goes home in 0.5 s; the normal sprite opaque.
DECLARE_EFFECT_CLASS(After_3)
// The use sprite goes home (0.5 s) and straightens (0.3 s), locked.
DECLARE_EFFECT_CLASS(After_5)
// As After_5; at the end the use sprite hides and the normal sprite shows.
DECLARE_EFFECT_CLASS(After_6)
// As After_6 but straightening over 0.5 s and without taking the lock.
DECLARE_EFFECT_CLASS(After_RotateNegative45)
// The use sprite home and straight in 0.3 s while the normal sprite fades in; then all back at their
// origins, the normal and select sprites shown.
DECLARE_EFFECT_CLASS(AfterShadow_1)
// Not while parked: the normal sprite home (0.5 s) fading in (0.9 s); the select sprite turns back and
// goes home (0.2 s each); the use sprite hidden, home in 0.2 s.
DECLARE_EFFECT_CLASS(AfterShadow_2)
// The use sprite home (0.5 s) and straight (0.3 s), locked; the select sprite fades in.
DECLARE_EFFECT_CLASS(AfterShadow_4)
// The hint pulse again on the normal sprite; the select sprite hidden.
DECLARE_EFFECT_CLASS(AfterNext)
// AfterShadow_2 with the use sprite left visible.
DECLARE_EFFECT_CLASS(AfterShadow_5)
// The use sprite fades in (0.2 s), goes home and straightens (0.5 s).
DECLARE_EFFECT_CLASS(After_ClipNail)
