/*
 * Puts a tool's normal, select and use sprites into a starting state and launches actions on them.
 * Most using effects are one followAndTilt call, whose arguments treat the normal, select and use
 * sprites in that order and then give the use sprite's motion; the parking ones go through park or
 * parkAt. Click effects that lock the tool release it in the last step of their action sequence,
 * so that sequence has to reach its end.
 */
#include "Component/runtimeLibs/tool_effect/UsingClickEffects.h"

#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;
using namespace effectActions;

// Registered in this order when the library loads.
IMPLEMENT_RUNTIME_CLASS(Click_1)
IMPLEMENT_RUNTIME_CLASS(Click_2)
IMPLEMENT_RUNTIME_CLASS(Click_3)
IMPLEMENT_RUNTIME_CLASS(Click_4)
IMPLEMENT_RUNTIME_CLASS(Using_1)
IMPLEMENT_RUNTIME_CLASS(Using_2)
IMPLEMENT_RUNTIME_CLASS(Using_3)
IMPLEMENT_RUNTIME_CLASS(Using_4)
IMPLEMENT_RUNTIME_CLASS(Using_5)
IMPLEMENT_RUNTIME_CLASS(Using_6)
IMPLEMENT_RUNTIME_CLASS(Using_RotateNegative45)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_3)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_4)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_5)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_6)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_7)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_8)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_9)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_10)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_11)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_12)
IMPLEMENT_RUNTIME_CLASS(ClickShadow_1)
IMPLEMENT_RUNTIME_CLASS(ClickShadow_2)
IMPLEMENT_RUNTIME_CLASS(ClickShadow_3)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_13)

namespace {

// Click_1 and Click_4: with the use sprite shown it hops onto its origin (0.5 s, height 30, twice) and
// the tool is locked while it hops; with it hidden the tool is only stopped and left usable.
void hopUseLocked(Tool* tool)
{
    engine::Sprite* use = tool->getUseSprite();
    // Decided before any lock is taken: with nothing hopping, no sequence would run to release it.
    if (!use->isVisible()) {
        tool->stopToolAction();
        // Set after the stop, so a fade caught half-way does not leave the sprite dim.
        tool->getNormalSprite()->setOpacity(255);
        return;
    }
    stopAndLock(tool);
    tool->getNormalSprite()->setOpacity(255);
    // Two arcs in 0.5 s, 0.25 s each; the release comes last, when the sprite is back on its
    // origin.
    runLocked(use, engine::Sequence::create(engine::JumpTo::create(0.5f, tool->getOriginUse(), 30, 2), releaseLock()));
}

// The select sprite shown and hopping onto the use sprite's origin (0.5 s, height 30, twice), locked,
// then the completion.
void hopSelectLocked(Tool* tool, engine::FiniteTimeAction* completion)
{
    // Callers lock the tool first and pass a completion that unlocks it; this helper does neither
    // itself.
    engine::Sprite* select = tool->getSelectSprite();
    select->setVisible(true);
    runLocked(select, engine::Sequence::create(engine::JumpTo::create(0.5f, tool->getOriginUse(), 30, 2), completion));
}

} // namespace

void Click_1::execute(Tool* tool, bool)
{
    hopUseLocked(tool);
}

void Click_2::execute(Tool* tool, bool)
{
    stopAndLock(tool);
    engine::Sprite* normal = tool->getNormalSprite();
    normal->setOpacity(255);
    normal->setVisible(false);
    // A plain releaseLock would leave the select sprite showing in place of the normal one, so the
    // pictures are swapped back before the unlock.
    hopSelectLocked(tool, withTool([](Tool* t) {
                        t->getNormalSprite()->setVisible(true);
                        t->getSelectSprite()->setVisible(false);
                        t->setActionLock(false);
                    }));
}

// The same steps as hopUseLocked with a hidden use sprite: no lock is taken, so none needs
// releasing.
void Click_3::execute(Tool* tool, bool)
{
    tool->stopToolAction();
    tool->getNormalSprite()->setOpacity(255);
}

void Click_4::execute(Tool* tool, bool)
{
    hopUseLocked(tool);
}

void Using_1::execute(Tool* tool, bool)
{
    followAndTilt(tool, hidden(), hidden(), shown(), follows(0.3f));
}

void Using_2::execute(Tool* tool, bool)
{
    // The final false leaves the tool's running actions going; opaqueShown undoes an earlier fade
    // of the normal sprite.
    followAndTilt(tool, opaqueShown(), hidden(), shown(), follows(0.3f), false);
}

void Using_3::execute(Tool* tool, bool takenParked)
{
    // True means this run has ended a parked use, so parking again below would undo that.
    if (endParkedUse(tool, takenParked)) return;
    park(tool);
    tool->moveUseToTouchPos(true);
    tool->getNormalSprite()->setVisible(false);
    tool->getSelectSprite()->setVisible(true);
    tool->getUseSprite()->setVisible(true);
    riseAndSwing(tool);
}

void Using_4::execute(Tool* tool, bool)
{
    // With kept() for the use sprite its visibility is not set here, unlike in Using_6, which
    // passes shown().
    followAndTilt(tool, opaque(), kept(), kept(), turnsTo(-90, 0.3f));
}

void Using_5::execute(Tool* tool, bool)
{
    followAndTilt(tool, opaque(), kept(), kept(), turnsTo(-45, 0.3f));
}

void Using_6::execute(Tool* tool, bool)
{
    followAndTilt(tool, hidden(), hidden(), shown(), turnsTo(-45, 0.3f));
}

void Using_RotateNegative45::execute(Tool* tool, bool)
{
    // Turned before the move starts, so the whole glide is made at -45 degrees; Using_6 reaches
    // that angle only on arrival.
    tool->getUseSprite()->setRotation(-45);
    followAndTilt(tool, hidden(), hidden(), shown(), follows(0.3f));
}

void UsingShadow_3::execute(Tool* tool, bool)
{
    followAndTilt(tool, shown(), fadesOut(0.15f), shown(), turnsTo(-45, 0.15f));
}

void UsingShadow_4::execute(Tool* tool, bool)
{
    // follows() carries no angle, so the use sprite keeps the rotation it already has.
    followAndTilt(tool, fadesOut(0.3f), hidden(), opaqueShown(), follows(0.3f));
}

void UsingShadow_5::execute(Tool* tool, bool)
{
    // A duration of 0 puts the use sprite at the finger at once, while the select sprite still
    // takes 0.15 s to fade.
    followAndTilt(tool, shown(), fadesOut(0.15f), opaqueShown(), follows(0));
}

void UsingShadow_6::execute(Tool* tool, bool)
{
    // The fade lasts twice as long as the move, so the select sprite is about half faded when the
    // use sprite arrives.
    followAndTilt(tool, shown(), fadesOut(0.3f), shown(), turnsTo(45, 0.15f));
}

void UsingShadow_7::execute(Tool* tool, bool)
{
    // The normal sprite is shown first, since a fade on a hidden sprite would not be seen.
    followAndTilt(tool, shownThenFadesOut(0.15f), hidden(), shown(), turnsTo(-45, 0.15f));
}

void UsingShadow_8::execute(Tool* tool, bool)
{
    followAndTilt(tool, shownThenFadesOut(0.15f), hidden(), shown(), turnsTo(67, 0.15f));
}

void UsingShadow_9::execute(Tool* tool, bool)
{
    // The move ends 0.05 s before the fade, so the two pictures overlap briefly.
    followAndTilt(tool, shownThenFadesOut(0.3f), hidden(), shown(), turnsTo(-120, 0.25f));
}

void UsingShadow_10::execute(Tool* tool, bool)
{
    // Its second argument is ignored, so a repeated run parks again; UsingShadow_13 tests for the
    // end of use first.
    parkAt(tool, windowCentre());
}

void UsingShadow_11::execute(Tool* tool, bool)
{
    followAndTilt(tool, shown(), fadesOut(0.15f), shown(), turnsTo(-22, 0.15f));
}

void UsingShadow_12::execute(Tool* tool, bool)
{
    followAndTilt(tool, shown(), fadesOut(0.15f), opaqueShown(), turnsTo(-90, 0.15f));
}

void ClickShadow_1::execute(Tool* tool, bool)
{
    // Stopped but not locked, so the tool stays usable during the hops.
    tool->stopToolAction();
    engine::Sprite* normal = tool->getNormalSprite();
    normal->setOpacity(255);
    normal->setVisible(true);
    const Vec2& useOrigin = tool->getOriginUse();
    normal->runAction(engine::Sequence::create(blinkingCounterHops(useOrigin), withTool([](Tool* t) {
                                                   t->getNormalSprite()->setVisible(true);
                                                   t->getSelectSprite()->setVisible(true);
                                               })));
    engine::Sprite* select = tool->getSelectSprite();
    select->setVisible(true);
    // The select sprite makes the plain hop, two arcs of 0.35 s, to the point the blinking normal
    // sprite also heads for.
    select->runAction(engine::JumpTo::create(0.7f, useOrigin, 40, 2));
}

void ClickShadow_2::execute(Tool* tool, bool)
{
    tool->stopToolAction();
    tool->getNormalSprite()->setOpacity(255);
    engine::Sprite* use = tool->getUseSprite();
    // Tested after the opacity is restored: with the use sprite hidden, the select sprite does not
    // move either.
    if (!use->isVisible()) return;
    use->runAction(engine::Sequence::create(engine::JumpTo::create(0.7f, tool->getOriginUse(), 40, 2),
                                            withTool([](Tool* t) { t->getNormalSprite()->setOpacity(255); })));
    // Heads for its own origin, so the two sprites land on separate points.
    tool->getSelectSprite()->runAction(blinkingCounterHops(tool->getOriginSelect()));
}

void ClickShadow_3::execute(Tool* tool, bool)
{
    stopAndLock(tool);
    engine::Sprite* normal = tool->getNormalSprite();
    normal->setOpacity(255);
    normal->setVisible(true);
    // The normal sprite stayed visible, so there is nothing to swap back and the completion only
    // unlocks; the select sprite remains shown.
    hopSelectLocked(tool, releaseLock());
}

void UsingShadow_13::execute(Tool* tool, bool takenParked)
{
    // Comes before parkAt, so a run that ends the parked use leaves the use sprite out of the
    // window's centre.
    if (endParkedUse(tool, takenParked)) return;
    parkAt(tool, windowCentre());
}
