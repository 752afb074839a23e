/*
 * Exercises canvases that hang on an armature's bone: taking the place of what the bone shows,
 * turning world touches into canvas pixels, following the bone on screen, and painting through a
 * stencil. The fixture supplies an armature whose bone sits at (10, 8), and a 16 x 16 canvas
 * centred there. Strokes are converted with the transform kept when the canvas is put on its bone,
 * so tests place the armature before making the canvas, except the one that shows the effect of
 * moving it later. Points have y upwards while pixels are read in rows from the top, which is why
 * expected areas are flipped.
 */
#include "Component/smearnode/SmearBone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Component/smearnode/SmearClippingBone.h"
#include "Component/smearnode/support/GLProgramUtility.h"
#include "SmearTestSupport.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "editor/armature/Skin.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"
#include "engine/scene/Scene.h"
#include "support/ArmatureFixtures.h"

namespace {

using engine::Color4B;
using engine::Sprite;
using engine::Vec2;
using engine::armature::Armature;
using engine::armature::Bone;
using smear_test::pixelsMatch;
using smear_test::premultiply;
using smear_test::readCanvas;

const Color4B kTransparent(0, 0, 0, 0);
const Color4B kWhite(255, 255, 255, 255);

// Four differently coloured quadrants make a turned or mirrored canvas visible. The size is fixed
// at 16 x 16 so that the function fits the target parameter of makeCanvas.
Color4B quarters(int x, int y)
{
    return testing_support::quartersPixel(x, y, 16, 16);
}

class SmearBoneTest : public smear_test::SmearTest {
protected:
    // An armature with the bone "face" at (10, 8), showing a 6 x 6 skin picture, and the bare bone "nose".
    Armature* makeArmature()
    {
        engine::Texture2D* skin = smear_test::makeTexture(6, 6, smear_test::solid(Color4B(0, 255, 0, 255)));
        return testing_support::skinnedArmature("model", skin, engine::Rect(0, 0, 6, 6), {{"face", 10, 8}}, {"nose"});
    }
    // A 16 x 16 canvas of the gradient picture with a 4 x 4 brush on the bone.
    static SmearBone* makeCanvas(Bone* bone, testing_support::PixelFunction target = smear_test::gradientPixel)
    {
        // The 4 x 4 brush reaches 2 points to each side of a stamp: one at canvas (6, 10) covers x
        // 4 to 8 and y 8 to 12. The bone may be null, which one test relies on.
        return SmearBone::createWithBone(bone, smear_test::makeSprite(16, 16, target),
                                         smear_test::makeSprite(4, 4, smear_test::solid(kWhite)));
    }
};

TEST_F(SmearBoneTest, CreatingOnABoneReplacesItsSkinAtOnce)
{
    Armature* armature = makeArmature();
    ASSERT_NE(armature, nullptr);
    Bone* face = armature->getBone("face");
    ASSERT_EQ(face->getDisplayRenderNodeType(), engine::armature::DisplayKind::Skin);

    SmearBone* canvas = makeCanvas(face);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(face->getDisplayRenderNode(), canvas);
    // Still one display: the canvas took the skin's slot and was not added beside it.
    EXPECT_EQ(face->getDisplayManager()->getDisplayCount(), 1u);
    EXPECT_EQ(canvas->getBone(), face);
    // The canvas is a display of the bone and not a child in the node tree, so its transform is
    // relative to the armature.
    EXPECT_EQ(canvas->getParent(), nullptr);
    // At rest the canvas sits on the bone: its transform is the bone's in the armature.
    EXPECT_EQ(canvas->getNodeToParentTransform(), face->getNodeToArmatureTransform());

    // A bone with no display gets the canvas as its first.
    SmearBone* second = makeCanvas(armature->getBone("nose"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(armature->getBone("nose")->getDisplayRenderNode(), second);
}

// Where the armature stands, and how large, at the moment the canvas is put on its bone.
struct PlacementCase {
    // Becomes the last part of the test's name, so it must be unique in its suite and made of
    // letters and digits.
    const char* name;
    Vec2 armaturePosition;
    float armatureScale;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class SmearBoneStroke : public SmearBoneTest, public ::testing::WithParamInterface<PlacementCase> {};

// The 16 x 16 canvas is centred on the bone at (10, 8): canvas point c is armature point (2, 0) + c.
TEST_P(SmearBoneStroke, StampLandsUnderTheFinger)
{
    const PlacementCase& c = GetParam();
    Armature* armature = makeArmature();
    ASSERT_NE(armature, nullptr);
    // Position and scale have to be set before makeCanvas, because the canvas keeps the transform
    // it finds when it gets its bone.
    armature->setPosition(c.armaturePosition);
    armature->setScale(c.armatureScale);
    _stage->scene()->addChild(armature);
    SmearBone* canvas = makeCanvas(armature->getBone("face"));
    ASSERT_NE(canvas, nullptr);

    // Aims at canvas point (6, 10) in each case. Moved and scaled by 2, that is (40, 30) + (8, 10)
    // * 2 = (56, 50) in the world.
    Vec2 finger = c.armaturePosition + (Vec2(2, 0) + Vec2(6, 10)) * c.armatureScale;
    canvas->draw(finger);

    // The area is the same 4 x 4 canvas pixels in all cases: the armature's scale moves the finger
    // but does not resize the stamp. Canvas y 8 to 12 is pixel rows 4 to 7 from the top.
    EXPECT_TRUE(pixelsMatch(readCanvas(canvas), [](int x, int y) {
        return smear_test::insideCanvasRect(x, y, 16, 4, 8, 8, 12) ? premultiply(smear_test::gradientPixel(x, y))
                                                                   : kTransparent;
    }));
}

INSTANTIATE_TEST_SUITE_P(Cases, SmearBoneStroke,
                         ::testing::Values(PlacementCase{"AtTheOrigin", {0, 0}, 1}, PlacementCase{"Moved", {40, 30}, 1},
                                           PlacementCase{"MovedAndScaled", {40, 30}, 2}),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SmearBoneTest, ArmatureMovedLaterOffsetsTheStrokes)
{
    Armature* armature = makeArmature();
    ASSERT_NE(armature, nullptr);
    armature->setPosition(40, 30);
    SmearBone* canvas = makeCanvas(armature->getBone("face"));
    ASSERT_NE(canvas, nullptr);
    // Moves the armature after the canvas has taken its transform, and nothing here makes the
    // canvas take it again.
    armature->setPosition(45, 30);
    // The finger over canvas point (6, 10) of the moved canvas...
    canvas->draw(Vec2(45 + 2 + 6, 30 + 10));
    // ...stamps 5 points to the right: the transform kept is the one of setBone.
    EXPECT_TRUE(pixelsMatch(readCanvas(canvas), [](int x, int y) {
        // The finger is at world (53, 40). Measured from the old armature position (40, 30) that
        // is canvas (11, 10), so the brush covers x 9 to 13 and y 8 to 12.
        return smear_test::insideCanvasRect(x, y, 16, 9, 8, 13, 12) ? premultiply(smear_test::gradientPixel(x, y))
                                                                    : kTransparent;
    }));
}

TEST_F(SmearBoneTest, TwoPointStrokeIgnoresTheInterpolateValue)
{
    Armature* armature = makeArmature();
    ASSERT_NE(armature, nullptr);
    SmearBone* canvas =
        SmearBone::createWithBone(armature->getBone("face"), smear_test::makeSprite(64, 16, smear_test::gradientPixel),
                                  smear_test::makeSprite(16, 2, smear_test::solid(kWhite)));
    ASSERT_NE(canvas, nullptr);
    // A value that would give a different stamp count if the two-point stroke used it; the stroke
    // steps by 4, a quarter of the brush's width of 16.
    canvas->setInterpolateValue(5);
    // The renderer's counters keep running, so the stroke is measured as a difference.
    uint64_t before = renderer()->getDrawCallCount();
    uint64_t trianglesBefore = renderer()->getDrawnTriangleCount();
    // Canvas x from -20 + 10: armature x -10 to 14 lie on the 64-wide canvas (armature x -22 to 42).
    canvas->draw(Vec2(-10, 8), Vec2(14, 8));
    EXPECT_EQ(renderer()->getDrawCallCount() - before, 1u);
    // 24 points at a step of 4 make 6 stamps, and each stamp is a quad of 2 triangles, hence 12 in
    // a single draw call.
    EXPECT_EQ(renderer()->getDrawnTriangleCount() - trianglesBefore, 12u) << "every 4 points over 24, not every 5";
}

TEST_F(SmearBoneTest, DrawSelfFillsTheCanvasWhereverTheArmatureIs)
{
    Armature* armature = makeArmature();
    ASSERT_NE(armature, nullptr);
    // Puts the bone at world (200 + 10 * 1.5, 120 + 8 * 1.5) = (215, 132), far outside a 16 x 16
    // canvas. If drawSelf used the bone's transform as strokes do, the picture would miss the
    // canvas.
    armature->setPosition(200, 120);
    armature->setScale(1.5f);
    SmearBone* canvas = makeCanvas(armature->getBone("face"));
    ASSERT_NE(canvas, nullptr);
    canvas->drawSelf();
    EXPECT_TRUE(
        pixelsMatch(readCanvas(canvas), [](int x, int y) { return premultiply(smear_test::gradientPixel(x, y)); }));
}

TEST_F(SmearBoneTest, CanvasOnScreenFollowsItsBone)
{
    Armature* armature = makeArmature();
    ASSERT_NE(armature, nullptr);
    armature->setPosition(4, 4);
    _stage->scene()->addChild(armature);
    Bone* face = armature->getBone("face");
    SmearBone* canvas = makeCanvas(face, quarters);
    ASSERT_NE(canvas, nullptr);
    canvas->drawSelf();

    // World (x, y) is frame pixel (x, 31 - y). Quadrant centres of a 16 x 16 picture centred at c, upright.
    auto quadrantsAt = [&](Vec2 c, int turnsClockwise) {
        // Top-left, top-right, bottom-right, bottom-left colours, turned.
        std::vector<Color4B> ring = {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), kWhite, Color4B(0, 0, 255, 255)};
        // Runs clockwise from the top left, in the same order as the colours, so that a clockwise
        // quarter turn is a shift by one index.
        std::vector<Vec2> offsets = {{-4, 4}, {4, 4}, {4, -4}, {-4, -4}};
        engine::FramePixels frame = _stage->drawFrame();
        ::testing::AssertionResult result = ::testing::AssertionSuccess();
        for (int i = 0; i < 4; ++i) {
            // Colour i is looked for turnsClockwise places further on. With one turn, red (i = 0)
            // is expected at the top right, offset (4, 4).
            Vec2 p = c + offsets[(i + turnsClockwise) % 4];
            // For the centre (14, 12) without a turn, red is sampled at world (10, 16), which is
            // frame pixel (10, 15).
            Color4B seen = frame.at(static_cast<int>(p.x), 31 - static_cast<int>(p.y));
            ::testing::AssertionResult same = smear_test::sameColor(seen, ring[i]);
            if (!same)
                return ::testing::AssertionFailure()
                       << "quadrant " << i << " at (" << p.x << ", " << p.y << "): " << same.message();
        }
        return result;
    };
    // Armature (4, 4) plus bone (10, 8) gives the centre (14, 12).
    EXPECT_TRUE(quadrantsAt(Vec2(14, 12), 0));
    EXPECT_TRUE(quadrantsAt(Vec2(14, 12), 0)) << "a second frame, after the transform refresh";

    engine::armature::BoneTransform pose = face->getPose();
    pose.x = 14;
    // The angle is clockwise in degrees, as the expected shift by one quadrant shows.
    pose.rotation = 90;
    face->setPose(pose);
    // Carries the new pose into the bone's transform before the next frame is drawn.
    armature->updateBoneTransforms();
    // The bone went from x 10 to x 14, so the centre goes from world x 14 to 18.
    EXPECT_TRUE(quadrantsAt(Vec2(18, 12), 1));
    EXPECT_TRUE(quadrantsAt(Vec2(18, 12), 1)) << "a second frame, after the transform refresh";
    // Given in the armature's space: (14, 8), without the armature's own (4, 4).
    EXPECT_EQ(canvas->getPosition(), Vec2(14, 8)) << "the refresh reports the bone's place";
    // Only the size of the angle is checked; either sign passes.
    EXPECT_NEAR(std::fabs(canvas->getRotation()), 90.0f, 1e-3f);
}

TEST_F(SmearBoneTest, SkinDataPlacesTheCanvasOnTheBone)
{
    Armature* armature = makeArmature();
    ASSERT_NE(armature, nullptr);
    SmearBone* canvas = makeCanvas(armature->getBone("face"));
    ASSERT_NE(canvas, nullptr);
    engine::armature::SkinData data;
    // The offset is added in the bone's space: (10, 8) + (4, -2) = (14, 6), checked below as the
    // origin.
    data.x = 4;
    data.y = -2;
    data.scaleX = 2;
    // A clockwise quarter turn: skew x = r, skew y = -r.
    data.skewX = 1.5707964f;
    data.skewY = -1.5707964f;
    canvas->setSkinData(data);
    EXPECT_FLOAT_EQ(canvas->getSkinData().x, 4);

    const engine::Mat4& t = canvas->getNodeToParentTransform();
    Vec2 origin = t.transformPoint(Vec2(0, 0));
    // The image of (1, 0) minus the image of the origin is the canvas's x axis, free of the
    // translation. It shows scale and turn together.
    Vec2 unitX = t.transformPoint(Vec2(1, 0));
    EXPECT_NEAR(origin.x, 14, 1e-4f);
    EXPECT_NEAR(origin.y, 6, 1e-4f);
    // Scaled by 2, then turned clockwise: the x axis points down.
    EXPECT_NEAR(unitX.x - origin.x, 0, 1e-4f);
    EXPECT_NEAR(unitX.y - origin.y, -2, 1e-4f);

    // The canvas keeps its skin placement when the bone moves.
    Bone* face = armature->getBone("face");
    engine::armature::BoneTransform pose = face->getPose();
    // Raised from 8 to 18; with the skin's offset of -2 the canvas origin must come to 16.
    pose.y = 18;
    face->setPose(pose);
    armature->updateBoneTransforms();
    EXPECT_NEAR(canvas->getNodeToParentTransform().transformPoint(Vec2(0, 0)).y, 16, 1e-4f);
}

TEST_F(SmearBoneTest, WithoutABoneTheAssertionIsLoggedAndNothingChanges)
{
    SmearBone* canvas = makeCanvas(nullptr);
    ASSERT_NE(canvas, nullptr) << "the canvas is made; it just hangs nowhere";
    EXPECT_TRUE(logged("Bone can't be null."));
    EXPECT_EQ(canvas->getBone(), nullptr);
    // A copy and not a reference, since the comparison below needs the value from before the two
    // calls.
    engine::Mat4 before = canvas->getNodeToParentTransform();
    // Not the identity, so that applying it by mistake would change the transform.
    engine::Mat4 moved = engine::Mat4::translation(5, 5);
    canvas->updateArmatureTransform();
    canvas->setAdditionalTransform(&moved);
    EXPECT_EQ(canvas->getNodeToParentTransform(), before);
}

TEST_F(SmearBoneTest, CanvasTakenOffItsBoneForgetsIt)
{
    Armature* armature = makeArmature();
    ASSERT_NE(armature, nullptr);
    Bone* face = armature->getBone("face");
    SmearBone* canvas = makeCanvas(face);
    ASSERT_NE(canvas, nullptr);
    // Replacing the display takes away the bone's hold on the canvas, so the test keeps its own
    // reference for the calls that follow.
    canvas->retain();
    // Index 0 is the slot the canvas occupies, so the empty skin takes its place.
    face->addDisplay(engine::armature::Skin::create(), 0);
    EXPECT_EQ(canvas->getBone(), nullptr);
    canvas->draw(Vec2(10, 8)); // strokes still work, with the transform kept
    // With the armature at the origin, world (10, 8) is canvas (8, 8). The 4 x 4 brush covers
    // columns and rows 6 to 9, so pixel (7, 7) has paint.
    EXPECT_NE(readCanvas(canvas).at(7, 7).a, 0);
    canvas->release();
}

TEST_F(SmearBoneTest, TargetOfWhatTheBoneShows)
{
    Armature* armature = makeArmature();
    ASSERT_NE(armature, nullptr);
    // The canvas sits on the other bone, so that the first bone still shows its skin and both
    // sorts of display can be asked about.
    SmearBone* canvas = makeCanvas(armature->getBone("nose"));
    ASSERT_NE(canvas, nullptr);

    Bone* face = armature->getBone("face");
    // The cast holds because this bone still shows a Skin, which is a Sprite.
    engine::Texture2D* skinTexture = static_cast<Sprite*>(face->getDisplayRenderNode())->getTexture();
    Sprite* fromSkin = canvas->getTargetByBone(face);
    ASSERT_NE(fromSkin, nullptr);
    EXPECT_EQ(fromSkin->getTexture(), skinTexture);
    EXPECT_NE(fromSkin, face->getDisplayRenderNode()) << "a new sprite";

    Sprite* fromCanvas = canvas->getTargetByBone(armature->getBone("nose"));
    ASSERT_NE(fromCanvas, nullptr);
    // For a bone that shows a canvas, the result carries the canvas's target picture and not what
    // has been painted so far.
    EXPECT_EQ(fromCanvas->getTexture(), canvas->getTarget()->getTexture());

    // Index -1 leaves the bone showing nothing, so there is no picture to make a target from.
    face->changeDisplayWithIndex(-1);
    EXPECT_EQ(canvas->getTargetByBone(face), nullptr);
    EXPECT_EQ(canvas->getTargetByBone(nullptr), nullptr);
}

TEST_F(SmearBoneTest, FromFiles)
{
    Armature* armature = makeArmature();
    ASSERT_NE(armature, nullptr);
    std::string target = writePicture("target.png", 16, 16, smear_test::gradientPixel);
    std::string brush = writePicture("brush.png", 4, 4, smear_test::solid(kWhite));
    // The first path names a file that was not written. Creation has to fail before the bone is
    // touched, which the next check confirms.
    EXPECT_EQ(SmearBone::createWithBone(armature->getBone("face"), folder() + "none.png", brush), nullptr);
    EXPECT_EQ(armature->getBone("face")->getDisplayRenderNodeType(), engine::armature::DisplayKind::Skin)
        << "nothing made, nothing replaced";
    SmearBone* canvas = SmearBone::createWithBone(armature->getBone("face"), target, brush);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getPaint()->getContentSize(), engine::Size(4, 4));
    EXPECT_EQ(canvas->getCanvaSize(), engine::Size(16, 16));
}

// One stencil set-up: which side of the stencil takes paint, and how opaque its left half is.
struct ClippingBoneCase {
    const char* name;
    bool inverted;
    uint8_t leftAlpha; // stencil alpha of the left half
};

void PrintTo(const ClippingBoneCase& c, std::ostream* os)
{
    *os << c.name;
}

class SmearClippingBoneStencil : public SmearBoneTest, public ::testing::WithParamInterface<ClippingBoneCase> {};

// The stencil is the canvas's left half, at the case's alpha; an 8 x 8 brush at canvas (8, 8) covers columns and
// rows 4-11. A new canvas's threshold lets the faintest stencil through.
TEST_P(SmearClippingBoneStencil, PaintsOnlyOnItsSideOfTheStencil)
{
    const ClippingBoneCase& c = GetParam();
    Armature* armature = makeArmature();
    ASSERT_NE(armature, nullptr);
    armature->setPosition(40, 30);
    // The right half is fully transparent, so the edge at column 8 runs through the middle of the
    // brush.
    Sprite* stencil = smear_test::makeSprite(
        16, 16, [&c](int x, int) { return x < 8 ? Color4B(255, 255, 255, c.leftAlpha) : kTransparent; });
    SmearClippingBone* canvas = SmearClippingBone::create(
        armature->getBone("face"), smear_test::makeSprite(16, 16, smear_test::gradientPixel), stencil);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(armature->getBone("face")->getDisplayRenderNode(), canvas);
    // This kind of canvas is created with a stencil and no brush, so a paint texture has to be set
    // before the stroke.
    EXPECT_EQ(canvas->getPaint()->getTexture(), nullptr);
    canvas->setPaint(smear_test::makeTexture(8, 8, smear_test::solid(kWhite)), SmearNode::PAINT);
    canvas->setInverted(c.inverted);
    EXPECT_EQ(canvas->isInverted(), c.inverted);

    // World (50, 38) is canvas (8, 8), the centre, for an armature at (40, 30).
    canvas->draw(Vec2(40 + 2 + 8, 30 + 8));

    EXPECT_TRUE(pixelsMatch(readCanvas(canvas), [&](int x, int y) {
        // The last condition picks the side: columns 4 to 7 when not inverted, columns 8 to 11
        // when inverted.
        bool painted = x >= 4 && x < 12 && y >= 4 && y < 12 && (x < 8) != c.inverted;
        // The target's colour is expected in full even where the stencil's alpha is 1 of 255: the
        // stencil decides whether a pixel is painted and does not scale it.
        return painted ? premultiply(smear_test::gradientPixel(x, y)) : kTransparent;
    }));
    // The draw leaves the brush's corner in the stencil's coordinates: the centre (8, 8) less half
    // the 8 x 8 brush is (4, 4).
    Vec2 corner = GLProgramUtility::getGLProgramState(canvas->getPaint())->getUniformVec2("v_texCoord_stencil");
    EXPECT_EQ(corner, Vec2(4, 4));
}

INSTANTIATE_TEST_SUITE_P(Cases, SmearClippingBoneStencil,
                         ::testing::Values(ClippingBoneCase{"Inside", false, 255}, ClippingBoneCase{"Inverted", true, 255},
                                           ClippingBoneCase{"FaintStencilInside", false, 1}),
                         [](const ::testing::TestParamInfo<ClippingBoneCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SmearBoneTest, ClippingBoneStencilsAreCheckedAndItsProgramIsItsOwn)
{
    Armature* armature = makeArmature();
    ASSERT_NE(armature, nullptr);
    std::string target = writePicture("target.png", 16, 16, smear_test::gradientPixel);
    std::string stencil = writePicture("stencil.png", 16, 16, smear_test::solid(kWhite));
    EXPECT_EQ(SmearClippingBone::create(armature->getBone("face"), target, folder() + "none.png"), nullptr);
    SmearClippingBone* canvas = SmearClippingBone::create(armature->getBone("face"), target, stencil);
    ASSERT_NE(canvas, nullptr);
    engine::ProgramState* state = GLProgramUtility::getGLProgramState(canvas->getPaint());
    engine::Texture2D* stencilTexture = state->getUniformTexture("s_texture_stencil");
    ASSERT_NE(stencilTexture, nullptr);
    // A sprite without a texture and then a null one: both are refused, and the stencil texture
    // bound before has to stay in the program state.
    canvas->setStencil(Sprite::create());
    canvas->setStencil(nullptr);
    EXPECT_TRUE(logged("the stencil has no picture"));
    EXPECT_EQ(state->getUniformTexture("s_texture_stencil"), stencilTexture);
    canvas->setAlphaThreshold(0.25f);
    EXPECT_FLOAT_EQ(state->getUniformFloat("f_alpha_threshold"), 0.25f);
    // Canvas pixels are stored with colour already multiplied by alpha, which is also why the
    // pixel checks above compare with premultiply.
    EXPECT_EQ(canvas->getSprite()->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
    // The key holds the canvas's address, so two canvases get separate programs and a stencil or
    // threshold set on one does not reach the other.
    EXPECT_EQ(engine::ProgramCache::getInstance()->getGLProgram(
                  GLProgramUtility::generatedUniqueGLProgramKey("SmearClippingShaderName", canvas)),
              canvas->getPaint()->getGLProgram());
}

} // namespace
