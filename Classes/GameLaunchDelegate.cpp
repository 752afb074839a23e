#include "GameLaunchDelegate.h"

#include <jni.h>

#include "android/AndroidLog.h"
#include "android/Startup.h"
#include "engine/base/Log.h"
#include "nail/NailPhotoLayer.h"

namespace {

// Width by height, portrait.
const engine::Size kDesignSize(640.0f, 960.0f);

} // namespace

GameLaunchDelegate::GameLaunchDelegate() = default;

GameLaunchDelegate::~GameLaunchDelegate() = default;

bool GameLaunchDelegate::applicationDidFinishLaunching()
{
    // No album is open yet: any rendered nails in the writable folder are a killed run's.
    NailPhotoLayer::removeRenderedNailsOfEarlierRuns();
    LaunchDelegate::applicationDidFinishLaunching();
    return true;
}

void GameLaunchDelegate::applicationDidEnterBackground()
{
    LaunchDelegate::applicationDidEnterBackground();
}

void GameLaunchDelegate::applicationWillEnterForeground()
{
    engine::log("LaunchDelegate::applicationWillEnterForeground();");
    LaunchDelegate::applicationWillEnterForeground();
}

engine::Size GameLaunchDelegate::initDesignSize()
{
    return kDesignSize;
}

bool GameLaunchDelegate::isEnableHDDisplay()
{
    return false;
}

// The Java activity enters here once; the application object lives for the process and registers
// itself with the engine as it is built.
void engineStartup(JNIEnv* env)
{
    __android_log_print(ANDROID_LOG_DEBUG, "main", "%s", __func__);
    new GameLaunchDelegate();
}
