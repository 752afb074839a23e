#pragma once
// Delivers touches, keys and custom events to listeners: scene-graph listeners in draw order
// (the node drawn on top hears first), then listeners of fixed priority.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Registers a listener whose order follows its node in the scene graph; it hears only while the node
    // is running and is removed when the node is cleaned up or destroyed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Registers a listener with a fixed priority: below 0 before the scene graph, above 0 after it (0 is refused).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A custom-event listener of fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    // Safe during dispatch: the listener stops hearing at once and is freed after the dispatch.
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    // Delivers the event synchronously.
    void dispatchEvent(Event* event);
    // Delivers a custom event with user data synchronously.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // A disabled dispatcher delivers nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

private:
    struct Registry;
    Registry* _registry;
    bool _enabled = true;
};

} // namespace engine
