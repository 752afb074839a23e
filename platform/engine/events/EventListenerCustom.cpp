/*
 * Builds custom-event listeners, passing the event name to the base class as the key and keeping
 * the callback in onEvent.
 */
#include "engine/events/EventListenerCustom.h"

#include "engine/base/Log.h"

namespace engine {

EventListenerCustom::EventListenerCustom(const std::string& eventName, const Callback& callback)
    : EventListener(Type::CUSTOM, eventName), onEvent(callback)
{}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const Callback& callback)
{
    // An empty name yields null, which addCustomEventListener passes on.
    if (eventName.empty()) {
        log("EventListenerCustom: a custom listener needs an event name");
        return nullptr;
    }
    return engine::autoreleased(new EventListenerCustom(eventName, callback));
}

} // namespace engine
