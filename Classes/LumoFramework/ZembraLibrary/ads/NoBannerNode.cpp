#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"

#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"

int NoBannerNode::_iBannerCount = 0;

NoBannerNode* NoBannerNode::create()
{
    auto* node = new NoBannerNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

void NoBannerNode::onEnter()
{
    engine::Node::onEnter();
    ++_iBannerCount;
    updateBannerVisibility();
}

void NoBannerNode::onExit()
{
    --_iBannerCount;
    updateBannerVisibility();
    engine::Node::onExit();
}

void NoBannerNode::updateBannerVisibility()
{
    RVAdsManager::getInstance()->setBannerVisibility(_iBannerCount < 1);
    if (_iBannerCount <= 0) RVAdsManager::getInstance()->showBannerAds();
}
