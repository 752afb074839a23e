/*
 * Tests a canvas painted by stamping a brush sprite, where a stamp reveals a target picture or
 * colour, or erases. The pixel tests stamp, read the canvas back and compare it with premultiplied
 * colours worked out on the CPU; others read uniforms, blend functions or the renderer's draw
 * counters. Settings act on the brush sprite's program state and blend function, so they must be
 * made before the stamp they are meant for. Draw points have y up, but pixels read back count rows
 * from the top. Further tests cover coverage counting, failed loading and the life of a canvas's
 * own shader program.
 */
#include "Component/smearnode/SmearNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "Component/smearnode/support/GLProgramUtility.h"
#include "SmearTestSupport.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Texture2D.h"

namespace {

using engine::Color4B;
using engine::GLProgram;
using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;
using smear_test::CanvasPixels;
using smear_test::pixelsMatch;
using smear_test::premultiply;
using smear_test::readCanvas;
using smear_test::sameColor;

const Color4B kTransparent(0, 0, 0, 0);
const Color4B kWhite(255, 255, 255, 255);

// Shared helpers for the plain tests and for the parameterised suites that derive from it.
// Canvases are autoreleased, so a test holds plain pointers and deletes nothing.
class SmearNodeTest : public smear_test::SmearTest {
protected:
    // A 16 x 16 canvas over the gradient picture, at the world origin, with the brush given.
    SmearNode* makeCanvas(Sprite* brush, int size = 16)
    {
        SmearNode* canvas = SmearNode::create(smear_test::makeSprite(size, size, smear_test::gradientPixel), brush);
        // create returns null when a picture is missing. The null is passed on so that the test's
        // own ASSERT_NE stops it before the canvas is used.
        if (canvas) smear_test::placeAtOrigin(canvas);
        return canvas;
    }
    // The value the next stamp's shader reads.
    static int uniformInt(SmearNode* canvas, const char* name)
    {
        return GLProgramUtility::getGLProgramState(canvas->getPaint())->getUniformInt(name);
    }
    static float uniformFloat(SmearNode* canvas, const char* name)
    {
        return GLProgramUtility::getGLProgramState(canvas->getPaint())->getUniformFloat(name);
    }
    // Fills the canvas with one colour (straight), executed now.
    static void fill(SmearNode* canvas, const Color4B& c)
    {
        // clear takes premultiplied components from 0 to 1, because the canvas stores
        // premultiplied colour. Opaque blue stays (0, 0, 1, 1); red at alpha 128 would go in as
        // about (0.5, 0, 0, 0.5).
        Color4B p = premultiply(c);
        canvas->clear(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f);
        // clear merely queues a command. Running the queue here makes sure the fill is on the
        // canvas before the stamp that follows.
        engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
    }
};

// A 4 x 4 brush stamped at canvas point (6, 10) covers canvas x 4-7, y 8-11: top-first rows 4-7.
bool underBrush(int x, int y)
{
    // The arguments after x and y are the canvas height, then left, bottom, right and top with y
    // up, right and top excluded. The height turns a top-first row into a y-up one: row 4 is y =
    // 16 - 1 - 4 = 11.
    return smear_test::insideCanvasRect(x, y, 16, 4, 8, 8, 12);
}

// A stamp composited over the canvas in premultiplied space: source * coverage + canvas * (1 - its alpha).
Color4B over(const Color4B& source, float coverage, const Color4B& canvas)
{
    // Both colours must already be premultiplied. With an opaque source at coverage 128 / 255,
    // about 0.502, an opaque blue canvas keeps 0.498 of its blue, about 127, and alpha stays 255.
    // Adding 0.5 in the next line rounds to the nearest byte.
    float sa = source.a / 255.0f * coverage;
    auto mix = [&](int s, int d) { return static_cast<uint8_t>(s * coverage + d * (1.0f - sa) + 0.5f); };
    return Color4B(mix(source.r, canvas.r), mix(source.g, canvas.g), mix(source.b, canvas.b), mix(source.a, canvas.a));
}

// One stamp: the settings before it and a function for the pixel it must leave. The fields hold
// straight colours, while the function works on premultiplied ones.
struct PaintCase {
    const char* name;
    bool antiAliasing;
    Color4B brushTexel; // straight
    Color4B canvasBefore; // straight, the whole canvas
    bool colourTarget;
    Color4B targetColour; // straight, when colourTarget
    Color4B vertexColour; // the brush sprite's colour (alpha: opacity)
    // The premultiplied pixel expected under the brush, from the target's premultiplied pixel and the
    // canvas's.
    Color4B (*expected)(const Color4B& target, const Color4B& canvas);
    // Allowed difference from the expected colour: 0 where the target is copied unchanged, 1 where
    // fractional coverage or alpha may round either way.
    int tolerance;
};
void PrintTo(const PaintCase& c, std::ostream* os)
{
    *os << c.name;
}

class SmearPaint : public SmearNodeTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(SmearPaint, LeavesWhatTheBlendRulesSayUnderTheBrushAndNothingElsewhere)
{
    const PaintCase& c = GetParam();
    SmearNode* canvas = makeCanvas(smear_test::makeSprite(4, 4, smear_test::solid(c.brushTexel)));
    ASSERT_NE(canvas, nullptr);
    canvas->disAntiAliasing();
    // The order matters: setAntiAliasingPaint changes just a uniform, and the blend function is
    // picked by setPaintType. Called the other way round, an anti-aliased case would still stamp
    // with one and zero and replace the canvas instead of compositing.
    canvas->setAntiAliasingPaint(c.antiAliasing);
    canvas->setPaintType(SmearNode::PAINT);
    if (c.colourTarget) canvas->setTarget(c.targetColour);
    canvas->getPaint()->setColor(engine::Color3B(c.vertexColour.r, c.vertexColour.g, c.vertexColour.b));
    canvas->getPaint()->setOpacity(c.vertexColour.a);
    fill(canvas, c.canvasBefore);

    canvas->draw(Vec2(6, 10));

    CanvasPixels pixels = readCanvas(canvas);
    Color4B before = premultiply(c.canvasBefore);
    EXPECT_TRUE(pixelsMatch(
        pixels,
        [&](int x, int y) {
            if (!underBrush(x, y)) return before;
            Color4B target = premultiply(c.colourTarget ? c.targetColour : smear_test::gradientPixel(x, y));
            return c.expected(target, before);
        },
        c.tolerance));
}

// Without anti-aliasing a brush alpha of 40 still replaces the blue canvas in full; with it, alpha
// 128 mixes about half of the target over the blue. Straight red at alpha 128 must land as (128,
// 0, 0, 128), the premultiplied form. A red vertex colour keeps the target's red and alpha and
// drops green and blue.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmearPaint,
    ::testing::Values(PaintCase{"RevealsTheTargetExactly",
                                false,
                                kWhite,
                                kTransparent,
                                false,
                                {},
                                kWhite,
                                [](const Color4B& t, const Color4B&) { return t; },
                                0},
                      // Without anti-aliasing brush alpha only says where; the target replaces what was there.
                      PaintCase{"FaintBrushStillReplaces",
                                false,
                                Color4B(255, 255, 255, 40),
                                Color4B(0, 0, 255, 255),
                                false,
                                {},
                                kWhite,
                                [](const Color4B& t, const Color4B&) { return t; },
                                0},
                      PaintCase{"AntiAliasedBrushCompositesTheTargetOver",
                                true,
                                Color4B(255, 255, 255, 128),
                                Color4B(0, 0, 255, 255),
                                false,
                                {},
                                kWhite,
                                [](const Color4B& t, const Color4B& d) { return over(t, 128 / 255.0f, d); },
                                1},
                      PaintCase{"AntiAliasedOpaqueBrushRevealsExactly",
                                true,
                                kWhite,
                                Color4B(0, 0, 255, 255),
                                false,
                                {},
                                kWhite,
                                [](const Color4B& t, const Color4B&) { return t; },
                                0},
                      PaintCase{"ColourTargetPaintsTheColour", false, kWhite, kTransparent, true,
                                Color4B(250, 40, 90, 255), kWhite, [](const Color4B& t, const Color4B&) { return t; },
                                0},
                      // A translucent colour lands premultiplied, like everything the canvas holds.
                      PaintCase{"TranslucentColourTargetStaysPremultiplied", false, kWhite, kTransparent, true,
                                Color4B(255, 0, 0, 128), kWhite, [](const Color4B& t, const Color4B&) { return t; }, 1},
                      PaintCase{"VertexColourTintsTheTarget",
                                false,
                                kWhite,
                                kTransparent,
                                false,
                                {},
                                Color4B(255, 0, 0, 255),
                                [](const Color4B& t, const Color4B&) { return Color4B(t.r, 0, 0, t.a); },
                                0}),
    [](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

// The target picture is read as its lookups need: texel for texel under an unscaled brush wherever the
// stamp lands, blended between texels under a brush that is scaled, and its own filtering is left as it
// was for whatever else shows it.
TEST_F(SmearNodeTest, TheTargetIsReadAsItsLookupsNeedAndKeepsItsFiltering)
{
    // Neighbouring texels alternate between white and black, so blending between two of them shows
    // up as grey. Both are opaque, so straight and premultiplied values are the same here.
    const auto checker = [](int x, int y) { return (x + y) % 2 ? kWhite : Color4B(0, 0, 0, 255); };
    auto canvasOver = [&](Sprite* brush) {
        SmearNode* canvas = SmearNode::create(smear_test::makeSprite(16, 16, checker), brush);
        if (canvas) smear_test::placeAtOrigin(canvas);
        return canvas;
    };
    SmearNode* canvas = canvasOver(smear_test::makeSprite(4, 4, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    engine::Texture2D* target = canvas->getTarget()->getTexture();
    // The test needs a filtered target at the start; with point sampling already on, exact texels
    // below would prove nothing.
    ASSERT_TRUE(target->isAntiAliased());
    // Half a pixel off: the brush's own lookups fall between its texels, the target's on its centres.
    canvas->draw(Vec2(6.5f, 10.5f));
    CanvasPixels pixels = readCanvas(canvas);
    int revealed = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (pixels.at(x, y).a == 0) continue;
            ++revealed;
            EXPECT_TRUE(sameColor(pixels.at(x, y), checker(x, y))) << x << ", " << y;
        }
    // Keeps the loop from passing on an empty canvas. The stamp spans 4.5 to 8.5 across and 8.5 to
    // 12.5 up, an area of 4 x 4 = 16 pixels.
    EXPECT_GE(revealed, 16);
    EXPECT_TRUE(target->isAntiAliased()) << "the target's own filtering is back after the stamps";
    // Switching the filtering paints nothing: the canvas knows it holds paint only round the stamp.
    const engine::Texture2D::TexelBox painted = canvas->getTexture()->getVisibleBox();
    EXPECT_FALSE(painted.isEmpty());
    // A 4-wide stamp half a pixel off touches 5 columns, so 8 leaves some slack and still fails if
    // the whole 16-wide canvas were marked as painted.
    EXPECT_LE(painted.x1 - painted.x0, 8);
    EXPECT_LE(painted.y1 - painted.y0, 8);

    // A brush at twice its size reads the target between its texels: filtered, unlike point sampling.
    // So does one over a target moved half a pixel.
    auto stamp = [&](bool targetFiltered, float scale, float targetShift) {
        // Two calls that differ just in targetFiltered give the same stamp with and without
        // filtering, so their images differ when the lookups fall between texels.
        Sprite* brush = smear_test::makeSprite(4, 4, smear_test::solid(kWhite));
        SmearNode* other = canvasOver(brush);
        other->getPaint()->setScale(scale);
        other->getTarget()->setPosition(other->getTarget()->getPosition() + Vec2(targetShift, 0));
        other->bindPaintPosition(Vec2(8, 8));
        if (!targetFiltered) other->getTarget()->getTexture()->setAliasTexParameters();
        other->draw(Vec2(8, 8));
        return readCanvas(other).pixels;
    };
    EXPECT_NE(stamp(true, 2, 0), stamp(false, 2, 0)) << "scaled brush";
    EXPECT_NE(stamp(true, 1, 0.5f), stamp(false, 1, 0.5f)) << "target half a pixel off";
}

// A brush texel with alpha 0 must leave the pixel as it is, even though the default blend of one
// and zero would overwrite it. The brush covers columns 4-7, so its clear left half is columns 4
// and 5 and paint starts at 6.
TEST_F(SmearNodeTest, TransparentBrushTexelsLeaveTheCanvasAlone)
{
    // A 4 x 4 brush whose left half is fully transparent.
    SmearNode* canvas =
        makeCanvas(smear_test::makeSprite(4, 4, [](int x, int) { return x < 2 ? Color4B(255, 255, 255, 0) : kWhite; }));
    ASSERT_NE(canvas, nullptr);
    canvas->draw(Vec2(6, 10));
    EXPECT_TRUE(pixelsMatch(readCanvas(canvas), [](int x, int y) {
        return underBrush(x, y) && x >= 6 ? premultiply(smear_test::gradientPixel(x, y)) : kTransparent;
    }));
}

// One hardness and the alpha it must leave: 255 * (1 - hardness), rounded.
struct EraseCase {
    const char* name;
    float hardness;
    uint8_t alphaLeft; // of an opaque canvas pixel under the brush
};
void PrintTo(const EraseCase& c, std::ostream* os)
{
    *os << c.name;
}

class SmearErase : public SmearNodeTest, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(SmearErase, ScalesTheCanvasUnderVisibleBrushPixels)
{
    const EraseCase& c = GetParam();
    // The brush alpha of 90 does not enter the expected result: how much is erased depends on the
    // hardness.
    SmearNode* canvas = makeCanvas(smear_test::makeSprite(4, 4, smear_test::solid(Color4B(255, 255, 255, 90))));
    ASSERT_NE(canvas, nullptr);
    // Fills the canvas while the type is still PAINT, so that there is something to erase, and
    // puts the 4 x 4 brush back afterwards.
    canvas->drawSelf();
    canvas->setPaintType(SmearNode::ERASE);
    canvas->setPaintHardness(c.hardness);

    canvas->draw(Vec2(6, 10));

    CanvasPixels pixels = readCanvas(canvas);
    EXPECT_TRUE(pixelsMatch(
        pixels,
        [&](int x, int y) {
            Color4B target = premultiply(smear_test::gradientPixel(x, y));
            if (!underBrush(x, y)) return target;
            // The erasing stamp scales colour and alpha by the same factor, which keeps the pixel
            // premultiplied. At hardness 0.5 a red of 200 becomes about 100 and alpha 255 becomes
            // about 128.
            float keep = c.alphaLeft / 255.0f;
            auto scaled = [&](int v) { return static_cast<uint8_t>(v * keep + 0.5f); };
            return Color4B(scaled(target.r), scaled(target.g), scaled(target.b), c.alphaLeft);
        },
        1));
}

INSTANTIATE_TEST_SUITE_P(Cases, SmearErase,
                         ::testing::Values(EraseCase{"FullHardnessCutsToTransparent", 1.0f, 0},
                                           EraseCase{"HalfHardnessHalvesAlpha", 0.5f, 128},
                                           EraseCase{"NoHardnessKeepsEverything", 0.0f, 255}),
                         [](const ::testing::TestParamInfo<EraseCase>& info) { return std::string(info.param.name); });

// drawSelf borrows the brush sprite to stamp the whole target, so it has to put back the picture,
// size, type and hardness. Starting from ERASE at hardness 0.25 shows that it does not stamp with
// the current type: an erasing stamp could not paint an empty canvas.
TEST_F(SmearNodeTest, DrawSelfFillsWithTheTargetAndRestoresTheBrush)
{
    Sprite* brush = smear_test::makeSprite(4, 4, smear_test::solid(kWhite));
    SmearNode* canvas = makeCanvas(brush);
    ASSERT_NE(canvas, nullptr);
    canvas->setPaintType(SmearNode::ERASE);
    canvas->setPaintHardness(0.25f);
    Texture2D* brushTexture = canvas->getPaint()->getTexture();

    canvas->drawSelf();

    EXPECT_TRUE(
        pixelsMatch(readCanvas(canvas), [](int x, int y) { return premultiply(smear_test::gradientPixel(x, y)); }));
    EXPECT_EQ(canvas->getPaint()->getTexture(), brushTexture);
    EXPECT_EQ(canvas->getPaint()->getContentSize(), engine::Size(4, 4));
    EXPECT_EQ(canvas->getPaintType(), SmearNode::ERASE);
    EXPECT_FLOAT_EQ(canvas->getPaintHardness(), 0.25f);
    // The uniform is 1 - hardness = 1 - 0.25, the share of the canvas that an erasing stamp keeps.
    EXPECT_FLOAT_EQ(uniformFloat(canvas, "f_solid_rate"), 0.75f);
    EXPECT_EQ(uniformInt(canvas, "b_solid_enable"), 0);
}

// With no brush picture there is nothing to go back to: the target's texture stays as the brush
// and the type stays PAINT, so the ERASE set before is lost.
TEST_F(SmearNodeTest, DrawSelfWithoutABrushPictureKeepsTheTargetAsBrush)
{
    SmearNode* canvas = makeCanvas(Sprite::create());
    ASSERT_NE(canvas, nullptr);
    canvas->setPaintType(SmearNode::ERASE);
    canvas->drawSelf();
    EXPECT_EQ(canvas->getPaint()->getTexture(), canvas->getTarget()->getTexture());
    EXPECT_EQ(canvas->getPaintType(), SmearNode::PAINT);
}

TEST_F(SmearNodeTest, ClearSelfMakesTheCanvasTransparentAndThePictureWhite)
{
    SmearNode* canvas = makeCanvas(smear_test::makeSprite(4, 4, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    // With coverage on, drawSelf marks a single cell, which gives clearSelf a count that it must
    // leave alone.
    canvas->setPrecentEnable(true);
    canvas->drawSelf();
    canvas->getSprite()->setOpacity(10);
    canvas->getSprite()->setColor(engine::Color3B(0, 0, 0));

    canvas->clearSelf();

    EXPECT_TRUE(pixelsMatch(readCanvas(canvas), [](int, int) { return kTransparent; }));
    EXPECT_EQ(canvas->getSprite()->getOpacity(), 255);
    EXPECT_EQ(canvas->getSprite()->getColor().r, 255);
    EXPECT_EQ(canvas->getSprite()->getColor().b, 255);
    EXPECT_EQ(canvas->getPrecentCount(), 1) << "coverage is not touched";
}

TEST_F(SmearNodeTest, BrushPositionIsTheBrushCornerInTargetPixels)
{
    // The brush is 4 wide and 6 high so that mixing up its half sizes would show: x is 6 - 2 = 4,
    // while half the height would give 3.
    SmearNode* canvas = makeCanvas(smear_test::makeSprite(4, 6, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    canvas->bindPaintPosition(Vec2(6, 10));
    Vec2 corner = GLProgramUtility::getGLProgramState(canvas->getPaint())->getUniformVec2("v_texCoord_target");
    // Brush x 4-8, y 7-13 (y up) in a 16-high target: 16 - 13 = 3 rows from the top.
    EXPECT_FLOAT_EQ(corner.x, 4);
    EXPECT_FLOAT_EQ(corner.y, 3);
}

TEST_F(SmearNodeTest, PointsOutsideTheCanvasAreSkippedEdgesIncluded)
{
    SmearNode* canvas = makeCanvas(smear_test::makeSprite(2, 2, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    canvas->setPrecentEnable(true);
    uint64_t before = renderer()->getDrawCallCount();
    uint64_t trianglesBefore = renderer()->getDrawnTriangleCount();
    // The first three points lie left of, above and beyond the canvas and are dropped. (16, 16)
    // and (0, 0) lie on its border, which counts as inside; their stamps hang over the edge and
    // leave one corner pixel each. Two stamps of two triangles make 4.
    canvas->draw(std::vector<Vec2>{{-0.5f, 4}, {4, 16.5f}, {17, 17}, {16, 16}, {0, 0}});
    EXPECT_EQ(renderer()->getDrawCallCount() - before, 1u) << "the stamps of one call are drawn together";
    EXPECT_EQ(renderer()->getDrawnTriangleCount() - trianglesBefore, 4u) << "only the two points on the corners";
    EXPECT_EQ(canvas->getPrecentCount(), 2);
    CanvasPixels pixels = readCanvas(canvas);
    EXPECT_TRUE(sameColor(pixels.at(15, 0), premultiply(smear_test::gradientPixel(15, 0))));
    EXPECT_TRUE(sameColor(pixels.at(0, 15), premultiply(smear_test::gradientPixel(0, 15))));
    EXPECT_TRUE(sameColor(pixels.at(8, 8), kTransparent));
}

TEST_F(SmearNodeTest, WorldPointsGoThroughTheCanvasTransform)
{
    SmearNode* canvas = makeCanvas(smear_test::makeSprite(2, 2, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    auto* parent = engine::Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    // draw takes world points and converts them into the canvas's space, so the parent's offset
    // and scale decide where the stamp lands. The stamp keeps its size of 2 x 2 canvas pixels,
    // since the scale applies to the canvas as a whole.
    parent->addChild(canvas);
    // Canvas point (5, 5) is world (100 + 2 * 5, 50 + 2 * 5) = (110, 60).
    canvas->draw(Vec2(110, 60));
    CanvasPixels pixels = readCanvas(canvas);
    EXPECT_TRUE(pixelsMatch(pixels, [](int x, int y) {
        return smear_test::insideCanvasRect(x, y, 16, 4, 4, 6, 6) ? premultiply(smear_test::gradientPixel(x, y))
                                                                  : kTransparent;
    }));
}

// A stroke and the number of stamps it must give. A positive interpolateValue is the spacing in
// points; otherwise the spacing is a quarter of the brush's scaled width, and at least 1.
struct StrokeCase {
    const char* name;
    int brushWidth;
    float brushScale;
    int interpolateValue;
    Vec2 from;
    Vec2 to;
    unsigned stamps;
};
void PrintTo(const StrokeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SmearStroke : public SmearNodeTest, public ::testing::WithParamInterface<StrokeCase> {};

// Counts stamps through the renderer and not from pixels, because close stamps overlap and cannot
// be told apart on the canvas. The stamps of a stroke share one draw call, and a stroke without
// stamps issues none.
TEST_P(SmearStroke, StampsAtTheStrokeSpacing)
{
    const StrokeCase& c = GetParam();
    SmearNode* canvas = SmearNode::create(smear_test::makeSprite(64, 16, smear_test::gradientPixel),
                                          smear_test::makeSprite(c.brushWidth, 2, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    smear_test::placeAtOrigin(canvas);
    // Scaled in x alone, as the spacing follows the width. The sign is ignored: -1 gives 16 / 4 =
    // 4 just as 1 does.
    canvas->getPaint()->setScaleX(c.brushScale);
    canvas->setInterpolateValue(c.interpolateValue);
    uint64_t before = renderer()->getDrawCallCount();
    uint64_t trianglesBefore = renderer()->getDrawnTriangleCount();
    canvas->draw(c.from, c.to);
    EXPECT_EQ(renderer()->getDrawCallCount() - before, c.stamps > 0 ? 1u : 0u);
    EXPECT_EQ(renderer()->getDrawnTriangleCount() - trianglesBefore, 2u * c.stamps) << "two per stamp";
}

// The start is stamped and the end is not. A 30-point stroke at spacing 4 gives 8 stamps, at 8 / 4
// = 2 gives 15 (0 to 28), and at 5 gives 6. A 2-wide brush would ask for 0.5, so spacing 1 applies
// and 10 points give 10 stamps. A stroke of (0.6, 0.5) is about 0.78 long, under one point, and
// gives none.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmearStroke,
    ::testing::Values(StrokeCase{"QuarterBrushWidth", 16, 1, 0, {2, 8}, {32, 8}, 8}, // 0, 4, ..., 28
                      StrokeCase{"ScaledBrush", 16, 0.5f, 0, {2, 8}, {32, 8}, 15}, // step 2
                      StrokeCase{"InterpolateValueWins", 40, 1, 5, {2, 8}, {32, 8}, 6}, // 0, 5, ..., 25
                      StrokeCase{"ZeroInterpolateFollowsTheBrush", 16, 1, -3, {2, 8}, {32, 8}, 8},
                      StrokeCase{"NarrowBrushStampsEveryPoint", 2, 1, 0, {2, 8}, {12, 8}, 10},
                      StrokeCase{"MirroredBrushKeepsItsSpacing", 16, -1, 0, {2, 8}, {32, 8}, 8},
                      StrokeCase{"ToItselfStampsNothing", 16, 1, 0, {9, 8}, {9, 8}, 0},
                      StrokeCase{"LessThanAPointStampsNothing", 16, 1, 0, {9, 8}, {9.6f, 8.5f}, 0}),
    [](const ::testing::TestParamInfo<StrokeCase>& info) { return std::string(info.param.name); });

TEST_F(SmearNodeTest, StrokeWithInterpolateValueStampsEveryFivePoints)
{
    SmearNode* canvas = SmearNode::create(smear_test::makeSprite(40, 4, smear_test::gradientPixel),
                                          smear_test::makeSprite(2, 2, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    smear_test::placeAtOrigin(canvas);
    canvas->setInterpolateValue(5);
    canvas->draw(Vec2(3, 2), Vec2(30, 2));
    // Stamps at x = 3, 8, ..., 28, each covering columns x - 1 and x.
    CanvasPixels pixels = readCanvas(canvas);
    for (int x = 0; x < 40; ++x) {
        // The stroke is 27 points long, so the last offset is 25 and the last stamp covers columns
        // 27 and 28. The limit x < 29 cuts off columns such as 32 and 33, which match the pattern
        // but lie past it.
        bool stamped = x < 29 && (x % 5 == 2 || x % 5 == 3);
        EXPECT_EQ(pixels.at(x, 1).a != 0, stamped) << "column " << x;
    }
}

// A point and the cell it falls in. Cells are numbered row * 5 + column, with row 0 at the bottom,
// so 0 is bottom left and 24 top right.
struct CoverageCase {
    const char* name;
    Vec2 point;
    int cell; // -1: not counted
};
void PrintTo(const CoverageCase& c, std::ostream* os)
{
    *os << c.name;
}

class SmearCoverage : public SmearNodeTest, public ::testing::WithParamInterface<CoverageCase> {};

// A 50 x 50 rectangle at (10, 20): cells of 10 x 10.
TEST_P(SmearCoverage, MarksTheCellUnderThePoint)
{
    const CoverageCase& c = GetParam();
    SmearNode* canvas = makeCanvas(smear_test::makeSprite(2, 2, smear_test::solid(kWhite)), 80);
    ASSERT_NE(canvas, nullptr);
    canvas->setPercentRect(engine::Rect(10, 20, 50, 50));
    // Marks a cell directly, without a stamp and without coverage being enabled.
    canvas->updateDrawStatus(c.point);
    EXPECT_EQ(canvas->getPrecentCount(), c.cell < 0 ? 0 : 1);
    if (c.cell < 0) return;
    // Marking the expected cell again counts nothing more: it was that one.
    Vec2 centre(10 + (c.cell % 5) * 10 + 5, 20 + (c.cell / 5) * 10 + 5);
    // Cell 5, for example, is column 0 of row 1 and has its centre at (15, 35). If the first call
    // had marked another cell, the count would now be 2.
    canvas->updateDrawStatus(centre);
    EXPECT_EQ(canvas->getPrecentCount(), 1);
}

// A cell owns its left and bottom edges: x = 20 gives (20 - 10) / 10 = 1, the second column. At
// the far edge x = 60 gives 5 and has to be held at 4, or (60, 25) would count as cell 5 in the
// next row. Points at 9.9 and 70.1 are outside and count nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmearCoverage,
    ::testing::Values(CoverageCase{"BottomLeftCorner", {10, 20}, 0}, CoverageCase{"RowZeroIsTheBottom", {15, 25}, 0},
                      CoverageCase{"SecondColumn", {20, 22}, 1}, CoverageCase{"SecondRow", {12, 30}, 5},
                      CoverageCase{"TopRight", {59, 69}, 24},
                      // The far edges belong to the last column and row, not to the next row's first cell.
                      CoverageCase{"RightEdge", {60, 25}, 4}, CoverageCase{"TopEdge", {15, 70}, 20},
                      CoverageCase{"TopRightCorner", {60, 70}, 24}, CoverageCase{"LeftOfTheRectangle", {9.9f, 25}, -1},
                      CoverageCase{"AboveTheRectangle", {15, 70.1f}, -1}),
    [](const ::testing::TestParamInfo<CoverageCase>& info) { return std::string(info.param.name); });

TEST_F(SmearNodeTest, StampsCountEachCellOnceAndReportTwentyFifths)
{
    SmearNode* canvas = makeCanvas(smear_test::makeSprite(2, 2, smear_test::solid(kWhite)), 50);
    ASSERT_NE(canvas, nullptr);
    std::vector<float> reported;
    canvas->setPercentDelegate([&](float fraction) { reported.push_back(fraction); });

    // If this stamp marked cell 0 while coverage is off, the loop below would bring 24 reports and
    // not 25.
    canvas->draw(Vec2(5, 5));
    EXPECT_TRUE(reported.empty()) << "coverage runs only while enabled";

    canvas->setPrecentEnable(true);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            canvas->draw(Vec2(column * 10 + 5.0f, row * 10 + 5.0f));
            // This point, (6, 4) in the first round, lands in the cell just marked and must not
            // trigger another report: 50 stamps give 25 reports.
            canvas->draw(Vec2(column * 10 + 6.0f, row * 10 + 4.0f)); // same cell
        }
    ASSERT_EQ(reported.size(), 25u);
    for (size_t i = 0; i < reported.size(); ++i) EXPECT_FLOAT_EQ(reported[i], (i + 1) / 25.0f);
    EXPECT_EQ(canvas->getPrecentCount(), 25);

    // Resetting clears the marks as well as the count, so the first cell counts again and reports
    // 1 / 25 = 0.04.
    canvas->resetPercentage();
    EXPECT_EQ(canvas->getPrecentCount(), 0);
    canvas->draw(Vec2(5, 5));
    EXPECT_FLOAT_EQ(reported.back(), 0.04f);
}

TEST_F(SmearNodeTest, PointOutsideThePercentRectIsStampedButNotCounted)
{
    SmearNode* canvas = makeCanvas(smear_test::makeSprite(2, 2, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    canvas->setPrecentEnable(true);
    // The rectangle covers the lower left quarter, with cells of 8 / 5 = 1.6. The point (12, 12)
    // is on the canvas but outside the rectangle, so being stamped and being counted are separate
    // decisions.
    canvas->setPercentRect(engine::Rect(0, 0, 8, 8));
    EXPECT_EQ(canvas->getPerCellSize(), engine::Size(1.6f, 1.6f));
    canvas->draw(Vec2(12, 12));
    EXPECT_EQ(canvas->getPrecentCount(), 0);
    EXPECT_NE(readCanvas(canvas).at(12, 4).a, 0) << "stamped all the same";
}

TEST_F(SmearNodeTest, NewPercentRectUnmarksCellsButKeepsTheCount)
{
    SmearNode* canvas = makeCanvas(smear_test::makeSprite(2, 2, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    canvas->updateDrawStatus(Vec2(1, 1));
    // A new rectangle forgets which cells are marked but keeps the count, so the same point counts
    // a second time. resetPercentage is the call that brings the count to zero.
    canvas->setPercentRect(engine::Rect(0, 0, 16, 16));
    EXPECT_EQ(canvas->getPrecentCount(), 1);
    canvas->updateDrawStatus(Vec2(1, 1));
    EXPECT_EQ(canvas->getPrecentCount(), 2);
}

TEST_F(SmearNodeTest, InitialStateAfterCreate)
{
    SmearNode* canvas = SmearNode::create(smear_test::makeSprite(20, 12, smear_test::gradientPixel),
                                          smear_test::makeSprite(4, 4, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getCanvaSize(), engine::Size(20, 12));
    EXPECT_EQ(canvas->getPixelsWide(), 20);
    EXPECT_EQ(canvas->getPixelsHigh(), 12);
    // 20 / 5 = 4 and 12 / 5 = 2.4: cells need not be square or whole pixels.
    EXPECT_EQ(canvas->getPerCellSize(), engine::Size(4, 2.4f));
    EXPECT_EQ(canvas->getPaintType(), SmearNode::PAINT);
    EXPECT_FLOAT_EQ(canvas->getPaintHardness(), 1.0f);
    EXPECT_FALSE(canvas->getPrecentEnable());
    EXPECT_EQ(canvas->getTarget()->getPosition(), Vec2(10, 6));
    EXPECT_EQ(canvas->getPaint()->getBlendFunc(),
              (engine::BlendFunc{engine::BlendFunc::kOne, engine::BlendFunc::kZero}));
    EXPECT_EQ(uniformInt(canvas, "b_solid_enable"), 1);
    EXPECT_EQ(uniformInt(canvas, "b_color_enable"), 0);
    EXPECT_FLOAT_EQ(uniformFloat(canvas, "f_solid_rate"), 0);
    // The brush sprite is kept outside the node tree; as a child it would be shown along with the
    // canvas.
    EXPECT_EQ(canvas->getPaint()->getParent(), nullptr);
}

// ERASE sets zero and source alpha, so the canvas is multiplied by the stamp's alpha and the stamp
// adds no colour. setAntiAliasingPaint alone leaves the blend as it is; calling setPaintType again
// brings in one minus source alpha.
TEST_F(SmearNodeTest, PaintTypeChoosesTheBlendWhenSet)
{
    SmearNode* canvas = makeCanvas(smear_test::makeSprite(4, 4, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    canvas->setPaintType(SmearNode::ERASE);
    EXPECT_EQ(canvas->getPaint()->getBlendFunc(),
              (engine::BlendFunc{engine::BlendFunc::kZero, engine::BlendFunc::kSrcAlpha}));
    EXPECT_EQ(uniformInt(canvas, "b_solid_enable"), 0);

    canvas->setAntiAliasingPaint(true);
    EXPECT_EQ(canvas->getPaint()->getBlendFunc(),
              (engine::BlendFunc{engine::BlendFunc::kZero, engine::BlendFunc::kSrcAlpha}))
        << "only the uniform changes";
    EXPECT_EQ(uniformInt(canvas, "b_paint_anti_aliasing"), 1);
    canvas->setPaintType(SmearNode::PAINT);
    EXPECT_EQ(canvas->getPaint()->getBlendFunc(),
              (engine::BlendFunc{engine::BlendFunc::kOne, engine::BlendFunc::kOneMinusSrcAlpha}));
    EXPECT_EQ(uniformInt(canvas, "b_solid_enable"), 1);

    // An unknown type is stored, but the blend and the uniform keep the values of the last known
    // type.
    canvas->setPaintType(static_cast<SmearNode::PaintType>(7));
    EXPECT_EQ(canvas->getPaintType(), 7);
    EXPECT_EQ(canvas->getPaint()->getBlendFunc(),
              (engine::BlendFunc{engine::BlendFunc::kOne, engine::BlendFunc::kOneMinusSrcAlpha}))
        << "other values change nothing";
    EXPECT_EQ(uniformInt(canvas, "b_solid_enable"), 1);
}

TEST_F(SmearNodeTest, SetTargetWithThePictureShownChangesNothing)
{
    SmearNode* canvas = makeCanvas(smear_test::makeSprite(4, 4, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    canvas->setTarget(Color4B(1, 2, 3, 255));
    EXPECT_EQ(uniformInt(canvas, "b_color_enable"), 1);
    // Passing the texture already shown is ignored, so it does not switch the canvas from the
    // colour back to the picture. A different texture does.
    canvas->setTarget(canvas->getTarget()->getTexture());
    EXPECT_EQ(uniformInt(canvas, "b_color_enable"), 1) << "still the colour";
    Texture2D* other = smear_test::makeTexture(8, 8, smear_test::solid(kWhite));
    canvas->setTarget(other);
    EXPECT_EQ(uniformInt(canvas, "b_color_enable"), 0);
    EXPECT_EQ(canvas->getTarget()->getTexture(), other);
}

TEST_F(SmearNodeTest, PicturesFromFiles)
{
    std::string target = writePicture("target.png", 16, 16, smear_test::gradientPixel);
    std::string brush = writePicture("brush.png", 4, 4, smear_test::solid(kWhite));
    std::string eraser = writePicture("eraser.png", 6, 6, smear_test::solid(kWhite));
    SmearNode* canvas = SmearNode::create(target, brush);
    ASSERT_NE(canvas, nullptr);
    smear_test::placeAtOrigin(canvas);
    canvas->setPaint(eraser, SmearNode::ERASE);
    EXPECT_EQ(canvas->getPaint()->getContentSize(), engine::Size(6, 6));
    EXPECT_EQ(canvas->getPaintType(), SmearNode::ERASE);
    // The path overload changes picture, size and type together, so this brings back the 4 x 4
    // painting stamp that underBrush expects.
    canvas->setPaint(brush, SmearNode::PAINT);
    canvas->draw(Vec2(6, 10));
    EXPECT_TRUE(pixelsMatch(readCanvas(canvas), [](int x, int y) {
        return underBrush(x, y) ? premultiply(smear_test::gradientPixel(x, y)) : kTransparent;
    }));
}

TEST_F(SmearNodeTest, MissingPicturesLeaveTheCanvasUnchanged)
{
    std::string target = writePicture("target.png", 16, 16, smear_test::gradientPixel);
    std::string brush = writePicture("brush.png", 4, 4, smear_test::solid(kWhite));
    EXPECT_EQ(SmearNode::create(folder() + "none.png", brush), nullptr);
    EXPECT_EQ(SmearNode::create(target, folder() + "none.png"), nullptr);
    EXPECT_EQ(SmearNode::create(nullptr, smear_test::makeSprite(4, 4, smear_test::solid(kWhite))), nullptr);
    EXPECT_EQ(SmearNode::create(smear_test::makeSprite(4, 4, smear_test::solid(kWhite)), nullptr), nullptr);
    EXPECT_TRUE(logged("SmearNode::init: no brush sprite"));
    // A target without a picture has no size: no canvas.
    EXPECT_EQ(SmearNode::create(Sprite::create(), smear_test::makeSprite(4, 4, smear_test::solid(kWhite))), nullptr);

    SmearNode* canvas = SmearNode::create(target, brush);
    ASSERT_NE(canvas, nullptr);
    Texture2D* brushTexture = canvas->getPaint()->getTexture();
    Texture2D* targetTexture = canvas->getTarget()->getTexture();
    // A failed change must be dropped in full. The type goes along with the picture: switching to
    // ERASE while keeping the old brush would turn the next stamp into an eraser.
    canvas->setPaint(folder() + "none.png", SmearNode::ERASE);
    canvas->setPaint(static_cast<Texture2D*>(nullptr), SmearNode::ERASE);
    canvas->setTarget(folder() + "none.png");
    canvas->setTarget(static_cast<Texture2D*>(nullptr));
    EXPECT_EQ(canvas->getPaint()->getTexture(), brushTexture);
    EXPECT_EQ(canvas->getPaintType(), SmearNode::PAINT) << "not even the type";
    EXPECT_EQ(canvas->getTarget()->getTexture(), targetTexture);
}

TEST_F(SmearNodeTest, OutOfRangeValuesAreLoggedAndApplied)
{
    SmearNode* canvas = makeCanvas(smear_test::makeSprite(4, 4, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    // Out of range values are reported but not clamped, so the uniform leaves its range too: 1 -
    // 1.5 = -0.5.
    canvas->setPaintHardness(1.5f);
    EXPECT_TRUE(logged("Hard value must in [0.0,1.0]"));
    EXPECT_FLOAT_EQ(canvas->getPaintHardness(), 1.5f);
    EXPECT_FLOAT_EQ(uniformFloat(canvas, "f_solid_rate"), -0.5f);

    canvas->bindPaintAlphaValue(-0.25f);
    canvas->bindTargetAlphaValue(2.0f);
    EXPECT_TRUE(logged("Apha value must in [0.0,1.0]"));
    EXPECT_FLOAT_EQ(uniformFloat(canvas, "f_alpha_value_paint"), -0.25f);
    EXPECT_FLOAT_EQ(uniformFloat(canvas, "f_alpha_value_target"), 2.0f);

    // A target alpha limit above every texel drops every pixel: the stamp leaves nothing.
    canvas->draw(Vec2(8, 8));
    EXPECT_TRUE(pixelsMatch(readCanvas(canvas), [](int, int) { return kTransparent; }));
}

// A canvas whose fragment shader does not compile.
class BrokenShaderCanvas : public SmearNode {
public:
    // init runs after the constructor, when the virtual initShader already resolves to this class.
    // A canvas that fails is deleted here since no pool owns it yet; one that succeeds belongs to
    // the autorelease pool.
    static BrokenShaderCanvas* create(Sprite* target, Sprite* brush)
    {
        auto* canvas = new BrokenShaderCanvas();
        if (canvas->init(target, brush)) {
            canvas->autorelease();
            return canvas;
        }
        delete canvas;
        return nullptr;
    }
    void initShader() override { installShader("BrokenShaderName", "void main() { this is not a shader }"); }
};

TEST_F(SmearNodeTest, CanvasWithoutItsProgramStampsNothing)
{
    BrokenShaderCanvas* canvas = BrokenShaderCanvas::create(smear_test::makeSprite(16, 16, smear_test::gradientPixel),
                                                            smear_test::makeSprite(4, 4, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    smear_test::placeAtOrigin(canvas);
    EXPECT_EQ(canvas->getPaint()->getGLProgram(),
              engine::ProgramCache::getInstance()->getGLProgram(GLProgram::kPositionTextureColor))
        << "the brush keeps the sprite program it had";
    // Both calls must return without stamping: with the plain sprite program the brush's own
    // picture would land on the canvas in place of the target.
    canvas->draw(Vec2(8, 8));
    canvas->drawSelf();
    EXPECT_TRUE(logged("the canvas has no program"));
    EXPECT_TRUE(pixelsMatch(readCanvas(canvas), [](int, int) { return kTransparent; }));
    std::string key = GLProgramUtility::generatedUniqueGLProgramKey("BrokenShaderName", canvas);
    EXPECT_EQ(engine::ProgramCache::getInstance()->getGLProgram(key), nullptr);
}

TEST_F(SmearNodeTest, TwoCanvasesKeepTheirOwnUniforms)
{
    SmearNode* red = makeCanvas(smear_test::makeSprite(4, 4, smear_test::solid(kWhite)));
    SmearNode* green = makeCanvas(smear_test::makeSprite(4, 4, smear_test::solid(kWhite)));
    ASSERT_NE(red, nullptr);
    ASSERT_NE(green, nullptr);
    engine::ProgramCache* cache = engine::ProgramCache::getInstance();
    EXPECT_EQ(cache->getGLProgram(GLProgramUtility::generatedUniqueGLProgramKey("SmearShaderName", red)),
              red->getPaint()->getGLProgram());
    EXPECT_EQ(cache->getGLProgram(GLProgramUtility::generatedUniqueGLProgramKey("SmearShaderName", green)),
              green->getPaint()->getGLProgram());
    // Both canvases use the same kind of shader, yet each needs its own program object, because
    // uniform values belong to a program. With one shared, green's colour and ERASE setting could
    // carry over to red.
    EXPECT_NE(red->getPaint()->getGLProgram(), green->getPaint()->getGLProgram());

    red->setTarget(Color4B(255, 0, 0, 255));
    green->setTarget(Color4B(0, 255, 0, 255));
    green->setPaintType(SmearNode::ERASE);
    EXPECT_EQ(uniformInt(red, "b_solid_enable"), 1);
    EXPECT_EQ(uniformInt(green, "b_solid_enable"), 0);
    green->setPaintType(SmearNode::PAINT);
    // Stamps alternate between the canvases so that a uniform left over from the other would show.
    // The second red stamp covers columns 8-11, so (9, 4) is red on one canvas and still
    // transparent on the other.
    red->draw(Vec2(6, 10));
    green->draw(Vec2(6, 10));
    red->draw(Vec2(10, 10));

    EXPECT_TRUE(sameColor(readCanvas(red).at(5, 4), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(sameColor(readCanvas(red).at(9, 4), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(sameColor(readCanvas(green).at(5, 4), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(sameColor(readCanvas(green).at(9, 4), kTransparent));
}

TEST_F(SmearNodeTest, DestroyedCanvasTakesItsProgramOutOfTheCache)
{
    SmearNode* canvas = makeCanvas(smear_test::makeSprite(4, 4, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    // The key is built while the canvas is alive, since it is derived from the canvas, and is used
    // again after the canvas is gone.
    std::string key = GLProgramUtility::generatedUniqueGLProgramKey("SmearShaderName", canvas);
    engine::ProgramCache* cache = engine::ProgramCache::getInstance();
    ASSERT_NE(cache->getGLProgram(key), nullptr);
    Texture2D* targetTexture = canvas->getTarget()->getTexture();
    // This reference keeps the texture alive past the drain so that its count can be read.
    targetTexture->retain();

    // The pool holds the canvas's last reference, so draining it destroys the canvas.
    engine::AutoreleasePool::getInstance().drain();

    EXPECT_EQ(cache->getGLProgram(key), nullptr);
    // The one left is the reference taken above; a higher count would mean that something of the
    // destroyed canvas still held the texture.
    EXPECT_EQ(targetTexture->getReferenceCount(), 1u) << "nothing of the canvas holds its target any more";
    targetTexture->release();
}

TEST_F(SmearNodeTest, SetGLProgramReachesEveryDescendant)
{
    SmearNode* canvas = makeCanvas(smear_test::makeSprite(4, 4, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    // These nodes are not part of the canvas: setGLProgram works on the tree it is given. Two
    // levels below the root show that it recurses and does not stop at the direct children.
    auto* root = engine::Node::create();
    auto* child = engine::Node::create();
    auto* grandchild = engine::Node::create();
    root->addChild(child);
    child->addChild(grandchild);
    engine::GLProgram* program = canvas->getPaint()->getGLProgram();
    canvas->setGLProgram(root, program);
    EXPECT_EQ(root->getGLProgram(), program);
    EXPECT_EQ(child->getGLProgram(), program);
    EXPECT_EQ(grandchild->getGLProgram(), program);
}

} // namespace
