// How a colour layer draws (its geometry and colour rules are in LayerTest.cpp).

#include <gtest/gtest.h>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/DrawingStage.h"
#include "support/ImageCompare.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::LayerColor;
using testing_support::DrawingStage;

const std::string kReferences = std::string(SALON_TEST_DATA_DIR) + "/references/";

TEST(LayerColorDraw, FillsItsRectangleWithItsColourBlendedByItsOpacity)
{
    DrawingStage s(32, 32);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    s.scene()->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 128), 10, 6);
    red->setPosition(4, 2);
    s.scene()->addChild(red);
    engine::FramePixels frame = s.drawFrame();
    EXPECT_EQ(frame.at(0, 0), Color4B(0, 0, 255, 255)) << "the window-sized layer covers the frame";
    // Rows 2-7 from the bottom, columns 4-13: half red over blue.
    Color4B mixed = frame.at(4, 31 - 2);
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_NEAR(mixed.b, 127, 1);
    EXPECT_EQ(frame.at(13, 31 - 7), mixed);
    EXPECT_EQ(frame.at(14, 31 - 2), Color4B(0, 0, 255, 255));
    EXPECT_EQ(frame.at(4, 31 - 8), Color4B(0, 0, 255, 255));

    // Colour and opacity changes reach the next frame; a transparent layer draws nothing.
    red->setColor(Color3B(0, 255, 0));
    red->setOpacity(255);
    EXPECT_EQ(s.drawFrame().at(5, 31 - 3), Color4B(0, 255, 0, 255));
    red->setOpacity(0);
    EXPECT_EQ(s.drawFrame().at(5, 31 - 3), Color4B(0, 0, 255, 255));
}

// Layers of several colours, sizes and opacities, one inside a rotated and scaled parent.
TEST(LayerColorReference, LayersMatchTheReference)
{
    DrawingStage s(64, 64);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    s.scene()->addChild(LayerColor::create(Color4B(230, 220, 200, 255)));
    LayerColor* band = LayerColor::create(Color4B(20, 120, 200, 255), 64, 16);
    band->setPosition(0, 40);
    s.scene()->addChild(band);
    LayerColor* glass = LayerColor::create(Color4B(255, 40, 40, 100), 30, 40);
    glass->setPosition(6, 12);
    s.scene()->addChild(glass);
    LayerColor* parent = LayerColor::create(Color4B(0, 0, 0, 0), 20, 20);
    parent->setPosition(40, 14);
    parent->setRotation(20);
    parent->setScale(1.2f);
    LayerColor* child = LayerColor::create(Color4B(250, 200, 0, 220), 14, 10);
    child->setPosition(3, 5);
    parent->addChild(child);
    s.scene()->addChild(parent);
    engine::Image* frame = s.drawImage();
    EXPECT_TRUE(
        testing_support::matchesReference(frame, kReferences + "layer_color.png", "layer_color", s.rendererString()));
}

} // namespace
