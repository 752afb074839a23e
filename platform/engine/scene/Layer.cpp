#include "engine/scene/Layer.h"

#include "engine/director/Director.h"

namespace engine {

Layer::Layer()
{
    // Placed by the corner, but scaled and turned around the middle.
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Layer::~Layer() = default;

Layer* Layer::create()
{
    return engine::create(new Layer());
}

bool Layer::init()
{
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
