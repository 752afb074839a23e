/*
 * Records shapes in a DrawNode and checks what reaches the frame. The drawing tests open a
 * DrawingStage, skip when it is not ready, add the node to its scene and then draw; they probe
 * pixels, count triangles and draw calls, or compare the whole picture with a stored image. Frame
 * rows count from the top while node coordinates count from the bottom, hence the 31 - y in the
 * probes.
 */
#include "engine/scene/DrawNode.h"

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/DrawingStage.h"
#include "support/ImageCompare.h"

namespace {

using engine::Color4B;
using engine::Color4F;
using engine::DrawNode;
using engine::Vec2;
using testing_support::DrawingStage;

const std::string kReferences = std::string(SALON_TEST_DATA_DIR) + "/references/";

// Rows of column x whose pixel is not the black background.
int litRows(const engine::FramePixels& frame, int x)
{
    // Even a faintly tinted pixel counts as lit, so a line with soft edges would give more rows
    // than its width.
    int lit = 0;
    for (int y = 0; y < frame.height; ++y)
        if (frame.at(x, y) != Color4B(0, 0, 0, 255)) ++lit;
    return lit;
}

TEST(DrawNode, LinesHaveTheirWidthAndShapesTheirColour)
{
    DrawingStage s(32, 32);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    DrawNode* node = DrawNode::create(3.0f);
    // A horizontal line 3 points wide centred on y = 10.5 covers rows 9, 10 and 11 exactly.
    node->drawLine(Vec2(4, 10.5f), Vec2(12, 10.5f), Color4F(1, 1, 1, 1));
    node->drawSolidRect(Vec2(20, 20), Vec2(28, 28), Color4F(0, 1, 0, 1));
    // Half-transparent straight colour: premultiplied before blending.
    node->drawSolidRect(Vec2(20, 0), Vec2(28, 8), Color4F(1, 0, 0, 0.5f));
    s.scene()->addChild(node);
    engine::FramePixels frame = s.drawFrame();
    EXPECT_EQ(litRows(frame, 8), 3);
    EXPECT_EQ(frame.at(8, 31 - 10), Color4B::WHITE);
    EXPECT_EQ(frame.at(24, 31 - 24), Color4B(0, 255, 0, 255));
    // Full red at half alpha over black gives 255 x 0.5 = 127.5, so 128 is accepted within one
    // step of rounding.
    Color4B half = frame.at(24, 31 - 4);
    EXPECT_NEAR(half.r, 128, 1);
    EXPECT_EQ(half.g, 0);
    // Square ends: the line reaches half its width past its end points.
    EXPECT_EQ(frame.at(3, 31 - 10), Color4B::WHITE);
    // The end at x = 4 reaches back 1.5 points to 2.5: pixel 3 is fully covered and pixel 1 is
    // clear. Pixel 2 is only half covered, so it is not probed.
    EXPECT_EQ(frame.at(1, 31 - 10), Color4B(0, 0, 0, 255));

    // The node's opacity scales everything it drew.
    node->setOpacity(0);
    // The shapes were recorded while the node was opaque and are not recorded again, so the
    // opacity has to take effect when drawing.
    frame = s.drawFrame();
    EXPECT_EQ(frame.at(24, 31 - 24), Color4B(0, 0, 0, 255));
}

TEST(DrawNode, ClearForgetsShapesAndDegenerateInputDrawsNothing)
{
    DrawingStage s(16, 16);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    DrawNode* node = DrawNode::create();
    node->drawDot(Vec2(8, 8), 4, Color4F(1, 1, 1, 1));
    // Makes sure there is something to forget; otherwise the zero after clear() would prove
    // nothing.
    EXPECT_GT(node->getTriangleCount(), 0u);
    node->clear();
    EXPECT_EQ(node->getTriangleCount(), 0u);
    const Vec2 two[2] = {Vec2(0, 0), Vec2(4, 4)};
    // Four inputs without an area: two points, a null array with a non-zero count, a zero radius
    // and a circle of two segments.
    node->drawPolygon(two, 2, Color4F(1, 1, 1, 1), 1, Color4F(1, 1, 1, 1));
    node->drawPolygon(nullptr, 5, Color4F(1, 1, 1, 1), 1, Color4F(1, 1, 1, 1));
    node->drawDot(Vec2(8, 8), 0, Color4F(1, 1, 1, 1));
    node->drawCircle(Vec2(8, 8), 4, 2, Color4F(1, 1, 1, 1));
    EXPECT_EQ(node->getTriangleCount(), 0u);
    s.scene()->addChild(node);
    // The renderer belongs to the shared Director and may have counted earlier draws, so the count
    // is compared with its value before the frame, not with zero.
    uint64_t before = engine::Director::getInstance()->getRenderer()->getDrawCallCount();
    s.drawFrame();
    EXPECT_EQ(engine::Director::getInstance()->getRenderer()->getDrawCallCount(), before) << "nothing queued";
}

// Lines, segments, polygons, dots, rectangles and circles, in one node and a rotated one.
TEST(DrawNodeReference, ShapesMatchTheReference)
{
    DrawingStage s(128, 128);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    DrawNode* node = DrawNode::create(2.0f);
    node->drawLine(Vec2(8, 120), Vec2(120, 120), Color4F(1, 1, 1, 1));
    node->drawLine(Vec2(8, 8), Vec2(60, 60), Color4F(1, 0.8f, 0.2f, 1));
    // The width changes between calls on one node, so the reference also fixes which width each
    // line takes.
    node->setLineWidth(5.0f);
    node->drawLine(Vec2(8, 100), Vec2(60, 84), Color4F(0.3f, 0.9f, 1, 1));
    node->drawSegment(Vec2(72, 100), Vec2(116, 84), 5, Color4F(1, 0.3f, 0.5f, 1));
    const Vec2 star[5] = {Vec2(90, 70), Vec2(112, 50), Vec2(100, 24), Vec2(74, 30), Vec2(70, 56)};
    node->drawPolygon(star, 5, Color4F(0.2f, 0.5f, 1, 0.6f), 2, Color4F(1, 1, 0, 1));
    node->drawDot(Vec2(24, 70), 6, Color4F(0, 1, 0.4f, 1));
    // The centres are 8 points apart with radii of 6, so this translucent dot overlaps the green
    // one between x = 26 and 30 and shows the drawing order.
    node->drawDot(Vec2(32, 70), 6, Color4F(1, 0, 0, 0.5f));
    node->setLineWidth(1.0f);
    node->drawRect(Vec2(44, 62), Vec2(64, 78), Color4F(1, 1, 1, 1));
    node->drawSolidRect(Vec2(8, 30), Vec2(20, 50), Color4F(0.6f, 0.2f, 0.9f, 1));
    node->drawCircle(Vec2(40, 30), 10, 24, Color4F(1, 1, 1, 1));
    node->drawTriangle(Vec2(60, 8), Vec2(80, 8), Vec2(70, 20), Color4F(1, 0.5f, 0, 1));
    s.scene()->addChild(node);

    // The rectangle is centred on the node's origin. Turned by 45 degrees it reaches (8 + 3) x
    // 0.707, about 7.8 points each way, so at y = 8 it just stays within the frame.
    DrawNode* turned = DrawNode::create(1.0f);
    turned->drawSolidRect(Vec2(-8, -3), Vec2(8, 3), Color4F(1, 1, 1, 0.8f));
    turned->setPosition(104, 8);
    turned->setRotation(45);
    s.scene()->addChild(turned);

    engine::Image* frame = s.drawImage();
    EXPECT_TRUE(testing_support::matchesReference(frame, kReferences + "draw_node_shapes.png", "draw_node_shapes",
                                                  s.rendererString()));
}

} // namespace
