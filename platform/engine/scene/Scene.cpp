/*
 * Sets up a scene node with a middle anchor that is ignored for positioning; init() takes the
 * window size from Director and shares initWithSize() with createWithSize(), failing when
 * Node::init() fails.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene::Scene()
{
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Scene::~Scene() = default;

Scene* Scene::create()
{
    return engine::create(new Scene());
}

Scene* Scene::createWithSize(const Size& size)
{
    return engine::createWith(new Scene(), &Scene::initWithSize, size);
}

bool Scene::init()
{
    return initWithSize(Director::getInstance()->getWinSize());
}

bool Scene::initWithSize(const Size& size)
{
    if (!Node::init()) return false;
    setContentSize(size);
    return true;
}

} // namespace engine
