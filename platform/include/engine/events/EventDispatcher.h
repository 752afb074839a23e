#pragma once
// Delivers touches, keys and custom events to listeners: negative fixed priorities first (ascending),
// then scene-graph listeners in draw order (the node drawn on top hears first; listeners of one node in
// the order they were added), then positive fixed priorities (ascending). The draw order is taken from
// the running scene at each event.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/events/EventListener.h"

namespace engine {

class Event;
class EventCustom;
class EventKeyboard;
class EventListenerCustom;
class EventTouch;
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
    // The node's listeners (and its descendants' when recursive).
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // A paused listener stays registered but hears nothing; the node's onExit pauses, onEnter resumes.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    // Delivers the event synchronously; a listener that stops it keeps it from the listeners after it.
    // Touches go one finger at a time: see EventListenerTouchOneByOne for claiming and swallowing.
    void dispatchEvent(Event* event);
    // Delivers a custom event with user data synchronously.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // A disabled dispatcher delivers nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

private:
    bool registerListener(EventListener* listener, Node* node, int fixedPriority);
    void unregisterListener(size_t index);
    void removeListenersIf(const std::function<bool(const EventListener*)>& match);
    void setPausedForTarget(Node* target, bool paused, bool recursive);
    // The listeners that hear an event of this kind now, in the order they hear it, retained for the dispatch.
    Vector<EventListener*> collectListeners(EventListener::Type type, const std::string& key,
                                            const std::function<bool(const EventListener*)>& filter = nullptr) const;
    void dispatchTouchEvent(EventTouch* event);
    void dispatchKeyboardEvent(EventKeyboard* event);
    void dispatchCustom(EventCustom* event);

    // Registration order; each entry retained.
    std::vector<EventListener*> _listeners;
    bool _enabled = true;
};

} // namespace engine
