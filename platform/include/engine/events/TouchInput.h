#pragma once
// Where raw input enters the engine: the GL view hands over fingers and the back key, and this turns
// them into touch and keyboard events on the event dispatcher it was given (the director's).

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventTouch.h"

namespace engine {

class Event;
class EventDispatcher;
class Touch;

// Keeps one live Touch per finger id from its began to its ended or cancelled, so listeners see a
// stable object with its start and previous locations.
class TouchInput {
public:
    static TouchInput& getInstance();

    // Where the events go; not retained: the director hands over its own and takes it back before it
    // lets it go. Without one, input is dropped.
    void setEventDispatcher(EventDispatcher* dispatcher) { _dispatcher = dispatcher; }
    EventDispatcher* getEventDispatcher() const { return _dispatcher; }

    // Points are GL points of the design resolution (origin bottom-left): the GL view converts from
    // screen pixels first. A move, end or cancel of an unknown id is ignored; a began for an id that is
    // already down is logged and ignored (it ends nothing).
    void dispatchTouches(EventTouch::EventCode code, int num, const intptr_t ids[], const Vec2 points[]);
    // Cancels every finger that is down (the window lost focus, the app went to the background).
    void cancelAllTouches();
    // A key press or release.
    void dispatchKey(EventKeyboard::KeyCode code, bool pressed);
    // The back key: pressed, then released.
    void dispatchBackKey();

    // Fingers down now.
    size_t getLiveTouchCount() const { return _liveTouches.size(); }
    // Forgets every finger without telling anyone (between tests, after the director's reset).
    void reset();

private:
    TouchInput() = default;
    ~TouchInput();

    void dispatch(Event* event);

    EventDispatcher* _dispatcher = nullptr;
    std::unordered_map<intptr_t, Touch*> _liveTouches;
};

// The same entry points as free functions, for the GL view.
inline void dispatchTouches(EventTouch::EventCode code, int num, const intptr_t ids[], const Vec2 points[])
{
    TouchInput::getInstance().dispatchTouches(code, num, ids, points);
}
inline void dispatchBackKey()
{
    TouchInput::getInstance().dispatchBackKey();
}

} // namespace engine
