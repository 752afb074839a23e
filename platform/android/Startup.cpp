#include "android/Startup.h"

#include "engine/app/Application.h"
#include "engine/base/Log.h"

namespace android {

namespace {

struct StartupState {
    ApplicationFactory factory;
    bool started = false;
    bool launched = false;
    bool paused = false;
};

StartupState& state()
{
    static StartupState s;
    return s;
}

} // namespace

void setApplicationFactory(ApplicationFactory factory)
{
    state().factory = std::move(factory);
}

bool startApplication(JNIEnv* env, const std::function<void()>& createView)
{
    StartupState& s = state();
    // The activity may be created again (a rotation, a return from the background): one application per process.
    if (s.started) return s.launched;
    if (!s.factory) {
        engine::log("startApplication: no application factory registered");
        return false;
    }
    s.started = true;
    s.factory(env);
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        engine::log("startApplication: the factory created no application");
        return false;
    }
    app->initGLContextAttrs();
    if (createView) createView();
    s.launched = app->applicationDidFinishLaunching();
    if (!s.launched) engine::log("startApplication: applicationDidFinishLaunching failed");
    return s.launched;
}

bool isApplicationStarted()
{
    return state().started;
}

void onPause()
{
    StartupState& s = state();
    engine::Application* app = engine::Application::getInstance();
    // The activity reports pause twice when the screen locks while it is already in the background.
    if (!s.started || s.paused || !app) return;
    s.paused = true;
    app->applicationDidEnterBackground();
}

void onResume()
{
    StartupState& s = state();
    engine::Application* app = engine::Application::getInstance();
    if (!s.started || !s.paused || !app) return;
    s.paused = false;
    app->applicationWillEnterForeground();
}

void resetStartup()
{
    state() = StartupState();
}

} // namespace android
