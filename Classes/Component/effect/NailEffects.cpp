/*
 * Moves and fades a tool's three sprites through the phases of its use. NailDefault_1 places them
 * and saves their origins, which the return and the hop later aim at. NailUse_1 and NailAfter_1
 * form a pair: one fades the normal sprite out and raises the use sprite's drawing order, the
 * other undoes both.
 */
#include "Component/effect/NailEffects.h"

#include "Component/runtimeLibs/tool_core/Tool.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;
using namespace effectActions;

// Registered in this order when the library loads.
IMPLEMENT_RUNTIME_CLASS(NailDefault_1)
IMPLEMENT_RUNTIME_CLASS(NailUse_1)
IMPLEMENT_RUNTIME_CLASS(NailAfter_1)
IMPLEMENT_RUNTIME_CLASS(NailClick_1)
IMPLEMENT_RUNTIME_CLASS(NailBefore_1)

namespace {

// The select sprite's child that NailBefore_1 hides.
constexpr int kSelectMarkTag = 1001;

engine::CallFuncN* drawUseAt(int z)
{
    return engine::CallFuncN::create([z](engine::Node* node) { node->setLocalZOrder(z); });
}

} // namespace

void NailDefault_1::execute(Tool* tool, bool)
{
    int z = 10;
    for (engine::Sprite* sprite : {tool->getNormalSprite(), tool->getSelectSprite(), tool->getUseSprite()}) {
        sprite->setPosition(centredPosition(tool, sprite));
        sprite->setLocalZOrder(z);
        sprite->setVisible(true);
        z += 10;
    }
    // This has to follow the placing above, since NailAfter_1 and NailClick_1 bring the use sprite
    // back to the saved origin.
    tool->saveOriginPos();
}

void NailUse_1::execute(Tool* tool, bool)
{
    tool->stopToolAction();
    tool->getSelectSprite()->setLocalZOrder(30);
    tool->getNormalSprite()->runAction(engine::FadeOut::create(0.5f));
    engine::Sprite* use = tool->getUseSprite();
    // Without a current touch (the runtime always gives one) it lifts and turns where it is.
    engine::FiniteTimeAction* toFinger = moveAndTurn(tool, 0.2f, 135, 0.2f);
    // The use sprite keeps its old drawing order during the lift. After an earlier round
    // NailAfter_1 has left it at 20, so it rises behind the select sprite at 30 and passes in
    // front only when it gets 50.
    use->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(0, use->getContentSize().height / 2)),
                                            drawUseAt(50), toFinger));
}

void NailAfter_1::execute(Tool* tool, bool)
{
    stopAndLock(tool);
    tool->getSelectSprite()->setLocalZOrder(30);
    tool->getNormalSprite()->runAction(engine::FadeIn::create(0.5f));
    engine::Sprite* use = tool->getUseSprite();
    const Vec2& origin = tool->getOriginUse();
    // With a use sprite 80 wide and an origin of (50, 60), it first goes to (50, 100) and then
    // drops the last 40 points. Releasing the lock is the final step of the sequence, so the tool
    // stays locked through the drop.
    runLocked(use,
              engine::Sequence::create(backAndStraight(origin + Vec2(0, use->getContentSize().width / 2), 0.25f, 0.25f),
                                       drawUseAt(20), engine::MoveTo::create(0.1f, origin), releaseLock()));
}

void NailClick_1::execute(Tool* tool, bool)
{
    tool->stopToolAction();
    tool->getUseSprite()->runAction(engine::JumpTo::create(0.5f, tool->getOriginUse(), 40, 2));
}

void NailBefore_1::execute(Tool* tool, bool)
{
    if (engine::Node* mark = tool->getSelectSprite()->getChildByTag(kSelectMarkTag)) mark->setVisible(false);
}
