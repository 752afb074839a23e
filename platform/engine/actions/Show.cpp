/*
 * Makes its target visible in one step, whatever the progress value; the reverse is a Hide action.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create()
{
    return engine::autoreleased(new Show());
}

Show* Show::clone() const
{
    return create();
}

ActionInstant* Show::reverse() const
{
    return Hide::create();
}

void Show::update(float)
{
    if (_target) _target->setVisible(true);
}

} // namespace engine
