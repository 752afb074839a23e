/*
 * Draws strokes on one bone in two ways. Logic_1 finds or makes the canvas at a touch and draws
 * straight from touchMove, and Logic_9 adds a clear when the touch ends. Logic_2 prepares its
 * canvas in dataRefresh; its touchMove only stores a segment, which a scheduler timer draws
 * between touchDown and touchEnd. Logic_7 has no canvas and turns touches into events.
 */
#include "Component/runtimeLibs/tool_effect/StrokeLogics.h"

#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/ToolBean.h"
#include "Component/runtimeLibs/tool_effect/LogicSteps.h"
#include "Component/smearnode/SmearBone.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/renderer/TextureCache.h"

using engine::Vec2;

void Logic_1::dataRefresh()
{
    OperateLogic::dataRefresh();
    if (m_pBean) m_pArmature = logic_steps::armatureOf(m_pBean);
}

void Logic_1::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    if (!m_pSmearBone && m_pArmature) {
        engine::armature::Bone* bone = m_pArmature->getBone(m_pBean->boneName);
        if (!bone) return;
        // A canvas already on the bone is preferred and goes on to the set-up below within this
        // same touch.
        m_pSmearBone = logic_steps::canvasOfBone(bone);
        if (!m_pSmearBone) {
            // A new canvas joins the results from the next touch on.
            m_pSmearBone = logic_steps::createCanvas(bone, m_pBean->targetPath, m_pBean->brushPath);
            // createCanvas already received the target and brush, so the moves of this touch can
            // draw. If it returned null, the next touch tries again.
            return;
        }
    }
    if (!m_pSmearBone) return;
    // Set at each touch because the canvas belongs to the bone: another logic may have left its
    // own target or the erasing type on it.
    m_pSmearBone->setTarget(m_pBean->targetPath);
    m_pSmearBone->setPaint(m_pBean->brushPath, SmearNode::PAINT);
    addResult(m_pSmearBone);
}

void Logic_1::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    if (m_pSmearBone) m_pSmearBone->draw(previous, current);
}

void Logic_1::clearResults()
{
    m_vResults.clear();
    logic_steps::fadeOutClear(m_pSmearBone);
}

void Logic_9::touchEnd(const Vec2& position)
{
    OperateLogic::touchEnd(position);
    clearResults();
}

Logic_2::~Logic_2()
{
    // A use cut short before touchEnd would otherwise leave the scheduler a timer for an object
    // that is gone.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void Logic_2::dataRefresh()
{
    // Tested before the base call, so without a bean the particle step is skipped too.
    if (!m_pBean) return;
    // The base's particle step, at z 150 in place of 50.
    OperateLogic::dataRefresh();
    if (m_pParticle) m_pParticle->setLocalZOrder(kParticleZ);
    m_pArmature = logic_steps::armatureOf(m_pBean);
    if (!m_pArmature) return;
    engine::armature::Bone* bone = m_pArmature->getBone(m_pBean->boneName);
    if (!bone) return;
    if (!engine::TextureCache::getInstance()->addImage(m_pBean->targetPath)) {
        // The picture did not load: a canvas already on the bone is kept as it is, to be wiped
        // later, and none is made.
        m_pSmearBone = logic_steps::canvasOfBone(bone);
        return;
    }
    m_pSmearBone = logic_steps::canvasOfBone(bone);
    if (m_pSmearBone) {
        m_pSmearBone->setTarget(m_pBean->targetPath);
    } else {
        m_pSmearBone = logic_steps::createCanvas(bone, m_pBean->targetPath, m_pBean->brushPath);
    }
    // Covers the bone again at every refresh, so wiping starts from the full picture.
    if (m_pSmearBone) m_pSmearBone->drawSelf();
}

void Logic_2::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    if (!m_pSmearBone && m_pArmature) m_pSmearBone = logic_steps::canvasOfBone(m_pArmature->getBone(m_pBean->boneName));
    if (m_pSmearBone) {
        m_pSmearBone->setPaint(m_pBean->brushPath, SmearNode::ERASE);
        m_pSmearBone->setPaintHardness(kWipeHardness);
        // Both ends start at the finger, so the first ticks wipe that spot and not the last
        // segment of the previous stroke.
        m_previousPoint = position;
        m_currentPoint = position;
        engine::Director::getInstance()->getScheduler()->schedule(schedule_selector(Logic_2::schdulePaint), this,
                                                                  kWipeInterval, false);
    }
    // Sent even without a canvas, as the done event is, so the two stay paired.
    logic_steps::sendLogicEvent(kLogicBeginEvent, this);
}

void Logic_2::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    if (!m_pSmearBone) return;
    m_previousPoint = previous;
    m_currentPoint = current;
}

void Logic_2::schdulePaint(float /*dt*/)
{
    // Repeats the latest segment until a move replaces it: a finger resting for 0.5 s gets about
    // 10 passes.
    if (m_pSmearBone) m_pSmearBone->draw(m_previousPoint, m_currentPoint);
}

void Logic_2::touchEnd(const Vec2& position)
{
    OperateLogic::touchEnd(position);
    // Stopped before the event goes out, so listeners hear "logic_done" with no wipe pending.
    engine::Director::getInstance()->getScheduler()->unschedule(schedule_selector(Logic_2::schdulePaint), this);
    logic_steps::sendLogicEvent(kLogicDoneEvent, this);
}

void Logic_7::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    logic_steps::sendLogicEvent(kLogicBeginEvent, this);
}

void Logic_7::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    logic_steps::sendLogicEvent(kLogicMoveEvent, this);
}

void Logic_7::touchEnd(const Vec2& position)
{
    OperateLogic::touchEnd(position);
    logic_steps::sendLogicEvent(kLogicDoneEvent, this);
}

void Logic_7::touchClick(const Vec2& position)
{
    OperateLogic::touchClick(position);
    logic_steps::sendLogicEvent(kLogicClickEvent, this);
}
