#pragma once
// The game's application object: the framework's launch with the 640 x 960 portrait design and no HD.

#include "LumoFramework/LaunchDelegate.h"

class GameLaunchDelegate : public lumoFramework::LaunchDelegate {
public:
    GameLaunchDelegate();
    ~GameLaunchDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    engine::Size initDesignSize() override;
    bool isEnableHDDisplay() override;
};
