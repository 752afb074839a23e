/*
 * Drives two bone-painting logics with scripted touches and judges them by the pixels read back
 * from their canvases. Each test builds a bean of bone names, target pictures and a brush, hands
 * it to makeLogic, then sends touchDown before touchMove. The set logic gets its canvases at the
 * first touchDown, while the clipping logic already has one when makeLogic returns. Touches are in
 * studio points but canvas pixels are local, with rows counted from the top: the nose canvas
 * starts at (72, 32) and is 16 high, so the point (80, 40) is pixel (8, 7), since 15 - (40 - 32) =
 * 7.
 */
#include "Component/runtimeLibs/tool_effect/BoneSetLogics.h"

#include <gtest/gtest.h>

#include "Component/smearnode/SmearClippingBone.h"
#include "LogicTestSupport.h"
#include "engine/renderer/TextureCache.h"

namespace {

using engine::Color4B;
using engine::Vec2;

class BoneSetLogics : public logic_test::LogicTest {
protected:
    bool targets(SmearNode* canvas, const std::string& path) const
    {
        // Compares texture pointers, not pixels, so it relies on the cache giving back the same
        // texture for the same path. A null canvas answers false instead of crashing.
        return canvas && canvas->getTarget()->getTexture() == engine::TextureCache::getInstance()->addImage(path);
    }
};

TEST_F(BoneSetLogics, TheFirstTouchCoversTheSetAndLaterTouchesWipeOnlyItsOwnCanvases)
{
    // A canvas made by another logic on a bone outside the set.
    auto* other = makeLogic<Logic_2>("Logic_2", bean("face", pic("target.png"), pic("brush.png")));
    // This canvas must exist before the set is touched, otherwise the later check that it stays
    // opaque would prove nothing.
    ASSERT_NE(other->getCanvas(), nullptr);

    auto* logic = makeLogic<Logic_SmearBones>(
        "Logic_SmearBones",
        bean("{nose,cheek_l}", "{" + pic("target.png") + "," + pic("blue.png") + "}", pic("brush.png")));
    logic->touchDown(Vec2(76, 40));
    SmearBone* nose = canvasOf("nose");
    SmearBone* cheek = canvasOf("cheek_l");
    ASSERT_NE(nose, nullptr);
    ASSERT_NE(cheek, nullptr);
    EXPECT_TRUE(logic->getResults().empty());
    EXPECT_TRUE(smear_test::pixelsMatch(smear_test::readCanvas(nose), [](int x, int y) {
        return smear_test::premultiply(smear_test::gradientPixel(x, y));
    }));
    EXPECT_TRUE(
        smear_test::pixelsMatch(smear_test::readCanvas(cheek), [](int, int) { return Color4B(0, 0, 255, 255); }));

    // The first touch only covers the bones and leaves the results empty. Lifting and touching
    // again switches the canvases to ERASE and collects them as results: two for nose and cheek_l,
    // not three, because the face canvas belongs to the other logic.
    logic->touchEnd(Vec2(76, 40));
    logic->touchDown(Vec2(76, 40));
    EXPECT_EQ(logic->getResults().size(), 2u);
    EXPECT_EQ(nose->getPaintType(), SmearNode::ERASE);
    logic->touchMove(Vec2(76, 40), Vec2(84, 40));
    EXPECT_EQ(smear_test::readCanvas(nose).at(8, 7).a, 0);
    EXPECT_EQ(smear_test::readCanvas(other->getCanvas()).at(8, 7).a, 255);

    // The cheek was not stroked, so its blue is still whole here. Clearing the results must empty
    // it completely once 30 frames have run.
    logic->clearResults();
    step(30);
    EXPECT_TRUE(
        smear_test::pixelsMatch(smear_test::readCanvas(cheek), [](int, int) { return logic_test::kTransparent; }));
}

TEST_F(BoneSetLogics, TargetsPairWithBonesOnlyWhenTheCountsAgree)
{
    struct Case {
        std::string targets;
        // The one path that each of the three bones must show, whatever targets lists.
        std::string everyBone;
    };
    // One target for three bones, or two: every bone takes the first.
    for (const Case& c : {Case{pic("blue.png"), pic("blue.png")},
                          Case{"{" + pic("target.png") + "," + pic("blue.png") + "}", pic("target.png")}}) {
        SCOPED_TRACE(c.targets);
        auto* logic = makeLogic<Logic_SmearBones>("Logic_SmearBones",
                                                  bean("{nose,cheek_l,cheek_r}", c.targets, pic("brush.png")));
        // Nothing is cleared between the two cases, so in the second one canvasOf must report
        // target.png and not the blue.png left by the first.
        logic->touchDown(Vec2(0, 0));
        logic->touchDown(Vec2(0, 0));
        for (const char* name : {"nose", "cheek_l", "cheek_r"})
            EXPECT_TRUE(targets(canvasOf(name), c.everyBone)) << name;
    }
}

TEST_F(BoneSetLogics, WithoutDrawAtCreationTheFirstStrokesRevealThePictures)
{
    auto* logic = makeLogic<Logic_SmearBones>("Logic_SmearBones", bean("nose", pic("target.png"), pic("brush.png")));
    // With the flag true the canvas starts empty instead of covered. It has to be set before the
    // first touchDown, because that touch decides how the canvas begins.
    logic->setShouldDrawSelfAtBegin(true);
    logic->touchDown(Vec2(76, 40));
    SmearBone* nose = canvasOf("nose");
    ASSERT_NE(nose, nullptr);
    EXPECT_EQ(smear_test::readCanvas(nose).at(0, 0).a, 0);
    logic->touchMove(Vec2(76, 40), Vec2(84, 40));
    // The stroke runs from x 76 to 84 at y 40 and the brush reaches 3 points each way: x from 73
    // to 87 and y from 37 to 43, which is the rectangle (73, 37, 14, 6).
    EXPECT_TRUE(revealedOnlyIn(nose, Vec2(72, 32), engine::Rect(73, 37, 14, 6), smear_test::gradientPixel));
    EXPECT_EQ(smear_test::readCanvas(nose).at(8, 7).a, 255);
}

// No canvas comes into being here, so touchMove and clearResults must both cope with an empty set.
TEST_F(BoneSetLogics, ASetWithoutTargetsPaintsNothing)
{
    auto* logic = makeLogic<Logic_SmearBones>("Logic_SmearBones", bean("{nose,cheek_l}", "", pic("brush.png")));
    logic->touchDown(Vec2(76, 40));
    logic->touchMove(Vec2(76, 40), Vec2(84, 40));
    EXPECT_EQ(canvasOf("nose"), nullptr);
    logic->clearResults();
}

class ClippedLogic : public logic_test::LogicTest {
protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        // A skip in the base set-up returns only from the base, so it is checked again before any
        // file is written.
        if (IsSkipped()) return;
        for (const char* folder : {"ui", "ui/guitar", "ui/guitar/guitar_shape"})
            engine::FileUtils::getInstance()->createDirectory(_files.file(folder));
        // The stencil passes the left half only.
        write(Logic_SmearClippingBone::kStencilPath, 16, 16, logic_test::halfPixel);
    }
};

TEST_F(ClippedLogic, PaintsOnlyInsideItsStencilWithAPictureOrAColour)
{
    auto* logic = makeLogic<Logic_SmearClippingBone>("Logic_SmearClippingBone",
                                                     bean("nose", pic("target.png"), pic("brush.png")));
    SmearClippingBone* canvas = logic->getCanvas();
    ASSERT_NE(canvas, nullptr);
    // Set-up shows the target inside the stencil.
    EXPECT_TRUE(smear_test::pixelsMatch(smear_test::readCanvas(canvas), [](int x, int y) {
        return x < 8 ? smear_test::premultiply(smear_test::gradientPixel(x, y)) : logic_test::kTransparent;
    }));

    canvas->clearSelf();
    logic->setTarget(Color4B(255, 0, 0, 255));
    logic->updateIndex(3);
    // The stroke crosses the stencil's edge on purpose: x 74 to 86 is local 2 to 14, so pixel 4
    // must take the colour while 8 to 15 stay empty.
    logic->touchDown(Vec2(74, 40));
    EXPECT_TRUE(logic->isColorTarget());
    logic->touchMove(Vec2(74, 40), Vec2(86, 40));
    smear_test::CanvasPixels pixels = smear_test::readCanvas(canvas);
    EXPECT_TRUE(smear_test::sameColor(pixels.at(4, 7), Color4B(255, 0, 0, 255)));
    for (int x = 8; x < 16; ++x) EXPECT_EQ(pixels.at(x, 7).a, 0) << x;

    logic->setTarget(pic("blue.png"));
    EXPECT_FALSE(logic->isColorTarget());
    // Four points higher than the red stroke, so the row to read is 15 - (44 - 32) = 3 instead of
    // 7.
    logic->touchDown(Vec2(74, 44));
    logic->touchMove(Vec2(74, 44), Vec2(86, 44));
    pixels = smear_test::readCanvas(canvas);
    EXPECT_TRUE(smear_test::sameColor(pixels.at(4, 3), Color4B(0, 0, 255, 255)));
    EXPECT_EQ(pixels.at(12, 3).a, 0);
}

TEST_F(ClippedLogic, AMissingBoneOrStencilLeavesNoCanvas)
{
    auto* missing = makeLogic<Logic_SmearClippingBone>("Logic_SmearClippingBone",
                                                       bean("no_such_bone", pic("target.png"), pic("brush.png")));
    EXPECT_TRUE(logged("逻辑要操作的骨骼不存在：no_such_bone"));
    EXPECT_EQ(missing->getCanvas(), nullptr);
    // These calls have no expectation of their own: the test passes if each one tolerates the null
    // canvas.
    missing->touchDown(Vec2(74, 40));
    missing->touchMove(Vec2(74, 40), Vec2(86, 40));
    missing->setStencil(nullptr);
    missing->clearResults();

    engine::FileUtils::getInstance()->removeFile(_files.file(Logic_SmearClippingBone::kStencilPath));
    // Deleting the file is not enough, since a texture cached under this key would still supply
    // the stencil.
    engine::TextureCache::getInstance()->removeTextureForKey(Logic_SmearClippingBone::kStencilPath);
    auto* noStencil = makeLogic<Logic_SmearClippingBone>("Logic_SmearClippingBone",
                                                         bean("cheek_l", pic("target.png"), pic("brush.png")));
    EXPECT_EQ(noStencil->getCanvas(), nullptr);
    noStencil->touchDown(Vec2(40, 100));
}

} // namespace
