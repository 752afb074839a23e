/*
 * Turns a touch, a tool and a few timings into the actions that effects run on the tool's sprites.
 * World points are converted into the tool's node space first, because the sprites are positioned
 * relative to the tool. Callbacks look the tool up from the node they run on instead of capturing
 * it. The lock follows one path: stopAndLock takes it, runLocked plays the animation inside a
 * LockHolder, and either releaseLock at the end or the holder, when cut short, lets it go. Parking
 * is asked of ToolManager on each call, so no parking state is kept here.
 */
#include "Component/runtimeLibs/tool_effect/EffectActions.h"

#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Vector.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

namespace effectActions {

namespace {

// The tool the node is, or whose direct child it is; null when neither (the tool is gone).
Tool* toolOf(engine::Node* node)
{
    if (!node) return nullptr;
    if (auto* tool = dynamic_cast<Tool*>(node)) return tool;
    // A node already taken out of its tool has a null parent, and the cast of null gives null
    // again.
    return dynamic_cast<Tool*>(node->getParent());
}

// The current touch's location in the tool's node space; false without a current touch.
bool fingerInTool(Tool* tool, Vec2& finger)
{
    engine::Touch* touch = tool->getCurrentTouch();
    if (!touch) return false;
    finger = tool->convertToNodeSpace(touch->getLocation());
    return true;
}

// A move to the finger, or null without a current touch.
engine::FiniteTimeAction* moveToFinger(Tool* tool, float time)
{
    Vec2 finger;
    if (!fingerInTool(tool, finger)) return nullptr;
    return engine::MoveTo::create(time, finger);
}

// Forever: a rotation to angle over quarter, to -angle over twice that, back to 0 over quarter.
engine::Action* swingForever(float angle, float quarter)
{
    // The angles are absolute, so each round starts again from 0. With angle 15 and quarter 1 the
    // node goes to 15 in 1 s, to -15 in 2 s and back to 0 in 1 s, a steady 15 degrees per second.
    return engine::RepeatForever::create(engine::Sequence::create({engine::RotateTo::create(quarter, angle),
                                                                   engine::RotateTo::create(quarter * 2, -angle),
                                                                   engine::RotateTo::create(quarter, 0)}));
}

// Wraps a lock-holding animation: stopped before it is done, it releases the lock of its node's tool.
class LockHolder : public engine::Action {
public:
    static LockHolder* create(engine::FiniteTimeAction* animation)
    {
        return engine::createWith(new LockHolder(), &LockHolder::initWithAnimation, animation);
    }
    bool initWithAnimation(engine::FiniteTimeAction* animation)
    {
        if (!animation) return false;
        // The reference taken here is given back in the destructor.
        engine::safeAssign(_animation, animation);
        return true;
    }
    // Never cloned: each effect builds its own.
    LockHolder* clone() const override { return nullptr; }
    // The holder ends exactly when the wrapped animation does, and its step hands the time
    // straight through.
    bool isDone() const override { return _animation->isDone(); }
    void startWithTarget(engine::Node* target) override
    {
        engine::Action::startWithTarget(target);
        _animation->startWithTarget(target);
    }
    void step(float dt) override { _animation->step(dt); }
    void stop() override
    {
        // Both values are read before anything is stopped, because stopping can reset the
        // animation's progress and the target.
        const bool finished = _animation->isDone();
        engine::Node* target = _target;
        _animation->stop();
        engine::Action::stop();
        // An animation that reached its end has already released the lock through its own
        // completion. Releasing again here could drop a lock that a following effect has taken
        // since.
        if (finished) return;
        if (Tool* tool = toolOf(target)) tool->setActionLock(false);
    }

protected:
    LockHolder() = default;
    ~LockHolder() override { engine::safeRelease(_animation); }

private:
    engine::FiniteTimeAction* _animation = nullptr;
};

} // namespace

Vec2 windowPointInTool(Tool* tool, const Vec2& windowPoint)
{
    return tool->convertToNodeSpace(windowPoint);
}

Vec2 windowCentre()
{
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    return Vec2(window.width / 2, window.height / 2);
}

Vec2 alignedPosition(Tool* tool, engine::Node* sprite, const Vec2& point)
{
    const engine::Size& toolSize = tool->getContentSize();
    const engine::Size& size = sprite->getContentSize();
    const Vec2& anchor = sprite->getAnchorPoint();
    // The first term is the tool's point, the second shifts from the sprite's point to its anchor.
    // Tool width 200, sprite width 50, anchor x 0 and point x 0.5 give 100 - 25 = 75, so the
    // sprite covers 75 to 125 around the tool's middle at 100.
    return Vec2(toolSize.width * point.x + (anchor.x - point.x) * size.width,
                toolSize.height * point.y + (anchor.y - point.y) * size.height);
}

Vec2 centredPosition(Tool* tool, engine::Node* sprite)
{
    return alignedPosition(tool, sprite, Vec2(0.5f, 0.5f));
}

void stopAndLock(Tool* tool)
{
    tool->stopToolAction();
    tool->setActionLock(true);
}

void runLocked(engine::Node* node, engine::FiniteTimeAction* animation)
{
    // The holder frees the lock only when it is stopped early, so the animation passed in must
    // itself finish with releaseLock.
    if (LockHolder* holder = LockHolder::create(animation)) node->runAction(holder);
}

engine::CallFuncN* withTool(const std::function<void(Tool*)>& function)
{
    // The function is captured by value, so it outlives the caller's temporary until the action
    // runs.
    return engine::CallFuncN::create([function](engine::Node* node) {
        if (Tool* tool = toolOf(node)) function(tool);
    });
}

engine::CallFuncN* releaseLock()
{
    return withTool([](Tool* tool) { tool->setActionLock(false); });
}

engine::FiniteTimeAction* moveAndTurn(Tool* tool, float moveTime, float angle, float turnTime)
{
    engine::FiniteTimeAction* turn = engine::RotateTo::create(turnTime, angle);
    engine::FiniteTimeAction* move = moveToFinger(tool, moveTime);
    // Without a touch there is no target for the move, and the turn is returned alone instead of
    // inside a spawn.
    if (!move) return turn;
    return engine::Spawn::create({move, turn});
}

engine::Action* hintPulse(uint8_t dimOpacity, float fadeTime)
{
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::DelayTime::create(0.25f), engine::FadeTo::create(fadeTime, dimOpacity),
                                  engine::DelayTime::create(0.25f), engine::FadeIn::create(fadeTime)}));
}

engine::FiniteTimeAction* blinkingCounterHops(const Vec2& point)
{
    engine::FiniteTimeAction* blink =
        engine::Sequence::create({engine::FadeTo::create(0.175f, 0), engine::FadeTo::create(0.175f, 255)});
    // The blink takes 0.175 + 0.175 = 0.35 s, the same as the hop, so both rounds stay in step and
    // end after 0.7 s at opacity 255. The second hop starts and lands on the same point.
    return engine::Repeat::create(engine::Spawn::create({engine::JumpTo::create(0.35f, point, -40, 1), blink}), 2);
}

namespace {

// The fades start from the sprite's present opacity and leave its visible flag alone. A sprite
// that was faded out therefore needs Opaque or OpaqueShow, not just Show, to be seen again.
void applyStep(engine::Node* sprite, const SpriteStep& step)
{
    switch (step.kind) {
    case SpriteStep::Keep:
        break;
    case SpriteStep::Show:
        sprite->setVisible(true);
        break;
    case SpriteStep::Hide:
        sprite->setVisible(false);
        break;
    case SpriteStep::Opaque:
        sprite->setOpacity(255);
        break;
    case SpriteStep::OpaqueShow:
        sprite->setOpacity(255);
        sprite->setVisible(true);
        break;
    case SpriteStep::ShowFadeOut:
        sprite->setVisible(true);
        sprite->runAction(engine::FadeOut::create(step.fadeTime));
        break;
    case SpriteStep::FadeOut:
        sprite->runAction(engine::FadeOut::create(step.fadeTime));
        break;
    }
}

} // namespace

void followAndTilt(Tool* tool, SpriteStep normal, SpriteStep select, SpriteStep use, const UseMotion& motion,
                   bool stops)
{
    // Stopping has to come before the steps, or it would cut off the fades they start.
    if (stops) tool->stopToolAction();
    applyStep(tool->getNormalSprite(), normal);
    applyStep(tool->getSelectSprite(), select);
    engine::Sprite* sprite = tool->getUseSprite();
    applyStep(sprite, use);

    Vec2 finger;
    if (!fingerInTool(tool, finger)) {
        if (motion.turns) sprite->runAction(engine::RotateTo::create(motion.turnTime, motion.angleAlone));
        return;
    }
    engine::Vector<engine::FiniteTimeAction*> together;
    if (motion.moveTime > 0) {
        together.pushBack(engine::MoveTo::create(motion.moveTime, finger));
    } else {
        // The jump is made directly and adds nothing to the list, so a turn or scale can still run
        // from the new place.
        sprite->setPosition(finger);
    }
    if (motion.turns) together.pushBack(engine::RotateTo::create(motion.turnTime, motion.angle));
    if (motion.scaleTime > 0) together.pushBack(engine::ScaleTo::create(motion.scaleTime, motion.scale));
    // With no move, turn or scale asked for, the list is empty and no spawn is built.
    if (!together.empty()) sprite->runAction(engine::Spawn::create(together));
}

engine::FiniteTimeAction* backAndStraight(const Vec2& origin, float moveTime, float turnTime)
{
    return engine::Spawn::create(engine::MoveTo::create(moveTime, origin), engine::RotateTo::create(turnTime, 0));
}

void riseAndSwing(Tool* tool)
{
    tool->getSelectSprite()->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, tool->getOriginSelect() + Vec2(0, 20)),
        engine::CallFuncN::create([](engine::Node* node) { node->runAction(swingForever(15, 1)); })));
}

bool isParked(Tool* tool)
{
    return ToolManager::getInstance()->isActive(tool);
}

bool endParkedUse(Tool* tool, bool takenParked)
{
    ToolManager* manager = ToolManager::getInstance();
    if (!manager->isActive(tool)) return false;
    if (!takenParked) manager->exitActive();
    // The answer describes the state on entry, so it is true even though exitActive may just have
    // ended the parking.
    return true;
}

void park(Tool* tool)
{
    tool->stopToolAction();
    ToolManager::getInstance()->enterActive(tool);
}

void parkAt(Tool* tool, const Vec2& windowPoint)
{
    park(tool);
    // Set after park, because a move still running on the sprite would otherwise carry it away
    // from this point.
    tool->getUseSprite()->setPosition(windowPointInTool(tool, windowPoint));
    liftParkedSprites(tool);
}

void liftParkedSprites(Tool* tool)
{
    engine::Sprite* normal = tool->getNormalSprite();
    engine::Sprite* select = tool->getSelectSprite();
    select->setVisible(true);
    tool->getUseSprite()->setVisible(true);
    select->runAction(engine::MoveTo::create(0.4f, tool->getOriginSelect() + Vec2(0, 40)));
    // Runs beside the rise as a separate action: one changes the position and ends, the other
    // changes the rotation and goes on.
    select->runAction(swingForever(20, 0.5f));
    normal->runAction(engine::Spawn::create(
        {engine::MoveTo::create(0.8f, tool->getOriginDefault() + Vec2(0, -5)), engine::FadeOut::create(0.6f)}));
}

} // namespace effectActions
