#include "rewards/VirtualCurrencyLayer.h"

VirtualCurrencyLayer::VirtualCurrencyLayer() = default;

VirtualCurrencyLayer::~VirtualCurrencyLayer() = default;

VirtualCurrencyLayer* VirtualCurrencyLayer::create()
{
    auto* layer = new VirtualCurrencyLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}
