/*
 * Puts a node at a stored position in one update; the progress value plays no part.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position)
{
    return engine::autoreleased(new Place(position));
}

Place* Place::clone() const
{
    return create(_position);
}

void Place::update(float)
{
    if (_target) _target->setPosition(_position);
}

} // namespace engine
