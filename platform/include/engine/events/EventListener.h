#pragma once
// The base of every listener: what kind of event it hears, and the state the dispatcher keeps on it.

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type {
        TOUCH_ONE_BY_ONE,
        KEYBOARD,
        CUSTOM,
    };

    Type getType() const { return _type; }
    // The custom event's name for custom listeners, empty for the others.
    const std::string& getListenerKey() const { return _listenerKey; }

    // A disabled listener stays registered but hears nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Paused while its node is off stage or paused (the dispatcher sets it).
    bool isPaused() const { return _paused; }
    // True from registration until removal.
    bool isRegistered() const { return _registered; }
    // The node whose scene-graph place orders this listener; null for fixed priority.
    Node* getAssociatedNode() const { return _node; }
    // The fixed priority; 0 for a scene-graph listener.
    int getFixedPriority() const { return _fixedPriority; }

protected:
    EventListener(Type type, const std::string& listenerKey) : _type(type), _listenerKey(listenerKey) {}

private:
    friend class EventDispatcher;

    Type _type;
    std::string _listenerKey;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
};

} // namespace engine
