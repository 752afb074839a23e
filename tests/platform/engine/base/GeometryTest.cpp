/*
 * Checks rectangles, affine transforms and 4x4 matrices against results worked out by hand or by a
 * second route, such as an inverse or the equivalent affine transform.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Geometry.h"

using namespace engine;

TEST(Rect, ContainmentIncludesEdges)
{
    // Spans x from 10 to 40 and y from 20 to 60, edges included.
    const Rect r(10, 20, 30, 40);
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{10, 20}, true},     {{40, 60}, true},      {{25, 40}, true},      {{40, 20}, true},
        {{9.99f, 30}, false}, {{40.01f, 30}, false}, {{20, 60.01f}, false}, {{20, 19.99f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Rect, IntersectionOfTouchingAndSeparateRects)
{
    const Rect a(0, 0, 10, 10);
    EXPECT_TRUE(a.intersectsRect(Rect(10, 10, 5, 5))); // corners touch
    EXPECT_FALSE(a.intersectsRect(Rect(10.5f, 0, 5, 5)));
    // The overlap runs from x 5 to 10 and y 0 to 5.
    EXPECT_EQ(a.intersection(Rect(5, -5, 10, 10)), Rect(5, 0, 5, 5));
    // Rects that do not meet give the zero rect, not one with a negative size.
    EXPECT_EQ(a.intersection(Rect(20, 20, 1, 1)), Rect::ZERO);
    EXPECT_EQ(a.unionWithRect(Rect(20, 20, 1, 1)), Rect(0, 0, 21, 21));
}

TEST(AffineTransform, ConcatAppliesFirstThenSecondAndInvertUndoes)
{
    AffineTransform scale = AffineTransform::IDENTITY.scale(2, 3);
    AffineTransform move = AffineTransform::IDENTITY.translate(5, 7);
    // Order matters: scaling first takes (1, 1) to (2, 3) and then (7, 10), while moving first
    // would end at (12, 24).
    AffineTransform both = scale.concat(move);
    Vec2 p = both.apply(Vec2(1, 1));
    EXPECT_FLOAT_EQ(p.x, 7);
    EXPECT_FLOAT_EQ(p.y, 10);
    Vec2 back = both.invert().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
}

TEST(Mat4, MatchesAffineAndInverts)
{
    // Rotation combined with uneven scaling makes a swapped row, column or step show up in the
    // result.
    AffineTransform t = AffineTransform::IDENTITY.translate(3, -4).rotate(0.7f).scale(1.5f, 0.5f);
    Mat4 m = Mat4::fromAffine(t);
    Vec2 p(2, 9);
    Vec2 viaMat = m.transformPoint(p);
    Vec2 viaAffine = t.apply(p);
    EXPECT_NEAR(viaMat.x, viaAffine.x, 1e-5);
    EXPECT_NEAR(viaMat.y, viaAffine.y, 1e-5);

    Mat4 product = m * m.getInversed();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], Mat4::IDENTITY.m[i], 1e-5) << i;
    EXPECT_EQ(Mat4::translation(1, 2) * Mat4::translation(3, 4), Mat4::translation(4, 6));
}
