#pragma once
// A touch event: one phase for one or more fingers.

#include <vector>

#include "engine/events/Event.h"

namespace engine {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode {
        BEGAN = 0,
        MOVED = 1,
        ENDED = 2,
        CANCELLED = 3,
    };

    EventTouch() : Event(Type::TOUCH) {}
    EventTouch(EventCode code, const std::vector<Touch*>& touches) : Event(Type::TOUCH), _code(code), _touches(touches)
    {}

    EventCode getEventCode() const { return _code; }
    void setEventCode(EventCode code) { _code = code; }
    // The fingers of this phase (not retained: they live at least as long as the dispatch).
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _code = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

} // namespace engine
