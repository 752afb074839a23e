#pragma once
// One finger on the screen, from the moment it goes down until it is lifted.
// Locations are GL points of the design resolution, origin bottom-left.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;

    // The first call places the finger (start, previous and current alike); later calls move it.
    void setTouchInfo(int id, const Vec2& location);

    int getID() const { return _id; }
    Vec2 getLocation() const { return _location; }
    // Where the finger was at the event before this one.
    Vec2 getPreviousLocation() const { return _previousLocation; }
    // Where the finger went down.
    Vec2 getStartLocation() const { return _startLocation; }
    // Movement since the previous event.
    Vec2 getDelta() const { return _location - _previousLocation; }
    // The view reports GL points already, so these equal the plain locations.
    Vec2 getLocationInView() const { return _location; }
    Vec2 getPreviousLocationInView() const { return _previousLocation; }
    Vec2 getStartLocationInView() const { return _startLocation; }

private:
    int _id = 0;
    bool _placed = false;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
};

} // namespace engine
