/*
 * Builds the loading screen and plays its layout on top of a fully transparent backdrop. The
 * layout lives from onEnter to onExit: it is loaded hidden on entering, shown and animated once
 * the enter transition is over, and removed on leaving, when the native ad asked for on entering
 * is hidden too. The base class supplies the loading state and the ad handling, so its onEnter
 * runs before this class's work and its onExit after it.
 */
#include "Component/controller/LoadingLayer.h"

#include "Component/ui/StudioLayer.h"
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"

namespace {

// The native ad's corner while loading, and its placement.
const int kNativeAdX = 20;
const int kNativeAdY = 320;
const char* const kNativeAdPlace = "main";

} // namespace

const char* const LoadingLayer::kLayoutFile = "loading.csb";
const char* const LoadingLayer::kInAnimation = "in";
const char* const LoadingLayer::kStandbyAnimation = "standby";

LoadingLayer::LoadingLayer() = default;

LoadingLayer::~LoadingLayer() = default;

LoadingLayer* LoadingLayer::createWithName(int n)
{
    return engine::createWith(new LoadingLayer(), &LoadingLayer::initWithName, n);
}

bool LoadingLayer::init()
{
    if (!LoadingLayerBase::init()) return false;
    addChild(NoBannerNode::create());
    return true;
}

bool LoadingLayer::initWithName(int)
{
    if (!LoadingLayerBase::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::LayerColor* backdrop =
        engine::LayerColor::create(engine::Color4B(255, 208, 234, 0), visible.width, visible.height);
    backdrop->setIgnoreAnchorPointForPosition(false);
    backdrop->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The position is the centre of the visible area: 960 x 640 at origin (0, 0) gives (480, 320),
    // and with the centred anchor the backdrop covers the area exactly.
    backdrop->setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
    addChild(backdrop);
    addChild(NoBannerNode::create());
    return true;
}

void LoadingLayer::onEnter()
{
    LoadingLayerBase::onEnter();
    RVAdsManager* ads = RVAdsManager::getInstance();
    ads->showNativeAds(kNativeAdX, kNativeAdY, kNativeAdPlace);
    ads->hideNativeIconAd();
    // A layout still held from an earlier entry is taken out first, so the layer carries one at a
    // time.
    if (m_pLoadingLayout) m_pLoadingLayout->removeFromParent();
    m_pLoadingLayout = StudioLayer::createWithCSB(kLayoutFile);
    if (!m_pLoadingLayout) return;
    m_pLoadingLayout->setVisible(false);
    addChild(m_pLoadingLayout);
}

void LoadingLayer::onEnterTransitionDidFinish()
{
    if (!m_pLoadingLayout) return;
    m_pLoadingLayout->setVisible(true);
    engine::editor::Timeline* timeline = m_pLoadingLayout->getActionTimeLine();
    if (!timeline) {
        engine::log("LoadingLayer: %s has no timeline", kLayoutFile);
        return;
    }
    // The callback removes itself first; left in place it would fire again during the standby loop
    // and restart it.
    timeline->setLastFrameCallFunc([timeline] {
        timeline->clearLastFrameCallFunc();
        timeline->play(kStandbyAnimation, true);
    });
    // Without its opening the screen goes straight to the waiting loop.
    if (!timeline->play(kInAnimation, false)) {
        timeline->clearLastFrameCallFunc();
        timeline->play(kStandbyAnimation, true);
    }
}

void LoadingLayer::onExitTransitionDidStart() {}

void LoadingLayer::onExit()
{
    if (m_pLoadingLayout) {
        m_pLoadingLayout->removeFromParent();
        m_pLoadingLayout = nullptr;
    }
    RVAdsManager::getInstance()->hideNativeAds();
    LoadingLayerBase::onExit();
}
