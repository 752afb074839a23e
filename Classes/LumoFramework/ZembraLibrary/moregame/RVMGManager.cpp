/*
 * Forwards more-games and offer-wall calls to ZBMoreGameKavroJNI and spreads the rewards that come
 * back to the registered listeners.
 */
#include "LumoFramework/ZembraLibrary/moregame/RVMGManager.h"

#include <string>

#include "LumoFramework/ZembraLibrary/moregame/ZBMoreGameKavroJNI.h"

RVMGManager* RVMGManager::getInstance()
{
    static RVMGManager instance;
    return &instance;
}

bool RVMGManager::hasMoreGame()
{
    return ZBMoreGameKavroJNI::getInstance()->hasMoreGame();
}

void RVMGManager::showMoreGame()
{
    ZBMoreGameKavroJNI::getInstance()->showMoreGame();
}

bool RVMGManager::hasIntegralWall()
{
    return ZBMoreGameKavroJNI::getInstance()->hasIntegralWall();
}

void RVMGManager::showIntegralWall()
{
    // The bridge keeps this lambda after the call returns, so it captures nothing and finds the
    // manager through getInstance. A reward of 25 reaches the listeners as the text "25".
    ZBMoreGameKavroJNI::getInstance()->showIntegralWall([](int amount) {
        RVMGManager::getInstance()->dispatchDelegateEvent(&ZBMoreGameDelegate::onIntegralWallReward,
                                                          std::to_string(amount));
    });
}

void RVMGManager::showMoreGameIcon(int x, int y, int width, int height)
{
    // A call with (10, 20, 100, 80) is passed on as (10, 20, 60, 60).
    ZBMoreGameKavroJNI::getInstance()->showMoreGameIcon(x, y, 60, 60);
}

void RVMGManager::hideMoreGameIcon()
{
    ZBMoreGameKavroJNI::getInstance()->hideMoreGameIcon();
}

bool RVMGManager::hasMoreGameIcon()
{
    return ZBMoreGameKavroJNI::getInstance()->hasMoreGameIcon();
}
