/*
 * Gathers the canvases of several bones in m_vScibbleNodes and draws each stroke on all of them.
 * m_vBoneNames holds the names still waiting: dataRefresh fills it and collects what it can, and
 * touchDown collects again before it sets the brush, so a canvas made meanwhile joins that same
 * stroke. Logic_Eraser inherits the touch handling and differs in how it obtains canvases.
 */
#include "Component/runtimeLibs/tool_effect/ScribbleLogics.h"

#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/ToolBean.h"
#include "Component/runtimeLibs/tool_effect/LogicSteps.h"
#include "Component/smearnode/SmearBone.h"
#include "LumoFramework/ZembraLibrary/utils/StringHelper.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/base/Log.h"

using engine::Vec2;

void Logic_11::dataRefresh()
{
    OperateLogic::dataRefresh();
    if (!m_pBean) return;
    m_pArmature = logic_steps::armatureOf(m_pBean);
    if (!m_pArmature) return;
    if (StringHelper::splitWithForm(m_pBean->boneName, m_vBoneNames)) addScibbleNodeByName();
}

void Logic_11::addScibbleNodeByName()
{
    if (!m_pArmature) return;
    // Runs from the last entry so that an erase shifts only entries already visited. With a, b, c
    // and no canvas on b, c and then a are collected and b stays.
    for (size_t i = m_vBoneNames.size(); i-- > 0;) {
        engine::log(kBoneNameMessage, m_vBoneNames[i].c_str());
        SmearBone* canvas = logic_steps::canvasOfBone(m_pArmature->getBone(m_vBoneNames[i]));
        if (!canvas) continue;
        addScibbleNode(canvas);
        m_vBoneNames.erase(m_vBoneNames.begin() + static_cast<long>(i));
    }
}

void Logic_11::addScibbleNode(SmearBone* canvas)
{
    // The duplicate check keeps a canvas reached through two names from being drawn twice per
    // move.
    if (canvas && !m_vScibbleNodes.contains(canvas)) m_vScibbleNodes.pushBack(canvas);
}

void Logic_11::setPaintOnCanvases(int paintType)
{
    // The bean is read only inside the loop, so an empty collection never touches it.
    for (SmearBone* canvas : m_vScibbleNodes)
        canvas->setPaint(m_pBean->brushPath, static_cast<SmearNode::PaintType>(paintType));
}

void Logic_11::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    // Not virtual: a Logic_Eraser also runs this version here, which collects existing canvases
    // and creates none.
    Logic_11::addScibbleNodeByName();
    setPaintOnCanvases(SmearNode::ERASE);
    logic_steps::sendLogicEvent(kLogicBeginEvent, this);
}

void Logic_11::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    for (SmearBone* canvas : m_vScibbleNodes) canvas->draw(previous, current);
}

void Logic_11::touchEnd(const Vec2& position)
{
    OperateLogic::touchEnd(position);
    logic_steps::sendLogicEvent(kLogicDoneEvent, this);
}

void Logic_Eraser::dataRefresh()
{
    OperateLogic::dataRefresh();
    if (!m_pBean) return;
    m_pArmature = logic_steps::armatureOf(m_pBean);
    if (!m_pArmature) return;
    if (!StringHelper::splitWithForm(m_pBean->boneName, m_vBoneNames)) m_vBoneNames.push_back(m_pBean->boneName);
    addScibbleNodeByName();
}

void Logic_Eraser::addScibbleNodeByName()
{
    if (!m_pArmature) return;
    for (size_t i = m_vBoneNames.size(); i-- > 0;) {
        engine::log(kBoneNameMessage, m_vBoneNames[i].c_str());
        engine::armature::Bone* bone = m_pArmature->getBone(m_vBoneNames[i]);
        if (!bone) continue;
        SmearBone* canvas = logic_steps::canvasOfBone(bone);
        if (!canvas) {
            canvas = logic_steps::createCanvas(bone, m_pBean->targetPath, m_pBean->brushPath);
            // A picture that does not load leaves the entry to try again.
            if (!canvas) continue;
            // Only a new canvas is filled with the target and then set to erase; an existing one
            // keeps what it shows.
            canvas->drawSelf();
            canvas->setPaintType(SmearNode::ERASE);
        }
        addScibbleNode(canvas);
        m_vBoneNames.erase(m_vBoneNames.begin() + static_cast<long>(i));
    }
}
