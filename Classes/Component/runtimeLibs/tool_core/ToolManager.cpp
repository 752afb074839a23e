/*
 * Drives one gesture at a time over the registered tools. A touch picks the current tool and
 * raises it, ten points of travel or the hold timer turns the touch into use, and the release ends
 * it as use or as a tap. The phases share the current tool, the usable flag and the use-started
 * flag, so each step acts on what the previous one left there. Callbacks and effects can reach
 * back in and end the tool, which is why pointers are copied, cleared early or checked again
 * around those calls. Effects and logics are built by class name from index tables.
 */
#include "Component/runtimeLibs/tool_core/ToolManager.h"

#include <algorithm>

#include "Component/runtimeLibs/tool_core/Effect.h"
#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/OperateLogic.h"
#include "Component/runtimeLibs/tool_core/RuntimeFactory.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

using engine::Event;
using engine::Touch;

namespace {

ToolManager* s_pInstance = nullptr;

// Scheduling and unscheduling share this key, so one hold timer at most is pending.
const char* const kHoldTimerKey = "ToolManager::executeMoveEffect";
const char* const kNotRegistered = "ToolManager 未注册...";

// The index of the name in the table, appended when new.
int indexOf(std::vector<std::string>& names, const std::string& name)
{
    // With "a" and "b" in the table, "b" answers 1 and a new "c" is appended and answers 2.
    // Nothing is removed or reordered, so indices already stored in tools keep their meaning.
    auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) return static_cast<int>(found - names.begin());
    names.push_back(name);
    return static_cast<int>(names.size()) - 1;
}

} // namespace

ToolManager::ToolManager() = default;

ToolManager::~ToolManager()
{
    // releaseManager() empties the pointer before releasing, so by the time this runs it may
    // already name a newer manager, which must stay.
    if (s_pInstance == this) s_pInstance = nullptr;
}

ToolManager* ToolManager::getInstance()
{
    if (!s_pInstance) {
        auto* manager = new ToolManager();
        manager->init();
        manager->setContentSize(engine::Director::getInstance()->getWinSize());
        // The creation reference goes to the autorelease pool; the retain on the next line keeps
        // the manager alive until releaseManager() gives it back.
        manager->autorelease();
        manager->retain();
        s_pInstance = manager;
    }
    return s_pInstance;
}

void ToolManager::releaseManager()
{
    if (!s_pInstance) return;
    ToolManager* manager = s_pInstance;
    if (manager->getParent()) manager->clear(true);
    manager->clearToolfnCall();
    // Emptied before the release, so a getInstance() call made during destruction does not get the
    // dying manager.
    s_pInstance = nullptr;
    manager->release();
}

void ToolManager::registerManager(engine::Node* parent, int z)
{
    if (getParent()) {
        ENGINE_ASSERT(false, "ToolManager 已注册,要重新注册请先调用clear()");
        // Returns even where the assert does not stop the program, so the node is not added twice.
        return;
    }
    if (!parent) return;
    parent->addChild(this, z);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // A touch for which toolTouchBegin() answers true stops here; on false it goes on to the
    // listeners behind.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return toolTouchBegin(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { toolTouchMove(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { toolTouchEnd(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { toolTouchCancel(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_pTouchListener = listener;
}

void ToolManager::clear(bool forgetTools)
{
    getEventDispatcher()->removeEventListenersForTarget(this);
    m_pTouchListener = nullptr;
    // The gesture goes with the studio: no hold timer may fire on a tool of a studio that is gone.
    stopExecuteMoveEffect(false);
    // Forgotten before the manager leaves its parent, so a cleanup() caused by that finds no tool
    // and ends no logic.
    m_pActiveTool = nullptr;
    m_pCurrentTool = nullptr;
    m_pSavedTool = nullptr;
    // The studio that held it may have gone already, taking its children off.
    if (getParent()) removeFromParent();
    if (forgetTools) m_vTools.clear();
}

void ToolManager::cleanup()
{
    Node::cleanup();
    // Tools in use end their logic's work (the loop sound stops) but run no effect on a studio that goes.
    Tool* using_ = m_bUseStarted && m_bUsable ? m_pCurrentTool : nullptr;
    // Both pointers are copied and the members cleared first: a logic that calls back while ending
    // finds no current or parked tool. A tool that is both in use and parked is ended once.
    Tool* parked = m_pActiveTool;
    m_bUseStarted = false;
    m_pCurrentTool = nullptr;
    m_pActiveTool = nullptr;
    if (using_) using_->executeLogicUp();
    if (parked && parked != using_) parked->executeLogicUp();
}

void ToolManager::clearToolfnCall()
{
    m_toolBegin = nullptr;
    m_toolMove = nullptr;
    m_toolEnd = nullptr;
    m_toolClick = nullptr;
    m_touchTool = nullptr;
    m_toolNotUse = nullptr;
}

// Unlike clear(true), this keeps the tool list and the saved tool.
void ToolManager::unregisterManager()
{
    removeFromParent();
}

void ToolManager::registerTool(Tool* tool)
{
    if (!getParent()) {
        engine::log("%s", kNotRegistered);
        return;
    }
    if (!tool || m_vTools.contains(tool)) return;
    m_vTools.pushBack(tool);
    // The logic is made before the DEFAULT effect, so that effect already finds it on the tool.
    tool->refreshLogic(tool->getLogicCode());
    executeEffect(tool, tool->getDefaultState(), m_vDefaultNames, false);
    // Tools at z 3, 7 and 5 leave 7 here, and a touched tool is then raised to 8. Unregistering
    // does not lower the value.
    m_iHighestZ = std::max(m_iHighestZ, tool->getLocalZOrder());
}

void ToolManager::unregisterTool(Tool* tool)
{
    if (!tool || !m_vTools.contains(tool)) return;
    // Held until the parked tool's ending below has run.
    tool->retain();
    if (m_pCurrentTool == tool) m_pCurrentTool = nullptr;
    if (m_pSavedTool == tool) m_pSavedTool = nullptr;
    m_vTools.eraseObject(tool);
    exitActive();
    tool->release();
}

void ToolManager::executeEffect(Tool* tool, int index, const std::vector<std::string>& names, bool takenParked)
{
    // An unset index is 0, the first name; with an empty table even 0 is out of range and ends
    // here.
    if (index < 0 || index >= static_cast<int>(names.size())) {
        engine::log("无效的效果下标:%d", index);
        return;
    }
    const std::string& name = names[static_cast<size_t>(index)];
    if (name == "none") {
        engine::log("无效果");
        return;
    }
    if (!tool || tool->isActionLock()) return;
    Effect* effect = RuntimeFactory::getInstance()->createByName<Effect>(name);
    if (!effect) {
        engine::log("没有找到名为%s的效果", name.c_str());
        return;
    }
    effect->execute(tool, takenParked);
}

// Each table counts on its own: a name at 3 here may be at 0 in another, so an index only makes
// sense with its own table.
int ToolManager::addDefaultEffect(const std::string& name)
{
    return indexOf(m_vDefaultNames, name);
}

int ToolManager::addBeforeEffect(const std::string& name)
{
    return indexOf(m_vBeforeNames, name);
}

int ToolManager::addUsingEffect(const std::string& name)
{
    return indexOf(m_vUsingNames, name);
}

int ToolManager::addAfterEffect(const std::string& name)
{
    return indexOf(m_vAfterNames, name);
}

int ToolManager::addClickEffect(const std::string& name)
{
    return indexOf(m_vClickNames, name);
}

int ToolManager::addLogic(const std::string& name)
{
    return indexOf(m_vLogicNames, name);
}

OperateLogic* ToolManager::getLogic(int index)
{
    if (index < 0 || index >= static_cast<int>(m_vLogicNames.size())) {
        engine::log("无效的逻辑处理下标:%d", index);
        return nullptr;
    }
    const std::string& name = m_vLogicNames[static_cast<size_t>(index)];
    OperateLogic* logic = RuntimeFactory::getInstance()->createByName<OperateLogic>(name);
    // A name the tables give but no class registered is a fault of the tables, said as the effects' is.
    if (!logic && !RuntimeFactory::getInstance()->isRegistered(name)) engine::log("没有找到名为%s的逻辑", name.c_str());
    return logic;
}

bool ToolManager::isToolCanUse()
{
    // The gate is only ever asked about a tool.
    return !m_touchTool || !m_pCurrentTool || m_touchTool(m_pCurrentTool);
}

void ToolManager::callBack(const ToolCallback& callback)
{
    // Callers must call this before they clear the current tool, or the studio hears nothing.
    if (callback && m_pCurrentTool) callback(m_pCurrentTool);
}

void ToolManager::restoreCurrentZ()
{
    if (m_pCurrentTool) m_pCurrentTool->setLocalZOrder(m_iSavedZ);
}

void ToolManager::refuseCurrentTool()
{
    // While a shelf is still deciding, the tool stays usable and the studio is not told of a
    // refusal.
    if (m_bInScroll) return;
    callBack(m_toolNotUse);
    toolExitUse();
}

bool ToolManager::toolTouchBegin(Touch* touch, Event* event)
{
    if (!getParent()) {
        engine::log("%s", kNotRegistered);
        return false;
    }
    if (m_vTools.empty()) return false;

    // A tool is still current here when its last gesture did not finish, for example after a
    // refusal, because toolTouchEnd() then returns early. Its AFTER effect gets the parked flag of
    // that earlier touch, which is reset only further down.
    if (Tool* left = m_pCurrentTool) {
        getEventDispatcher()->dispatchCustomEvent(kCancelCurrentToolEvent, left);
        restoreCurrentZ();
        executeEffect(left, left->getAfterState(), m_vAfterNames, m_bTakenParked);
        m_pCurrentTool = nullptr;
    }
    stopExecuteMoveEffect(false);

    // A copy: a tool's hit test must not see the list change under it.
    const engine::Vector<Tool*> tools = m_vTools;
    // The first hit in registration order wins, whatever the tools' z.
    for (Tool* tool : tools) {
        if (tool->toolTouchBegin(touch, event)) {
            m_pCurrentTool = tool;
            m_pSavedTool = tool;
            break;
        }
    }
    // The saved tool comes before the parked one: once it is current, the next step ends a
    // different parked tool.
    if (!m_pCurrentTool && m_bUseSavedTool) m_pCurrentTool = m_pSavedTool;

    m_bTakenParked = false;
    m_bUseStarted = false;
    if (m_pCurrentTool && m_pActiveTool && m_pCurrentTool != m_pActiveTool) {
        // The outgoing tool gets the new touch first, so its logic's end and its AFTER effect have
        // a current touch to work with.
        m_pActiveTool->setCurrentTouch(touch);
        exitActive();
    }
    // Only a touch that hit nothing sets the flag; touching the parked tool itself leaves it
    // false.
    if (!m_pCurrentTool && m_pActiveTool) {
        m_bTakenParked = true;
        m_pCurrentTool = m_pActiveTool;
    }
    if (!m_pCurrentTool) return false;

    Tool* tool = m_pCurrentTool;
    m_fTravel = 0.0f;
    m_bUsable = true;
    // The z must be read before the raise. With a tool at 5 and a highest z of 12, it goes to 13
    // and restoreCurrentZ() brings back 5.
    m_iSavedZ = tool->getLocalZOrder();
    tool->setLocalZOrder(m_iHighestZ + 1);
    tool->setCurrentTouch(touch);

    if (!isToolCanUse()) {
        refuseCurrentTool();
    } else {
        executeEffect(tool, tool->getBeforeState(), m_vBeforeNames, m_bTakenParked);
        delayToExecuteMoveEffect();
    }
    return true;
}

void ToolManager::toolTouchMove(Touch* touch, Event* event)
{
    Tool* tool = m_pCurrentTool;
    if (!tool || !m_bUsable || !touch) return;
    if (m_fTravel > kUseTravel || m_bUseStarted) {
        tool->toolTouchMove(touch, event);
        tool->executeLogicMove(touch);
        callBack(m_toolMove);
        return;
    }
    // Path length adds up, not distance from the start: moves of 4, 5 and 3 give 4, 9 and 12, so
    // the third begins use. Exactly 10 does not.
    m_fTravel += touch->getDelta().length();
    if (m_fTravel <= kUseTravel) return;
    if (!isToolCanUse()) {
        refuseCurrentTool();
        return;
    }
    // Stops the timer and marks use as begun, so a later hold cannot run touchDown a second time.
    stopExecuteMoveEffect(true);
    tool->executeLogicDown();
    callBack(m_toolBegin);
    // The begin callback may have ended the tool.
    if (m_pCurrentTool) executeEffect(m_pCurrentTool, m_pCurrentTool->getUsingState(), m_vUsingNames, m_bTakenParked);
}

void ToolManager::executeMoveEffect(float /*dt*/)
{
    Tool* tool = m_pCurrentTool;
    if (!tool) return;
    // Set first, so later moves follow the finger at once and the release counts as the end of
    // use, even without travel.
    m_bUseStarted = true;
    tool->executeLogicDown();
    executeEffect(tool, tool->getUsingState(), m_vUsingNames, m_bTakenParked);
    callBack(m_toolBegin);
}

void ToolManager::toolTouchEnd(Touch* touch, Event* event)
{
    m_fTravel = 0.0f;
    Tool* tool = m_pCurrentTool;
    // A refused tool is left current here; the next touch began ends it.
    if (!tool || !m_bUsable) return;
    restoreCurrentZ();
    tool->toolTouchEnd(touch, event);
    if (m_bUseStarted) {
        tool->executeLogicUp();
        executeEffect(tool, tool->getAfterState(), m_vAfterNames, m_bTakenParked);
        callBack(m_toolEnd);
    } else if (!isToolCanUse()) {
        refuseCurrentTool();
    } else {
        // Reached by a short press, such as 0.1 s with 4 points of travel. The timer is stopped
        // before the click logic so the tap cannot also become use.
        stopExecuteMoveEffect(true);
        tool->executeLogicClick();
        callBack(m_toolClick);
        if (m_pCurrentTool)
            executeEffect(m_pCurrentTool, m_pCurrentTool->getClickState(), m_vClickNames, m_bTakenParked);
    }
    m_pCurrentTool = nullptr;
    stopExecuteMoveEffect(false);
}

void ToolManager::toolTouchCancel(Touch* touch, Event* event)
{
    m_fTravel = 0.0f;
    Tool* tool = m_pCurrentTool;
    if (!tool || !m_bUsable) return;
    // Runs whether or not use had begun, and the gate is not asked.
    tool->executeLogicUp();
    restoreCurrentZ();
    tool->toolTouchEnd(touch, event);
    executeEffect(tool, tool->getAfterState(), m_vAfterNames, m_bTakenParked);
    callBack(m_toolEnd);
    m_pCurrentTool = nullptr;
    stopExecuteMoveEffect(false);
}

void ToolManager::toolEnterUse()
{
    // Only the flag changes; the tool is not raised again.
    m_bUsable = true;
}

void ToolManager::toolExitUse()
{
    m_bUsable = false;
    if (!m_pCurrentTool) return;
    restoreCurrentZ();
    // executeEffect() skips a locked tool, so a lock left here would also suppress the AFTER
    // effect at the next touch.
    m_pCurrentTool->setActionLock(false);
}

void ToolManager::toolExit(bool runAfter)
{
    Tool* tool = m_pCurrentTool;
    if (!tool) return;
    m_bUsable = false;
    restoreCurrentZ();
    if (runAfter) executeEffect(tool, tool->getAfterState(), m_vAfterNames, m_bTakenParked);
    m_pCurrentTool = nullptr;
    stopExecuteMoveEffect(false);
}

void ToolManager::delayToExecuteMoveEffect()
{
    m_bUseStarted = false;
    // A pending timer would keep its own start: the hold counts from this touch.
    unschedule(kHoldTimerKey);
    scheduleOnce([this](float dt) { executeMoveEffect(dt); }, kHoldDelay, kHoldTimerKey);
}

void ToolManager::stopExecuteMoveEffect(bool markStarted)
{
    unschedule(kHoldTimerKey);
    // Passing false leaves the flag as it is; it does not reset it.
    if (markStarted) m_bUseStarted = true;
}

void ToolManager::enterActive(Tool* tool)
{
    // A bare pointer without a reference, so it has to be cleared before the tool goes.
    m_pActiveTool = tool;
}

void ToolManager::exitActive()
{
    Tool* parked = m_pActiveTool;
    // Done before the logic and effect run, so callbacks and z restoring no longer reach the ended
    // tool, and isActive() already answers false for it.
    if (parked && parked == m_pCurrentTool) m_pCurrentTool = nullptr;
    m_pActiveTool = nullptr;
    if (!parked) return;
    parked->executeLogicUp();
    executeEffect(parked, parked->getAfterState(), m_vAfterNames, m_bTakenParked);
}

bool ToolManager::isActive(Tool* tool) const
{
    // The null check matters: with nothing parked, a null tool would otherwise compare equal.
    return tool && tool == m_pActiveTool;
}
