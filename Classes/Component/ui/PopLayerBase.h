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

    // Plays the layout's animation once and leaves the parent at its last frame (at once without a
    // timeline); the timeline's last-frame callback is replaced.
    void removeAfterAnimation(const std::string& animation);
};
