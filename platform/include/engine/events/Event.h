#pragma once
// Something that happened, handed to listeners by the event dispatcher; it may be made on the stack.

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Event : public Ref {
public:
    enum class Type {
        TOUCH,
        KEYBOARD,
        CUSTOM,
    };

    explicit Event(Type type) : _type(type) {}

    Type getType() const { return _type; }
    // Later listeners do not hear this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener hearing the event now (null for listeners of fixed priority).
    Node* getCurrentTarget() const { return _currentTarget; }

private:
    friend class EventDispatcher;

    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

} // namespace engine
