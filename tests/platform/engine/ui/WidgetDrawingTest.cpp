/*
 * Draws a small scene of widgets into a 128 x 128 image and compares it with a stored reference
 * picture. The test writes its source pictures to a temporary directory, builds the widgets as a
 * tree under one background panel and draws only once the tree is complete. Moving, resizing or
 * recolouring a widget here therefore calls for a new reference.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/renderer/Image.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UIWidgets.h"
#include "support/DrawingStage.h"
#include "support/ImageCompare.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Size;
using engine::Vec2;
namespace ui = engine::ui;

const std::string kReferences = std::string(SALON_TEST_DATA_DIR) + "/references/";
const char* const kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

Color4B solid(uint8_t r, uint8_t g, uint8_t b)
{
    return Color4B(r, g, b, 255);
}

// A panel with a colour, a clipping panel with a gradient and a picture hanging out of it, a loading
// bar at half, a stretched button, a selected check box, a slider at 40 % and a text.
TEST(WidgetDrawing, AFewWidgetsMatchTheirReference)
{
    testing_support::DrawingStage s(128, 128);
    // The stage is a local of the test, so the skip leaves the whole test before anything is
    // built.
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    testing_support::TempDir dir;
    const std::string quarters = dir.file("quarters.png");
    const std::string green = dir.file("green.png");
    const std::string grey = dir.file("grey.png");
    const std::string white = dir.file("white.png");
    const std::string black = dir.file("black.png");
    const std::string ball = dir.file("ball.png");
    ASSERT_TRUE(testing_support::writePicture(
        quarters, 32, 32, [](int x, int y) { return testing_support::quartersPixel(x, y, 32, 32); }));
    // This picture and the four after it are one flat colour each, so stretching them changes
    // their outline but not the colour inside.
    ASSERT_TRUE(testing_support::writePicture(green, 16, 8, [](int, int) { return solid(0, 200, 0); }));
    ASSERT_TRUE(testing_support::writePicture(grey, 16, 8, [](int, int) { return solid(128, 128, 128); }));
    ASSERT_TRUE(testing_support::writePicture(white, 20, 20, [](int, int) { return solid(255, 255, 255); }));
    ASSERT_TRUE(testing_support::writePicture(black, 10, 10, [](int, int) { return solid(0, 0, 0); }));
    ASSERT_TRUE(testing_support::writePicture(ball, 10, 10, [](int, int) { return solid(255, 255, 255); }));

    ui::Layout* background = ui::Layout::create();
    background->setContentSize(Size(128, 128));
    background->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    background->setBackGroundColor(Color3B(40, 40, 120));
    s.scene()->addChild(background);

    ui::Layout* clipped = ui::Layout::create();
    clipped->setContentSize(Size(56, 40));
    clipped->setPosition(Vec2(8, 80));
    clipped->setBackGroundColorType(ui::Layout::BackGroundColorType::GRADIENT);
    clipped->setBackGroundColor(Color3B(255, 0, 0), Color3B(255, 255, 0));
    clipped->setClippingEnabled(true);
    background->addChild(clipped);
    ui::ImageView* picture = ui::ImageView::create(quarters);
    // Centred there, the 32 x 32 picture covers x 36 to 68 and y 20 to 52 of a 56 x 40 panel, so
    // clipping takes 12 off its right and its top.
    picture->setPosition(Vec2(52, 36)); // its top-right quarter lies outside the panel
    clipped->addChild(picture);

    ui::LoadingBar* bar = ui::LoadingBar::create(green, 50);
    // Stops the bar from taking its picture's 16 x 8, so the 112 x 8 set next holds. At 50 % the
    // filled part is 56 long.
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(Size(112, 8));
    bar->setPosition(Vec2(64, 68));
    background->addChild(bar);

    ui::Button* button = ui::Button::create(quarters);
    button->ignoreContentAdaptWithSize(false);
    // The 32 x 32 picture is stretched to 1.5 times its width and squeezed to 0.75 of its height.
    button->setContentSize(Size(48, 24));
    button->setPosition(Vec2(96, 100));
    background->addChild(button);

    ui::CheckBox* box = ui::CheckBox::create(white, black);
    box->setSelected(true);
    box->setPosition(Vec2(20, 40));
    background->addChild(box);

    ui::Slider* slider = ui::Slider::create(grey, ball);
    slider->loadProgressBarTexture(green);
    slider->ignoreContentAdaptWithSize(false);
    slider->setContentSize(Size(80, 6));
    // The bar runs from x 24 to 104, so 40 % puts the ball at 24 + 0.4 * 80 = 56.
    slider->setPercent(40);
    slider->setPosition(Vec2(64, 16));
    background->addChild(slider);

    ui::Text* text = ui::Text::create("Ab", kFont, 18);
    // Without this check a missing font would show up only as a picture that does not match.
    ASSERT_NE(text->getVirtualRenderer(), nullptr) << "the setup's font is missing: " << kFont;
    text->setTextColor(Color4B(255, 230, 0, 255));
    text->setPosition(Vec2(88, 42));
    background->addChild(text);

    engine::Image* image = s.drawImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(
        testing_support::matchesReference(image, kReferences + "ui_widgets.png", "ui_widgets", s.rendererString()));
}

} // namespace
