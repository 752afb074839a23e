#pragma once
// More games and the offer wall of the Java side. Offer-wall rewards reach the listeners on the Java
// thread that reported them; a listener re-posts its work to the GL thread.

#include "LumoFramework/ZembraLibrary/moregame/ZBMoreGameDelegate.h"
#include "LumoFramework/ZembraLibrary/utils/DelegateManager.h"

class RVMGManager : public DelegateManager<ZBMoreGameDelegate> {
public:
    // Built on first use, destroyed at exit.
    static RVMGManager* getInstance();

    bool hasMoreGame();
    void showMoreGame();
    bool hasIntegralWall();
    void showIntegralWall();
    // The icon is always 60 x 60; the last two arguments are not used.
    void showMoreGameIcon(int x, int y, int width, int height);
    void hideMoreGameIcon();
    bool hasMoreGameIcon();
    void clickMoreGameIcon() {}
    void activeIntegralWallReward() {}

private:
    RVMGManager() = default;
};
