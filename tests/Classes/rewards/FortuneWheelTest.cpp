// The lucky wheel: the weighted draw against its weights, one free spin per 86400 s and paid spins at
// 30 diamonds, the 6 s turn stopping on the drawn sector, and a prize paid once per tap.

#include "rewards/FortuneWheel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Classes/rewards/RewardsTestStage.h"
#include "engine/base/Clock.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/UQCManager.h"
#include "rewards/Weight.h"

namespace {

using rewards_test::kNoonSeconds;
using TouchType = engine::ui::Widget::TouchEventType;

// Draws with a fixed seed and compares how often each sector comes up with its weight; the weights
// add up to 100, so each one is a percentage.
TEST(WeightedDraw, ManySeededDrawsFollowTheWeights)
{
    const std::vector<int>& weights = FortuneWheel::getWeights();
    ASSERT_EQ(weights, (std::vector<int>{10, 12, 52, 3, 6, 17}));
    engine::seedRandom48(20261227);
    const int draws = 100000;
    std::vector<int> counts(weights.size(), 0);
    for (int i = 0; i < draws; ++i) {
        const int index = Weight::GetWeightIndex(weights);
        // The range is asserted before the index is used, since a wrong one would write outside
        // the counts.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 6);
        ++counts[index];
    }
    for (size_t i = 0; i < weights.size(); ++i) {
        // Five standard deviations of a binomial count: the fixed seed makes it exact either way.
        const double p = weights[i] / 100.0;
        // For weight 52 the standard deviation is sqrt(100000 * 0.52 * 0.48), about 158, so the
        // count may lie within 790 of 52000. For weight 3 it is about 54, which allows 270 around
        // 3000.
        const double sd = std::sqrt(draws * p * (1 - p));
        EXPECT_NEAR(counts[i], draws * p, 5 * sd) << "sector " << i;
    }
}

TEST(WeightedDraw, EmptyZeroAndNegativeWeights)
{
    engine::seedRandom48(7);
    EXPECT_EQ(Weight::GetWeightIndex(std::vector<int>{}), -1);
    EXPECT_EQ(Weight::GetWeightIndex(std::vector<int>{0, 0}), -1) << "no total, no modulo by zero";
    // Only index 1 has a positive weight. Zero and negative entries must never be drawn, wherever
    // they stand in the list.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(Weight::GetWeightIndex(std::vector<int>{0, 5, 0, -3}), 1);
}

TEST(WheelTime, CountDownText)
{
    EXPECT_EQ(FortuneWheel::getTimeString(86399), "23:59:59");
    // Hours do not wrap to 00 at a full day; this is the text shown right after the free spin.
    EXPECT_EQ(FortuneWheel::getTimeString(86400), "24:00:00");
    EXPECT_EQ(FortuneWheel::getTimeString(0), "00:00:00");
    // 3725 = 1 * 3600 + 2 * 60 + 5.
    EXPECT_EQ(FortuneWheel::getTimeString(3725), "01:02:05");
}

class LuckyWheel : public rewards_test::RewardScreenTest {
protected:
    void TearDown() override
    {
        // The wheel's callback points at this fixture, so wheels left on the scene are removed
        // before the fixture goes.
        scene()->removeAllChildren();
        RewardScreenTest::TearDown();
    }
    FortuneWheel* open()
    {
        // The callback counts spins as they start: the count is already 1 right after the click,
        // before the wheel has turned.
        FortuneWheel* wheel = FortuneWheel::show([this] { ++_spins; });
        step(30); // "in"
        return wheel;
    }
    // Calls the handler directly, so a disabled button is clicked too. The ASSERT leaves only this
    // helper; the calling test goes on after a failure.
    void click(FortuneWheel* wheel, const char* name)
    {
        auto* widget = StudioLayer::findViewByName<engine::ui::Widget>(wheel->getRootNode(), name);
        ASSERT_NE(widget, nullptr);
        wheel->onButtonClick(widget, TouchType::ENDED);
    }
    engine::Node* price(FortuneWheel* wheel)
    {
        return StudioLayer::findViewByName<engine::Node>(wheel->getRootNode(), "price");
    }
    std::string timeText(FortuneWheel* wheel)
    {
        return StudioLayer::findViewByName<engine::ui::Text>(wheel->getRootNode(), "time")->getString();
    }
    // Lets the 6 s turn run out with the clock moving with the frames.
    void spinOut()
    {
        int64_t end = 0;
        {
            screens_test::TestClock clock(engine::currentTimeMillis());
            // 6 * 60 frames cover the six seconds at 60 frames a second, and five more leave room
            // for the popup to appear.
            clock.run(stage(), 6 * 60 + 5);
            end = clock.nowMillis();
        }
        // The end time is set again outside the block, so that time stays where the turn ended
        // once the TestClock is gone.
        engine::setTimeOverrideMillis(end);
    }
    void collect(FortuneWheel* wheel)
    {
        auto* button = StudioLayer::findViewByName<engine::ui::Button>(wheel->getPrizePopup(), "btn_get_1");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        // Two taps: the prize is paid once.
        const engine::Vec2 at = button->convertToWorldSpaceAR(engine::Vec2::ZERO);
        // These are real taps on the stage, unlike click(). The position is worked out once
        // beforehand, because the first tap takes the popup off and the second lands where the
        // button was.
        for (int i = 0; i < 2; ++i) {
            tap(at);
            step();
        }
    }
    static int wallet() { return UQCManager::getInstance()->getTotalVGC(); }
    static void setWallet(int value) { UQCManager::getInstance()->setTotalVGC(value); }

    int _spins = 0;
};

TEST_F(LuckyWheel, TheFirstSpinIsFreeThenTheCountDownRuns)
{
    setNowSeconds(kNoonSeconds);
    // With an empty wallet only a free spin can leave the start button enabled.
    setWallet(0);
    FortuneWheel* wheel = open();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->getLocalZOrder(), FortuneWheel::kZOrder);
    EXPECT_TRUE(wheel->getStartButton()->isEnabled()) << "free with no diamonds";
    EXPECT_FALSE(price(wheel)->isVisible());
    EXPECT_EQ(StudioLayer::findViewByName<engine::ui::Text>(wheel->getRootNode(), "price")->getString(), "30");
    engine::seedRandom48(11);
    click(wheel, "btn_start");
    EXPECT_EQ(_spins, 1);
    // The start of the free spin is stored as text in whole seconds, and the next free spin is
    // counted from it.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("key_timer", ""), std::to_string(kNoonSeconds));
    EXPECT_FALSE(wheel->getStartButton()->isEnabled());
    EXPECT_EQ(wallet(), 0) << "the free spin cost nothing";
    // The set time stands still while frames run, so after 31 of them the count-down still shows
    // the full day.
    step(31);
    EXPECT_EQ(timeText(wheel), "24:00:00");
    EXPECT_TRUE(price(wheel)->isVisible());

    // Exactly 86400 s later the count-down reads zero; one second more and the spin is free again.
    setNowSeconds(kNoonSeconds + 86400);
    step(31);
    EXPECT_EQ(timeText(wheel), "00:00:00");
    // The wait must be longer than 86400 s, not equal to it: at zero left the spin still costs
    // diamonds.
    EXPECT_FALSE(FortuneWheel::isFreeSpinAvailable());
    setNowSeconds(kNoonSeconds + 86401);
    step(31);
    EXPECT_FALSE(price(wheel)->isVisible());
}

TEST_F(LuckyWheel, TheTurnStopsOnTheDrawnSectorAndItsPrizeIsPaidOnce)
{
    // Not free: spins cost 30.
    engine::SettingsStore::getInstance()->setStringForKey("key_timer", std::to_string(kNoonSeconds));
    // 100 s into the wait, so 86300 s remain and each spin in the loop is a paid one.
    setNowSeconds(kNoonSeconds + 100);
    struct Case {
        long seed;
    } cases[] = {{1}, {2}, {3}, {4}, {5}, {6}, {8}, {13}};
    std::vector<bool> seen(6, false);
    for (const Case& c : cases) {
        setWallet(30);
        FortuneWheel* wheel = open();
        ASSERT_NE(wheel, nullptr);
        ASSERT_TRUE(wheel->getStartButton()->isEnabled());
        // Seeded just before the click, so random numbers used while opening cannot change which
        // sector is drawn.
        engine::seedRandom48(c.seed);
        click(wheel, "btn_start");
        EXPECT_EQ(wallet(), 0);
        // The sector is fixed by the click and the turn only shows it, so it can be read before
        // the wheel stops.
        const int sector = wheel->getLastSector();
        ASSERT_GE(sector, 0);
        seen[sector] = true;
        EXPECT_EQ(wheel->getPrizePopup(), nullptr) << "not before the wheel stops";
        spinOut();
        const float rotation = wheel->getRaffle()->getRotation();
        // Six sectors of 60 degrees each. After eight full turns sector 2 would stop at 2880 + 120
        // = 3000, and 3000 modulo 360 is 120 again.
        EXPECT_NEAR(std::fmod(rotation, 360.0f), sector * 60.0f, 0.5f) << "seed " << c.seed;
        EXPECT_GE(rotation, 2880.0f);
        ASSERT_NE(wheel->getPrizePopup(), nullptr);
        auto* quantity = StudioLayer::findViewByName<engine::ui::Text>(wheel->getPrizePopup(), "quantity");
        // The prizes repeat after three sectors: 0 and 3 give one item, 1 and 4 give 50 diamonds,
        // 2 and 5 give 20.
        const int prize = sector % 3 == 1 ? 50 : sector % 3 == 2 ? 20 : 1;
        EXPECT_EQ(quantity->getString(), "+ " + std::to_string(prize));
        collect(wheel);
        const int paid = sector % 3 == 0 ? 0 : prize;
        EXPECT_EQ(wallet(), paid) << "an item is only shown";
        // The wallet was emptied by the spin, so only a prize of 50 pays for another one; 20 or an
        // item leaves the button disabled.
        EXPECT_EQ(wheel->getStartButton()->isEnabled(), paid >= 30);
        EXPECT_EQ(wheel->getPrizePopup()->getParent(), nullptr);
        // The next seed needs a new wheel, with no rotation or popup left from this one.
        scene()->removeAllChildren();
        step();
    }
    // By weight, items come up 10 + 3 = 13 times in 100, 50 diamonds 12 + 6 = 18 times and 20
    // diamonds 52 + 17 = 69 times, so a new set of seeds has to be checked for the rare ones.
    EXPECT_TRUE(seen[0] || seen[3]) << "the seeds reach an item sector";
    EXPECT_TRUE(seen[1] || seen[4]);
    EXPECT_TRUE(seen[2] || seen[5]);
}

TEST_F(LuckyWheel, APaidSpinNeedsThirtyDiamonds)
{
    engine::SettingsStore::getInstance()->setStringForKey("key_timer", std::to_string(kNoonSeconds));
    setNowSeconds(kNoonSeconds + 100);
    setWallet(29);
    FortuneWheel* wheel = open();
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(wheel->getStartButton()->isEnabled());
    // The click gets past the disabled button, so the handler has to check the wallet again
    // itself.
    click(wheel, "btn_start");
    EXPECT_EQ(_spins, 0);
    EXPECT_EQ(wallet(), 29);
}

TEST_F(LuckyWheel, AnItemSectorShowsACataloguePictureAndPaysNothing)
{
    setWallet(40);
    FortuneWheel* wheel = open();
    ASSERT_NE(wheel, nullptr);
    // Called directly with an item sector, so the test needs no seed and no turn.
    wheel->showRewardPopup(3);
    ASSERT_NE(wheel->getPrizePopup(), nullptr);
    auto* prize = StudioLayer::findViewByName<engine::Sprite>(wheel->getPrizePopup(), "gift_rose");
    ASSERT_NE(prize, nullptr);
    ASSERT_NE(prize->getTexture(), nullptr);
    collect(wheel);
    EXPECT_EQ(wallet(), 40);
}

TEST_F(LuckyWheel, ACatalogueWithoutWheelItemsShowsNoItemPrize)
{
    engine::FileUtils::getInstance()->createDirectory(_files.file("configs"));
    rewards_test::writeTable(_files.file("configs/ItemCatalogue.csv"),
                             {"mode,sort,folder,id", "20,lipstick,content/makeup,2001"});
    setWallet(40);
    FortuneWheel* wheel = open();
    ASSERT_NE(wheel, nullptr);
    testing_support::LogCapture log;
    wheel->showRewardPopup(0);
    EXPECT_EQ(wheel->getPrizePopup(), nullptr);
    EXPECT_EQ(log.count("FortuneWheel: no item to draw"), 1);
    // The missing prize must not leave the wheel locked: the player can still spin.
    EXPECT_TRUE(wheel->getStartButton()->isEnabled());
}

TEST_F(LuckyWheel, ClosingDuringASpinDropsItsPrize)
{
    setWallet(0);
    FortuneWheel* wheel = open();
    ASSERT_NE(wheel, nullptr);
    // Keeps the wheel alive after closing takes it off the scene, so that its parent and popup can
    // still be read. The release at the end pairs with it.
    wheel->retain();
    click(wheel, "btn_start");
    click(wheel, "btn_close");
    step(30);
    EXPECT_EQ(wheel->getParent(), nullptr);
    // Runs past the time at which the turn would have ended, when a popup would have appeared.
    spinOut();
    EXPECT_EQ(wheel->getPrizePopup(), nullptr);
    wheel->release();
}

} // namespace
