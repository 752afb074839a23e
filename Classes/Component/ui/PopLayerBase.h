#pragma once
// The base of the modal popups: counts the popups on stage and keeps the native icon ad hidden while
// any of them is open.

#include "Component/ui/StudioLayer.h"

class PopLayerBase : public StudioLayer {
public:
    // The popups on stage now.
    static int _iPopLayerCount;

    void onEnter() override;
    void onExit() override;

protected:
    PopLayerBase();
    ~PopLayerBase() override;
};
