// The candy bar toward the next gift: the score over the target, the candies that fly into the star,
// the full bar that makes the gift ready, and handing the gift out through the gift room.

#include "rewards/GiftCenterProgressView.h"

#include <gtest/gtest.h>

#include <climits>

#include "Classes/rewards/RewardsTestStage.h"
#include "editor/layout/Timeline.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "rewards/GiftCenterDataManager.h"
#include "rewards/GiftCenterLayer.h"
#include "rewards/LoadingBarProgressTo.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

// Builds a real progress view in the test scene and drives it with direct calls, then reads the
// result back from three places: the view's getters, the named widgets of its layout, and the
// extra children it adds for the flying candies. The score changes inside the call, while the
// text, the bar and the ready gift follow over later steps, so a test must advance the stage by
// enough steps before it checks those. Sixty steps make one second. make() may return null, which
// is why each test asserts the pointer before using a helper on it.
class CandyBar : public rewards_test::RewardScreenTest {
protected:
    GiftCenterProgressView* make(int target)
    {
        GiftCenterProgressView* bar = GiftCenterProgressView::createWithTargetScore(target, true);
        if (bar) scene()->addChild(bar);
        step();
        return bar;
    }
    // Searches below the layout's root node, so the candies, which hang on the view itself, are
    // outside its reach.
    template <class T>
    static T* find(GiftCenterProgressView* bar, const std::string& name)
    {
        return StudioLayer::findViewByName<T>(bar->getRootNode(), name);
    }
    static std::string score(GiftCenterProgressView* bar) { return find<engine::ui::Text>(bar, "Text_1")->getString(); }
    // Candies have no name to search for and are recognised by their z order alone; another direct
    // child placed at 65534 would be counted as well.
    static int candies(GiftCenterProgressView* bar)
    {
        int count = 0;
        for (engine::Node* child : bar->getChildren()) count += child->getLocalZOrder() == 65534;
        return count;
    }
    // The gift room is added to the scene beside the bar, not under it. Null means that no room is
    // open.
    GiftCenterLayer* room()
    {
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* layer = dynamic_cast<GiftCenterLayer*>(child)) return layer;
        }
        return nullptr;
    }
    // Fills the bar without candies and lets "gifts_in" end.
    void fill(GiftCenterProgressView* bar)
    {
        // The whole target is enough from whatever score the bar has, because the score stops at
        // the target.
        bar->increaseScore(bar->getTargetScore(), false, engine::Vec2::ZERO);
        // The first 31 steps cover the half-second move of the bar; the 40 after them cover the
        // animation that makes the gift getable.
        step(31 + 40);
    }
};

TEST_F(CandyBar, StartsEmptyWithTheCurrentGirlsBox)
{
    // Must come before make(): the fixture selects girl 1, and the pictures expected below are
    // those of girl 3.
    setCurrentGirl(3);
    GiftCenterProgressView* bar = make(12);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(score(bar), "0");
    EXPECT_EQ(find<engine::ui::Text>(bar, "Text_2")->getString(), "12");
    EXPECT_FLOAT_EQ(bar->getProgressPercent(), 0.0f);
    // Compares texture pointers, which works because two sprites made from one path share one
    // texture.
    EXPECT_EQ(find<engine::ui::Button>(bar, "gifts_icon")->getNormalPicture()->getTexture(),
              engine::Sprite::create("assets_ld/giftsroom/gifts_3/main.png")->getTexture());
    EXPECT_EQ(find<engine::Sprite>(bar, "box_icon")->getTexture(),
              engine::Sprite::create("assets_ld/giftsroom/gifts_3/box.png")->getTexture());
    EXPECT_FALSE(bar->init()) << "only built with a target";
}

TEST_F(CandyBar, FiveCandiesFlyIntoTheStarThenTheBarMoves)
{
    GiftCenterProgressView* bar = make(12);
    ASSERT_NE(bar, nullptr);
    bar->increaseScore(1, true, engine::Vec2(80, 120));
    EXPECT_EQ(candies(bar), 5);
    EXPECT_EQ(bar->getScore(), 1);
    EXPECT_EQ(score(bar), "0") << "the text changes when the bar has moved";
    // 80 steps are about 1.33 s: late enough for the five launch sounds, still short of the 1.5 s
    // at which the bar starts.
    step(80);
    EXPECT_EQ(playCount("sounds/ui/bt_folder.mp3"), 5);
    EXPECT_EQ(bar->getProgressPercent(), 0.0f) << "the bar starts 1.5 s after the call";
    // The last candy starts the bar 1.9 s after the call, for 0.5 s.
    step(70);
    // 80 + 70 = 150 steps are 2.5 s, just past the 1.9 + 0.5 = 2.4 s at which the last move ends.
    EXPECT_EQ(playCount("collect_candy.mp3"), 5);
    EXPECT_EQ(candies(bar), 0);
    // One of twelve is 8.33 percent.
    EXPECT_NEAR(bar->getProgressPercent(), 100.0f / 12, 0.01f);
    EXPECT_EQ(score(bar), "1");

    // More than is missing stops at the target; the candies fly all the same.
    bar->increaseScore(50, true, engine::Vec2(80, 120));
    // 1 + 50 would be 51; the score is cut to the target of 12 within the call, long before the
    // candies land.
    EXPECT_EQ(bar->getScore(), 12);
    EXPECT_EQ(candies(bar), 5);
    EXPECT_FALSE(find<engine::ui::Widget>(bar, "star")->isTouchEnabled()) << "full at once";
    // The five candies in flight must be gone first, or the zero expected below would count them
    // instead of showing that no new ones were launched.
    step(140);
    bar->increaseScore(1, true, engine::Vec2(80, 120));
    EXPECT_EQ(candies(bar), 0) << "a full bar takes no more";
}

TEST_F(CandyBar, RaisingToAScoreFliesCandiesOnlyWhenItIsHigher)
{
    GiftCenterProgressView* bar = make(10);
    ASSERT_NE(bar, nullptr);
    bar->increaseScore(4, false, engine::Vec2::ZERO);
    // Asking for the score the bar already has is a raise of 0 and launches nothing.
    bar->increaseToScore(4, engine::Vec2::ZERO);
    EXPECT_EQ(candies(bar), 0);
    bar->increaseToScore(9, engine::Vec2::ZERO);
    // Five is the fixed size of a flight, not the difference 9 - 4: a raise of 1 launches five
    // too.
    EXPECT_EQ(candies(bar), 5);
    EXPECT_EQ(bar->getScore(), 9);
}

TEST_F(CandyBar, AFullBarMakesTheGiftReadyAndATapOpensTheRoomWithItsBox)
{
    GiftCenterProgressView* bar = make(GiftCenterDataManager::getInstance()->getCurrentGiftTargetScore());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTargetScore(), 16);
    // A plain move: half a second, no candies, no sound.
    bar->increaseScore(16, false, engine::Vec2::ZERO);
    EXPECT_EQ(candies(bar), 0);
    step(31);
    EXPECT_FLOAT_EQ(bar->getProgressPercent(), 100.0f);
    EXPECT_EQ(score(bar), "16");
    EXPECT_FALSE(bar->isGiftGetable()) << "ready once \"gifts_in\" ends";
    step(40);
    EXPECT_TRUE(bar->isGiftGetable());
    EXPECT_TRUE(bar->m_bGiftStandby);
    EXPECT_EQ(playCount("sounds/ui/effect sound1.mp3"), 1);

    auto* icon = find<engine::ui::Button>(bar, "gifts_icon");
    // Calls the handler directly, so the test depends on the gift's state and not on where the
    // icon lies on the screen.
    bar->uiClick(icon, TouchType::ENDED);
    ASSERT_NE(room(), nullptr);
    EXPECT_NE(room()->getGiftBoxNode(), nullptr) << "with the get animation";
    // The gift stops being getable and the icon stops taking touches within the tap itself, so a
    // second tap cannot hand the same gift out again.
    EXPECT_FALSE(bar->isGiftGetable());
    EXPECT_FALSE(icon->isTouchEnabled());
    step(45);
    EXPECT_TRUE(bar->m_bGiftTaken);
    EXPECT_FALSE(bar->m_bGiftStandby);

    // Taken by the tap: leaving runs the navigation at once.
    int left = 0;
    bar->dealWithGetableGift([&left] { ++left; });
    EXPECT_EQ(left, 1);
}

TEST_F(CandyBar, LeavingWithAReadyGiftWaitsForItsFlightAndWithoutOneGoesAtOnce)
{
    GiftCenterProgressView* bar = make(16);
    ASSERT_NE(bar, nullptr);
    int left = 0;
    bar->dealWithGetableGift([&left] { ++left; });
    EXPECT_EQ(left, 1) << "no gift ready";
    // Leaving without a callback is allowed, and with no gift ready it opens no room.
    bar->dealWithGetableGift(nullptr);
    EXPECT_EQ(room(), nullptr);

    fill(bar);
    ASSERT_TRUE(bar->isGiftGetable());
    bar->dealWithGetableGift([&left] { ++left; });
    GiftCenterLayer* layer = room();
    ASSERT_NE(layer, nullptr);
    // Still 1: the callback is held back while the gift is shown.
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(find<engine::ui::Widget>(bar, "gifts_icon")->isTouchEnabled());
    step(70);
    tap(engine::Vec2(80, 120));
    // The callback is checked only after these steps, so the test fixes that leaving has happened
    // by then, not the exact step.
    step(45);
    EXPECT_EQ(left, 2) << "after the gift's flight";

    // That gift is handed out: leaving again goes at once, without the room.
    if (GiftCenterLayer* open = room()) open->removeFromParent();
    step();
    EXPECT_FALSE(bar->isGiftGetable());
    bar->dealWithGetableGift([&left] { ++left; });
    EXPECT_EQ(left, 3);
    // Null shows that no second room was opened only because the first one was removed above.
    EXPECT_EQ(room(), nullptr);
}

TEST_F(CandyBar, ATargetOfZeroNeverMoves)
{
    GiftCenterProgressView* bar = make(0);
    ASSERT_NE(bar, nullptr);
    // Score 0 already equals target 0, so the bar counts as full: the 3 points are cut to 0 and no
    // candy flies.
    bar->increaseScore(3, true, engine::Vec2::ZERO);
    EXPECT_EQ(bar->getScore(), 0);
    EXPECT_EQ(candies(bar), 0);
    EXPECT_EQ(find<engine::ui::Text>(bar, "Text_2")->getString(), "0");
}

TEST(LoadingBarProgressTo, MovesFromThePercentItFindsToTheOneItWasGiven)
{
    engine::ui::LoadingBar* bar = engine::ui::LoadingBar::create();
    // Has to be set before startWithTarget(), which takes the bar's present percent as the start
    // of the move.
    bar->setPercent(20.0f);
    LoadingBarProgressTo* action = LoadingBarProgressTo::create(0.5f, 80.0f);
    ASSERT_NE(action, nullptr);
    action->startWithTarget(bar);
    // update() takes the finished share of the move, not seconds: 20 + (80 - 20) * 0.5 = 50. The
    // 0.5 given to create() is the duration.
    action->update(0.5f);
    EXPECT_FLOAT_EQ(bar->getPercent(), 50.0f);
    action->update(1.0f);
    EXPECT_FLOAT_EQ(bar->getPercent(), 80.0f);
}

} // namespace
