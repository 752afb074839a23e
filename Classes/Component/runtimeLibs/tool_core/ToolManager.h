#pragma once
// The one object that drives the tools of the current studio. It keeps the registered tools, takes the
// touches (through its own listener, or handed on by the tool shelves), finds the touched tool, raises it
// above the others and moves it through its touch phases:
//
//   DEFAULT when the tool is registered; BEFORE when a touch takes it (and a 0.3 s hold timer starts);
//   USING when use begins (more than 10 points of travel, or the hold timer); AFTER when use ends, the
//   touch is cancelled, or a parked or left-over tool is ended; CLICK on a tap without use.
//
// Effects and logics are named in six tables of class names (one per phase, one for logics); a tool
// stores an index into each. The tables live as long as the manager, so an index stays valid across
// studios. Two special tools: the parked tool, which a USING effect keeps in use between touches and
// which a touch on empty space takes again (every effect of that touch gets takenParked = true), and the
// saved tool, the last tool a touch hit, taken again by a touch on empty space when the studio asks.
//
// A studio coming on stage: clear(true), clearToolfnCall(), registerManager(layer, 49), then its
// callbacks and setShouldSavedTool.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

class OperateLogic;
class Tool;

class ToolManager : public engine::Node {
public:
    using ToolCallback = std::function<void(Tool*)>;
    using ToolGate = std::function<bool(Tool*)>;

    // Finger travel after which use begins (strictly more), and the hold that begins it without travel.
    static constexpr float kUseTravel = 10.0f;
    static constexpr float kHoldDelay = 0.3f;

    // The manager of the process, made on first use (window-sized) and never freed.
    static ToolManager* getInstance();
    // Clears and frees the manager; the next getInstance() makes a new one.
    static void releaseManager();

    // Attaches the manager to a studio layer at local z and installs its touch listener; asserts
    // "ToolManager 已注册,要重新注册请先调用clear()" when it still has a parent.
    void registerManager(engine::Node* parent, int z);
    // Removes the manager's listeners and takes it off its parent; with forgetTools releases the tools.
    // Forgets the parked, current and saved tools and stops the hold timer. The name tables and the
    // highest z stay.
    void clear(bool forgetTools);
    // Empties the six callbacks.
    void clearToolfnCall();
    void unregisterManager();

    // Registers a tool once: makes its logic, runs its DEFAULT effect and raises the highest z. Logs
    // "ToolManager 未注册..." when the manager has no parent.
    void registerTool(Tool* tool);
    // Forgets the tool (current and saved included) and ends the parked tool.
    void unregisterTool(Tool* tool);
    const engine::Vector<Tool*>& getTools() const { return m_vTools; }

    // Runs the effect named at the index of the table, unless the index is invalid ("无效的效果下标:%d"),
    // the name is "none" ("无效果"), the tool is action-locked (silent) or no effect class bears the name
    // ("没有找到名为%s的效果").
    void executeEffect(Tool* tool, int index, const std::vector<std::string>& names, bool takenParked);

    // Name tables: the index of the name, appended when new.
    int addDefaultEffect(const std::string& name);
    int addBeforeEffect(const std::string& name);
    int addUsingEffect(const std::string& name);
    int addAfterEffect(const std::string& name);
    int addClickEffect(const std::string& name);
    int addLogic(const std::string& name);
    const std::vector<std::string>& getDefaultNames() const { return m_vDefaultNames; }
    const std::vector<std::string>& getBeforeNames() const { return m_vBeforeNames; }
    const std::vector<std::string>& getUsingNames() const { return m_vUsingNames; }
    const std::vector<std::string>& getAfterNames() const { return m_vAfterNames; }
    const std::vector<std::string>& getClickNames() const { return m_vClickNames; }
    const std::vector<std::string>& getLogicNames() const { return m_vLogicNames; }
    // A new autoreleased logic for the index; null for an unknown name, or (logged "无效的逻辑处理下标:%d")
    // an index out of range.
    OperateLogic* getLogic(int index);

    // Shared by the painting logics.
    float getBrushScale() const { return m_fBrushScale; }
    void setBrushScale(float scale) { m_fBrushScale = scale; }

    // Studio callbacks, called only when set and only with a current tool.
    void setToolBeginCallback(const ToolCallback& callback) { m_toolBegin = callback; }
    void setToolMoveCallback(const ToolCallback& callback) { m_toolMove = callback; }
    void setToolEndCallback(const ToolCallback& callback) { m_toolEnd = callback; }
    void setToolClickCallback(const ToolCallback& callback) { m_toolClick = callback; }
    void setToolNotUseCallback(const ToolCallback& callback) { m_toolNotUse = callback; }
    // The gate: whether a tool may be used now (unset: yes).
    void setTouchToolCallback(const ToolGate& gate) { m_touchTool = gate; }
    bool isToolCanUse();

    // The touch phases; the listener and the shelves call them.
    bool toolTouchBegin(engine::Touch* touch, engine::Event* event);
    void toolTouchMove(engine::Touch* touch, engine::Event* event);
    void toolTouchEnd(engine::Touch* touch, engine::Event* event);
    void toolTouchCancel(engine::Touch* touch, engine::Event* event);

    // The current tool follows the touch again (a shelf lets it out).
    void toolEnterUse();
    // The current tool stops following the touch: its z restored, its action lock cleared; it stays current.
    void toolExitUse();
    // Forgets the current tool (z restored; its AFTER effect when runAfter); its logic's touchEnd and the
    // end callback are not run.
    void toolExit(bool runAfter);
    // The hold timer: started at touch began, cancelled by travel (markStarted: use has begun).
    void delayToExecuteMoveEffect();
    void stopExecuteMoveEffect(bool markStarted);
    void executeMoveEffect(float dt);
    // Use of the current tool has begun.
    bool isExecuteMove() const { return m_bUseStarted; }
    // Set by the shelves while they have not decided between scrolling and dragging a tool.
    void setToolInScroll(bool inScroll) { m_bInScroll = inScroll; }
    bool isToolInScroll() const { return m_bInScroll; }
    bool isToolUsable() const { return m_bUsable; }

    // The parked tool: kept in use between touches.
    void enterActive(Tool* tool);
    // Ends the parked tool: its logic's touchEnd and coverage end, then its AFTER effect.
    void exitActive();
    bool isActive(Tool* tool) const;
    Tool* getActiveTool() const { return m_pActiveTool; }
    Tool* getCurrentTool() const { return m_pCurrentTool; }
    Tool* getSavedTool() const { return m_pSavedTool; }
    // A touch on empty space takes the saved tool.
    void setShouldSavedTool(bool use) { m_bUseSavedTool = use; }
    void clearSavedTool() { m_pSavedTool = nullptr; }
    // The highest local z of the tools at their registration.
    int getHighestZ() const { return m_iHighestZ; }

    // Taken off a studio that is going away: the gesture ends with it (hold timer stopped, the logic of a
    // tool in use or parked ended, current and parked tool forgotten, no effect run), so nothing of that
    // studio runs later.
    void cleanup() override;

protected:
    ToolManager();
    ~ToolManager() override;

    // Restores the current tool's own z.
    void restoreCurrentZ();
    // Not-use callback and toolExitUse(), unless a shelf is still deciding.
    void refuseCurrentTool();
    void callBack(const ToolCallback& callback);

    std::vector<std::string> m_vDefaultNames;
    std::vector<std::string> m_vBeforeNames;
    std::vector<std::string> m_vAfterNames;
    std::vector<std::string> m_vUsingNames;
    std::vector<std::string> m_vClickNames;
    std::vector<std::string> m_vLogicNames;
    float m_fBrushScale = 0.5f;

    float m_fTravel = 0.0f;
    bool m_bInScroll = false;
    ToolCallback m_toolBegin;
    ToolCallback m_toolMove;
    ToolCallback m_toolEnd;
    ToolCallback m_toolClick;
    ToolGate m_touchTool;
    ToolCallback m_toolNotUse;
    bool m_bTakenParked = false;
    bool m_bUseStarted = false;
    bool m_bUsable = true;
    engine::Vector<Tool*> m_vTools;
    Tool* m_pActiveTool = nullptr;
    Tool* m_pCurrentTool = nullptr;
    Tool* m_pSavedTool = nullptr;
    bool m_bUseSavedTool = false;
    int m_iHighestZ = 0;
    int m_iSavedZ = 0;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;
};
