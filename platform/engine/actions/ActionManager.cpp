#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

struct ActionManager::Slot {
    Action* action = nullptr;
    uint64_t addedPass = 0;
    bool removed = false;
    bool stopped = false;
};

struct ActionManager::TargetEntry {
    // Retained while the entry lives, so a node removed or released mid-pass stays valid until the sweep.
    Node* target = nullptr;
    std::vector<Slot> slots;
    size_t live = 0;
    bool paused = false;
    // No live action left: out of the map, freed by the next sweep.
    bool dead = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager()
{
    // Take everything out first: releasing a node may call back into this manager.
    std::vector<TargetEntry*> targets;
    targets.swap(_targets);
    _entries.clear();
    std::vector<Action*> actions;
    std::vector<Node*> nodes;
    for (TargetEntry* entry : targets) {
        for (Slot& slot : entry->slots) {
            if (!slot.stopped) slot.action->stop();
            actions.push_back(slot.action);
        }
        if (entry->target) nodes.push_back(entry->target);
        delete entry;
    }
    for (Action* action : actions) action->release();
    for (Node* node : nodes) node->release();
}

ActionManager::TargetEntry* ActionManager::findEntry(const Node* target) const
{
    auto it = _entries.find(target);
    return it == _entries.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target");
        return;
    }
    if (action->getTarget()) {
        log("ActionManager: the action is already running");
        return;
    }
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        entry = new TargetEntry();
        entry->target = target;
        target->retain();
        entry->paused = paused;
        _targets.push_back(entry);
        _entries.emplace(target, entry);
    }
    action->retain();
    Slot slot;
    slot.action = action;
    slot.addedPass = _updating ? _pass : 0;
    entry->slots.push_back(slot);
    ++entry->live;
    action->startWithTarget(target);
}

void ActionManager::removeSlot(TargetEntry* entry, size_t index)
{
    Slot& slot = entry->slots[index];
    if (slot.removed) return;
    slot.removed = true;
    Action* action = slot.action;
    // The action being stepped is stopped when its step returns; stopping it now would pull its target
    // out from under the rest of that step.
    if (!(_updating && action == _currentAction)) {
        slot.stopped = true;
        action->stop();
    }
    if (--entry->live == 0) {
        entry->dead = true;
        _entries.erase(entry->target);
    }
    _needsSweep = true;
}

void ActionManager::takeRemovedSlots(TargetEntry* entry, std::vector<Action*>& released)
{
    auto& slots = entry->slots;
    auto firstRemoved = std::stable_partition(slots.begin(), slots.end(), [](const Slot& s) { return !s.removed; });
    for (auto it = firstRemoved; it != slots.end(); ++it) released.push_back(it->action);
    slots.erase(firstRemoved, slots.end());
}

void ActionManager::collect(TargetEntry* entry)
{
    if (_updating) return;
    std::vector<Action*> released;
    takeRemovedSlots(entry, released);
    // A dead entry keeps its place in the list until the next sweep, but lets go of its node now.
    Node* target = nullptr;
    if (entry->dead) std::swap(target, entry->target);
    // Release last: destructors may call back in, and everything above is consistent already.
    for (Action* action : released) action->release();
    if (target) target->release();
}

void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    TargetEntry* entry = findEntry(action->getOriginalTarget());
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action == action && !entry->slots[i].removed) {
            removeSlot(entry, i);
            collect(entry);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    if (tag == Action::kInvalidTag) {
        log("ActionManager: removeActionByTag with the invalid tag");
        return;
    }
    TargetEntry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        const Slot& slot = entry->slots[i];
        if (!slot.removed && slot.action->getTag() == tag) {
            removeSlot(entry, i);
            collect(entry);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    if (tag == Action::kInvalidTag) {
        log("ActionManager: removeAllActionsByTag with the invalid tag");
        return;
    }
    TargetEntry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        const Slot& slot = entry->slots[i];
        if (!slot.removed && slot.action->getTag() == tag) removeSlot(entry, i);
    }
    collect(entry);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    TargetEntry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) removeSlot(entry, i);
    collect(entry);
}

void ActionManager::removeAllActions()
{
    // Index loops: removal only marks, so the lists keep their length until collected.
    for (size_t i = 0; i < _targets.size(); ++i) {
        TargetEntry* entry = _targets[i];
        for (size_t j = 0; j < entry->slots.size(); ++j) removeSlot(entry, j);
    }
    if (!_updating) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    const TargetEntry* entry = findEntry(target);
    if (!entry) return nullptr;
    for (const Slot& slot : entry->slots) {
        if (!slot.removed && slot.action->getTag() == tag) return slot.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const TargetEntry* entry = findEntry(target);
    return entry ? entry->live : 0;
}

void ActionManager::pauseTarget(Node* target)
{
    if (TargetEntry* entry = findEntry(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (TargetEntry* entry = findEntry(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const TargetEntry* entry = findEntry(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt)
{
    if (_updating) {
        log("ActionManager: update called from inside an update; ignored");
        return;
    }
    if (_needsSweep) sweep();
    _updating = true;
    ++_pass;

    // Entries and slots are only marked during the pass; new ones are appended and skipped by their pass.
    const size_t targetCount = _targets.size();
    for (size_t i = 0; i < targetCount; ++i) {
        TargetEntry* entry = _targets[i];
        for (size_t j = 0; j < entry->slots.size(); ++j) {
            if (entry->dead || entry->paused) break;
            if (entry->slots[j].removed || entry->slots[j].addedPass == _pass) continue;
            Action* action = entry->slots[j].action;
            _currentAction = action;
            action->step(dt);
            _currentAction = nullptr;
            // Re-read the slot: the step may have added actions and moved the list.
            Slot& slot = entry->slots[j];
            if (slot.removed) {
                if (!slot.stopped) {
                    slot.stopped = true;
                    action->stop();
                }
            } else if (action->isDone()) {
                removeSlot(entry, j);
            }
        }
    }

    _updating = false;
    if (_needsSweep) sweep();
}

void ActionManager::sweep()
{
    _needsSweep = false;
    std::vector<Action*> released;
    std::vector<Node*> targets;
    size_t kept = 0;
    for (TargetEntry* entry : _targets) {
        takeRemovedSlots(entry, released);
        if (entry->dead) {
            if (entry->target) targets.push_back(entry->target);
            delete entry;
        } else {
            _targets[kept++] = entry;
        }
    }
    _targets.resize(kept);
    // Release last: destructors may call back in, and the lists are consistent already.
    for (Action* action : released) action->release();
    for (Node* target : targets) target->release();
}

} // namespace engine
