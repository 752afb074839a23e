#pragma once
// The on-screen diamond counter. Screens find it by its node name (VirtualCurrencyLayerCommonName).

#include "Component/ui/StudioLayer.h"

class VirtualCurrencyLayer : public StudioLayer {
public:
    // An empty counter, or null.
    static VirtualCurrencyLayer* create();

protected:
    VirtualCurrencyLayer();
    ~VirtualCurrencyLayer() override;
};
