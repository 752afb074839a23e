#pragma once
// Runs the actions of every node, frame by frame; a paused target's actions wait.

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
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Steps every running action by dt seconds and removes the finished ones.
    void update(float dt);

private:
    struct TargetEntry;
    std::vector<TargetEntry*> _targets;
    TargetEntry* _current = nullptr;
    bool _currentSalvaged = false;
};

} // namespace engine
