#pragma once
// An empty node that keeps the advertising banner hidden while any instance of it is on stage.

#include "engine/scene/Node.h"

class NoBannerNode : public engine::Node {
public:
    static NoBannerNode* create();

    void onEnter() override;
    void onExit() override;

    // Hides the banner while the count is above 0, else shows and requests it again.
    static void updateBannerVisibility();

    // The instances on stage now.
    static int _iBannerCount;
};
