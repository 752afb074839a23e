#pragma once
// A named behaviour attached to a node: told when its node comes on and goes off stage and
// updated every frame while the node runs (the editor's audio component derives from it).

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Component : public Ref {
public:
    static Component* create();
    virtual bool init();

    // The name the owner finds it by; unique among the owner's components.
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    // The node it is attached to, or null.
    Node* getOwner() const { return _owner; }
    virtual void setOwner(Node* owner) { _owner = owner; }
    // A disabled component is not updated.
    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }

    // Attached to and detached from the owner.
    virtual void onAdd() {}
    virtual void onRemove() {}
    // The owner came on stage or went off stage.
    virtual void onEnter() {}
    virtual void onExit() {}
    // Every frame while the owner runs, with the frame time in seconds.
    virtual void update(float dt);

protected:
    Component() = default;
    ~Component() override = default;

    std::string _name;
    Node* _owner = nullptr;
    bool _enabled = true;
};

} // namespace engine
