/*
 * Keeps one numbered picture path in m_sDaubTargetPath and paints it on the canvas of one bone.
 * dataRefresh finds the bone, builds the path and then attaches the canvas, in that order because
 * attachCanvas reads the path. A later pick changes the path alone; touchDown passes it to the
 * canvas before touchMove draws.
 */
#include "Component/runtimeLibs/tool_effect/PictureIndexLogics.h"

#include "Component/runtimeLibs/tool_core/ToolBean.h"
#include "Component/runtimeLibs/tool_effect/LogicSteps.h"
#include "Component/smearnode/SmearBone.h"
#include "depends/component/data/GameData.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/base/Log.h"

using engine::Vec2;

void Logic_MakeUp::updateIndex(long index)
{
    m_lIndex = index;
}

engine::armature::Bone* Logic_10::findBone()
{
    // A null return from any step below makes dataRefresh stop, leaving the path and the canvas
    // pointer as they were.
    OperateLogic::dataRefresh();
    if (!m_pBean) return nullptr;
    m_pArmature = logic_steps::armatureOf(m_pBean);
    if (!m_pArmature) return nullptr;
    engine::armature::Bone* bone = m_pArmature->getBone(m_pBean->boneName);
    if (!bone) engine::log(logic_steps::kMissingBoneMessage, m_pBean->boneName.c_str());
    return bone;
}

void Logic_10::attachCanvas(engine::armature::Bone* bone)
{
    m_pSmearBone = logic_steps::canvasOrCreate(bone, m_sDaubTargetPath, m_pBean->brushPath);
}

void Logic_10::retarget()
{
    if (m_pSmearBone) m_pSmearBone->setTarget(m_sDaubTargetPath);
}

std::string Logic_10::makeupPath() const
{
    // A null bean gives an empty folder name, as in "makeup//1.png".
    return logic_steps::format("makeup/%s/%ld.png", m_pBean ? m_pBean->targetPath.c_str() : "", m_lIndex);
}

void Logic_10::dataRefresh()
{
    engine::armature::Bone* bone = findBone();
    if (!bone) return;
    if (m_pBean->targetPath == kCreamFirstTarget) {
        // A fixed picture: the index plays no part until a pick rebuilds the path.
        m_sDaubTargetPath = kCreamFirstPath;
    } else {
        m_sDaubTargetPath =
            logic_steps::format("%s/%s/%ld.png", GameData::getInstance()->getLogicParentTypeFile().c_str(),
                                m_pBean->targetPath.c_str(), m_lIndex);
    }
    attachCanvas(bone);
}

void Logic_10::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    if (!m_pSmearBone) return;
    retarget();
    if (m_bSetsBrush) {
        m_pSmearBone->setPaint(m_pBean->brushPath, SmearNode::PAINT);
    } else {
        m_pSmearBone->setPaintType(SmearNode::PAINT);
    }
    addResult(m_pSmearBone);
}

void Logic_10::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    if (m_pSmearBone) m_pSmearBone->draw(previous, current);
}

void Logic_10::clearResults()
{
    m_vResults.clear();
    logic_steps::fadeOutClear(m_pSmearBone);
}

void Logic_10::updateIndex(long index)
{
    // Stored first because makeupPath reads it: targetPath "brow" with index 3 gives
    // "makeup/brow/3.png".
    Logic_MakeUp::updateIndex(index);
    m_sDaubTargetPath = makeupPath();
}

void Logic_12::dataRefresh()
{
    engine::armature::Bone* bone = findBone();
    if (!bone) return;
    // The cream target has no exception here: "cream/1" with index 1 gives "makeup/cream/1/1.png".
    m_sDaubTargetPath = makeupPath();
    attachCanvas(bone);
}
