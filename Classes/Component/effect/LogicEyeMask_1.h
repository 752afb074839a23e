#pragma once
// The eye-mask tool's logic. Two eye zones come from the first two bones of the bean's brace list; the
// first logic set up makes them for every instance (class-wide). Carrying a mask over a bare eye lays it
// there (the eye's skin takes the mask's picture, the use sprite goes transparent); a tap that begins and
// ends in a masked eye's zone sends "MaskClickListener", and the logic whose tool laid the mask takes it
// off and sends the tool's after effect to carry it home. Both report "logic_done" with the eye's bone.
//
// An instance removes its event listener and the tap zones it made when it goes, and forgets the eyes its
// tool masked; the next set-up makes new zones.

#include <string>
#include <vector>

#include "Component/runtimeLibs/tool_core/OperateLogic.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
namespace armature {
class Armature;
class Bone;
} // namespace armature
} // namespace engine

class LogicEyeMask_1 : public OperateLogic {
    DECLARE_RUNTIME_CLASS(LogicEyeMask_1)

public:
    ~LogicEyeMask_1() override;

    bool init() override;
    // The eye zones (when not made yet) and the tap listener.
    void dataRefresh() override;
    // Lays the carried mask on the bare eye under the previous point.
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;

    // An invisible tap zone over the bone's display, a child of the tool manager; its bounding box.
    engine::Rect getBoundingBox(engine::armature::Bone* bone, bool isLeft);
    // The zone's touch listener: a tap that begins and ends in the rectangle sends "MaskClickListener".
    void registerEvent(engine::Node* node, const engine::Rect& rect, bool isLeft);
    // _leftBoneName, _rightBoneName or "no_rect".
    std::string isInRect(const engine::Vec2& point) const;
    // "MaskClickListener": takes off the mask of this logic's tool from the eye.
    void maskClicked(engine::EventCustom* event);

    static std::string _leftBoneName;
    static std::string _rightBoneName;
    static engine::Rect _leftBoundingBox;
    static engine::Rect _rightBoundingBox;
    static Tool* _leftTool;
    static Tool* _rightTool;

    static constexpr const char* kMaskClickEvent = "MaskClickListener";
    static constexpr int kTapZoneZ = 65534;

protected:
    LogicEyeMask_1() = default;

    engine::armature::Armature* m_pArmature = nullptr;
    engine::EventListenerCustom* m_pTapListener = nullptr;
    // The tap zones this instance made (retained), removed with it.
    std::vector<engine::Node*> m_vTapZones;
};
