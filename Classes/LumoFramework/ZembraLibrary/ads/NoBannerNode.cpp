/*
 * Drives the banner from a static count that onEnter raises and onExit lowers, so overlapping
 * instances do not bring it back too early.
 */
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"

#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"

int NoBannerNode::_iBannerCount = 0;

NoBannerNode* NoBannerNode::create()
{
    return engine::create(new NoBannerNode());
}

void NoBannerNode::onEnter()
{
    engine::Node::onEnter();
    ++_iBannerCount;
    updateBannerVisibility();
}

void NoBannerNode::onExit()
{
    // With two instances on stage, the first exit leaves 1 and the banner stays hidden.
    --_iBannerCount;
    updateBannerVisibility();
    engine::Node::onExit();
}

void NoBannerNode::updateBannerVisibility()
{
    RVAdsManager::getInstance()->setBannerVisibility(_iBannerCount < 1);
    if (_iBannerCount <= 0) RVAdsManager::getInstance()->showBannerAds();
}
