/*
 * Creates autoreleased keyboard listeners; a caller that keeps one must retain it.
 */
#include "engine/events/EventListenerKeyboard.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create()
{
    return engine::autoreleased(new EventListenerKeyboard());
}

} // namespace engine
