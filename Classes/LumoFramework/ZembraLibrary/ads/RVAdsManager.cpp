/*
 * Passes the game's advertising requests on to RVAdsManagerJNI and holds back the gated ones while
 * m_bShowAds is false. The switch is read at each call, so turning it off does not by itself take
 * down an ad already on screen; that needs a hide or remove call, and those pass whatever the
 * switch says. Java's reports do not run through these methods: RVAdsManagerJNI hands them to the
 * listeners and function members of this object.
 */
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"

#include "LumoFramework/ZembraLibrary/ads/RVAdsManagerJNI.h"
#include "engine/base/Log.h"

RVAdsManager* RVAdsManager::getInstance()
{
    static RVAdsManager* instance = new RVAdsManager();
    return instance;
}

void RVAdsManager::setLumoPrepared(bool prepared)
{
    RVAdsManagerJNI::getInstance()->setLumoPrepared(prepared);
}

void RVAdsManager::preload()
{
    engine::log(" RVAdsManager --------------------> preload");
    RVAdsManagerJNI::getInstance()->preload();
}

void RVAdsManager::showBannerAds()
{
    if (m_bShowAds) RVAdsManagerJNI::getInstance()->showBannerAds();
}

void RVAdsManager::showFullAds(const char* place)
{
    if (m_bShowAds) RVAdsManagerJNI::getInstance()->showInterstitialAds(place);
}

void RVAdsManager::showCrosspromoAds()
{
    if (m_bShowAds) RVAdsManagerJNI::getInstance()->showCrosspromoAds();
}

bool RVAdsManager::showRewardAds()
{
    // The result says nothing about the reward, which is reported separately through
    // onAdsRewarded.
    return m_bShowAds && RVAdsManagerJNI::getInstance()->showRewardedAds();
}

void RVAdsManager::showExit(std::function<void(bool)> onResult)
{
    // The function is handed over to RVAdsManagerJNI, which stores it and calls it when Java
    // reports the answer.
    RVAdsManagerJNI::getInstance()->showExit(std::move(onResult));
}

void RVAdsManager::setBannerVisibility(bool visible)
{
    // With the switch off even a request for true sends false, so a NoBannerNode leaving the stage
    // cannot bring the banner back.
    RVAdsManagerJNI::getInstance()->setVisible(m_bShowAds && visible);
}

void RVAdsManager::setLayout(LAYOUT_TYPE layout)
{
    RVAdsManagerJNI::getInstance()->setLayout(static_cast<int>(layout));
}

void RVAdsManager::setAdsActive(bool active)
{
    RVAdsManagerJNI::getInstance()->setAdsActive(active);
}

void RVAdsManager::removeBannerAds()
{
    RVAdsManagerJNI::getInstance()->removeBannerAds();
}

bool RVAdsManager::isRewardAvailable()
{
    return RVAdsManagerJNI::getInstance()->isRewardAvailable();
}

void RVAdsManager::setDebugMode(bool debug)
{
    RVAdsManagerJNI::getInstance()->setDebugMode(debug);
}

void RVAdsManager::showNativeAds(int x, int y, const char* place)
{
    if (m_bShowAds) RVAdsManagerJNI::getInstance()->showNativeAds(x, y, 600, 640, place);
}

void RVAdsManager::hideNativeAds()
{
    RVAdsManagerJNI::getInstance()->hideNativeAds();
}

bool RVAdsManager::needShowAdsTips()
{
    return RVAdsManagerJNI::getInstance()->needShowAdsTips();
}

bool RVAdsManager::isAdsVersionPack()
{
    return RVAdsManagerJNI::getInstance()->isAdsVersionPack();
}

void RVAdsManager::showNativeIconAd(int a, int b, int c, int d)
{
    RVAdsManagerJNI::getInstance()->showNativeIconAd(a, b, c, d);
}

void RVAdsManager::hideNativeIconAd()
{
    RVAdsManagerJNI::getInstance()->hideNativeIconAd();
}

bool RVAdsManager::hasNativeAd(const char* place)
{
    // Asked even with the switch off, so true does not mean that showNativeAds will pass its
    // request on.
    return RVAdsManagerJNI::getInstance()->hasNativeAd(place);
}
