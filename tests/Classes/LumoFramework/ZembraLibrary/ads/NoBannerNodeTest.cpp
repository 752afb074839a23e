/*
 * Checks that nodes on stage keep the banner hidden by counting themselves in and out, and that
 * the last one to leave brings it back. The evidence is the list of Java calls, drained after each
 * step so that each expectation covers only the latest change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "engine/base/AutoreleasePool.h"
#include "platform/android/JavaTestSupport.h"

using namespace testing_support;

TEST(NoBannerNode, TheBannerStaysHiddenWhileAnyNodeIsOnStage)
{
    RVAdsManager::getInstance()->setShowAds(false);
    engine::Node* stage = engine::Node::create();
    stage->retain();
    // Enters the stage by hand, as no director runs it here; children added afterwards enter at
    // once and are counted.
    stage->onEnter();
    NoBannerNode* first = NoBannerNode::create();
    NoBannerNode* second = NoBannerNode::create();
    NoBannerNode* never = NoBannerNode::create();
    ASSERT_TRUE(first && second && never);
    drainJavaCalls();

    stage->addChild(first);
    EXPECT_EQ(NoBannerNode::_iBannerCount, 1);
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{"setBannerAdsVisibility(false)"});

    stage->addChild(second);
    // One node is still on stage, so leaving hides the banner again instead of showing it.
    first->removeFromParent();
    EXPECT_EQ(NoBannerNode::_iBannerCount, 1);
    EXPECT_EQ(drainJavaCalls(),
              (std::vector<std::string>{"setBannerAdsVisibility(false)", "setBannerAdsVisibility(false)"}))
        << "still hidden and no banner asked for";

    second->removeFromParent();
    EXPECT_EQ(NoBannerNode::_iBannerCount, 0);
    // Made visible and asked for again, which the switch turns into hiding and nothing.
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{"setBannerAdsVisibility(false)"});

    // With ads switched on, the last departure makes the banner visible and then requests it.
    RVAdsManager::getInstance()->setShowAds(true);
    stage->addChild(second);
    second->removeFromParent();
    EXPECT_EQ(drainJavaCalls(), (std::vector<std::string>{"setBannerAdsVisibility(false)",
                                                          "setBannerAdsVisibility(true)", "showBannerAds()"}));
    EXPECT_EQ(NoBannerNode::_iBannerCount, 0) << "the node never added changed nothing";
    RVAdsManager::getInstance()->setShowAds(false);

    stage->onExit();
    stage->release();
    // Drained last, after the final use of the nodes.
    engine::AutoreleasePool::getInstance().drain();
}
