#pragma once
// What the effects of the catalogue share: the points of a tool they aim at (the finger, the window
// centre, a sprite's point laid on the tool's point), the action lock held by an animation, and the action
// shapes several effects play (swings, the hint pulse, blinking counter-hops, the parked tool's lift).
//
// Completions never keep the tool: they find it from the node they run on when they run, so a tool that
// is gone by then is simply not there.

#include <cstdint>
#include <functional>

#include "Component/runtimeLibs/tool_core/Effect.h"
#include "Component/runtimeLibs/tool_core/RuntimeFactory.h"
#include "engine/base/Geometry.h"

namespace engine {
class Action;
class ActionInterval;
class CallFuncN;
class FiniteTimeAction;
class Node;
} // namespace engine

class Tool;

// An effect class of the catalogue: no fields, only its execute; registered under its name by
// IMPLEMENT_RUNTIME_CLASS in its unit's source file.
#define DECLARE_EFFECT_CLASS(ClassName)                      \
    class ClassName : public Effect {                        \
        DECLARE_RUNTIME_CLASS(ClassName)                     \
    public:                                                  \
        void execute(Tool* tool, bool takenParked) override; \
    };

namespace effectActions {

// A world point (the window's, origin bottom-left) in the tool's node space.
engine::Vec2 windowPointInTool(Tool* tool, const engine::Vec2& windowPoint);
// The middle of the window.
engine::Vec2 windowCentre();

// The position that lays the sprite's point (fractions of its own box) on the tool's point at the same
// fractions, whatever the sprite's anchor.
engine::Vec2 alignedPosition(Tool* tool, engine::Node* sprite, const engine::Vec2& point);
// The same with (0.5, 0.5).
engine::Vec2 centredPosition(Tool* tool, engine::Node* sprite);

// Stops the tool, then locks it. Stopping first: a locking animation stopped early lets its lock go, and
// must not let go of the new one.
void stopAndLock(Tool* tool);
// Runs an animation on a node of the tool that holds the tool's lock until its completion releases it;
// stopped before its end (the tool left the stage, or its actions were stopped), it releases the lock
// itself, so no tool stays locked for good.
void runLocked(engine::Node* node, engine::FiniteTimeAction* animation);

// A completion that calls the function with the tool of the node it runs on (nothing when it is gone).
engine::CallFuncN* withTool(const std::function<void(Tool*)>& function);
// A completion that releases the tool's lock.
engine::CallFuncN* releaseLock();

// A move to the finger over moveTime together with a rotation to angle over turnTime; only the rotation
// without a current touch.
engine::FiniteTimeAction* moveAndTurn(Tool* tool, float moveTime, float angle, float turnTime);

// The hint pulse, forever: a delay of 0.25 s, a fade to dimOpacity over fadeTime (0-255), a delay of
// 0.25 s, a fade in over fadeTime.
engine::Action* hintPulse(uint8_t dimOpacity, float fadeTime);
// Twice, together: a hop onto the point of height -40 in 0.35 s, and a blink (fade to 0, then to 255, in
// 0.175 s each).
engine::FiniteTimeAction* blinkingCounterHops(const engine::Vec2& point);

// The follow-and-tilt using effects: what each does to a sprite of the tool, then how the use sprite
// follows the finger.
struct SpriteStep {
    enum Kind {
        Keep,
        Show,
        Hide,
        // Opacity 255, the visibility as it was.
        Opaque,
        OpaqueShow,
        FadeOut,
        ShowFadeOut,
    };
    Kind kind = Keep;
    // Seconds, for the fades.
    float fadeTime = 0;
};
inline SpriteStep kept()
{
    return {SpriteStep::Keep};
}
inline SpriteStep shown()
{
    return {SpriteStep::Show};
}
inline SpriteStep hidden()
{
    return {SpriteStep::Hide};
}
inline SpriteStep opaque()
{
    return {SpriteStep::Opaque};
}
inline SpriteStep opaqueShown()
{
    return {SpriteStep::OpaqueShow};
}
inline SpriteStep fadesOut(float time)
{
    return {SpriteStep::FadeOut, time};
}
inline SpriteStep shownThenFadesOut(float time)
{
    return {SpriteStep::ShowFadeOut, time};
}

struct UseMotion {
    // With a current touch the use sprite moves to the finger over moveTime (0: placed there at once).
    float moveTime = 0;
    // When it turns: to angle over turnTime, together with the move; without a current touch only the
    // turn runs, to angleAlone. A motion without a turn does nothing without a current touch.
    bool turns = false;
    float angle = 0;
    float turnTime = 0;
    float angleAlone = 0;
    // With a current touch, also a scale to this factor over scaleTime (0: no scale).
    float scale = 0;
    float scaleTime = 0;
};
// To the finger without turning.
inline UseMotion follows(float moveTime)
{
    return {moveTime};
}
// To the finger while turning to the angle, both over the time.
inline UseMotion turnsTo(float angle, float time)
{
    return {time, true, angle, time, angle};
}

// Stops the tool (unless told not to), applies the steps to the normal, select and use sprites in this
// order, then starts the use sprite's motion.
void followAndTilt(Tool* tool, SpriteStep normal, SpriteStep select, SpriteStep use, const UseMotion& motion,
                   bool stops = true);

// A move to the origin over moveTime together with a rotation to 0 over turnTime.
engine::FiniteTimeAction* backAndStraight(const engine::Vec2& origin, float moveTime, float turnTime);

// The select sprite rises to its origin + (0, 20) in 0.5 s, then swings 15 degrees (1 / 2 / 1 s) forever.
void riseAndSwing(Tool* tool);

// Whether the tool is the parked tool (ToolManager::isActive).
bool isParked(Tool* tool);
// Step 1 of the parking using effects, for a tool that is the parked tool: touched itself (taken false)
// its parked use ends (ToolManager::exitActive); taken through empty space nothing happens. Answers
// whether the tool was parked, in which case the effect does nothing more.
bool endParkedUse(Tool* tool, bool takenParked);
// Stops the tool and parks it (ToolManager::enterActive).
void park(Tool* tool);
// Parks the tool with its use sprite placed at once at the window point, and lifts its shelf sprites.
void parkAt(Tool* tool, const engine::Vec2& windowPoint);
// What the parking using effects do with a parked tool's shelf sprites: the select and use sprites shown,
// the select sprite rising to its origin + (0, 40) in 0.4 s while it swings 20 degrees (0.5 / 1 / 0.5 s),
// the normal sprite sinking to its origin + (0, -5) in 0.8 s while it fades out in 0.6 s.
void liftParkedSprites(Tool* tool);

} // namespace effectActions
