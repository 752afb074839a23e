/*
 * Makes a node invisible on any update, whatever the progress value; the reverse is a Show action.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create()
{
    return engine::autoreleased(new Hide());
}

Hide* Hide::clone() const
{
    return create();
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

void Hide::update(float)
{
    if (_target) _target->setVisible(false);
}

} // namespace engine
