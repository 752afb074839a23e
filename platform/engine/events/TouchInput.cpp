/*
 * Turns raw finger and key input into events for the dispatcher. _liveTouches maps each finger
 * that is down to one Touch and owns a reference to it from BEGAN until ENDED, CANCELLED or reset,
 * so later events of a finger carry the same object.
 */
#include "engine/events/TouchInput.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace engine {

TouchInput& TouchInput::getInstance()
{
    static TouchInput instance;
    return instance;
}

TouchInput::~TouchInput()
{
    reset();
}

void TouchInput::dispatchTouches(EventTouch::EventCode code, int num, const intptr_t ids[], const Vec2 points[])
{
    // Also ends a cancelAllTouches with no finger down, where num is 0.
    if (num <= 0 || !ids || !points) return;
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        auto found = _liveTouches.find(ids[i]);
        if (code == EventTouch::EventCode::BEGAN) {
            if (found != _liveTouches.end()) {
                log("TouchInput: finger %ld is already down; its second began is ignored", static_cast<long>(ids[i]));
                continue;
            }
            auto* touch = new Touch();
            touch->setTouchInfo(static_cast<int>(ids[i]), points[i]);
            // The map takes over the reference that new gave. Storing it at once also makes a
            // repeated id within the same batch count as already down.
            _liveTouches.emplace(ids[i], touch);
            touches.push_back(touch);
        } else {
            // A move or end of a finger not known to be down is dropped, for instance after a
            // reset.
            if (found == _liveTouches.end()) continue;
            found->second->setTouchInfo(found->second->getID(), points[i]);
            touches.push_back(found->second);
        }
    }
    if (touches.empty()) return;

    // Held across the dispatch: a listener may reset the input or end fingers from inside its callback.
    for (Touch* touch : touches) touch->retain();
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        // Forget the fingers first, so a listener that starts a new touch with the same id is not refused.
        for (int i = 0; i < num; ++i) {
            auto found = _liveTouches.find(ids[i]);
            if (found == _liveTouches.end()) continue;
            found->second->release();
            _liveTouches.erase(found);
        }
    }
    // The event lives on the stack, so it is valid just for the length of the dispatch.
    EventTouch event(code, touches);
    dispatch(&event);
    for (Touch* touch : touches) touch->release();
}

void TouchInput::cancelAllTouches()
{
    // Ids and points are copied out first, because dispatchTouches erases from the map this loop
    // walks.
    std::vector<intptr_t> ids;
    std::vector<Vec2> points;
    for (const auto& entry : _liveTouches) {
        ids.push_back(entry.first);
        points.push_back(entry.second->getLocation());
    }
    dispatchTouches(EventTouch::EventCode::CANCELLED, static_cast<int>(ids.size()), ids.data(), points.data());
}

void TouchInput::dispatchKey(EventKeyboard::KeyCode code, bool pressed)
{
    EventKeyboard event(code, pressed);
    dispatch(&event);
}

void TouchInput::dispatchBackKey()
{
    dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
    dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
}

void TouchInput::dispatch(Event* event)
{
    if (_dispatcher) _dispatcher->dispatchEvent(event);
}

// Drops the fingers without telling listeners; cancelAllTouches is the way that sends an event.
void TouchInput::reset()
{
    for (auto& entry : _liveTouches) entry.second->release();
    _liveTouches.clear();
}

} // namespace engine
