/*
 * Tracks a finger's positions: the first call sets all three alike, later ones shift current into
 * previous.
 */
#include "engine/events/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& location)
{
    _id = id;
    if (!_placed) {
        _placed = true;
        _startLocation = location;
        _previousLocation = location;
    } else {
        _previousLocation = _location;
    }
    _location = location;
}

} // namespace engine
