#include "nail/StorageLayer.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

StorageLayer* StorageLayer::show(ItemType type, std::vector<NailItem*> nails, engine::Node* parent)
{
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    if (!parent) return nullptr;
    StorageLayer* layer = create(type, nails);
    if (layer) parent->addChild(layer);
    return layer;
}

StorageLayer* StorageLayer::create(ItemType type, const std::vector<NailItem*>& nails)
{
    return engine::create(new StorageLayer(), type, nails);
}

bool StorageLayer::init(ItemType type, const std::vector<NailItem*>& nails)
{
    if (!Layer::init()) return false;
    m_eType = type;
    m_vNails = nails;
    return true;
}
