/*
 * Checks how an ImageView sizes itself from its picture, how a given size stretches that picture,
 * and what remains when the file can't be found.
 */
#include "engine/ui/ImageView.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Sprite.h"
#include "platform/engine/ui/UiStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::Size;
using engine::Sprite;
using engine::Vec2;
using engine::ui::ImageView;

class ImageViewTest : public ui_test::UiStageTest {};

TEST_F(ImageViewTest, TakesThePicturesSizeOrStretchesItToAGivenOne)
{
    testing_support::TempDir dir;
    const std::string a = dir.file("a.png");
    const std::string b = dir.file("b.png");
    ASSERT_TRUE(testing_support::writePicture(a, 40, 20, [](int, int) { return engine::Color4B::WHITE; }));
    ASSERT_TRUE(testing_support::writePicture(b, 10, 10, [](int, int) { return engine::Color4B::RED; }));
    ImageView* view = ImageView::create(a);
    EXPECT_EQ(view->getContentSize(), Size(40, 20));
    EXPECT_EQ(view->getTextureFile(), a);
    view->loadTexture(b);
    EXPECT_EQ(view->getContentSize(), Size(10, 10));

    // With adaptation on, the view takes the picture's size, as the checks above show; turning it
    // off lets the size set next stand and stretch the picture.
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(Size(30, 5));
    auto* picture = static_cast<Sprite*>(view->getVirtualRenderer());
    // The picture now loaded is 10 x 10, so a 30 x 5 view gives scales of 30 / 10 = 3 and 5 / 10 =
    // 0.5, with the sprite at the view's middle.
    EXPECT_FLOAT_EQ(picture->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 0.5f);
    EXPECT_EQ(picture->getPosition(), Vec2(15, 2.5f));
}

TEST_F(ImageViewTest, AMissingPictureIsLoggedAndNothingDrawn)
{
    testing_support::LogCapture log;
    ImageView* view = ImageView::create("nowhere.png");
    // Creation still succeeds with a missing file; the failure shows in the log, the empty file
    // name and the null texture.
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(log.contains("nowhere.png"));
    EXPECT_EQ(view->getTextureFile(), "");
    EXPECT_EQ(static_cast<Sprite*>(view->getVirtualRenderer())->getTexture(), nullptr);
}

} // namespace
