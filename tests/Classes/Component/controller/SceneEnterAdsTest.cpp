// What scene entry asks of the advertising bridge, read on the Java side: a full-screen ad on every
// third counted entry (which the game's switched-off bridge never shows), and no banner during the fade
// to the loading screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/Component/controller/SceneEnterFixture.h"
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "platform/android/JavaTestSupport.h"

namespace {

using engine::Director;
using scene_enter_test::SceneEnterTest;
using testing_support::drainJavaCalls;

class SceneEnterAds : public SceneEnterTest {
protected:
    void SetUp() override
    {
        SceneEnterTest::SetUp();
        if (IsSkipped()) return;
        RVAdsManager::getInstance()->setLumoPrepared(true);
        RVAdsManager::getInstance()->setShowAds(false);
        drainJavaCalls();
    }
    void TearDown() override
    {
        RVAdsManager::getInstance()->setShowAds(false);
        SceneEnterTest::TearDown();
    }

    static int fullScreenRequests()
    {
        std::vector<std::string> calls = drainJavaCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "showInterstitialAds(main)"));
    }
};

TEST_F(SceneEnterAds, EveryThirdCountedEntryRequestsAFullScreenAd)
{
    // On, so that the requests reach the Java side; the game keeps the switch off and so shows nothing.
    RVAdsManager::getInstance()->setShowAds(true);
    startClock(100000);
    // Studio entries count; home and hub entries do not, but ask too while the count stands at a
    // multiple of 3 (the request is checked on every entry).
    struct Step {
        SceneEnter::SceneType type;
        int counter;
        int requests;
    };
    const Step steps[] = {
        {SceneEnter::NailScene, 1, 0},    {SceneEnter::MakeUpScene, 2, 0}, {SceneEnter::MapScene, 2, 0},
        {SceneEnter::DressUpScene, 3, 1}, {SceneEnter::HomeScene, 3, 1},   {SceneEnter::MapScene, 3, 1},
        {SceneEnter::CakeScene, 4, 0},    {SceneEnter::NailScene, 5, 0},   {SceneEnter::MakeUpScene, 6, 1},
        {SceneEnter::CakeScene, 7, 0},    {SceneEnter::CakeScene, 8, 0},   {SceneEnter::CakeScene, 9, 1},
    };
    int number = 0;
    for (const Step& step : steps) {
        enter(step.type);
        ++number;
        EXPECT_EQ(SceneEnter::getInstance()->getCounter(), step.counter) << "entry " << number;
        EXPECT_EQ(fullScreenRequests(), step.requests) << "entry " << number;
    }

    RVAdsManager::getInstance()->setShowAds(false);
    for (int entry = 10; entry <= 12; ++entry) enter(SceneEnter::CakeScene);
    EXPECT_EQ(SceneEnter::getInstance()->getCounter(), 12);
    EXPECT_EQ(fullScreenRequests(), 0) << "switched off, as the game keeps it";
}

TEST_F(SceneEnterAds, TheBannerStaysHiddenDuringTheFadeToTheLoadingScreen)
{
    startClock(100000);
    ASSERT_EQ(NoBannerNode::_iBannerCount, 0);
    enter(SceneEnter::NailScene);
    run(1);
    auto* fade = dynamic_cast<engine::TransitionFade*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    int guards = 0;
    for (engine::Node* child : fade->getChildren()) guards += dynamic_cast<NoBannerNode*>(child) != nullptr;
    EXPECT_EQ(guards, 1) << "one banner-free node on the fade itself";
    const int duringFade = NoBannerNode::_iBannerCount;
    std::vector<std::string> calls = drainJavaCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setBannerAdsVisibility(false)"), calls.end());

    run(65);
    EXPECT_NE(Director::getInstance()->getRunningScene(), fade) << "the fade is over";
    // The loading screen keeps its own; the fade's has gone with the fade.
    EXPECT_EQ(NoBannerNode::_iBannerCount, duringFade - 1);
}

} // namespace
