/*
 * Turns bones of a model into named world rectangles and, when a used tool moves over one, changes
 * the opacity of that bone's picture and sends an event. dataRefresh has to run first, since it
 * fills m_mZones through collectZones; the rectangles do not follow the model afterwards. On a
 * move, touchMove hands the previous point to isInRect, gets back a zone name or kNoRect, and
 * looks the bone up again by that name. The classes share the zone map and the armature pointer,
 * and differ in how they build zones and what a hit does.
 */
#include "Component/runtimeLibs/tool_effect/ZoneLogics.h"

#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolBean.h"
#include "Component/runtimeLibs/tool_effect/LogicSteps.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using engine::Rect;
using engine::Vec2;
using engine::armature::Bone;

bool OperateLogic_rect::init()
{
    return true;
}

void OperateLogic_rect::dataRefresh()
{
    OperateLogic::dataRefresh();
    collectZones([this](Bone* bone) { addDisplayZone(bone); });
}

// The map is cleared only once an armature is found, so a refresh without a bean or an armature
// keeps the earlier zones. The name test is a substring match: a boneName of "dirt" takes "dirt1"
// and "old_dirt" alike.
void OperateLogic_rect::collectZones(const std::function<void(Bone*)>& addZone)
{
    if (!m_pBean) return;
    m_pArmature = logic_steps::armatureOf(m_pBean, false);
    if (!m_pArmature) return;
    m_mZones.clear();
    for (Bone* bone : m_pArmature->getBones())
        if (bone->getName().find(m_pBean->boneName) != std::string::npos) addZone(bone);
}

void OperateLogic_rect::addDisplayZone(Bone* bone)
{
    engine::Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
    if (!display) return;
    // The content size is used as it is, without the node's scale or rotation: a 100 x 40 display
    // whose origin is at (200, 300) in the world covers x 200 to 300 and y 300 to 340.
    m_mZones[bone->getName()] = Rect(display->convertToWorldSpace(Vec2::ZERO), display->getContentSize());
}

Bone* OperateLogic_rect::boneOfZone(const std::string& zone) const
{
    return m_pArmature ? m_pArmature->getBone(zone) : nullptr;
}

std::string OperateLogic_rect::isInRect(const Vec2& point) const
{
    for (const auto& [name, zone] : m_mZones)
        if (zone.containsPoint(point)) return name;
    return kNoRect;
}

void Logic_5::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    std::string zone = isInRect(previous);
    if (zone == kNoRect) return;
    if (Bone* bone = boneOfZone(zone)) {
        if (engine::Node* display = bone->getDisplayRenderNode()) display->setOpacity(255);
        // The event goes out before the zone is erased, so a listener still finds it in getZones.
        // A zone whose bone is gone sends nothing but is erased all the same.
        logic_steps::sendLogicEvent(kLogicDoneEvent, this, zone);
    }
    // Each zone reacts once.
    m_mZones.erase(zone);
}

void Logic_6::dataRefresh()
{
    OperateLogic::dataRefresh();
    collectZones([this](Bone* bone) { addBoneZone(bone); });
}

// m_pArmature is used without a check because collectZones calls this only after finding one. A
// bone centred at (100, 100) with size 40 x 20 gives a rectangle starting at (80, 90).
void Logic_6::addBoneZone(Bone* bone)
{
    Vec2 centre = m_pArmature->convertToWorldSpace(bone->getPositionInArmature());
    engine::Size size = bone->getContentSize();
    m_mZones[bone->getName()] = Rect(centre - Vec2(size.width / 2, size.height / 2), size);
}

std::string Logic_6::isInRect(const Vec2& /*point*/) const
{
    engine::Sprite* use = m_pTool ? m_pTool->getUseSprite() : nullptr;
    if (!use) return kNoRect;
    Rect box(use->convertToWorldSpace(Vec2::ZERO), use->getContentSize());
    for (const auto& [name, zone] : m_mZones)
        if (zone.intersectsRect(box)) return name;
    return kNoRect;
}

// The zone stays in the map, so the event is sent again on each move for as long as the use sprite
// overlaps it.
void Logic_6::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    std::string zone = isInRect(previous);
    if (zone == kNoRect) return;
    Bone* bone = boneOfZone(zone);
    if (!bone) return;
    if (engine::Node* display = bone->getDisplayRenderNode()) display->setOpacity(0);
    logic_steps::sendLogicEvent(kLogicDoneEvent, this, zone);
}

void Logic_8::touchMove(const Vec2& previous, const Vec2& /*current*/)
{
    std::string zone = isInRect(previous);
    // The bone is checked here because fadeStep uses the result of boneOfZone directly.
    if (zone == kNoRect || !boneOfZone(zone)) return;
    fadeStep(zone, previous);
}

void Logic_8::fadeStep(const std::string& zone, const Vec2& point)
{
    // The count is compared before it is raised: with a threshold of 40, calls that find 0 to 40
    // return, and the 42nd finds 41 and goes on. One count serves every zone, so moves in
    // different zones add up.
    if (m_iMoveCount++ <= m_iThreshold) return;
    m_iMoveCount = 0;
    engine::Node* display = boneOfZone(zone)->getDisplayRenderNode();
    // Opacity runs 255, 204, 153, 102, 51, 0 and then stops here. The limit of 50 keeps the
    // subtraction of 51 from wrapping below zero in the 8-bit value.
    if (!display || display->getOpacity() <= 50) return;
    logic_steps::sendLogicEvent(kLogicDoneEvent, this, zone);
    // Without a target node or a particle only the effect is left out; the fade below still
    // happens.
    if (m_pTargetNode) {
        if (engine::ParticleSystem* particle = engine::ParticleSystem::create(m_pBean->particle)) {
            particle->setAutoRemoveOnFinish(true);
            particle->setPosition(point);
            m_pTargetNode->addChild(particle);
        }
    }
    display->setOpacity(static_cast<uint8_t>(display->getOpacity() - kFadeStep));
}

void Logic_CalcDistance::dataRefresh()
{
    OperateLogic_rect::dataRefresh();
    m_iTravel = 0;
    if (m_iMonitorDistance == 0) m_iMonitorDistance = kDefaultMonitorDistance;
}

int Logic_CalcDistance::getMonitorDistance()
{
    return m_iMonitorDistance;
}

void Logic_CalcDistance::setMonitorDistance(int distance)
{
    m_iMonitorDistance = distance;
}

// Before the first dataRefresh both numbers are 0, which already counts as done.
bool Logic_CalcDistance::isLogicDone() const
{
    return m_iTravel >= m_iMonitorDistance;
}

void Logic_CalcDistance::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    std::string zone = isInRect(previous);
    if (zone == kNoRect) return;
    // The sum is cut to a whole number on each move: 10 plus a move of 2.9 gives 12. The travel is
    // shared by all zones, so a picture first rubbed late starts from the total reached so far.
    m_iTravel = static_cast<int>(static_cast<float>(m_iTravel) + previous.distance(current));
    Bone* bone = boneOfZone(zone);
    engine::Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
    if (!display) return;
    // A monitor distance of 0 or less set after set-up counts as reached: no division by it.
    if (m_iTravel < m_iMonitorDistance && m_iMonitorDistance > 0) {
        // With a monitor distance of 5000, a travel of 1250 leaves 0.75, which becomes opacity
        // 191.
        float left = 1.0f - static_cast<float>(m_iTravel) / static_cast<float>(m_iMonitorDistance);
        display->setOpacity(static_cast<uint8_t>(left * 255.0f));
        logic_steps::sendLogicEvent(kLogicMoveEvent, this);
    } else {
        display->setOpacity(0);
    }
}
