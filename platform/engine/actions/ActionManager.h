#pragma once
// Runs the actions of every node, frame by frame; a paused target's actions wait.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Starts the action on the target; the manager retains both until the action ends or is removed.
    // An action already running (here or inside another action) is refused with a log line. A target with
    // no running action takes the paused flag given here.
    void addAction(Action* action, Node* target, bool paused);
    // Removal stops the action (stop()) and releases it. Removing the action that is being stepped, from
    // inside its own step, takes effect when that step returns.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every running action by dt seconds and removes the finished ones (stop(), then release).
    // Actions added during the pass take their first step in the next one.
    void update(float dt);

private:
    struct Slot;
    struct TargetEntry;

    TargetEntry* findEntry(const Node* target) const;
    void removeSlot(TargetEntry* entry, size_t index);
    // Drops the removed slots of the entry, keeping the order of the rest; their actions go to released.
    static void takeRemovedSlots(TargetEntry* entry, std::vector<Action*>& released);
    // Frees what removal left behind: at once outside a pass, after the pass inside one.
    void collect(TargetEntry* entry);
    void sweep();

    // Entries in order of their first action; dead ones stay until the next sweep, the map finds live ones.
    std::vector<TargetEntry*> _targets;
    std::unordered_map<const Node*, TargetEntry*> _entries;
    // The action being stepped now.
    Action* _currentAction = nullptr;
    uint64_t _pass = 0;
    bool _updating = false;
    bool _needsSweep = false;
};

} // namespace engine
