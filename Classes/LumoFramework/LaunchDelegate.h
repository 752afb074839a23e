#pragma once
// The framework's application object: the launch sequence (GL view, frame rate, screen fitting,
// random seed, language and search paths, the logo splash, the first-install time, the advertising
// bridge) and the lifecycle handlers. The game's application derives from it and supplies only the
// design size and the HD switch.

#include "engine/app/Application.h"
#include "engine/base/Geometry.h"

namespace lumoFramework {

class LaunchDelegate : public engine::Application {
public:
    ~LaunchDelegate() override;

    // Runs the launch sequence; the splash then hands over to the home scene.
    bool applicationDidFinishLaunching() override;
    // The frame loop stops in the background and starts again in the foreground; nothing else changes.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // RGBA 8888, depth 24, stencil 8.
    void initGLContextAttrs() override;

    // The size the screens are designed for, points.
    virtual engine::Size initDesignSize() = 0;
    // Whether iPad-sized frames use the doubled (HD) resolution type.
    virtual bool isEnableHDDisplay() = 0;

protected:
    LaunchDelegate();

    // Computes the screen globals from the GL view's frame and sets its design resolution to the
    // visible area with the no-border policy.
    void _initialLumoResolution();
};

} // namespace lumoFramework
