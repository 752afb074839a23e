#pragma once
// A key going down or coming up. Android's back key is KEY_BACK (6); the desktop maps Escape and
// Backspace to it.

#include "engine/events/Event.h"

namespace engine {

class EventKeyboard : public Event {
public:
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_BACK = 6,
        KEY_MENU = 7,
        KEY_ENTER = 8,
        KEY_SPACE = 9,
        KEY_LEFT_ARROW = 10,
        KEY_RIGHT_ARROW = 11,
        KEY_UP_ARROW = 12,
        KEY_DOWN_ARROW = 13,
    };

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), _keyCode(code), _pressed(pressed) {}

    KeyCode getKeyCode() const { return _keyCode; }
    // True for the press, false for the release.
    bool isPressed() const { return _pressed; }

private:
    KeyCode _keyCode;
    bool _pressed;
};

} // namespace engine
