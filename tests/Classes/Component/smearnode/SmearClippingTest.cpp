/*
 * Tests a paint canvas whose stamps are limited by a stencil picture's alpha, or by the complement
 * when inverted. The pixel tests create the canvas from a target and a stencil, put it at the
 * world origin, set a brush, stamp, then compare the canvas with a function of x and y. That
 * function gives the target's premultiplied colour where paint must lie and transparent black
 * elsewhere. Setting the brush is a separate step because create takes just the target and the
 * stencil.
 */
#include "Component/smearnode/SmearClipping.h"

#include <gtest/gtest.h>

#include "Component/smearnode/support/GLProgramUtility.h"
#include "SmearTestSupport.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"

namespace {

using engine::Color4B;
using engine::Sprite;
using engine::Vec2;
using smear_test::pixelsMatch;
using smear_test::premultiply;
using smear_test::readCanvas;

const Color4B kTransparent(0, 0, 0, 0);
const Color4B kWhite(255, 255, 255, 255);

// One stencil with two alpha levels, a threshold and the halves that must end up painted. Alpha is
// compared on a scale of 0 to 1: 100 is about 0.39 and 200 about 0.78.
struct StencilCase {
    const char* name;
    uint8_t leftAlpha; // stencil alpha of columns 0-7
    uint8_t rightAlpha; // and of columns 8-15
    float threshold;
    bool inverted;
    bool paintsLeft; // which half of the 8 x 8 stamp at the centre is painted
    bool paintsRight;
};

// GoogleTest finds this by argument type and prints the case name instead of the struct's raw
// bytes.
void PrintTo(const StencilCase& c, std::ostream* os)
{
    *os << c.name;
}

class SmearClippingStencil : public smear_test::SmearTest, public ::testing::WithParamInterface<StencilCase> {};

// A 16 x 16 canvas; an 8 x 8 brush at the centre covers columns and rows 4-11.
TEST_P(SmearClippingStencil, PaintsOnlyWhereTheStencilPasses)
{
    const StencilCase& c = GetParam();
    Sprite* stencil = smear_test::makeSprite(
        16, 16, [&](int x, int) { return Color4B(255, 255, 255, x < 8 ? c.leftAlpha : c.rightAlpha); });
    SmearClipping* canvas = SmearClipping::create(smear_test::makeSprite(16, 16, smear_test::gradientPixel), stencil);
    ASSERT_NE(canvas, nullptr);
    smear_test::placeAtOrigin(canvas);
    canvas->setPaint(smear_test::makeTexture(8, 8, smear_test::solid(kWhite)), SmearNode::PAINT);
    canvas->setAlphaThreshold(c.threshold);
    canvas->setInverted(c.inverted);

    canvas->draw(Vec2(8, 8));

    EXPECT_TRUE(pixelsMatch(readCanvas(canvas), [&](int x, int y) {
        bool underBrush = x >= 4 && x < 12 && y >= 4 && y < 12;
        bool painted = underBrush && (x < 8 ? c.paintsLeft : c.paintsRight);
        return painted ? premultiply(smear_test::gradientPixel(x, y)) : kTransparent;
    }));
}

// The comparison is strict: alpha 1 passes threshold 0 but alpha 0 does not. Inverting selects the
// exact complement, so with 100 and 200 against 0.5 the right half passes normally and the left
// half when inverted. Case names become part of the test names, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmearClippingStencil,
    ::testing::Values(StencilCase{"InsideTheStencil", 255, 0, 0, false, true, false},
                      StencilCase{"InvertedOnlyWhereItIsZero", 255, 0, 0, true, false, true},
                      StencilCase{"FaintStencilPassesThresholdZero", 1, 0, 0, false, true, false},
                      StencilCase{"InvertedFaintStencilIsInside", 1, 0, 0, true, false, true},
                      StencilCase{"AboveTheThreshold", 100, 200, 0.5f, false, false, true},
                      StencilCase{"InvertedAtOrBelowTheThreshold", 100, 200, 0.5f, true, true, false}),
    [](const ::testing::TestParamInfo<StencilCase>& info) { return std::string(info.param.name); });

class SmearClippingTest : public smear_test::SmearTest {
protected:
    // The stencil: the canvas's left half.
    static Sprite* leftHalf()
    {
        return smear_test::makeSprite(16, 16, [](int x, int) { return x < 8 ? kWhite : kTransparent; });
    }
};

// The stencil is looked up by canvas position, not by position within the brush. If it travelled
// with the brush, paint would also land right of column 7.
TEST_F(SmearClippingTest, StencilStaysOnTheCanvasUnderAStroke)
{
    SmearClipping* canvas =
        SmearClipping::create(smear_test::makeSprite(16, 16, smear_test::gradientPixel), leftHalf());
    ASSERT_NE(canvas, nullptr);
    smear_test::placeAtOrigin(canvas);
    canvas->setPaint(smear_test::makeTexture(4, 4, smear_test::solid(kWhite)), SmearNode::PAINT);
    // The stroke is 13 points long, so steps of 2 give offsets 0 to 12 and the last stamp sits at
    // x = 14, short of the end point.
    canvas->setInterpolateValue(2);
    canvas->draw(Vec2(2, 8), Vec2(15, 8));
    // Stamps at x = 2, 4, ..., 14 cover columns 0-15, rows 6-9 (y up), but only the left half is inside.
    EXPECT_TRUE(pixelsMatch(readCanvas(canvas), [](int x, int y) {
        bool painted = x < 8 && smear_test::insideCanvasRect(x, y, 16, 0, 6, 16, 10);
        return painted ? premultiply(smear_test::gradientPixel(x, y)) : kTransparent;
    }));
}

TEST_F(SmearClippingTest, PaintsNothingUntilABrushIsSet)
{
    SmearClipping* canvas =
        SmearClipping::create(smear_test::makeSprite(16, 16, smear_test::gradientPixel), leftHalf());
    ASSERT_NE(canvas, nullptr);
    smear_test::placeAtOrigin(canvas);
    // The point lies in the half that the stencil lets through, so an empty canvas here is due to
    // the absent brush and not to the stencil.
    canvas->draw(Vec2(4, 8));
    EXPECT_TRUE(pixelsMatch(readCanvas(canvas), [](int, int) { return kTransparent; }));
}

TEST_F(SmearClippingTest, ErasesOnlyInsideTheStencil)
{
    SmearClipping* canvas =
        SmearClipping::create(smear_test::makeSprite(16, 16, smear_test::gradientPixel), leftHalf());
    ASSERT_NE(canvas, nullptr);
    smear_test::placeAtOrigin(canvas);
    // A 16 x 16 brush at the centre spans the whole canvas, 8 - 8 = 0 to 8 + 8 = 16, so the
    // stencil alone limits what the erasing stamp touches.
    canvas->setPaint(smear_test::makeTexture(16, 16, smear_test::solid(kWhite)), SmearNode::PAINT);
    canvas->setInverted(true);
    canvas->drawSelf(); // the right half
    canvas->setInverted(false);
    canvas->setPaintType(SmearNode::ERASE);
    canvas->draw(Vec2(8, 8));
    EXPECT_TRUE(pixelsMatch(readCanvas(canvas), [](int x, int y) {
        return x >= 8 ? premultiply(smear_test::gradientPixel(x, y)) : kTransparent;
    })) << "erasing the left half leaves the right half painted";
}

// A stencil sprite without a picture does not make create fail; it is logged and acts as alpha 0
// everywhere. Nothing passes normally and everything passes when inverted, so the same draw first
// paints nothing and then the full target.
TEST_F(SmearClippingTest, WithoutAStencilNothingIsInside)
{
    SmearClipping* canvas =
        SmearClipping::create(smear_test::makeSprite(16, 16, smear_test::gradientPixel), Sprite::create());
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(logged("the stencil has no picture"));
    smear_test::placeAtOrigin(canvas);
    canvas->setPaint(smear_test::makeTexture(16, 16, smear_test::solid(kWhite)), SmearNode::PAINT);
    canvas->draw(Vec2(8, 8));
    EXPECT_TRUE(pixelsMatch(readCanvas(canvas), [](int, int) { return kTransparent; }));
    canvas->setInverted(true);
    canvas->draw(Vec2(8, 8));
    EXPECT_TRUE(
        pixelsMatch(readCanvas(canvas), [](int x, int y) { return premultiply(smear_test::gradientPixel(x, y)); }));
}

TEST_F(SmearClippingTest, StateAfterCreateAndIgnoredStencils)
{
    Sprite* stencil = leftHalf();
    SmearClipping* canvas = SmearClipping::create(smear_test::makeSprite(16, 16, smear_test::gradientPixel), stencil);
    ASSERT_NE(canvas, nullptr);
    // The uniforms live in the program state of the brush sprite. The pointer is fetched once and
    // used to the end because the setters write into this same state.
    engine::ProgramState* state = GLProgramUtility::getGLProgramState(canvas->getPaint());
    EXPECT_FALSE(canvas->isInverted());
    EXPECT_EQ(state->getUniformInt("b_stencil_inverted"), 0);
    EXPECT_FLOAT_EQ(state->getUniformFloat("f_alpha_threshold"), 0);
    EXPECT_EQ(state->getUniformTexture("s_texture_stencil"), stencil->getTexture());
    EXPECT_EQ(state->getUniformVec2("v_texSize_stencil"), Vec2(16, 16));
    EXPECT_EQ(canvas->getSprite()->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(canvas->getPaint()->getTexture(), nullptr) << "the brush comes later";
    EXPECT_EQ(engine::ProgramCache::getInstance()->getGLProgram(
                  GLProgramUtility::generatedUniqueGLProgramKey("SmearClippingShaderName", canvas)),
              canvas->getPaint()->getGLProgram());

    canvas->setInverted(true);
    EXPECT_EQ(state->getUniformInt("b_stencil_inverted"), 1);
    canvas->setAlphaThreshold(3.0f);
    EXPECT_FLOAT_EQ(state->getUniformFloat("f_alpha_threshold"), 3.0f) << "no range check";

    // Null, a sprite without a picture and a sprite with the texture already in use leave the
    // stencil texture as it was.
    canvas->setStencil(nullptr);
    canvas->setStencil(Sprite::create());
    canvas->setStencil(engine::Sprite::createWithTexture(stencil->getTexture()));
    EXPECT_EQ(state->getUniformTexture("s_texture_stencil"), stencil->getTexture());
    engine::Texture2D* other = smear_test::makeTexture(8, 8, smear_test::solid(kWhite));
    // A new texture must bring its own size along: the size uniform goes from 16 x 16 to 8 x 8
    // with it.
    canvas->setStencil(engine::Sprite::createWithTexture(other));
    EXPECT_EQ(state->getUniformTexture("s_texture_stencil"), other);
    EXPECT_EQ(state->getUniformVec2("v_texSize_stencil"), Vec2(8, 8));
}

TEST_F(SmearClippingTest, FromFiles)
{
    std::string target = writePicture("target.png", 16, 16, smear_test::gradientPixel);
    std::string stencil = writePicture("stencil.png", 16, 16, [](int x, int) { return x < 8 ? kWhite : kTransparent; });
    EXPECT_EQ(SmearClipping::create(target, folder() + "none.png"), nullptr);
    EXPECT_EQ(SmearClipping::create(folder() + "none.png", stencil), nullptr);
    SmearClipping* canvas = SmearClipping::create(target, stencil);
    ASSERT_NE(canvas, nullptr);
    smear_test::placeAtOrigin(canvas);
    canvas->setPaint(smear_test::makeTexture(16, 16, smear_test::solid(kWhite)), SmearNode::PAINT);
    // The fill goes through the stencil just as a stamp does, so the right half stays empty.
    canvas->drawSelf();
    EXPECT_TRUE(pixelsMatch(readCanvas(canvas), [](int x, int y) {
        return x < 8 ? premultiply(smear_test::gradientPixel(x, y)) : kTransparent;
    }));
}

} // namespace
