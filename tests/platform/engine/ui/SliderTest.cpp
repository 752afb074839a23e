/*
 * Taps and drags a slider on the headless stage and checks the percent it ends with and the events
 * it sends. The fixture writes three plain pictures, builds the slider from them and logs percent
 * changes, with -1 standing for the ball's release. The tests compare that log and the ball's
 * position with values worked out from the bar's length of 200.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "platform/engine/ui/UiStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::Color4B;
using engine::Size;
using engine::Vec2;
using engine::ui::Slider;

class SliderTest : public ui_test::UiStageTest {
protected:
    void SetUp() override
    {
        UiStageTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // pictures would still be written with no stage to use them.
        if (IsSkipped()) return;
        ASSERT_TRUE(testing_support::writePicture(_bar, 200, 20, [](int, int) { return Color4B(80, 80, 80, 255); }));
        ASSERT_TRUE(
            testing_support::writePicture(_progress, 200, 20, [](int, int) { return Color4B(0, 200, 0, 255); }));
        ASSERT_TRUE(testing_support::writePicture(_ball, 30, 30, [](int, int) { return Color4B::WHITE; }));
    }

    // A 200 x 20 bar from (60, 230) to (260, 250); percent changes recorded.
    Slider* makeSlider()
    {
        Slider* slider = Slider::create(_bar, _ball);
        slider->loadProgressBarTexture(_progress);
        slider->setPosition(Vec2(160, 240));
        scene()->addChild(slider);
        slider->addEventListener([this](engine::Ref* sender, Slider::EventType type) {
            if (type == Slider::EventType::ON_PERCENTAGE_CHANGED)
                _percents.push_back(static_cast<Slider*>(sender)->getPercent());
            if (type == Slider::EventType::ON_SLIDEBALL_UP) _percents.push_back(-1);
        });
        return slider;
    }

    // Must stay above the three paths, whose initialisers call it: members are initialised in the
    // order they are declared.
    testing_support::TempDir _dir;
    std::string _bar = _dir.file("bar.png");
    std::string _progress = _dir.file("progress.png");
    std::string _ball = _dir.file("ball.png");
    std::vector<int> _percents;
};

TEST_F(SliderTest, ATouchSetsThePercentWhereTheFingerIs)
{
    struct Case {
        float x;
        int maximum;
        int percent;
    };
    const Case cases[] = {
        {60 + 160, 100, 80}, // 80 % along the bar
        {60, 100, 0},        {260, 100, 100}, {160, 50, 25}, // halfway with a maximum of 50
        {60 + 2, 100, 1}, // 1 % rounds to the nearest whole percent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Slider* slider = makeSlider();
        slider->setMaxPercent(c.maximum);
        _percents.clear();
        tap(Vec2(c.x, 240));
        EXPECT_EQ(slider->getPercent(), c.percent);
        // A new slider already stands at 0, so a tap at the bar's left end changes nothing and
        // only the release is logged.
        const std::vector<int> expected = c.percent == 0 ? std::vector<int>{-1} : std::vector<int>{c.percent, -1};
        EXPECT_EQ(_percents, expected);
        slider->removeFromParent();
    }
}

TEST_F(SliderTest, DraggingFollowsTheFingerPastTheBarEndsClamped)
{
    Slider* slider = makeSlider();
    down(Vec2(160, 240));
    // Once the ball is held only x counts, though y 300 is above the bar: (210 - 60) / 200 is 75
    // %.
    move(Vec2(210, 300));
    move(Vec2(400, 300));
    move(Vec2(10, 300));
    up(Vec2(10, 300));
    EXPECT_EQ(_percents, (std::vector<int>{50, 75, 100, 0, -1}));
    EXPECT_EQ(slider->getPercent(), 0);
}

TEST_F(SliderTest, BallAndProgressShowThePercent)
{
    Slider* slider = makeSlider();
    slider->setPercent(25);
    EXPECT_TRUE(_percents.empty());
    // 25 % of 200 is 50, and 10 is half the bar's height.
    EXPECT_EQ(slider->getBallRenderer()->getPosition(), Vec2(50, 10));
    slider->setPercent(150);
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_EQ(slider->getBallRenderer()->getPosition(), Vec2(200, 10));
    // Lowering the maximum below the present 100 pulls the percent down with it.
    slider->setMaxPercent(40);
    EXPECT_EQ(slider->getPercent(), 40);
}

TEST_F(SliderTest, MissingPicturesAreLoggedAndTheSliderWorksAtItsGivenSize)
{
    testing_support::LogCapture log;
    Slider* slider = Slider::create(_dir.file("no-bar.png"), _dir.file("no-ball.png"));
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(log.contains("no-bar.png"));
    EXPECT_TRUE(log.contains("no-ball.png"));
    slider->setContentSize(Size(100, 10));
    slider->setPosition(Vec2(160, 240));
    scene()->addChild(slider);
    // The size given spans x 110 to 210, so 185 lies 75 along a length of 100.
    tap(Vec2(185, 240));
    EXPECT_EQ(slider->getPercent(), 75);
}

} // namespace
