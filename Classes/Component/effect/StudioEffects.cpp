/*
 * Places and animates a tool's normal, select and use sprites, one class for each look of a phase.
 * The setup effects arrange the sprites and call saveOriginPos; the effects for use move the use
 * sprite out, mostly through followAndTilt; the return and click effects bring it back to
 * getOriginUse. What one effect leaves for the next is kept on the tool and its sprites: opacity,
 * visibility, scale, the tool's name, its action lock and whether it is parked. A return effect
 * therefore has to undo what the matching use effect changed.
 */
#include "Component/effect/StudioEffects.h"

#include "Component/runtimeLibs/tool_core/Tool.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;
using namespace effectActions;

// Registered in this order when the library loads.
IMPLEMENT_RUNTIME_CLASS(DefaultEyeMask_1)
IMPLEMENT_RUNTIME_CLASS(UsingEyeMask_1)
IMPLEMENT_RUNTIME_CLASS(ClickEyeMask_1)
IMPLEMENT_RUNTIME_CLASS(AfterEyeMask_1)
IMPLEMENT_RUNTIME_CLASS(Default_Shower)
IMPLEMENT_RUNTIME_CLASS(After_Shower)
IMPLEMENT_RUNTIME_CLASS(Click_Shower)
IMPLEMENT_RUNTIME_CLASS(Click_Painting)
IMPLEMENT_RUNTIME_CLASS(Using_Painting)
IMPLEMENT_RUNTIME_CLASS(Using_Blusher)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_Stone)
IMPLEMENT_RUNTIME_CLASS(Default_Oil)
IMPLEMENT_RUNTIME_CLASS(Click_Oil)
IMPLEMENT_RUNTIME_CLASS(After_Oil)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_Oil)
IMPLEMENT_RUNTIME_CLASS(DefaultShadow_2)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_10_Ext)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_10_MU)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_6_Ext)
IMPLEMENT_RUNTIME_CLASS(AfterShadow_4_Ext)
IMPLEMENT_RUNTIME_CLASS(DefaultNext_Ext)
IMPLEMENT_RUNTIME_CLASS(DefaultLipGross)
IMPLEMENT_RUNTIME_CLASS(UsingLipGross)
IMPLEMENT_RUNTIME_CLASS(UsingShadow_5_Lashes)
IMPLEMENT_RUNTIME_CLASS(AfterShadow_delay)

namespace {

// These names tie the eye-mask effects together: DefaultEyeMask_1 gives them to the two children,
// UsingEyeMask_1 copies one to the tool, and AfterEyeMask_1 looks up the child by the tool's name.
const char* const kLeftEyeMask = "LeftEyeMask";
const char* const kRightEyeMask = "RightEyeMask";

// A mask of the eye-mask tool: a sprite with the picture of `look` (an empty sprite when it has none).
engine::Sprite* makeMask(Tool* tool, engine::Sprite* look, const char* name, float x, bool flipped)
{
    engine::SpriteFrame* frame = look->getSpriteFrame();
    engine::Sprite* mask = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    mask->setLocalZOrder(10);
    mask->setName(name);
    mask->setFlippedX(flipped);
    const engine::Size& size = tool->getContentSize();
    // The x argument is a fraction of the tool's width: on a tool 200 wide, 0.3 puts a mask at 60
    // and 0.7 at 140, each at half the height.
    mask->setPosition(size.width * x, size.height * 0.5f);
    tool->addSlefChild(mask, false);
    return mask;
}

} // namespace

void DefaultEyeMask_1::execute(Tool* tool, bool)
{
    engine::Sprite* select = tool->getSelectSprite();
    // The tool's own two sprites turn transparent because the two mask children are shown in their
    // place. The select sprite still supplies the picture for them.
    tool->getUseSprite()->setOpacity(0);
    select->setOpacity(0);
    // A second run keeps the masks it finds: two of a name would leave one stranded on the tool.
    auto* left = tool->getChildByName<engine::Sprite*>(kLeftEyeMask);
    if (!left) left = makeMask(tool, select, kLeftEyeMask, 0.3f, false);
    // The right mask takes its picture from the left one and mirrors it, so a single picture
    // serves both sides.
    if (!tool->getChildByName(kRightEyeMask)) makeMask(tool, left, kRightEyeMask, 0.7f, true);
    tool->saveOriginPos();
}

void UsingEyeMask_1::execute(Tool* tool, bool)
{
    engine::Touch* touch = tool->getCurrentTouch();
    if (!touch) return;
    // The touch and the tool's box in one space, the tool's parent's, wherever the shelf sits.
    engine::Node* parent = tool->getParent();
    const float x = parent ? parent->convertToNodeSpace(touch->getLocation()).x : touch->getLocation().x;
    const float left = tool->getBoundingBox().getMinX();
    // On an unscaled tool 200 wide whose box starts at 300, a touch at 380 is 80 in and picks the
    // left mask, while one at 400 is exactly 100 in and picks the right.
    const char* side = x - left < 0.5f * tool->getContentSize().width ? kLeftEyeMask : kRightEyeMask;
    tool->setName(side);

    engine::Node* mask = tool->getChildByName(side);
    // Opacity 0 means this mask is already out, carried or lying on an eye. It can be taken again
    // once AfterEyeMask_1 has started to fade it back in.
    if (!mask || mask->getOpacity() == 0) return;
    mask->setOpacity(0);
    engine::Sprite* use = tool->getUseSprite();
    use->setVisible(true);
    use->setOpacity(255);
    tool->moveUseToTouchPos(false);
}

void ClickEyeMask_1::execute(Tool* tool, bool)
{
    engine::Node* mask = tool->getChildByName(kRightEyeMask);
    if (!mask || !mask->isVisible()) return;
    // The target is the mask's own position, so it makes two hops of height 30 on the spot.
    mask->runAction(engine::JumpTo::create(0.5f, mask->getPosition(), 30, 2));
}

void AfterEyeMask_1::execute(Tool* tool, bool)
{
    engine::Sprite* use = tool->getUseSprite();
    // A transparent use sprite carries no mask. That is the case after LogicEyeMask_1 has laid it
    // on an eye, so letting go then must not bring the mask back to the tool.
    if (use->getOpacity() == 0) return;
    // A name that is no mask's still sends the use sprite home, so it never hangs where it was let go.
    if (engine::Node* mask = tool->getChildByName(tool->getName())) {
        mask->runAction(engine::Sequence::create(engine::Show::create(), engine::FadeIn::create(0.35f)));
    }
    // The sprite sinks to height 0 in the tool while it fades: from y 120 it moves by -120 and
    // keeps its x. Only when it is transparent does the last step set it on its origin, so that
    // jump is not seen.
    use->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::MoveBy::create(0.35f, Vec2(0, -use->getPositionY())),
                                                       engine::FadeOut::create(0.35f)),
                                 withTool([](Tool* t) { t->getUseSprite()->setPosition(t->getOriginUse()); })));
    engine::logAt(engine::LogLevel::Debug, "use sprite pos is %f", use->getPositionX());
}

void Default_Shower::execute(Tool* tool, bool)
{
    const engine::Size& size = tool->getContentSize();
    for (engine::Sprite* sprite : {tool->getNormalSprite(), tool->getSelectSprite()}) {
        sprite->setVisible(true);
        sprite->setPosition(size.width / 2, size.height / 2);
    }
    tool->getUseSprite()->setVisible(false);
    tool->saveOriginPos();
}

void After_Shower::execute(Tool* tool, bool)
{
    tool->stopToolAction();
    engine::Sprite* normal = tool->getNormalSprite();
    // The sprite is made visible but transparent, since a fade changes opacity alone and would
    // show nothing on a hidden sprite.
    normal->setOpacity(0);
    normal->setVisible(true);
    // The fade begins at 0.4 s, 0.1 s before the use sprite is home, and ends at 0.9 s.
    normal->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), engine::FadeIn::create(0.5f)));
    tool->getUseSprite()->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.5f, tool->getOriginUse()), withTool([](Tool* t) {
                                     t->getUseSprite()->setVisible(false);
                                     t->getNormalSprite()->setVisible(true);
                                     t->getSelectSprite()->setVisible(true);
                                 })));
}

void Click_Shower::execute(Tool* tool, bool)
{
    if (isParked(tool)) return;
    tool->stopToolAction();
    engine::Sprite* normal = tool->getNormalSprite();
    // Stopping the tool's actions can cut a fade short, such as the one in After_Shower, so full
    // opacity is set directly.
    normal->setOpacity(255);
    normal->setVisible(true);
    engine::Sprite* select = tool->getSelectSprite();
    select->setVisible(true);
    tool->getUseSprite()->setVisible(false);
    const Vec2& useOrigin = tool->getOriginUse();
    // The use sprite is hidden here, so the select sprite does the hopping. It lands on the use
    // sprite's saved origin, not on one of its own.
    select->runAction(engine::Sequence::create(engine::JumpTo::create(0.7f, useOrigin, 40, 2), withTool([](Tool* t) {
                                                   t->getNormalSprite()->setVisible(true);
                                                   t->getSelectSprite()->setVisible(true);
                                                   t->getUseSprite()->setVisible(false);
                                               })));
    normal->runAction(blinkingCounterHops(useOrigin));
}

void Click_Painting::execute(Tool* tool, bool)
{
    if (isParked(tool)) return;
    tool->stopToolAction();
    tool->getNormalSprite()->setOpacity(255);
    engine::Sprite* use = tool->getUseSprite();
    // With the use sprite hidden there is nothing to hop; the normal sprite has already been made
    // opaque by then.
    if (!use->isVisible()) return;
    use->runAction(engine::Sequence::create(engine::JumpTo::create(0.5f, tool->getOriginUse(), 30, 2),
                                            withTool([](Tool* t) { t->getNormalSprite()->setOpacity(255); })));
}

void Using_Painting::execute(Tool* tool, bool)
{
    // Unlike the other effects here that call followAndTilt, this one leaves a parked tool where
    // it is.
    if (isParked(tool)) return;
    followAndTilt(tool, shown(), kept(), shown(), turnsTo(-45, 0.15f));
}

void Using_Blusher::execute(Tool* tool, bool)
{
    followAndTilt(tool, shown(), fadesOut(0.15f), shown(), turnsTo(10, 0.15f));
}

void UsingShadow_Stone::execute(Tool* tool, bool)
{
    followAndTilt(tool, shown(), kept(), opaqueShown(), follows(0));
}

void Default_Oil::execute(Tool* tool, bool)
{
    engine::Sprite* select = tool->getSelectSprite();
    engine::Sprite* use = tool->getUseSprite();
    tool->getNormalSprite()->setVisible(true);
    select->setVisible(true);
    use->setVisible(true);
    // A position places the anchor point, so the anchors must match for the two pictures to lie on
    // each other. A sprite 40 high at y 50 covers 30 to 70 with an anchor of 0.5, but 50 to 90
    // with an anchor of 0.
    use->setAnchorPoint(select->getAnchorPoint());
    use->setPosition(select->getPosition());
    tool->saveOriginPos();
}

void Click_Oil::execute(Tool* tool, bool)
{
    stopAndLock(tool);
    engine::Sprite* normal = tool->getNormalSprite();
    normal->setOpacity(255);
    normal->setVisible(true);
    tool->getSelectSprite()->setVisible(true);
    // The lock taken at the top lasts for the whole 0.7 s jump and is released by the sequence's
    // last step, so that step has to stay at the end.
    runLocked(tool->getUseSprite(),
              engine::Sequence::create(engine::JumpTo::create(0.7f, tool->getOriginUse(), 40, 2), releaseLock()));
}

void After_Oil::execute(Tool* tool, bool)
{
    stopAndLock(tool);
    tool->getNormalSprite()->runAction(engine::FadeIn::create(0.3f));
    runLocked(tool->getUseSprite(),
              engine::Sequence::create(backAndStraight(tool->getOriginUse(), 0.3f, 0.3f), withTool([](Tool* t) {
                                           engine::Sprite* use = t->getUseSprite();
                                           use->setVisible(true);
                                           use->setOpacity(255);
                                           t->getNormalSprite()->setVisible(true);
                                           engine::Sprite* select = t->getSelectSprite();
                                           select->setOpacity(255);
                                           select->setVisible(true);
                                           // Stands in for the releaseLock step that other locked
                                           // sequences here end with; without it the tool would
                                           // stay locked after coming home.
                                           t->setActionLock(false);
                                       })));
}

void UsingShadow_Oil::execute(Tool* tool, bool)
{
    followAndTilt(tool, shown(), kept(), opaqueShown(), turnsTo(100, 0.15f));
}

void DefaultShadow_2::execute(Tool* tool, bool)
{
    engine::Sprite* select = tool->getSelectSprite();
    engine::Sprite* use = tool->getUseSprite();
    tool->getNormalSprite()->setVisible(true);
    select->setVisible(true);
    use->setVisible(true);
    // Height times anchor puts the sprite's lower edge at 0: 80 high with an anchor of 0.5 gives y
    // 40. The x is the tool's right edge, so a tool 200 wide gives (200, 40).
    use->setPosition(tool->getContentSize().width, use->getContentSize().height * use->getAnchorPoint().y);
    // Here the select sprite follows the use sprite, the other way round from Default_Oil. Its
    // anchor is matched so that the shared position lines the two up.
    select->setAnchorPoint(use->getAnchorPoint());
    select->setPosition(use->getPosition());
    tool->saveOriginPos();
}

void UsingShadow_10_Ext::execute(Tool* tool, bool takenParked)
{
    // When endParkedUse reports that it dealt with the call, nothing more is done, so the same
    // call does not park the tool again.
    if (endParkedUse(tool, takenParked)) return;
    park(tool);
    // The use sprite moves in the tool's space, so the window's centre is converted first. The 200
    // is added after that and is measured in the tool's units.
    const Vec2 target = windowPointInTool(tool, windowCentre()) + Vec2(200, 0);
    // A shake that ends at the angle it started from.
    engine::FiniteTimeAction* shake = engine::Sequence::create(
        engine::RotateBy::create(0.15f, 15), engine::RotateBy::create(0.3f, -30), engine::RotateBy::create(0.15f, 15));
    engine::Sprite* use = tool->getUseSprite();
    // One shake turns by 15, -30 and 15, which adds up to 0 in 0.6 s. Two of them after the 0.15 s
    // move make 1.35 s in all.
    use->runAction(engine::Sequence::create(engine::MoveTo::create(0.15f, target), engine::Repeat::create(shake, 2)));
    liftParkedSprites(tool);
}

void UsingShadow_10_MU::execute(Tool* tool, bool)
{
    // The offset is added in window space here, before the point is handed on, while
    // UsingShadow_10_Ext adds its own after converting to the tool's space.
    parkAt(tool, windowCentre() + Vec2(0, 200));
}

void UsingShadow_6_Ext::execute(Tool* tool, bool)
{
    UseMotion motion = turnsTo(45, 0.1f);
    // The enlarged size is not undone here. It needs a return effect that scales back to 1, as
    // AfterShadow_4_Ext does.
    motion.scale = 1.3f;
    motion.scaleTime = 0.2f;
    followAndTilt(tool, shown(), fadesOut(0.2f), shown(), motion);
}

void AfterShadow_4_Ext::execute(Tool* tool, bool)
{
    stopAndLock(tool);
    tool->getSelectSprite()->runAction(engine::FadeIn::create(0.3f));
    tool->getNormalSprite()->setOpacity(255);
    // The way back and the scaling run side by side, and the lock is released only when both have
    // ended, so the tool is not freed at a size in between.
    runLocked(tool->getUseSprite(),
              engine::Sequence::create(engine::Spawn::create(backAndStraight(tool->getOriginUse(), 0.2f, 0.2f),
                                                             engine::ScaleTo::create(0.2f, 1)),
                                       releaseLock()));
}

void DefaultNext_Ext::execute(Tool* tool, bool)
{
    engine::Sprite* normal = tool->getNormalSprite();
    normal->setVisible(true);
    // Only the normal sprite is shown and animated as a hint; the use sprite keeps whatever state
    // it had.
    tool->getSelectSprite()->setVisible(false);
    normal->runAction(hintPulse(125, 0.45f));
    tool->saveOriginPos();
}

void DefaultLipGross::execute(Tool* tool, bool)
{
    engine::Sprite* normal = tool->getNormalSprite();
    engine::Sprite* select = tool->getSelectSprite();
    engine::Sprite* use = tool->getUseSprite();
    for (engine::Sprite* sprite : {normal, select, use}) sprite->setVisible(true);
    select->setPosition(centredPosition(tool, select));
    use->setPosition(centredPosition(tool, use));
    tool->saveOriginPos();
    // The normal sprite is drawn in front of the other two, the reverse of NailDefault_1, where it
    // lies at the back. The use sprite sits between them, above the select sprite.
    select->setLocalZOrder(5);
    use->setLocalZOrder(10);
    normal->setLocalZOrder(15);
}

void UsingLipGross::execute(Tool* tool, bool)
{
    UseMotion motion = turnsTo(135, 0.15f);
    motion.angleAlone = -135;
    followAndTilt(tool, shown(), fadesOut(0.15f), shown(), motion);
}

void UsingShadow_5_Lashes::execute(Tool* tool, bool)
{
    // The size changes at once, before the motion starts, and stays until a return effect such as
    // AfterShadow_delay scales the sprite back to 1.
    tool->getUseSprite()->setScale(1.5f);
    followAndTilt(tool, shown(), fadesOut(0.15f), opaqueShown(), follows(0));
}

void AfterShadow_delay::execute(Tool* tool, bool)
{
    if (isParked(tool)) return;
    tool->stopToolAction();
    // Move and scaling both take 0.5 s, so the sprite reaches its origin and its normal size
    // together, and only then does the step below switch the other sprites.
    tool->getUseSprite()->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.5f, tool->getOriginUse()), engine::ScaleTo::create(0.5f, 1)),
        withTool([](Tool* t) {
            t->getSelectSprite()->setVisible(false);
            t->getNormalSprite()->setVisible(true);
            // If the use sprite is already visible, the effect is finished. If it was hidden
            // during use, it comes back after another 1.5 s, which is 2 s after the effect began.
            if (t->getUseSprite()->isVisible()) return;
            t->runAction(engine::Sequence::create(engine::DelayTime::create(1.5f), withTool([](Tool* later) {
                                                      later->getUseSprite()->setVisible(true);
                                                  })));
        })));
}
