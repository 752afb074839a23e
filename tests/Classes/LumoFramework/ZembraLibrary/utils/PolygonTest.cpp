#include "LumoFramework/ZembraLibrary/utils/Polygon.h"

#include <gtest/gtest.h>

#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "support/DrawingStage.h"

using engine::Color4B;
using engine::Vec2;
using lumoFramework::Polygon;
using testing_support::DrawingStage;

namespace {

TEST(PolygonDraw, OutlinesTheClosedShapeAndLeavesTheInsideEmpty)
{
    DrawingStage s(64, 64);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    // A square, and an open corner would show if the closing edge (last to first) were missing.
    Polygon square({Vec2(10.5f, 10.5f), Vec2(50.5f, 10.5f), Vec2(50.5f, 50.5f), Vec2(10.5f, 50.5f)});
    engine::DrawNode* canvas = engine::DrawNode::create(1.0f);
    square.draw(canvas);
    s.scene()->addChild(canvas);
    engine::FramePixels frame = s.drawFrame();
    // Rows from the top: y = 63 - point y.
    EXPECT_EQ(frame.at(30, 63 - 10), Color4B::WHITE) << "bottom edge";
    EXPECT_EQ(frame.at(50, 63 - 30), Color4B::WHITE) << "right edge";
    EXPECT_EQ(frame.at(30, 63 - 50), Color4B::WHITE) << "top edge";
    EXPECT_EQ(frame.at(10, 63 - 30), Color4B::WHITE) << "left edge, last vertex to the first";
    EXPECT_EQ(frame.at(30, 63 - 30), Color4B(0, 0, 0, 255)) << "an outline, not a fill";
    EXPECT_EQ(frame.at(5, 63 - 5), Color4B(0, 0, 0, 255));
}

TEST(PolygonDraw, DrawsOneLinePerVertexAndNothingForOneVertex)
{
    struct {
        std::vector<Vec2> vertices;
        size_t lines;
    } cases[] = {
        {{}, 0},
        {{Vec2(1, 1)}, 0},
        // Two vertices: last to first, then first to last.
        {{Vec2(1, 1), Vec2(5, 1)}, 2},
        {{Vec2(0, 0), Vec2(4, 0), Vec2(0, 4)}, 3},
    };
    for (const auto& c : cases) {
        engine::DrawNode* canvas = engine::DrawNode::create();
        Polygon(c.vertices).draw(canvas, engine::Color4F::RED);
        // drawLine keeps a quad: two triangles a line.
        EXPECT_EQ(canvas->getTriangleCount(), 2 * c.lines) << c.vertices.size() << " vertices";
    }
    Polygon(std::vector<Vec2>{Vec2(0, 0), Vec2(1, 1)}).draw(nullptr);
}

} // namespace
