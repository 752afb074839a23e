#include "nail/NailPhotoLayer.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

NailPhotoLayer* NailPhotoLayer::show(std::vector<NailItem*> nails, engine::Node* parent)
{
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    if (!parent) return nullptr;
    NailPhotoLayer* layer = create(nails);
    if (layer) parent->addChild(layer);
    return layer;
}

NailPhotoLayer* NailPhotoLayer::create(const std::vector<NailItem*>& nails)
{
    return engine::create(new NailPhotoLayer(), nails);
}

bool NailPhotoLayer::init(const std::vector<NailItem*>& nails)
{
    if (!Layer::init()) return false;
    m_vNails = nails;
    return true;
}
