/*
 * Keeps touch zones for chosen bones of an armature and reports or filters moves over them. In
 * MyLogic_3 the data refresh has to come first: it finds the armature and adds the zones, and
 * touchMove then only asks which zone holds a point. The pausable variants put a flag in front of
 * their base class's move handling and change nothing else in it.
 */
#include "Component/effect/StudioZoneLogics.h"

#include <vector>

#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/ToolBean.h"
#include "Component/runtimeLibs/tool_effect/LogicSteps.h"
#include "LumoFramework/ZembraLibrary/utils/StringHelper.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/base/Log.h"

using engine::Vec2;
using engine::armature::Bone;

void MyLogic_3::dataRefresh()
{
    if (!m_pBean) return;
    m_pArmature = logic_steps::armatureOf(m_pBean);
    if (!m_pArmature) return;
    std::vector<std::string> names;
    // A list that cannot be split ends the refresh here, before a zone is added.
    if (!StringHelper::splitWithForm(m_pBean->boneName, names)) return;
    for (const std::string& name : names) {
        engine::log(kBoneNameMessage, name.c_str());
        addDisplayZone(m_pArmature->getBone(name));
    }
}

void MyLogic_3::touchMove(const Vec2& previous, const Vec2& /*current*/)
{
    std::string zone = isInRect(previous);
    if (zone != kNoRect) logic_steps::sendLogicEvent(kLogicDoneEvent, this, zone);
}

void Logic_5_Ext::touchMove(const Vec2& previous, const Vec2& current)
{
    if (!m_bLogicPause) Logic_5::touchMove(previous, current);
}

bool Logic_5_Ext::getLogicPause()
{
    return m_bLogicPause;
}

void Logic_5_Ext::setLogicPause(bool paused)
{
    m_bLogicPause = paused;
}

void Logic_6_Ext::touchMove(const Vec2& previous, const Vec2& current)
{
    if (!m_bLogicPause) Logic_6::touchMove(previous, current);
}

bool Logic_6_Ext::getLogicPause()
{
    return m_bLogicPause;
}

void Logic_6_Ext::setLogicPause(bool paused)
{
    m_bLogicPause = paused;
}

void MyLogic_e8::dataRefresh()
{
    OperateLogic::dataRefresh();
    collectZones([this](Bone* bone) {
        if (bone->getName() == kSkippedBone) return;
        addDisplayZone(bone);
        // The zone is looked up rather than assumed, because a bone without a display gets none.
        auto zone = m_mZones.find(bone->getName());
        if (zone == m_mZones.end()) return;
        zone->second.origin += Vec2(-60, -20);
        // A zone at (100, 100) of 50 x 40 becomes one at (40, 80) of 130 x 140: it reaches 60
        // further towards lower x and 20 towards higher x, 20 further towards lower y and 80
        // towards higher y.
        zone->second.size = engine::Size(zone->second.size.width + 80, zone->second.size.height + 100);
    });
}
