/*
 * Paints or erases pictures on the canvases attached to an armature's bones. For the picture
 * logics, dataRefresh finds the bone, builds the picture's path and attaches a canvas; a later
 * updateIndex changes the path, and most of them retarget the canvas at once. The remover logics
 * instead set the paint type on their collected canvases and announce the stroke by events. The
 * two-bone logic keeps its own pair of canvases and leaves a new pick until the next touch.
 */
#include "Component/effect/StudioPaintingLogics.h"

#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/ToolBean.h"
#include "Component/runtimeLibs/tool_effect/LogicSteps.h"
#include "Component/smearnode/SmearBone.h"
#include "LumoFramework/ZembraLibrary/utils/StringHelper.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/base/Log.h"

using engine::Vec2;

void MyLogic_e1::touchEnd(const Vec2& position)
{
    OperateLogic::touchEnd(position);
    clearResults();
}

// With targetPath "lip", type 1 and index 3 this gives "makeup/lip/1/3.png". Without a bean the
// folder part is empty rather than a null pointer being read.
std::string Logic_10_Type::typedPath() const
{
    return logic_steps::format("makeup/%s/%d/%ld.png", m_pBean ? m_pBean->targetPath.c_str() : "", m_iType, m_lIndex);
}

void Logic_10_Type::dataRefresh()
{
    engine::armature::Bone* bone = findBone();
    if (!bone) return;
    // The path goes in first, since attachCanvas is handed nothing but the bone.
    m_sDaubTargetPath = typedPath();
    attachCanvas(bone);
}

void Logic_10_Type::updateIndex(long index)
{
    Logic_MakeUp::updateIndex(index);
    m_sDaubTargetPath = typedPath();
    retarget();
}

int Logic_10_Type::getType()
{
    return m_iType;
}

void Logic_10_Type::setType(int type)
{
    // Only stored: the path picks it up at the next updateIndex or dataRefresh. Call setType(2)
    // before updateIndex(3), or the picture still comes from the old type's folder.
    m_iType = type;
}

void MyLogic_4::updateIndex(long index)
{
    Logic_10::updateIndex(index);
    retarget();
}

// An overload beside the long version, not an override of it: updateIndex(3) on this class lands
// here, while updateIndex(3L) runs Logic_10's alone and does not retarget at once. The cast
// selects that long version.
void MyLogic_4_s::updateIndex(int index)
{
    Logic_10::updateIndex(static_cast<long>(index));
    retarget();
}

void MyLogic_4_s_alpha::updateIndex(int index)
{
    Logic_10::updateIndex(static_cast<long>(index));
    retarget();
}

std::string MyLogic_6::creamPath() const
{
    return logic_steps::format("%s/%ld.png", m_sPictureFolder.c_str(), m_lIndex);
}

void MyLogic_6::dataRefresh()
{
    engine::armature::Bone* bone = findBone();
    if (!bone) return;
    m_sPictureFolder = kCreamFolder;
    engine::logAt(engine::LogLevel::Debug, "Mylogic_6=======>m_index%ld", m_lIndex);
    m_sDaubTargetPath = creamPath();
    engine::logAt(engine::LogLevel::Debug, "tagetPath======> %s", m_sDaubTargetPath.c_str());
    attachCanvas(bone);
}

void MyLogic_6::updateIndex(long index)
{
    Logic_MakeUp::updateIndex(index);
    // Set here as well as in dataRefresh, so a pick made before any refresh still gets a full
    // path.
    m_sPictureFolder = kCreamFolder;
    m_sDaubTargetPath = creamPath();
    retarget();
}

SmearNode::PaintType Logic_11_Remover::getPaintType()
{
    return m_ePaintType;
}

void Logic_11_Remover::setPaintType(SmearNode::PaintType type)
{
    // Canvases keep their present brush until the next touchDown hands this type out.
    m_ePaintType = type;
}

void Logic_11_Remover::addScibbleNodeByName()
{
    if (!m_pArmature) return;
    // Walks backwards because plain names are erased on the way, which shifts only entries already
    // visited. From "a", "{...}", "d", with canvases on both plain bones, only the group is left.
    for (size_t i = m_vBoneNames.size(); i-- > 0;) {
        const std::string entry = m_vBoneNames[i];
        if (!entry.empty() && entry.front() == '{') {
            m_vGroupNames.clear();
            if (!StringHelper::splitWithForm(entry, m_vGroupNames)) m_vGroupNames.assign(1, entry);
            for (const std::string& name : m_vGroupNames)
                addScibbleNode(logic_steps::canvasOfBone(m_pArmature->getBone(name)));
            continue;
        }
        engine::log(kBoneNameMessage, entry.c_str());
        SmearBone* canvas = logic_steps::canvasOfBone(m_pArmature->getBone(entry));
        // A name whose bone shows no canvas yet stays in the list and is tried again at the next
        // touch.
        if (!canvas) continue;
        addScibbleNode(canvas);
        m_vBoneNames.erase(m_vBoneNames.begin() + static_cast<long>(i));
    }
}

void Logic_11_Remover::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    // Collecting comes before the brush is set, so canvases found in this very touch get the paint
    // type too.
    addScibbleNodeByName();
    setPaintOnCanvases(m_ePaintType);
    logic_steps::sendLogicEvent(kLogicBeginEvent, this);
}

void MyLogic_11::touchEnd(const Vec2& position)
{
    OperateLogic::touchEnd(position);
    setPaintOnCanvases(SmearNode::ERASE);
    logic_steps::sendLogicEvent(kLogicDoneEvent, this);
}

std::string Logic_Blink_Eye::pathFor(size_t i) const
{
    // With one folder "eye" and index 2, pathFor(0) is "makeup/eye/2.png" and pathFor(1) is empty,
    // which makes dataRefresh skip the second bone.
    if (i >= m_vTargetFolders.size()) return std::string();
    return logic_steps::format("makeup/%s/%ld.png", m_vTargetFolders[i].c_str(), m_lIndex);
}

void Logic_Blink_Eye::dataRefresh()
{
    OperateLogic::dataRefresh();
    if (!m_pBean) return;
    m_pArmature = logic_steps::armatureOf(m_pBean, false);
    if (!m_pArmature) return;
    m_vBoneNames.clear();
    m_vTargetFolders.clear();
    if (!StringHelper::splitWithForm(m_pBean->boneName, m_vBoneNames) && !m_pBean->targetPath.empty())
        m_vBoneNames.push_back(m_pBean->boneName);
    if (!StringHelper::splitWithForm(m_pBean->targetPath, m_vTargetFolders) && !m_pBean->targetPath.empty())
        m_vTargetFolders.push_back(m_pBean->targetPath);
    m_sFirstPath = pathFor(0);
    m_sSecondPath = pathFor(1);
    // Only the first two names are read; a bone without a folder of its own stays unpainted.
    SmearBone** canvases[] = {&m_pFirstCanvas, &m_pSecondCanvas};
    const std::string* paths[] = {&m_sFirstPath, &m_sSecondPath};
    for (size_t i = 0; i < 2 && i < m_vBoneNames.size(); ++i) {
        engine::armature::Bone* bone = m_pArmature->getBone(m_vBoneNames[i]);
        if (!bone || paths[i]->empty()) continue;
        *canvases[i] = logic_steps::canvasOrCreate(bone, *paths[i], m_pBean->brushPath);
    }
}

void Logic_Blink_Eye::updateIndex(long index)
{
    Logic_MakeUp::updateIndex(index);
    m_sFirstPath = pathFor(0);
    m_sSecondPath = pathFor(1);
}

void Logic_Blink_Eye::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    for (auto [canvas, path] :
         {std::make_pair(m_pFirstCanvas, &m_sFirstPath), std::make_pair(m_pSecondCanvas, &m_sSecondPath)}) {
        if (!canvas) continue;
        // Picks made since the last touch reach the canvas here, as updateIndex changes only the
        // strings.
        canvas->setTarget(*path);
        canvas->setPaint(m_pBean->brushPath, SmearNode::PAINT);
        addResult(canvas);
    }
}

void Logic_Blink_Eye::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    // Both canvases get the whole segment; nothing here tests which bone the finger is over.
    if (m_pFirstCanvas) m_pFirstCanvas->draw(previous, current);
    if (m_pSecondCanvas) m_pSecondCanvas->draw(previous, current);
}
