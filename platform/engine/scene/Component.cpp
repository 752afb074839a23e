#include "engine/scene/Component.h"

namespace engine {

Component* Component::create()
{
    auto* component = new Component();
    if (component->init()) {
        component->autorelease();
        return component;
    }
    delete component;
    return nullptr;
}

bool Component::init()
{
    return true;
}

void Component::update(float /*dt*/) {}

} // namespace engine
