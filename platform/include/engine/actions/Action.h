#pragma once
// The base of every action: something a node runs over time, driven by the action manager.

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A copy that can run on another node (autoreleased, like what create returns).
    virtual Action* clone() const = 0;
    // The same action played backwards, where one exists (null otherwise).
    virtual Action* reverse() const { return nullptr; }

    virtual bool isDone() const;
    // Binds the action to its target; called by the action manager when it starts.
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is removed; unbinds the target.
    virtual void stop();
    // Called every frame with the frame time in seconds.
    virtual void step(float dt);
    // Applies progress t from 0 to 1 (eases may pass values a little outside).
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = kInvalidTag;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float _duration = 0.0f;
};

} // namespace engine
