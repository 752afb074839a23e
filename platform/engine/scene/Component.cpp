/*
 * Supplies the default component, whose init() succeeds and whose update() does nothing.
 */
#include "engine/scene/Component.h"

namespace engine {

Component* Component::create()
{
    return engine::create(new Component());
}

bool Component::init()
{
    return true;
}

void Component::update(float /*dt*/) {}

} // namespace engine
