/*
 * Flips a node's visibility; a second flip undoes the first, so the reverse is simply another
 * toggle.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create()
{
    return engine::autoreleased(new ToggleVisibility());
}

ToggleVisibility* ToggleVisibility::clone() const
{
    return create();
}

ToggleVisibility* ToggleVisibility::reverse() const
{
    return create();
}

void ToggleVisibility::update(float)
{
    // Every call flips again, so one run must bring exactly one update.
    if (_target) _target->setVisible(!_target->isVisible());
}

} // namespace engine
