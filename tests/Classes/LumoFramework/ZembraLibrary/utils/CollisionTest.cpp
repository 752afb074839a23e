/*
 * Checks the plane geometry tests for polygons, circles, rectangles and points, with cases placed
 * just on either side of each boundary. Polygon pairs and polygon-circle pairs are decided by
 * looking for an axis on which the two shapes leave a gap, rectangles by sides and then corners,
 * and points by counting edge crossings. Edge vectors and rectangle corners lose their fractions
 * on the way, so some results differ from exact geometry, and the tests hold those results in
 * place. Whether mere touching counts as a hit depends on the function.
 */
#include "LumoFramework/ZembraLibrary/utils/Collision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vec2;
using lumoFramework::Circle;
using lumoFramework::Polygon;
using lumoFramework::Rectangl;

namespace {

// Lists the corners in order around the box, starting at (x, y), so that neighbouring vertices
// form its edges.
Polygon box(float x, float y, float w, float h)
{
    return Polygon({Vec2(x, y), Vec2(x + w, y), Vec2(x + w, y + h), Vec2(x, y + h)});
}

struct PolygonCase {
    const char* name;
    Polygon a, b;
    bool hit;
};

class PolygonCollision : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonCollision, SeparatesOnlyWhenAnAxisShowsAGap)
{
    const PolygonCase& c = GetParam();
    EXPECT_EQ(lumoFramework::polygonCollision(c.a, c.b), c.hit);
    // The axes come from the edges of both shapes, so swapping the arguments must not change the
    // answer.
    EXPECT_EQ(lumoFramework::polygonCollision(c.b, c.a), c.hit) << "either order";
}

// Shapes that merely touch count as a hit. For the triangle, the slanted edge is the line x + y =
// 4: the box corner (3, 3) has the sum 6 and lies beyond it, while (2, 2) has the sum 4 and lies
// on it. A polygon with no vertices hits nothing.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonCollision,
    ::testing::Values(PolygonCase{"Overlapping", box(0, 0, 2, 2), box(1, 1, 2, 2), true},
                      PolygonCase{"CommonEdgeTouches", box(0, 0, 1, 1), box(1, 0, 1, 1), true},
                      PolygonCase{"OneUnitApart", box(0, 0, 1, 1), box(2, 0, 1, 1), false},
                      PolygonCase{"Inside", box(0, 0, 10, 10), box(4, 4, 1, 1), true},
                      // Their boxes overlap but the triangle's slanted edge separates them.
                      PolygonCase{"DiagonalGap", Polygon({Vec2(0, 0), Vec2(4, 0), Vec2(0, 4)}), box(3, 3, 2, 2), false},
                      PolygonCase{"CornerOnDiagonal", Polygon({Vec2(0, 0), Vec2(4, 0), Vec2(0, 4)}), box(2, 2, 2, 2),
                                  true},
                      PolygonCase{"EmptyTouchesNothing", Polygon(), box(0, 0, 1, 1), false}),
    [](const ::testing::TestParamInfo<PolygonCase>& info) { return std::string(info.param.name); });

TEST(CollisionVectors, TruncateTowardZero)
{
    Vec2 edge = lumoFramework::subtractVector(Vec2(0.5f, 3.7f), Vec2(0, 0));
    EXPECT_EQ(edge, Vec2(0, 3));
    // The perpendicular of (x, y) is (-y, x), so (0, 3) becomes (-3, 0).
    EXPECT_EQ(lumoFramework::perpendicularVector(edge), Vec2(-3, 0));
    // The difference (-2.9, -1.5) becomes (-2, -1); rounding down would give (-3, -2).
    EXPECT_EQ(lumoFramework::subtractVector(Vec2(-2.9f, 0), Vec2(0, 1.5f)), Vec2(-2, -1));
    EXPECT_FLOAT_EQ(lumoFramework::vectorLength(Vec2(3, 4)), 5.0f);
    // 3 squared plus 4 squared, with no root taken, so compare it with a squared radius.
    EXPECT_FLOAT_EQ(lumoFramework::squaredDistance(Vec2(1, 1), Vec2(4, 5)), 25.0f);
}

TEST(CollisionVectors, TruncatedEdgesDecideNearMisses)
{
    // Geometrically apart by a hair, but the hypotenuse (-2, 2.9) truncates to (-2, 2), and the
    // axis of that edge shows no gap.
    Polygon triangle({Vec2(0, 0), Vec2(2, 0), Vec2(0, 2.9f)});
    // The truncated edge (-2, 2) compares the shapes by x + y. The triangle reaches 2.9 and this
    // box starts at 1.15 + 1.25 = 2.4, so they overlap on that axis. The next box starts at 3.0,
    // which leaves a gap.
    EXPECT_TRUE(lumoFramework::polygonCollision(triangle, box(1.15f, 1.25f, 0.2f, 0.2f)));
    EXPECT_FALSE(lumoFramework::polygonCollision(triangle, box(1.5f, 1.5f, 0.2f, 0.2f)));
}

struct CircleCase {
    const char* name;
    Polygon polygon;
    Circle circle;
    bool hit;
};

class PolygonCircleCollision : public ::testing::TestWithParam<CircleCase> {};

TEST_P(PolygonCircleCollision, TestsEdgeAndVertexAxes)
{
    EXPECT_EQ(lumoFramework::polygonCircleCollision(GetParam().polygon, GetParam().circle), GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonCircleCollision,
    ::testing::Values(CircleCase{"CentreInside", box(0, 0, 4, 4), Circle(Vec2(2, 2), 1), true},
                      CircleCase{"TouchesEdge", box(0, 0, 4, 4), Circle(Vec2(5, 2), 1), true},
                      CircleCase{"BesideEdge", box(0, 0, 4, 4), Circle(Vec2(6, 2), 1), false},
                      // Inside both edge bands but beyond the corner: only the vertex axis separates.
                      CircleCase{"PastTheCorner", box(0, 0, 4, 4), Circle(Vec2(5, 5), 1.2f), false},
                      CircleCase{"ReachesTheCorner", box(0, 0, 4, 4), Circle(Vec2(5, 5), 1.5f), true},
                      CircleCase{"EmptyTouchesNothing", Polygon(), Circle(Vec2(0, 0), 5), false}),
    [](const ::testing::TestParamInfo<CircleCase>& info) { return std::string(info.param.name); });

struct RectangleCase {
    const char* name;
    Circle circle;
    bool hit;
};

class RectangleCircleCollision : public ::testing::TestWithParam<RectangleCase> {};

TEST_P(RectangleCircleCollision, TestsSidesThenCornerRegions)
{
    Rectangl rectangle;
    rectangle.left = 0;
    rectangle.right = 4;
    // Y grows upwards here: top has to be the larger value and bottom the smaller one.
    rectangle.top = 3;
    rectangle.bottom = 0;
    EXPECT_EQ(lumoFramework::rectangleCircleCollision(rectangle, GetParam().circle), GetParam().hit);
}

// Each corner case puts the centre one unit out in both directions, about 1.414 from the corner,
// so again 1.2 misses and 1.5 hits. OverlapsLeftSide reaches x = 0.5, past the side at 0.
INSTANTIATE_TEST_SUITE_P(Shapes, RectangleCircleCollision,
                         ::testing::Values(RectangleCase{"Inside", Circle(Vec2(2, 1), 0.5f), true},
                                           RectangleCase{"OverlapsLeftSide", Circle(Vec2(-0.5f, 1), 1), true},
                                           // Touching a side from outside is no collision here: the side tests use <=.
                                           RectangleCase{"TouchingLeftSide", Circle(Vec2(-1, 1), 1), false},
                                           RectangleCase{"FarRight", Circle(Vec2(6, 1), 1), false},
                                           RectangleCase{"AboveTopLeftCornerShort", Circle(Vec2(-1, 4), 1.2f), false},
                                           RectangleCase{"AboveTopLeftCornerReaching", Circle(Vec2(-1, 4), 1.5f), true},
                                           RectangleCase{"TopRightCornerShort", Circle(Vec2(5, 4), 1.2f), false},
                                           RectangleCase{"BottomLeftCornerReaching", Circle(Vec2(-1, -1), 1.5f), true},
                                           RectangleCase{"BottomRightCornerShort", Circle(Vec2(5, -1), 1.2f), false}),
                         [](const ::testing::TestParamInfo<RectangleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(RectangleCircleCollisionCorners, TruncatesCornerCoordinates)
{
    // The corner (0.9, 3.9) is taken as (0, 3): a circle reaching the true corner misses it.
    Rectangl rectangle;
    rectangle.left = 0.9f;
    rectangle.right = 4;
    rectangle.top = 3.9f;
    rectangle.bottom = 0;
    // The true corner is about 0.57 from the centre, within the radius of 0.6, but the truncated
    // corner (0, 3) is about 1.39 away.
    EXPECT_FALSE(lumoFramework::rectangleCircleCollision(rectangle, Circle(Vec2(0.5f, 4.3f), 0.6f)));
}

TEST(CircleCollision, CentresExactlyTheRadiiApartTouch)
{
    EXPECT_TRUE(lumoFramework::circleCollision(Circle(Vec2(0, 0), 1), Circle(Vec2(3, 0), 2)));
    // The centres are 5 apart (a 3-4-5 triangle) and the radii add up to 5. The comparison
    // includes equality, unlike the side test for rectangles.
    EXPECT_TRUE(lumoFramework::circleCollision(Circle(Vec2(0, 0), 1.5f), Circle(Vec2(3, 4), 3.5f)));
    EXPECT_FALSE(lumoFramework::circleCollision(Circle(Vec2(0, 0), 1), Circle(Vec2(3.01f, 0), 2)));
}

struct PointCase {
    Vec2 point;
    bool inside;
};

class PointInPolygon : public ::testing::TestWithParam<PointCase> {};

// A point is inside when the number of edges crossed to its right is odd.
TEST_P(PointInPolygon, CountsCrossingsToTheRight)
{
    EXPECT_EQ(lumoFramework::ptInPolygon(GetParam().point, box(0, 0, 1, 1)), GetParam().inside)
        << GetParam().point.x << "," << GetParam().point.y;
}

// The left and bottom edges belong to the box, the right and top edges do not. Boxes laid side by
// side therefore never both claim a point on their common edge.
INSTANTIATE_TEST_SUITE_P(UnitBox, PointInPolygon,
                         ::testing::Values(PointCase{Vec2(0.5f, 0.5f), true}, PointCase{Vec2(0.5f, 0), true},
                                           PointCase{Vec2(0.5f, 1), false}, PointCase{Vec2(1, 0.5f), false},
                                           PointCase{Vec2(0, 0.5f), true}, PointCase{Vec2(-0.1f, 0.5f), false},
                                           PointCase{Vec2(0.5f, 1.5f), false}));

TEST(PointInPolygonShapes, WorksOnConcavePolygons)
{
    // A U shape: the notch between the arms is outside.
    Polygon u({Vec2(0, 0), Vec2(3, 0), Vec2(3, 3), Vec2(2, 3), Vec2(2, 1), Vec2(1, 1), Vec2(1, 3), Vec2(0, 3)});
    // At height 2 the upright edges stand at x = 0, 1, 2 and 3. From 0.5 three of them lie to the
    // right, from 2.5 one, both odd and so inside; from the notch at 1.5 there are two, so it is
    // outside.
    EXPECT_TRUE(lumoFramework::ptInPolygon(Vec2(0.5f, 2), u));
    EXPECT_TRUE(lumoFramework::ptInPolygon(Vec2(2.5f, 2), u));
    EXPECT_FALSE(lumoFramework::ptInPolygon(Vec2(1.5f, 2), u));
    // Without vertices there is no edge to cross, so the count stays at zero and the point is
    // outside.
    EXPECT_FALSE(lumoFramework::ptInPolygon(Vec2(1, 1), Polygon()));
}

TEST(PolygonVertices, KeepsOrderAndCount)
{
    Polygon p;
    EXPECT_EQ(p.getVecNum(), 0);
    // Vertices are appended, and their order matters because it defines the edges.
    p.addVec(Vec2(1, 2));
    p.addVec(Vec2(3, 4));
    EXPECT_EQ(p.getVecNum(), 2);
    EXPECT_EQ(p.getVectAt(0), Vec2(1, 2));
    EXPECT_EQ(p.getVectAt(1), Vec2(3, 4));
}

} // namespace
