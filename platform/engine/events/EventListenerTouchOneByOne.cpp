/*
 * Keeps the ids of the touches this listener has claimed, each at most once. claimTouch asks
 * isClaimingTouch first, so a repeated claim adds nothing and one releaseTouch undoes it;
 * releasing an id that was not claimed changes nothing.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne::EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, std::string()) {}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    return engine::autoreleased(new EventListenerTouchOneByOne());
}

bool EventListenerTouchOneByOne::isClaimingTouch(int touchId) const
{
    return std::find(_claimedTouches.begin(), _claimedTouches.end(), touchId) != _claimedTouches.end();
}

void EventListenerTouchOneByOne::claimTouch(int touchId)
{
    if (!isClaimingTouch(touchId)) _claimedTouches.push_back(touchId);
}

void EventListenerTouchOneByOne::releaseTouch(int touchId)
{
    _claimedTouches.erase(std::remove(_claimedTouches.begin(), _claimedTouches.end(), touchId), _claimedTouches.end());
}

} // namespace engine
