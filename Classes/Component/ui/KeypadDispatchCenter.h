#pragma once
// Offers the Android back key to the screens on stage, newest first, until one handles it.

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace engine {
class EventListenerKeyboard;
}

class KeypadDispatchCenter : public engine::Ref {
public:
    // Made on first use (the first screen to come on stage), never freed.
    static KeypadDispatchCenter* getInstance();
    ~KeypadDispatchCenter() override;

    // Appends the screen (again, when it is already there) and holds a reference on it.
    void addDelegate(engine::Ref* screen);
    // Drops the first entry of the screen, if any.
    void removeDelegate(engine::Ref* screen);

    // Asks the screens from the newest to the oldest until one returns true.
    virtual void keyBackClicked();
    virtual void keyMenuClicked();

    // The screens registered now, oldest first.
    const engine::Vector<engine::Ref*>& getDelegates() const { return m_delegates; }

private:
    KeypadDispatchCenter();
    KeypadDispatchCenter(const KeypadDispatchCenter&) = delete;
    KeypadDispatchCenter& operator=(const KeypadDispatchCenter&) = delete;

    // Registers the key listener again when the dispatcher has dropped it (a reset of the director).
    void listenToKeys();

    engine::Vector<engine::Ref*> m_delegates;
    engine::EventListenerKeyboard* m_pKeyListener = nullptr;
};
