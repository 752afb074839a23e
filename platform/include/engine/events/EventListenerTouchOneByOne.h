#pragma once
// Hears one finger at a time: a listener claims a finger by answering true in began, and then hears
// that finger's moves and its end; a swallowing claimant hides the finger from the listeners after it.

#include <functional>
#include <vector>

#include "engine/events/EventListener.h"

namespace engine {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    using TouchBeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;

    static EventListenerTouchOneByOne* create();

    // Read again after onTouchBegan returns, so began may switch it for the finger it is handling.
    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }
    // Whether this listener claimed the finger with the id and still holds it.
    bool isClaimingTouch(int touchId) const;

    // True claims the finger; an unset began claims nothing.
    TouchBeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

protected:
    EventListenerTouchOneByOne();

private:
    friend class EventDispatcher;

    void claimTouch(int touchId);
    void releaseTouch(int touchId);
    void releaseAllTouches() { _claimedTouches.clear(); }

    bool _swallowTouches = false;
    std::vector<int> _claimedTouches;
};

} // namespace engine
