/*
 * Checks which part of its picture a LoadingBar shows for a percent and a direction, by reading
 * the texture rectangle, anchor, position and scale of the sprite that draws it. The fixture
 * writes one 200 x 20 picture, so one percent is two texture pixels. The bar's own content size
 * stays that of the whole picture while the sprite's rectangle shrinks.
 */
#include "engine/ui/LoadingBar.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Sprite.h"
#include "platform/engine/ui/UiStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;
using engine::ui::LoadingBar;

class LoadingBarTest : public ui_test::UiStageTest {
protected:
    void SetUp() override
    {
        UiStageTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(testing_support::writePicture(_picture, 200, 20, [](int, int) { return Color4B(0, 0, 255, 255); }));
    }

    testing_support::TempDir _dir;
    std::string _picture = _dir.file("bar.png");
};

TEST_F(LoadingBarTest, ShowsThePartOfThePictureUpToThePercentFromItsEnd)
{
    struct Case {
        float percent;
        LoadingBar::Direction direction;
        Rect shown; // texture pixels
        float anchorX; // the end it grows from
        float positionX;
    };
    // At 25 percent the part shown is 50 wide; growing from the right it starts at 200 - 50 = 150
    // and the sprite is anchored by its right edge at x = 200. Percents outside 0 to 100 act as
    // the nearer limit: 150 shows the whole picture, and -5 from the right shows an empty part
    // starting at 200.
    const Case cases[] = {
        {25, LoadingBar::Direction::LEFT, Rect(0, 0, 50, 20), 0.0f, 0.0f},
        {25, LoadingBar::Direction::RIGHT, Rect(150, 0, 50, 20), 1.0f, 200.0f},
        {33.33f, LoadingBar::Direction::LEFT, Rect(0, 0, 66.66f, 20), 0.0f, 0.0f},
        {100, LoadingBar::Direction::RIGHT, Rect(0, 0, 200, 20), 1.0f, 200.0f},
        {0, LoadingBar::Direction::LEFT, Rect(0, 0, 0, 20), 0.0f, 0.0f},
        {150, LoadingBar::Direction::LEFT, Rect(0, 0, 200, 20), 0.0f, 0.0f},
        {-5, LoadingBar::Direction::RIGHT, Rect(200, 0, 0, 20), 1.0f, 200.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        LoadingBar* bar = LoadingBar::create(_picture);
        ASSERT_NE(bar, nullptr);
        bar->setDirection(c.direction);
        bar->setPercent(c.percent);
        EXPECT_EQ(bar->getContentSize(), Size(200, 20));
        auto* sprite = static_cast<Sprite*>(bar->getVirtualRenderer());
        const Rect& shown = sprite->getTextureRect();
        // A tolerance is used because 33.33 percent of 200 is not exact in floating point.
        EXPECT_NEAR(shown.origin.x, c.shown.origin.x, 0.01f);
        EXPECT_NEAR(shown.size.width, c.shown.size.width, 0.01f);
        EXPECT_EQ(shown.size.height, c.shown.size.height);
        EXPECT_EQ(sprite->getAnchorPoint().x, c.anchorX);
        EXPECT_EQ(sprite->getPositionX(), c.positionX);
        EXPECT_GE(bar->getPercent(), 0.0f);
        EXPECT_LE(bar->getPercent(), 100.0f);
    }
}

TEST_F(LoadingBarTest, AStretchedBarScalesThePartShown)
{
    LoadingBar* bar = LoadingBar::create(_picture, 50);
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(Size(100, 40));
    auto* sprite = static_cast<Sprite*>(bar->getVirtualRenderer());
    // Scales compare the view with the whole picture, 100 / 200 and 40 / 20, not with the part
    // shown. The texture rectangle stays in picture pixels: half of 200 is 100, whatever the
    // view's size.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 2.0f);
    EXPECT_EQ(sprite->getTextureRect().size.width, 100.0f);
}

TEST_F(LoadingBarTest, AMissingPictureIsLoggedAndThePercentKept)
{
    testing_support::LogCapture log;
    LoadingBar* bar = LoadingBar::create(_dir.file("none.png"), 40);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(log.contains("none.png"));
    EXPECT_EQ(bar->getPercent(), 40.0f);
    // The sprite exists without a picture but is hidden, while the percent given to create() is
    // kept.
    EXPECT_FALSE(bar->getVirtualRenderer()->isVisible());
}

} // namespace
