/*
 * Puts a tool's normal, select and use sprites back once use has ended, mostly by running timed
 * actions on them. Each execute first clears the running tool actions, then starts its own; three
 * effects return before that while the tool is parked. The anonymous helpers hold the returns that
 * several effects share. Where the action lock is taken, the last callback of a sequence releases
 * it, so that callback has to stay at the end.
 */
#include "Component/runtimeLibs/tool_effect/AfterEffects.h"

#include "Component/runtimeLibs/tool_core/Tool.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Sprite.h"

using namespace effectActions;

// Registered in this order when the library loads; After_4 twice, the second changing nothing.
IMPLEMENT_RUNTIME_CLASS(After_4)
ClassBootLoader<After_4>* After_4::After_4Loader = new ClassBootLoader<After_4>("After_4");
IMPLEMENT_RUNTIME_CLASS(After_1)
IMPLEMENT_RUNTIME_CLASS(After_2)
IMPLEMENT_RUNTIME_CLASS(After_3)
IMPLEMENT_RUNTIME_CLASS(After_5)
IMPLEMENT_RUNTIME_CLASS(After_6)
IMPLEMENT_RUNTIME_CLASS(After_RotateNegative45)
IMPLEMENT_RUNTIME_CLASS(AfterShadow_1)
IMPLEMENT_RUNTIME_CLASS(AfterShadow_2)
IMPLEMENT_RUNTIME_CLASS(AfterShadow_4)
IMPLEMENT_RUNTIME_CLASS(AfterNext)
IMPLEMENT_RUNTIME_CLASS(AfterShadow_5)
IMPLEMENT_RUNTIME_CLASS(After_ClipNail)

namespace {

// The select sprite turns back (0.3 s), goes home (0.5 s) and hides, then the normal sprite shows; the
// use sprite, hidden, goes home in 0.3 s. Locked, the lock is held until the end.
void returnSelect(Tool* tool, bool locked)
{
    engine::Sprite* use = tool->getUseSprite();
    use->setVisible(false);
    // The steps run one after another on the select sprite: 0.3 s of turning and 0.5 s of moving,
    // so the callback comes after about 0.8 s. Hide runs just before it, so the normal sprite
    // takes the select sprite's place.
    engine::FiniteTimeAction* back = engine::Sequence::create(engine::RotateTo::create(0.3f, 0),
                                                              engine::MoveTo::create(0.5f, tool->getOriginSelect()),
                                                              engine::Hide::create(), withTool([locked](Tool* t) {
                                                                  t->getNormalSprite()->setVisible(true);
                                                                  if (locked) t->setActionLock(false);
                                                              }));
    if (locked) {
        runLocked(tool->getSelectSprite(), back);
    } else {
        tool->getSelectSprite()->runAction(back);
    }
    // Runs beside the sequence above; at 0.3 s the use sprite is home well before the select
    // sprite's 0.8 s are over.
    use->runAction(engine::MoveTo::create(0.3f, tool->getOriginUse()));
}

// The normal sprite goes home in 0.5 s fading in over 0.9 s; the select sprite turns back, then goes home
// (0.2 s each); the use sprite goes home in 0.2 s, hidden or not.
void returnShadow(Tool* tool, bool hideUse)
{
    tool->stopToolAction();
    // Spawn runs both at once and lasts as long as the longer: the sprite is home at 0.5 s and
    // goes on brightening until 0.9 s.
    tool->getNormalSprite()->runAction(
        engine::Spawn::create(engine::MoveTo::create(0.5f, tool->getOriginDefault()), engine::FadeIn::create(0.9f)));
    tool->getSelectSprite()->runAction(engine::Sequence::create(engine::RotateTo::create(0.2f, 0),
                                                                engine::MoveTo::create(0.2f, tool->getOriginSelect())));
    engine::Sprite* use = tool->getUseSprite();
    // With hideUse false this shows the sprite even if it was hidden before, so its way home is
    // seen.
    use->setVisible(!hideUse);
    use->runAction(engine::MoveTo::create(0.2f, tool->getOriginUse()));
}

// At the end of the return: the use sprite hidden, the normal sprite shown, the lock released.
engine::CallFuncN* hideUseShowNormal()
{
    // Shared by After_6, which takes the lock, and After_RotateNegative45, which does not. It must
    // come last in the sequence, since it hides the sprite that is moving.
    return withTool([](Tool* t) {
        t->getUseSprite()->setVisible(false);
        t->getNormalSprite()->setVisible(true);
        t->setActionLock(false);
    });
}

} // namespace

void After_4::execute(Tool* tool, bool)
{
    // Tested before stopToolAction, so a parked tool keeps the actions it is running.
    if (isParked(tool)) return;
    tool->stopToolAction();
    returnSelect(tool, false);
}

void After_1::execute(Tool* tool, bool)
{
    stopAndLock(tool);
    returnSelect(tool, true);
}

void After_2::execute(Tool* tool, bool)
{
    stopAndLock(tool);
    // The lock covers the 0.5 s move; the select sprite's 0.15 s fade starts in the callback that
    // releases it, so the fade runs unlocked. It changes opacity, not visibility.
    runLocked(tool->getUseSprite(),
              engine::Sequence::create(engine::MoveTo::create(0.5f, tool->getOriginUse()), withTool([](Tool* t) {
                                           t->getUseSprite()->setVisible(false);
                                           t->getNormalSprite()->setVisible(true);
                                           t->getSelectSprite()->runAction(engine::FadeIn::create(0.15f));
                                           t->setActionLock(false);
                                       })));
}

void After_3::execute(Tool* tool, bool)
{
    tool->stopToolAction();
    tool->getNormalSprite()->setOpacity(255);
    // No callback follows, so the use sprite keeps whatever visibility it had when it arrives
    // home.
    tool->getUseSprite()->runAction(engine::MoveTo::create(0.5f, tool->getOriginUse()));
}

void After_5::execute(Tool* tool, bool)
{
    stopAndLock(tool);
    tool->getNormalSprite()->setOpacity(255);
    // Ends with the lock alone: no sprite is shown or hidden, which is the difference from
    // After_6.
    runLocked(tool->getUseSprite(),
              engine::Sequence::create(backAndStraight(tool->getOriginUse(), 0.5f, 0.3f), releaseLock()));
}

void After_6::execute(Tool* tool, bool)
{
    stopAndLock(tool);
    tool->getNormalSprite()->setOpacity(255);
    runLocked(tool->getUseSprite(),
              engine::Sequence::create(backAndStraight(tool->getOriginUse(), 0.5f, 0.3f), hideUseShowNormal()));
}

void After_RotateNegative45::execute(Tool* tool, bool)
{
    tool->stopToolAction();
    tool->getNormalSprite()->setOpacity(255);
    tool->getUseSprite()->runAction(
        engine::Sequence::create(backAndStraight(tool->getOriginUse(), 0.5f, 0.5f), hideUseShowNormal()));
}

void AfterShadow_1::execute(Tool* tool, bool)
{
    tool->stopToolAction();
    tool->getNormalSprite()->runAction(engine::FadeIn::create(0.3f));
    tool->getUseSprite()->runAction(
        engine::Sequence::create(backAndStraight(tool->getOriginUse(), 0.3f, 0.3f), withTool([](Tool* t) {
                                     // Just the use sprite travels; the other two are put at their
                                     // origins in one step once it is home. The select sprite's
                                     // opacity is set as well, since no fade was started for it.
                                     t->getUseSprite()->setVisible(false);
                                     engine::Sprite* normal = t->getNormalSprite();
                                     engine::Sprite* select = t->getSelectSprite();
                                     normal->setPosition(t->getOriginDefault());
                                     select->setPosition(t->getOriginSelect());
                                     normal->setVisible(true);
                                     select->setOpacity(255);
                                     select->setVisible(true);
                                 })));
}

void AfterShadow_2::execute(Tool* tool, bool)
{
    if (isParked(tool)) return;
    returnShadow(tool, true);
}

void AfterShadow_4::execute(Tool* tool, bool)
{
    stopAndLock(tool);
    tool->getNormalSprite()->setOpacity(255);
    tool->getSelectSprite()->runAction(engine::FadeIn::create(0.3f));
    runLocked(tool->getUseSprite(),
              engine::Sequence::create(backAndStraight(tool->getOriginUse(), 0.5f, 0.3f), releaseLock()));
}

void AfterNext::execute(Tool* tool, bool)
{
    tool->stopToolAction();
    // Undoes BeforeNext, which hides the normal sprite and shows the select sprite at opacity 160;
    // nothing is sent home, as BeforeNext moves no sprite.
    engine::Sprite* normal = tool->getNormalSprite();
    normal->setOpacity(255);
    normal->setVisible(true);
    normal->runAction(hintPulse(25, 0.85f));
    engine::Sprite* select = tool->getSelectSprite();
    select->setOpacity(255);
    select->setVisible(false);
}

void AfterShadow_5::execute(Tool* tool, bool)
{
    if (isParked(tool)) return;
    returnShadow(tool, false);
}

void After_ClipNail::execute(Tool* tool, bool)
{
    tool->stopToolAction();
    tool->getNormalSprite()->setOpacity(255);
    // The fade takes 0.2 s of the 0.5 s journey, so the sprite is fully opaque for the rest of the
    // way. No lock is taken and no sprite is hidden at the end.
    tool->getUseSprite()->runAction(
        engine::Spawn::create(engine::FadeIn::create(0.2f), backAndStraight(tool->getOriginUse(), 0.5f, 0.5f)));
}
