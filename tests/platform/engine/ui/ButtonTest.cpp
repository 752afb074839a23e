/*
 * Builds buttons from small picture files, sends them touches, and checks which picture shows,
 * which listeners run and how size, scale and title follow the settings. SetUp writes the pictures
 * into a temporary folder first, because makeButton loads them by path. The touch and step helpers
 * come from the stage fixture, and steps must pass before a press zoom can be read.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "platform/engine/ui/UiStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::Color4B;
using engine::Size;
using engine::Sprite;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::TouchEventType;
using ui_test::PhaseRecorder;

class ButtonTest : public ui_test::UiStageTest {
protected:
    void SetUp() override
    {
        UiStageTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        ASSERT_TRUE(testing_support::writePicture(_normal, 80, 40, [](int, int) { return Color4B(255, 0, 0, 255); }));
        ASSERT_TRUE(testing_support::writePicture(_pressed, 80, 40, [](int, int) { return Color4B(0, 255, 0, 255); }));
        // This picture is smaller than the other two, so a test can tell whether each one is
        // scaled by its own size.
        ASSERT_TRUE(
            testing_support::writePicture(_disabled, 60, 30, [](int, int) { return Color4B(90, 90, 90, 255); }));
    }

    // A button with all three pictures centred at (160, 240): its box spans (120, 220) to (200, 260).
    Button* makeButton(bool withPressed = true)
    {
        // An empty name stands for no pressed picture. The tests of press zoom use this so that
        // the normal picture stays on show.
        Button* button = Button::create(_normal, withPressed ? _pressed : "", _disabled);
        button->setPosition(Vec2(160, 240));
        scene()->addChild(button);
        return button;
    }

    // Must stay declared before the three paths: members are initialised in the order of
    // declaration, and the paths call _dir.file().
    testing_support::TempDir _dir;
    std::string _normal = _dir.file("normal.png");
    std::string _pressed = _dir.file("pressed.png");
    std::string _disabled = _dir.file("disabled.png");
};

TEST_F(ButtonTest, TakesTheNormalPicturesSizeAndShowsOnePictureAtATime)
{
    Button* button = makeButton();
    EXPECT_EQ(button->getContentSize(), Size(80, 40));
    EXPECT_EQ(button->getShownPicture(), button->getNormalPicture());
    EXPECT_FALSE(button->getPressedPicture()->isVisible());

    down(Vec2(160, 240));
    EXPECT_EQ(button->getShownPicture(), button->getPressedPicture());
    EXPECT_FALSE(button->getNormalPicture()->isVisible());
    up(Vec2(160, 240));
    EXPECT_EQ(button->getShownPicture(), button->getNormalPicture());

    button->setEnabled(false);
    EXPECT_EQ(button->getShownPicture(), button->getDisabledPicture());
    button->setEnabled(true);
    // The button is enabled again by now, so this shows that turning brightness off is enough by
    // itself to bring up the disabled picture.
    button->setBright(false);
    EXPECT_EQ(button->getShownPicture(), button->getDisabledPicture());
}

TEST_F(ButtonTest, ADisabledButtonTakesNoTapAndAnEnabledOneClicks)
{
    Button* button = makeButton();
    PhaseRecorder phases;
    phases.attach(button);
    int clicks = 0;
    button->addClickEventListener([&](engine::Ref*) { ++clicks; });

    button->setEnabled(false);
    tap(Vec2(160, 240));
    EXPECT_EQ(phases.text(), "");
    EXPECT_EQ(clicks, 0);

    button->setEnabled(true);
    // One pixel in from the corner at (120, 220), so the touch area must reach the edge of the box
    // and not just surround its centre.
    tap(Vec2(121, 221));
    EXPECT_EQ(phases.text(), "began ended");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressZoomGrowsThePictureWhilePressedAndShrinksItAfter)
{
    Button* button = makeButton(false);
    button->setPressedActionEnabled(true);
    button->setZoomScale(0.2f);
    Sprite* picture = button->getNormalPicture();

    down(Vec2(160, 240));
    // Without a pressed picture the normal one is shown pressed.
    EXPECT_EQ(button->getShownPicture(), picture);
    // The zoom is read only after these steps, which give it time to finish. The scale then is 1 +
    // 0.2 = 1.2.
    step(10);
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1.2f);
    // The box for touches does not grow with the picture.
    EXPECT_EQ(button->getContentSize(), Size(80, 40));

    up(Vec2(160, 240));
    step(10);
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
}

TEST_F(ButtonTest, WithoutPressZoomThePictureKeepsItsScale)
{
    // The press zoom is not turned on here, so the test also fixes that it is off by default.
    Button* button = makeButton(false);
    down(Vec2(160, 240));
    step(10);
    EXPECT_FLOAT_EQ(button->getNormalPicture()->getScaleX(), 1.0f);
    up(Vec2(160, 240));
}

TEST_F(ButtonTest, ACustomSizeStretchesThePictures)
{
    Button* button = makeButton();
    // Lets the given size take the place of the picture's own. The 80 x 40 picture is then
    // stretched by 160 / 80 = 2 across and 20 / 40 = 0.5 down.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(160, 20));
    EXPECT_EQ(button->getContentSize(), Size(160, 20));
    EXPECT_FLOAT_EQ(button->getNormalPicture()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(button->getNormalPicture()->getScaleY(), 0.5f);
    // The disabled picture is smaller and stretched by its own size.
    EXPECT_FLOAT_EQ(button->getDisabledPicture()->getScaleX(), 160.0f / 60.0f);
    // The picture sits at the middle of the new box, in the button's own coordinates.
    EXPECT_EQ(button->getNormalPicture()->getPosition(), Vec2(80, 10));
}

TEST_F(ButtonTest, AMissingPictureIsLoggedAndTheButtonStillWorksAtItsGivenSize)
{
    // The message is logged while the button is created, so the capture has to begin before that.
    testing_support::LogCapture log;
    Button* button = Button::create(_dir.file("no-such.png"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(log.contains("no-such.png"));
    // The name of a picture that failed to load is not kept.
    EXPECT_EQ(button->getNormalFile(), "");
    button->setContentSize(Size(50, 50));
    button->setPosition(Vec2(100, 100));
    scene()->addChild(button);
    int clicks = 0;
    button->addClickEventListener([&](engine::Ref*) { ++clicks; });
    // The box of 50 around (100, 100) spans 75 to 125, so this touch lands inside it although no
    // picture was loaded.
    tap(Vec2(110, 110));
    EXPECT_EQ(clicks, 1);
    step();
}

TEST_F(ButtonTest, PicturesFromTheSpriteFrameCacheAndAMissingFrame)
{
    testing_support::LogCapture log;
    Button* button = Button::create("no-such-frame", "", "", engine::ui::TextureResType::PLIST);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(log.contains("no-such-frame"));
    // The picture object exists even without a frame and only its texture is null, so callers must
    // check the texture and not just the sprite.
    EXPECT_EQ(button->getNormalPicture()->getTexture(), nullptr);
}

TEST_F(ButtonTest, TitleIsCentredAndFollowsItsSettings)
{
    Button* button = makeButton();
    button->setTitleText("Go");
    // No font yet: nothing to draw, no renderer.
    EXPECT_EQ(button->getTitleRenderer(), nullptr);
    // The text set earlier is kept, and the renderer appears once there is a font to draw with.
    button->setTitleFontName("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    button->setTitleFontSize(20);
    button->setTitleColor(engine::Color3B(10, 20, 30));
    ASSERT_NE(button->getTitleRenderer(), nullptr) << "the setup's font is missing";
    // (40, 20) is the middle of the 80 x 40 button in its own coordinates, not a place on the
    // stage.
    EXPECT_EQ(button->getTitleRenderer()->getPosition(), Vec2(40, 20));
    EXPECT_EQ(button->getTitleRenderer()->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(button->getTitleText(), "Go");
}

} // namespace
