#pragma once
// Hears the custom events of one name.

#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace engine {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    // Null (logged) for an empty name.
    static EventListenerCustom* create(const std::string& eventName, const Callback& callback);

    const std::string& getEventName() const { return getListenerKey(); }

    Callback onEvent;

protected:
    EventListenerCustom(const std::string& eventName, const Callback& callback);
};

} // namespace engine
