// The layout-tuning overlays: nothing while the debug switch is off; with it on, yellow markers to drag
// and tap that log what they found as source expressions.

#include "Component/helper/LmHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/DrawingStage.h"

namespace {

using engine::Node;
using engine::Vec2;
using testing_support::LogCapture;

// Drives the overlays with real touches on a 200 x 200 stage. The debug switch belongs to the
// shared LmHelper instance and not to the fixture, so tests that need it turn it on themselves.
class LmHelperDebug : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!_stage.isReady()) GTEST_SKIP() << _stage.failureReason();
        _stage.stage().step();
    }
    // Runs after skipped tests too. Without it the switch would stay on for later tests, and the
    // one that expects the overlays to do nothing never turns it off itself.
    void TearDown() override { LmHelper::getInstance()->setDebugEnable(false); }

    // Points are design points. The single move carries the whole distance and the release adds
    // none, so a dragged node shifts by exactly to - from.
    void drag(const Vec2& from, const Vec2& to)
    {
        engine::HeadlessStage& s = _stage.stage();
        s.touchDown(1, s.designToScreen(from));
        s.touchMove(1, s.designToScreen(to));
        s.touchUp(1, s.designToScreen(to));
    }
    void tap(const Vec2& at) { _stage.stage().tap(1, _stage.stage().designToScreen(at)); }

    Node* box(float width, float height)
    {
        Node* node = Node::create();
        node->setContentSize(engine::Size(width, height));
        _stage.scene()->addChild(node);
        return node;
    }

    testing_support::DrawingStage _stage{200, 200};
};

TEST_F(LmHelperDebug, SwitchedOffEveryOverlayLeavesTheSceneAlone)
{
    LmHelper* helper = LmHelper::getInstance();
    Node* node = box(100, 100);
    // Counted after the box was added, so the later comparison covers only what the overlays might
    // add.
    const size_t children = _stage.scene()->getChildrenCount();
    bool entered = false;
    helper->debugRect(engine::Rect(10, 20, 100, 50), nullptr);
    helper->debugEnter(Vec2(50, 50), _stage.scene(), [&entered] { entered = true; });
    helper->debugPosition(node, Vec2::ZERO);
    helper->debugScale(node, 0.1f);
    EXPECT_EQ(_stage.scene()->getChildrenCount(), children);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    // Passes through the box and the point given to debugEnter, so an active overlay would move
    // the node or set the flag.
    drag(Vec2(50, 50), Vec2(70, 70));
    EXPECT_EQ(node->getPosition(), Vec2::ZERO);
    EXPECT_FALSE(entered);
}

TEST_F(LmHelperDebug, RectangleMarkerIsDraggedAndLogsItsBox)
{
    LmHelper::getInstance()->setDebugEnable(true);
    LmHelper::getInstance()->debugRect(engine::Rect(10, 20, 100, 50), nullptr);
    // A null parent puts the marker on the running scene, where it is the last child. The cast
    // gives null if that child is of another kind, and the assertion below stops the test.
    auto* marker = dynamic_cast<engine::LayerColor*>(_stage.scene()->getChildren().back());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getLocalZOrder(), 65534);
    EXPECT_EQ(marker->getColor(), engine::Color3B(255, 255, 0));
    EXPECT_EQ(marker->getOpacity(), 160);
    engine::Rect box = marker->getBoundingBox();
    EXPECT_EQ(box.origin, Vec2(10, 20));
    EXPECT_EQ(box.size, engine::Size(100, 50));

    engine::FramePixels frame = _stage.drawFrame();
    // Yellow over the clear screen inside the box (row 200 - 45 from the top), nothing outside.
    engine::Color4B inside = frame.at(60, 155);
    // The limits are loose because the marker is blended at opacity 160 of 255, not painted solid.
    EXPECT_GT(inside.r, 100);
    EXPECT_GT(inside.g, 100);
    EXPECT_LT(inside.b, 40);
    // One point is just left of the box in the same row, the other is to its right and higher up.
    // Equal colours mean the marker did not spill over.
    EXPECT_EQ(frame.at(5, 155), frame.at(150, 100));

    LogCapture log;
    // A drag by (5, 5) takes the corner from (10, 20) to (15, 25); the size in the logged text
    // stays the same.
    drag(Vec2(50, 40), Vec2(55, 45));
    EXPECT_TRUE(log.contains("Rect(15.0, 25.0, 100.0, 50.0);")) << (log.lines().empty() ? "" : log.lines().back());
}

TEST_F(LmHelperDebug, ScaleMarkersStepTheScaleDownAndUp)
{
    LmHelper::getInstance()->setDebugEnable(true);
    Node* node = box(100, 60);
    node->setPosition(40, 40);
    LmHelper::getInstance()->debugScale(node, 0.1f);
    ASSERT_EQ(node->getChildrenCount(), 2u);
    Node* left = node->getChildren().at(0);
    Node* right = node->getChildren().at(1);
    // Both markers sit at half the node's height, 60 / 2 = 30, and 15 in from the left and right
    // sides of its 100 width.
    EXPECT_EQ(left->getPosition(), Vec2(15, 30));
    EXPECT_EQ(right->getPosition(), Vec2(85, 30));
    EXPECT_EQ(left->getContentSize(), engine::Size(50, 50));

    LogCapture log;
    tap(left->convertToWorldSpace(Vec2(25, 25)));
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.9f);
    EXPECT_TRUE(log.contains("scaleX:0.900000, scaleY:0.900000"));
    // The world point is worked out only now, after the node has shrunk to 0.9, so it follows the
    // marker to its new place.
    tap(right->convertToWorldSpace(Vec2(40, 25)));
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_TRUE(log.contains("scaleX:1.000000, scaleY:1.000000"));
}

TEST_F(LmHelperDebug, EnterMarkerCallsOnReleaseAndSwallowsTheTouch)
{
    LmHelper::getInstance()->setDebugEnable(true);
    int below = 0;
    Node* under = box(200, 200);
    // This listener covers the whole stage beneath the marker, so below counts every touch the
    // marker lets through.
    LmHelper::addNodeEvent(
        under, [&below](LmHelper::_EventParams) { ++below; }, true);
    int entered = 0;
    LmHelper::getInstance()->debugEnter(Vec2(100, 100), _stage.scene(), [&entered] { ++entered; });
    // With a null parent no marker may appear. If one did, the tap would add 100 and the count of
    // 1 would fail.
    LmHelper::getInstance()->debugEnter(Vec2(100, 100), nullptr, [&entered] { entered += 100; });
    tap(Vec2(140, 60));
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(below, 0);
    // Outside the marker the touch reaches the listener beneath, which proves that the earlier
    // zero came from swallowing.
    tap(Vec2(10, 10));
    EXPECT_EQ(entered, 1);
    EXPECT_GT(below, 0);
}

TEST_F(LmHelperDebug, PositionOfADraggedNodeIsLoggedFromTheOrigin)
{
    LmHelper::getInstance()->setDebugEnable(true);
    Node* node = box(40, 40);
    node->setPosition(60, 60);
    LmHelper::getInstance()->debugPosition(node, Vec2(50, 50));
    LogCapture log;
    drag(Vec2(70, 70), Vec2(80, 65));
    // The drag is (10, -5), so (60, 60) becomes (70, 55). The log gives the position less the
    // origin (50, 50), which is (20, 5).
    EXPECT_EQ(node->getPosition(), Vec2(70, 55));
    EXPECT_TRUE(log.contains("Vec2(20.00f, 5.00f)"));
}

} // namespace
