/*
 * Gives a tool's use its sound and particle feedback, driven by the four touch calls.
 * setToolAndNode has to come before setData, because dataRefresh attaches the new particle to the
 * target node stored there. touchDown keeps the id of the looped sound, which touchEnd needs to
 * stop it; the particle is reused between touches by showing and parking it.
 */
#include "Component/runtimeLibs/tool_core/OperateLogic.h"

#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolBean.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"

using engine::Vec2;

namespace {

const Vec2 kParticleParking(-100.0f, -100.0f);
constexpr int kParticleZ = 50;

} // namespace

IMPLEMENT_RUNTIME_CLASS(OperateLogic)

OperateLogic::~OperateLogic()
{
    // A callback still scheduled on the logic would otherwise run on a destroyed object.
    if (engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler()) {
        scheduler->unscheduleAllForTarget(this);
    }
    engine::safeRelease(m_pParticle);
}

bool OperateLogic::init()
{
    return true;
}

void OperateLogic::setToolAndNode(Tool* tool, engine::Node* target)
{
    m_pTool = tool;
    m_pTargetNode = target;
}

void OperateLogic::setData(ToolBean* bean)
{
    m_pBean = bean;
    dataRefresh();
}

void OperateLogic::dataRefresh()
{
    // A bean without a particle file leaves an earlier particle in place; it does not remove it.
    if (!m_pBean || m_pBean->particle.empty()) return;
    if (m_pParticle) {
        m_pParticle->removeFromParent();
        engine::safeRelease(m_pParticle);
    }
    engine::ParticleSystem* particle = engine::ParticleSystem::create(m_pBean->particle);
    if (!particle) return;
    particle->setVisible(false);
    particle->setPosition(kParticleParking);
    if (m_pTargetNode) m_pTargetNode->addChild(particle, kParticleZ);
    engine::safeAssign(m_pParticle, particle);
}

void OperateLogic::touchDown(const Vec2& /*position*/)
{
    RVAudioUtil* audio = RVAudioUtil::getInstance();
    // Two touchDown calls without a touchEnd between them would otherwise lose the first id and
    // leave its loop playing.
    if (m_uLoopSoundId != 0) audio->stopEffectBySoundId(m_uLoopSoundId);
    m_uLoopSoundId = audio->playEffect(m_pBean ? m_pBean->soundLoop : std::string(), true);
    if (m_pParticle) {
        m_pParticle->setVisible(true);
        if (m_pTool) m_pParticle->setPosition(m_pTool->getActionPos());
    }
}

void OperateLogic::touchMove(const Vec2& /*previous*/, const Vec2& /*current*/)
{
    if (m_pParticle && m_pTool) m_pParticle->setPosition(m_pTool->getActionPos());
}

void OperateLogic::touchEnd(const Vec2& /*position*/)
{
    RVAudioUtil::getInstance()->stopEffectBySoundId(m_uLoopSoundId);
    m_uLoopSoundId = 0;
    parkParticle();
}

void OperateLogic::touchClick(const Vec2& /*position*/)
{
    RVAudioUtil::getInstance()->playEffect(m_pBean ? m_pBean->soundClick : std::string(), false);
}

void OperateLogic::addResult(engine::Node* node)
{
    // The contains check keeps a node added twice from being held twice; null is ignored.
    if (node && !m_vResults.contains(node)) m_vResults.pushBack(node);
}

void OperateLogic::clearResults() {}

void OperateLogic::parkParticle()
{
    if (!m_pParticle) return;
    m_pParticle->setVisible(false);
    m_pParticle->setPosition(kParticleParking);
}
