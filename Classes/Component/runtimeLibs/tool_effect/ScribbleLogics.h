#pragma once
// The scribble and erase logics: a group of bones ("{a,b,c}" in the bean's boneName) whose canvases the
// tool's brush works on all at once, normally erasing.
//
//   Logic_11      erases what other tools painted on the group's canvases; never makes one. A bone
//                 without a canvas yet is tried again at every touch.
//   Logic_Eraser  first covers each named bone (a group or one plain name) with the target picture on a
//                 new canvas, then lets the player erase it.

#include <string>
#include <vector>

#include "Component/runtimeLibs/tool_core/OperateLogic.h"
#include "Component/smearnode/SmearBone.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

class SmearBone;

namespace engine {
namespace armature {
class Armature;
}
} // namespace engine

class Logic_11 : public OperateLogic {
    DECLARE_RUNTIME_CLASS(Logic_11)

public:
    // Base set-up, the model check, the group read from boneName and the canvases collected.
    void dataRefresh() override;
    // Collects the pending canvases, gives every one the bean's brush erasing; "logic_begin".
    void touchDown(const engine::Vec2& position) override;
    // Draws on every collected canvas, in order.
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    // "logic_done".
    void touchEnd(const engine::Vec2& position) override;

    // The entries still to collect, from the last: a bone showing a canvas gives it and leaves the list.
    void addScibbleNodeByName();
    // Appends the canvas unless it is already collected.
    void addScibbleNode(SmearBone* canvas);

    // The collected canvases and the entries still to collect; the makeup studio refills both.
    engine::Vector<SmearBone*> m_vScibbleNodes;
    std::vector<std::string> m_vBoneNames;

    static constexpr const char* kBoneNameMessage = "bone name = %s";

protected:
    Logic_11() = default;

    // Every collected canvas gets the bean's brush with the type.
    void setPaintOnCanvases(int paintType);

    engine::armature::Armature* m_pArmature = nullptr;
};

class Logic_Eraser : public Logic_11 {
    DECLARE_RUNTIME_CLASS(Logic_Eraser)

public:
    // The group, or the plain name, covered at once.
    void dataRefresh() override;
    // Each existing bone's canvas, or a new one covered with the whole target and erasing, collected.
    void addScibbleNodeByName();

protected:
    Logic_Eraser() = default;
};
