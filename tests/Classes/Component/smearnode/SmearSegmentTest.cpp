/*
 * Draws on a SmearSegment canvas and checks that a stroke shows only where a segment map holds the
 * chosen colour. The fixture writes a 16 x 16 map and a gradient target to files, builds the
 * canvas from them and gives it a white paint of the same size, so one draw at the centre covers
 * the canvas and the map alone decides what appears. Two case tables cover painting and point
 * lookup. Single tests cover switching the target, files that do not load, ownership of the map's
 * sprite and its texture settings.
 */
#include "Component/smearnode/SmearSegment.h"

#include <gtest/gtest.h>

#include "Component/smearnode/support/GLProgramUtility.h"
#include "SmearTestSupport.h"
#include "engine/renderer/ProgramState.h"

namespace {

using engine::Color4B;
using engine::Color4F;
using engine::Vec2;
using smear_test::pixelsMatch;
using smear_test::premultiply;
using smear_test::readCanvas;

const Color4B kTransparent(0, 0, 0, 0);
const Color4B kWhite(255, 255, 255, 255);

// The segment map, by column: 0-3 red, 4-7 blue, 8-11 half-transparent dark red, 12-13 a red one level down,
// 14-15 transparent.
Color4B segmentPixel(int x, int)
{
    if (x < 4) return Color4B(255, 0, 0, 255);
    if (x < 8) return Color4B(0, 0, 255, 255);
    if (x < 12) return Color4B(200, 0, 0, 128);
    if (x < 14) return Color4B(254, 0, 0, 255);
    return kTransparent;
}

class SmearSegmentTest : public smear_test::SmearTest {
protected:
    // Gives null when creation fails, so callers assert before use. The autorelease pool owns the
    // canvas: tests do not release it, and draining the pool destroys it. Its picture spans (0, 0)
    // to (16, 16) in world points, so draw points and map columns share the same numbers.
    SmearSegment* makeCanvas()
    {
        std::string segment = writePicture("segment.png", 16, 16, segmentPixel);
        std::string target = writePicture("target.png", 16, 16, smear_test::gradientPixel);
        SmearSegment* canvas = SmearSegment::createWithSegment(segment, target);
        if (!canvas) return nullptr;
        smear_test::placeAtOrigin(canvas);
        canvas->setPaint(smear_test::makeTexture(16, 16, smear_test::solid(kWhite)), SmearNode::PAINT);
        return canvas;
    }
};

struct RegionCase {
    const char* name;
    Color4F chosen;
    int firstColumn; // painted columns [first, end); first == end: none
    int endColumn;
    // The map's alpha in the region; the expected target colour is scaled by it, alpha included.
    float segmentAlpha;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RegionCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const RegionCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface rather than TestWithParam, because the fixture already derives from
// testing::Test and a second Test base would be ambiguous.
class SmearSegmentRegion : public SmearSegmentTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(SmearSegmentRegion, PaintsOnlyTheChosenColour)
{
    const RegionCase& c = GetParam();
    SmearSegment* canvas = makeCanvas();
    ASSERT_NE(canvas, nullptr);
    canvas->setSegmentColor(c.chosen);

    canvas->draw(Vec2(8, 8));

    // The tolerance of one level per channel absorbs rounding in the blend; a pixel painted in the
    // wrong region is much further off, as the target is opaque.
    EXPECT_TRUE(pixelsMatch(
        readCanvas(canvas),
        [&](int x, int y) {
            if (x < c.firstColumn || x >= c.endColumn) return kTransparent;
            Color4B t = premultiply(smear_test::gradientPixel(x, y));
            // Adding 0.5 before the cast rounds to nearest. In the translucent case at (8, 0), red
            // is 66 and 66 * 128 / 255 = 33.1, giving 33, while alpha 255 becomes 128.
            auto scaled = [&](int v) { return static_cast<uint8_t>(v * c.segmentAlpha + 0.5f); };
            return Color4B(scaled(t.r), scaled(t.g), scaled(t.b), scaled(t.a));
        },
        1));
}

// The Red case ends at column 4, so it also demands that columns 12-13, at 254, stay clear. In the
// translucent case 200 * 128 / 255 = 100.4 against a stored 100, less than one level apart. 252 is
// two levels from the 254 columns and three from the 255 ones, so nothing is painted. The case
// names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmearSegmentRegion,
    ::testing::Values(RegionCase{"Red", {1, 0, 0, 1}, 0, 4, 1.0f}, RegionCase{"Blue", {0, 0, 1, 1}, 4, 8, 1.0f},
                      // Compared premultiplied: the half-transparent texel holds about 100 / 255 of red.
                      RegionCase{"TranslucentRegionWithinTolerance", {200 / 255.0f, 0, 0, 1}, 8, 12, 128 / 255.0f},
                      // One level (1 / 255) is the tolerance itself, at the GPU's rounding: two levels are not.
                      RegionCase{"TwoLevelsOffIsAnotherColour", {252 / 255.0f, 0, 0, 1}, 0, 0, 1.0f},
                      // Black matches the transparent texels' colour, but they have no alpha.
                      RegionCase{"TransparentTexelsNever", {0, 0, 0, 1}, 0, 0, 1.0f}),
    [](const ::testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

TEST_F(SmearSegmentTest, ColourTargetAndBackToThePicture)
{
    SmearSegment* canvas = makeCanvas();
    ASSERT_NE(canvas, nullptr);
    canvas->setSegmentColor(Color4F(0, 0, 1, 1));
    canvas->setTargetColor(Color4B(0, 255, 0, 255));
    canvas->draw(Vec2(8, 8));
    EXPECT_TRUE(pixelsMatch(readCanvas(canvas),
                            [](int x, int) { return x >= 4 && x < 8 ? Color4B(0, 255, 0, 255) : kTransparent; }));

    // The picture shown: the canvas switches back from the colour all the same.
    canvas->setTarget(canvas->getTarget()->getTexture());
    // Setting the texture the target already has must still clear the colour flag; otherwise the
    // red region below would come out green.
    EXPECT_EQ(GLProgramUtility::getGLProgramState(canvas->getPaint())->getUniformInt("b_color_enable"), 0);
    canvas->setSegmentColor(Color4F(1, 0, 0, 1));
    canvas->draw(Vec2(8, 8));
    smear_test::CanvasPixels pixels = readCanvas(canvas);
    // The second stroke shows the picture in the red region, while the green laid down by the
    // first stays in the blue one: changing target or segment colour does not repaint earlier
    // strokes.
    EXPECT_TRUE(smear_test::sameColor(pixels.at(1, 3), premultiply(smear_test::gradientPixel(1, 3))));
    EXPECT_TRUE(smear_test::sameColor(pixels.at(5, 3), Color4B(0, 255, 0, 255)));
}

struct PixelCase {
    const char* name;
    Vec2 point; // canvas coordinates (y up)
    Color4B colour; // straight
};

void PrintTo(const PixelCase& c, std::ostream* os)
{
    *os << c.name;
}

class SmearSegmentPixel : public SmearSegmentTest, public ::testing::WithParamInterface<PixelCase> {};

// The lookup gives straight colour, unlike the canvas read-back: the translucent texel must report
// red 200 / 255, not the premultiplied 100 / 255.
TEST_P(SmearSegmentPixel, ReadsTheSegmentMapUnderAPoint)
{
    const PixelCase& c = GetParam();
    SmearSegment* canvas = makeCanvas();
    ASSERT_NE(canvas, nullptr);
    Color4F colour = canvas->getPixelColor(c.point);
    EXPECT_FLOAT_EQ(colour.r, c.colour.r / 255.0f);
    EXPECT_FLOAT_EQ(colour.g, c.colour.g / 255.0f);
    EXPECT_FLOAT_EQ(colour.b, c.colour.b / 255.0f);
    EXPECT_FLOAT_EQ(colour.a, c.colour.a / 255.0f);
}

// Columns include 0 and exclude 16, but y runs up while map rows run down, so the vertical range
// is the other way round: y = 16 is row 0, on the map, and y = 0 is row 16, one past the last. The
// point (7.9, 15.9) falls in column 7, the last blue one.
INSTANTIATE_TEST_SUITE_P(Cases, SmearSegmentPixel,
                         ::testing::Values(PixelCase{"Red", {1.5f, 3}, Color4B(255, 0, 0, 255)},
                                           PixelCase{"Blue", {7.9f, 15.9f}, Color4B(0, 0, 255, 255)},
                                           PixelCase{"StraightNotPremultiplied", {9, 9}, Color4B(200, 0, 0, 128)},
                                           PixelCase{"TopEdge", {0, 16}, Color4B(255, 0, 0, 255)},
                                           PixelCase{"BottomEdgeIsOffTheMap", {0, 0}, kTransparent},
                                           PixelCase{"LeftOfTheMap", {-0.5f, 4}, kTransparent},
                                           PixelCase{"RightOfTheMap", {16, 4}, kTransparent}),
                         [](const ::testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

TEST_F(SmearSegmentTest, MissingPictures)
{
    std::string target = writePicture("target.png", 16, 16, smear_test::gradientPixel);
    // The two files are not equal: without the target there is no canvas, while without the map
    // there is one that paints nothing.
    EXPECT_EQ(SmearSegment::createWithSegment(target, folder() + "none.png"), nullptr);

    // No segment map: no region to paint, whatever the colour.
    SmearSegment* canvas = SmearSegment::createWithSegment(folder() + "none.png", target);
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(logged("gives no segment map"));
    smear_test::placeAtOrigin(canvas);
    canvas->setPaint(smear_test::makeTexture(16, 16, smear_test::solid(Color4B(0, 0, 0, 255))), SmearNode::PAINT);
    canvas->draw(Vec2(8, 8));
    EXPECT_TRUE(pixelsMatch(readCanvas(canvas), [](int, int) { return kTransparent; }));
    EXPECT_FLOAT_EQ(canvas->getPixelColor(Vec2(4, 4)).a, 0.0f);

    // A map that does not load keeps the one there was.
    SmearSegment* painted = makeCanvas();
    ASSERT_NE(painted, nullptr);
    engine::Sprite* segment = painted->getSegment();
    painted->setSegment(folder() + "none.png");
    // The same sprite pointer and a red texel at (1, 1) show that the failed load left both the
    // sprite and the lookup data in place.
    EXPECT_EQ(painted->getSegment(), segment);
    EXPECT_FLOAT_EQ(painted->getPixelColor(Vec2(1, 1)).r, 1.0f);
}

TEST_F(SmearSegmentTest, SegmentSpriteIsHeldByTheCanvas)
{
    SmearSegment* canvas = makeCanvas();
    ASSERT_NE(canvas, nullptr);
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->retain();
    canvas->setSegment(sprite);
    EXPECT_EQ(canvas->getSegment(), sprite);
    EXPECT_EQ(sprite->getReferenceCount(), 3u) << "created (autoreleased), the test's and the canvas's";
    // Draining drops the pool's own reference to the sprite and destroys the canvas, which drops
    // another: 3 - 2 leaves the test's.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(sprite->getReferenceCount(), 1u) << "the canvas let its sprite go when it went";
    sprite->release();
}

TEST_F(SmearSegmentTest, SegmentTextureIsPointSampledAndClamped)
{
    SmearSegment* canvas = makeCanvas();
    ASSERT_NE(canvas, nullptr);
    // Linear filtering would blend neighbouring map colours at a region's border into colours that
    // belong to neither, and the match would fail or hit a wrong region there.
    const engine::Texture2D::TexParams& params = canvas->getSegment()->getTexture()->getTexParameters();
    EXPECT_EQ(params.minFilter, engine::Texture2D::kNearest);
    EXPECT_EQ(params.magFilter, engine::Texture2D::kNearest);
    EXPECT_EQ(params.wrapS, engine::Texture2D::kClampToEdge);
    EXPECT_EQ(params.wrapT, engine::Texture2D::kClampToEdge);
    // The map's sprite sits at the centre of the 16 x 16 canvas, so its texels line up with the
    // canvas pixels.
    EXPECT_EQ(canvas->getSegment()->getPosition(), Vec2(8, 8));
}

} // namespace
