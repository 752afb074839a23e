#pragma once
// The stroke painting logics: one bone of the model painted, or wiped, along the finger's strokes.
//
//   Logic_1   reveals the bean's target picture under the brush on the bone's canvas at every move.
//   Logic_9   Logic_1, and the painting fades away when the finger is lifted.
//   Logic_2   shows the whole target on the bone and wipes it along the finger every 0.05 s while held.
//   Logic_7   paints nothing: the four touch phases as logic events.

#include "Component/runtimeLibs/tool_core/OperateLogic.h"
#include "engine/scene/Node.h"

class SmearBone;

namespace engine {
namespace armature {
class Armature;
}
} // namespace engine

class Logic_1 : public OperateLogic {
    DECLARE_RUNTIME_CLASS(Logic_1)

public:
    // Base set-up, then the model check.
    void dataRefresh() override;
    // Targets and brushes the bone's canvas (kept from the first touch on), or makes it at the first touch.
    void touchDown(const engine::Vec2& position) override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    // Empties the results and fades the canvas out.
    void clearResults() override;

    SmearBone* getCanvas() const { return m_pSmearBone; }

protected:
    Logic_1() = default;

    engine::armature::Armature* m_pArmature = nullptr;
    SmearBone* m_pSmearBone = nullptr;
};

class Logic_9 : public Logic_1 {
    DECLARE_RUNTIME_CLASS(Logic_9)

public:
    // Base end, then the fade-out clear of the stroke.
    void touchEnd(const engine::Vec2& position) override;

protected:
    Logic_9() = default;
};

class Logic_2 : public OperateLogic {
    DECLARE_RUNTIME_CLASS(Logic_2)

public:
    ~Logic_2() override;

    // The particle at z 150, the model check, and the bone covered with the whole target picture.
    void dataRefresh() override;
    // Erasing brush, hardness 0.08 and the wipe timer; "logic_begin".
    void touchDown(const engine::Vec2& position) override;
    // Only records the segment; the timer wipes it.
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    // Stops the timer; "logic_done".
    void touchEnd(const engine::Vec2& position) override;

    // The timed wipe along the latest segment.
    void schdulePaint(float dt);

    SmearBone* getCanvas() const { return m_pSmearBone; }

    static constexpr float kWipeInterval = 0.05f;
    static constexpr float kWipeHardness = 0.08f;
    static constexpr int kParticleZ = 150;

protected:
    Logic_2() = default;

    engine::Vec2 m_previousPoint;
    engine::Vec2 m_currentPoint;
    engine::armature::Armature* m_pArmature = nullptr;
    SmearBone* m_pSmearBone = nullptr;
};

class Logic_7 : public OperateLogic {
    DECLARE_RUNTIME_CLASS(Logic_7)

public:
    void touchDown(const engine::Vec2& position) override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    void touchEnd(const engine::Vec2& position) override;
    void touchClick(const engine::Vec2& position) override;

protected:
    Logic_7() = default;
};
