#include "LumoFramework/LaunchDelegate.h"

#include <cmath>

#include "Component/helper/LmHelper.h"
#include "Component/ui/DefaultScene.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "Scene/HomeScene.h"
#include "depends/component/data/GameData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/GLContextAttrs.h"
#include "engine/scene/Scene.h"

namespace lumoFramework {

namespace {

const char* const kGLViewName = "lumoGL";
const char* const kFirstInstallTimeKey = "first install game time key";
// The frame side of the notched phone whose layouts need their own offsets, pixels.
const float kNotchedPhoneSide = 2436.0f;
// iPad frames this large take the doubled resolution type, pixels.
const float kHDFrameSide = 2048.0f;

// The splash's ending: the home screen, directly, with no loading screen in between.
void launchToHomeScene()
{
    engine::Director::getInstance()->replaceScene(HomeScene::createScene());
}

} // namespace

LaunchDelegate::LaunchDelegate() = default;

LaunchDelegate::~LaunchDelegate() = default;

bool LaunchDelegate::applicationDidFinishLaunching()
{
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create(kGLViewName));
    director->setAnimationInterval(1.0f / 60.0f);
    _initialLumoResolution();
    engine::seedRandom48(static_cast<long>(engine::currentTimeSeconds()));

    Localization::getInstance()->setSearchPaths({"/csbFile", "/content", "/miniGame"});

    director->runWithScene(DefaultScene::sceneWithDelegate(launchToHomeScene));

    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    if (settings->getStringForKey(kFirstInstallTimeKey, "0") == "0") {
        settings->setStringForKey(kFirstInstallTimeKey, LmHelper::currentTimeMillisString());
        settings->flush();
    }
    GameData::getInstance()->setLaunchTime(static_cast<long>(LmHelper::currentTimeMillis() / 1000));

    RVAdsManager::getInstance()->setLumoPrepared(true);
    RVAdsManager::getInstance()->setShowAds(false);
    return true;
}

void LaunchDelegate::applicationDidEnterBackground()
{
    engine::Director::getInstance()->stopAnimation();
}

void LaunchDelegate::applicationWillEnterForeground()
{
    engine::Director::getInstance()->startAnimation();
}

void LaunchDelegate::initGLContextAttrs()
{
    engine::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    engine::setGLContextAttrs(attrs);
}

void LaunchDelegate::_initialLumoResolution()
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    engine::Size frame = view ? view->getFrameSize() : engine::Size();
    float w = frame.width;
    float h = frame.height;
    if (h == kNotchedPhoneSide || w == kNotchedPhoneSide) IPHONE_X = true;
    if (isEnableHDDisplay()) {
        if (getTargetPlatform() == engine::TargetPlatform::IPad) {
            if (w >= kHDFrameSide || h >= kHDFrameSide) RESOLUTION_TYPE = 1;
        } else {
            RESOLUTION_TYPE = 0;
        }
    }
    DESIGN_SIZE = initDesignSize();
    engine::Size design = LFSize(DESIGN_SIZE);
    // A view without a frame yet (or an empty design) has nothing to fit: the ratios would divide by zero.
    if (!view || w <= 0.0f || h <= 0.0f || design.width <= 0.0f || design.height <= 0.0f) {
        engine::log("LaunchDelegate: no frame to fit the design to (%.0f x %.0f)", w, h);
        return;
    }

    float sx = w / design.width;
    float sy = h / design.height;
    DESIGN_SCALE = sx > sy ? sy : sx;
    BAC_SCALE = sx > sy ? sx : sy;
    SCREEN_SIZE = engine::Size(w / DESIGN_SCALE, h / DESIGN_SCALE);
    // SCREEN_SIZE has the frame's aspect ratio, so no-border crops nothing.
    view->setDesignResolutionSize(SCREEN_SIZE.width, SCREEN_SIZE.height, engine::ResolutionPolicy::NO_BORDER);
    DESIGN_OFFSET.width = static_cast<float>(std::fabs(static_cast<double>(SCREEN_SIZE.width) - design.width) * 0.5);
    DESIGN_OFFSET.height = static_cast<float>(std::fabs(static_cast<double>(SCREEN_SIZE.height) - design.height) * 0.5);
    // Layouts place HD nodes by the halved size; the view keeps the full one.
    if (RESOLUTION_TYPE == 1) SCREEN_SIZE = engine::Size(SCREEN_SIZE.width * 0.5f, SCREEN_SIZE.height * 0.5f);
}

} // namespace lumoFramework
