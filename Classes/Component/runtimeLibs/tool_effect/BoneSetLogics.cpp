/*
 * Lets a touch smear on canvases tied to armature bones, for a list of bones or for a single
 * clipped one. In both classes dataRefresh reads the ToolBean and finds the armature, touchDown
 * readies the canvases, touchMove draws on them from the previous to the current point, and
 * clearResults empties the results and fades the drawing out. dataRefresh has to come first, as
 * the touch methods work on what it has set.
 */
#include "Component/runtimeLibs/tool_effect/BoneSetLogics.h"

#include "Component/runtimeLibs/tool_core/ToolBean.h"
#include "Component/runtimeLibs/tool_effect/LogicSteps.h"
#include "Component/smearnode/SmearBone.h"
#include "Component/smearnode/SmearClippingBone.h"
#include "LumoFramework/ZembraLibrary/utils/StringHelper.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

namespace {

// The group of a brace list, or the text itself when it is not one (nothing for an empty text).
std::vector<std::string> groupOrName(const std::string& text)
{
    std::vector<std::string> names;
    if (!StringHelper::splitWithForm(text, names) && !text.empty()) names.push_back(text);
    return names;
}

} // namespace

void Logic_SmearBones::dataRefresh()
{
    OperateLogic::dataRefresh();
    // Without a bean the names, targets and armature of the last refresh stay as they are.
    if (!m_pBean) return;
    m_pArmature = logic_steps::armatureOf(m_pBean);
    m_vBoneNames = groupOrName(m_pBean->boneName);
    m_vTargetPaths = groupOrName(m_pBean->targetPath);
}

void Logic_SmearBones::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    drawBones();
}

void Logic_SmearBones::drawBones()
{
    // Bones without any target picture are skipped.
    if (!m_pArmature || m_vTargetPaths.empty()) return;
    // Equal counts pair bones with targets by index; any other count gives the first target to
    // every bone. Three bones with three targets get one each, while three bones with two targets
    // all get the first.
    bool oneTargetEach = m_vTargetPaths.size() == m_vBoneNames.size();
    for (size_t i = 0; i < m_vBoneNames.size(); ++i) {
        const std::string& name = m_vBoneNames[i];
        const std::string& target = oneTargetEach ? m_vTargetPaths[i] : m_vTargetPaths.front();
        auto found = m_mCanvases.find(name);
        SmearBone* canvas = found != m_mCanvases.end() ? found->second : nullptr;
        if (!canvas) {
            engine::armature::Bone* bone = m_pArmature->getBone(name);
            if (!bone) continue;
            canvas = logic_steps::canvasOfBone(bone);
            if (!canvas) {
                canvas = logic_steps::createCanvas(bone, target, m_pBean->brushPath);
                if (!canvas) continue;
                if (m_bDrawSelfAtBegin) canvas->drawSelf();
                // Stored after the null checks, so drawBones puts no null canvas in the map and
                // touchMove can use an entry unchecked.
                m_mCanvases[name] = canvas;
                continue;
            }
        }
        canvas->setTarget(target);
        canvas->setPaint(m_pBean->brushPath, SmearNode::ERASE);
        addResult(canvas);
    }
}

void Logic_SmearBones::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    for (const std::string& name : m_vBoneNames) {
        auto found = m_mCanvases.find(name);
        if (found != m_mCanvases.end()) found->second->draw(previous, current);
    }
}

void Logic_SmearBones::clearResults()
{
    m_vResults.clear();
    for (const std::string& name : m_vBoneNames) {
        auto found = m_mCanvases.find(name);
        if (found != m_mCanvases.end()) logic_steps::fadeOutClear(found->second);
    }
}

void Logic_SmearBones::setShouldDrawSelfAtBegin(bool /*draw*/)
{
    m_bDrawSelfAtBegin = false;
}

void Logic_SmearClippingBone::dataRefresh()
{
    OperateLogic::dataRefresh();
    if (!m_pBean) return;
    // A refresh drops a colour set through setTarget and goes back to a picture target.
    m_bColorTarget = false;
    m_pArmature = logic_steps::armatureOf(m_pBean);
    if (!m_pArmature) return;
    engine::armature::Bone* bone = m_pArmature->getBone(m_pBean->boneName);
    if (!bone) {
        engine::log(logic_steps::kMissingBoneMessage, m_pBean->boneName.c_str());
        return;
    }
    m_sTargetPath = m_pBean->targetPath;
    // The cast gives null when the bone shows nothing or another kind of node, and then a new
    // canvas is made. The texture setting and drawSelf below are for a new canvas only; one found
    // on the bone is taken as it is.
    m_pSmearBone = dynamic_cast<SmearClippingBone*>(bone->getDisplayRenderNode());
    if (!m_pSmearBone) {
        m_pSmearBone = SmearClippingBone::create(bone, m_sTargetPath, kStencilPath);
        if (!m_pSmearBone) return;
        m_pSmearBone->getSprite()->getTexture()->setAntiAliasTexParameters();
        m_pSmearBone->drawSelf();
    }
    m_pSmearBone->setPaint(m_pBean->brushPath, SmearNode::PAINT);
}

void Logic_SmearClippingBone::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    if (!m_pSmearBone) return;
    // A colour target is left alone: setTarget keeps just the flag, not the colour, so it could
    // not be set again from here.
    if (!m_bColorTarget) m_pSmearBone->setTarget(m_sTargetPath);
    m_pSmearBone->setPaint(m_pBean->brushPath, SmearNode::PAINT);
    m_pSmearBone->setPaintType(SmearNode::PAINT);
    addResult(m_pSmearBone);
}

void Logic_SmearClippingBone::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    if (m_pSmearBone) m_pSmearBone->draw(previous, current);
}

void Logic_SmearClippingBone::clearResults()
{
    m_vResults.clear();
    logic_steps::fadeOutClear(m_pSmearBone);
}

void Logic_SmearClippingBone::updateIndex(long /*index*/)
{
    if (m_pSmearBone && !m_bColorTarget) m_pSmearBone->setTarget(m_sTargetPath);
}

void Logic_SmearClippingBone::setStencil(engine::Sprite* stencil)
{
    if (m_pSmearBone) m_pSmearBone->setStencil(stencil);
}

void Logic_SmearClippingBone::setTarget(const std::string& path)
{
    m_bColorTarget = false;
    // Kept even when there is no canvas yet, so touchDown can apply it later; the next dataRefresh
    // that finds the bone replaces it with the bean's path.
    m_sTargetPath = path;
    if (m_pSmearBone) m_pSmearBone->setTarget(path);
}

void Logic_SmearClippingBone::setTarget(const engine::Color4B& color)
{
    m_bColorTarget = true;
    if (m_pSmearBone) m_pSmearBone->setTarget(color);
}
