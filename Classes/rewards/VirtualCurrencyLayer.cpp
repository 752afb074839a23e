#include "rewards/VirtualCurrencyLayer.h"

VirtualCurrencyLayer::VirtualCurrencyLayer() = default;

VirtualCurrencyLayer::~VirtualCurrencyLayer() = default;

VirtualCurrencyLayer* VirtualCurrencyLayer::create()
{
    return engine::create(new VirtualCurrencyLayer());
}
