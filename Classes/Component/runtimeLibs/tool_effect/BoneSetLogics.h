#pragma once
// Painting on a set of bones, and painting inside a stencil.
//
//   Logic_SmearBones          a set of bones ("{a,b}") each with its target ("{p,q}", or one for all): the
//                             first touch covers them with their pictures on new canvases, later touches
//                             wipe them all at once.
//   Logic_SmearClippingBone   one bone on a stencilled canvas whose target is a picture or a colour set
//                             from outside.

#include <map>
#include <string>
#include <vector>

#include "Component/runtimeLibs/tool_core/OperateLogic.h"
#include "engine/base/Color.h"
#include "engine/scene/Node.h"

class SmearBone;
class SmearClippingBone;

namespace engine {
class Sprite;
namespace armature {
class Armature;
}
} // namespace engine

class Logic_SmearBones : public OperateLogic {
    DECLARE_RUNTIME_CLASS(Logic_SmearBones)

public:
    // Base set-up, the model check, and the bone and target sets read from the bean.
    void dataRefresh() override;
    // Base, then drawBones().
    void touchDown(const engine::Vec2& position) override;
    // Every canvas of the set draws the stroke, in the order of the bone names.
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    // Empties the results and fades every canvas of the set out.
    void clearResults() override;

    // Canvases of the set: one already made gets its target and the erasing brush and joins the results;
    // a bone without one gets a new canvas, covered with its picture while draw-at-creation is on.
    void drawBones();
    // Switches draw-at-creation off (the argument is not consulted).
    void setShouldDrawSelfAtBegin(bool draw);

    const std::vector<std::string>& getBoneNames() const { return m_vBoneNames; }
    const std::vector<std::string>& getTargetPaths() const { return m_vTargetPaths; }
    const std::map<std::string, SmearBone*>& getCanvases() const { return m_mCanvases; }

protected:
    Logic_SmearBones() = default;

    engine::armature::Armature* m_pArmature = nullptr;
    std::vector<std::string> m_vBoneNames;
    std::vector<std::string> m_vTargetPaths;
    std::map<std::string, SmearBone*> m_mCanvases;
    bool m_bDrawSelfAtBegin = true;
};

class Logic_SmearClippingBone : public OperateLogic {
    DECLARE_RUNTIME_CLASS(Logic_SmearClippingBone)

public:
    // Base set-up, the model check, and the bone's stencilled canvas found or made (showing the target
    // inside the stencil); a missing bone is logged.
    void dataRefresh() override;
    // Retargets to the stored picture unless the target is a colour, paints, joins the results.
    void touchDown(const engine::Vec2& position) override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    // Empties the results and fades the canvas out.
    void clearResults() override;
    // With a canvas and no colour target: retargets to the stored picture (the index is not used).
    virtual void updateIndex(long index);

    // Replaces the canvas's stencil; nothing without a canvas.
    void setStencil(engine::Sprite* stencil);
    // A picture target (stored, and the canvas retargeted), or a colour target (the stored path stays).
    void setTarget(const std::string& path);
    void setTarget(const engine::Color4B& color);

    SmearClippingBone* getCanvas() const { return m_pSmearBone; }
    bool isColorTarget() const { return m_bColorTarget; }

    static constexpr const char* kStencilPath = "ui/guitar/guitar_shape/1_3.png";

protected:
    Logic_SmearClippingBone() = default;

    engine::armature::Armature* m_pArmature = nullptr;
    SmearClippingBone* m_pSmearBone = nullptr;
    std::string m_sTargetPath;
    bool m_bColorTarget = false;
};
