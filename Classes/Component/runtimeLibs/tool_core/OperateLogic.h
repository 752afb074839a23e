#pragma once
// The base of the logics: a tool's work on the model. While the tool is used its logic gets the touch
// positions (world points at the tool's response point), paints, erases or places pictures and reports
// with the logic events (LogicData.h). The base plays the bean's loop and click sounds and shows the
// bean's particle at the tool's action point while the tool is used.
//
// A tool makes its logic once, when it is registered with ToolManager, and retains it; the manager calls
// setToolAndNode, then setData. Subclasses that keep the base's sounds and particle call the base
// operation first in their overrides.

#include <string>

#include "Component/runtimeLibs/tool_core/RuntimeFactory.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace engine {
class Node;
class ParticleSystem;
} // namespace engine

class Tool;
class ToolBean;

class OperateLogic : public engine::Ref {
    DECLARE_RUNTIME_CLASS(OperateLogic)

public:
    // Releases the results and the particle and ends what was scheduled on the logic.
    ~OperateLogic() override;

    virtual bool init();
    // Called whenever the bean is (re)set: with a particle file, replaces the logic's particle by a new
    // hidden one at (-100, -100), a child of the target node at z 50.
    virtual void dataRefresh();
    // Use begins: stops a loop still playing, plays the bean's soundLoop looped, shows the particle.
    virtual void touchDown(const engine::Vec2& position);
    // One move while used: the particle follows the tool's action point.
    virtual void touchMove(const engine::Vec2& previous, const engine::Vec2& current);
    // Use ends: stops the loop, hides the particle back at (-100, -100).
    virtual void touchEnd(const engine::Vec2& position);
    // A tap: plays the bean's soundClick once.
    virtual void touchClick(const engine::Vec2& position);
    // Keeps a node the logic made (retained, once).
    virtual void addResult(engine::Node* node);
    // Wipes what the logic made; the base does nothing.
    virtual void clearResults();

    // The tool (not retained) and the node the logic puts its work into (the node ToolManager is attached
    // to; not retained).
    void setToolAndNode(Tool* tool, engine::Node* target);
    // Stores the bean (the tool's own, not a copy), then dataRefresh().
    void setData(ToolBean* bean);
    ToolBean* getData() const { return m_pBean; }
    Tool* getTool() const { return m_pTool; }
    engine::Node* getTargetNode() const { return m_pTargetNode; }
    const engine::Vector<engine::Node*>& getResults() const { return m_vResults; }
    // The looping sound's id, 0 when none plays.
    unsigned int getLoopSoundId() const { return m_uLoopSoundId; }
    // The particle, or null.
    engine::ParticleSystem* getParticle() const { return m_pParticle; }

protected:
    OperateLogic() = default;

    // The particle to its hidden place.
    void parkParticle();

    ToolBean* m_pBean = nullptr;
    engine::Vector<engine::Node*> m_vResults;
    Tool* m_pTool = nullptr;
    engine::Node* m_pTargetNode = nullptr;
    unsigned int m_uLoopSoundId = 0;
    // Retained, so that it stays safe to hide or move after the target node is gone.
    engine::ParticleSystem* m_pParticle = nullptr;
};
