// The currency bar and the heart level: building the bar keeps the wallet, the level rises when the
// wallet reaches its requirement (paying it), the top level hides the counters, and the flying candy
// counts once it has landed.

#include "rewards/VirtualCurrencyLayer.h"

#include <gtest/gtest.h>

#include "Classes/rewards/RewardsTestStage.h"
#include "SharedConstants.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "rewards/LvManager.h"
#include "rewards/UQCManager.h"

namespace {

// Fixture for tests that set the wallet and the level first and build the bar afterwards, so that
// it is built from known values. Both live in singletons rather than in the bar, which is why the
// helpers for them are static.
class CurrencyBar : public rewards_test::RewardScreenTest {
protected:
    // Removes the bar from the scene before the base fixture starts its own teardown.
    void TearDown() override
    {
        scene()->removeAllChildren();
        RewardScreenTest::TearDown();
    }
    // Returns null when the layer can't be created, so callers assert on the result before using
    // it. The scene owns the bar.
    VirtualCurrencyLayer* make()
    {
        VirtualCurrencyLayer* bar = VirtualCurrencyLayer::create();
        if (bar) scene()->addChild(bar);
        return bar;
    }
    template <class T>
    static T* find(VirtualCurrencyLayer* bar, const char* name)
    {
        return StudioLayer::findViewByName<T>(bar->getRootNode(), name);
    }
    static std::string text(VirtualCurrencyLayer* bar, const char* name)
    {
        return find<engine::ui::Text>(bar, name)->getString();
    }
    static int wallet() { return UQCManager::getInstance()->getTotalVGC(); }
    static void setWallet(int value) { UQCManager::getInstance()->setTotalVGC(value); }
    // Writes the stored key directly, without going through LvManager, so a test can also set a
    // level beyond the last one.
    static void setLevel(int level) { engine::SettingsStore::getInstance()->setIntegerForKey("user_key_level", level); }
};

TEST_F(CurrencyBar, BuildingItKeepsTheWalletAndTheLevel)
{
    setLevel(1);
    setWallet(25);
    VirtualCurrencyLayer* bar = make();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getName(), VirtualCurrencyLayerCommonName);
    // 25 is already more than the 10 that level 1 asks for, so a check made while building would
    // have raised the level.
    EXPECT_EQ(wallet(), 25) << "not emptied, not spent on a level";
    EXPECT_EQ(LvManager::getInstance()->getSavedLevel(), 1);
    EXPECT_EQ(text(bar, "Text_1"), "25");
    EXPECT_EQ(text(bar, "Text_2"), "10");
}

TEST_F(CurrencyBar, TheLevelRisesWhenTheWalletReachesItsRequirement)
{
    LvManager* levels = LvManager::getInstance();
    EXPECT_EQ(levels->getMaxLevel(), 6);
    EXPECT_EQ(levels->getUpgradeHeartNumber(2), 30);
    EXPECT_EQ(levels->getUpgradeHeartNumber(99), 0);
    EXPECT_EQ(levels->getCurrentFansNumber(), 0);
    setLevel(1);
    setWallet(0);
    VirtualCurrencyLayer* bar = make();
    ASSERT_NE(bar, nullptr);
    // 9 of the 10 needed: no new level, and the bar stands at 90 percent.
    bar->addVirtualCurrency(9);
    EXPECT_EQ(levels->getSavedLevel(), 1);
    EXPECT_FLOAT_EQ(find<engine::ui::LoadingBar>(bar, "LoadingBar")->getPercent(), 90.0f);
    // 9 + 4 = 13 passes the 10. The whole wallet is paid, so the 3 left over are not carried into
    // level 2.
    bar->addVirtualCurrency(4);
    EXPECT_EQ(levels->getSavedLevel(), 2);
    EXPECT_EQ(wallet(), 0) << "the new level starts from an empty bar";
    EXPECT_EQ(text(bar, "Text_1"), "0");
    EXPECT_FLOAT_EQ(find<engine::ui::LoadingBar>(bar, "LoadingBar")->getPercent(), 0.0f);
    EXPECT_EQ(text(bar, "Text_2"), "30");
    EXPECT_EQ(levels->getCurrentAchievementName(), "Little Stylist");
    bar->addVirtualCurrency(29);
    EXPECT_EQ(levels->getSavedLevel(), 2);
    bar->addVirtualCurrency(1);
    EXPECT_EQ(levels->getSavedLevel(), 3) << "exactly the requirement is enough";
    EXPECT_EQ(wallet(), 0);
}

TEST_F(CurrencyBar, TheTopLevelIsFullAndHidesItsCounters)
{
    // Above the highest level, 6; getLevel() brings it down to that.
    setLevel(9);
    EXPECT_EQ(LvManager::getInstance()->getLevel(), 6);
    setWallet(500);
    VirtualCurrencyLayer* bar = make();
    ASSERT_NE(bar, nullptr);
    bar->addVirtualCurrency(5);
    EXPECT_EQ(wallet(), 505) << "at the top the wallet keeps growing";
    EXPECT_FLOAT_EQ(find<engine::ui::LoadingBar>(bar, "LoadingBar")->getPercent(), 100.0f);
    for (const char* name : {"Text_1", "Text_2", "tex"}) EXPECT_FALSE(find<engine::Node>(bar, name)->isVisible());
}

TEST_F(CurrencyBar, AFlyingCandyCountsWhenItHasLanded)
{
    // Below the top level, and with a requirement above 5, so the candy's 5 stay in the wallet to
    // be read.
    setLevel(5);
    setWallet(0);
    VirtualCurrencyLayer* bar = make();
    ASSERT_NE(bar, nullptr);
    step(120); // "in" sets the landing point
    // The play count runs on, so only the difference is compared.
    const int before = playCount("sounds/ui/the stars flash.mp3");
    bar->addVirtualCurrencyWithAction(5, engine::Vec2(80, 120), nullptr, false, false, false);
    EXPECT_EQ(playCount("sounds/ui/the stars flash.mp3"), before + 1);
    // The flight is over but the fade is not, and the wallet is credited only after both.
    step(50); // 0.75 s of flight
    EXPECT_EQ(wallet(), 0);
    step(20); // and the fade
    EXPECT_EQ(wallet(), 5);
    EXPECT_EQ(text(bar, "Text_1"), "5");

    // The last argument is now true: the candy flies, but its 7 are not added. The 70 steps match
    // the 50 + 20 that were enough above.
    bar->addVirtualCurrencyWithAction(7, engine::Vec2(80, 120), nullptr, false, false, true);
    step(70);
    EXPECT_EQ(wallet(), 5) << "already counted";
}

} // namespace
