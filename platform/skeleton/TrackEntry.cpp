/*
 * Turns the entry's running time into its animation's local time, or 0 without an animation.
 */
#include "skeleton/TrackEntry.h"

#include "skeleton/Animation.h"

namespace engine::skeleton {

float TrackEntry::getAnimationTime() const
{
    return _animation ? _animation->getLocalTime(_time, _loop) : 0.0f;
}

} // namespace engine::skeleton
