/*
 * Exercises erasing logics that work on canvases attached to named bones. Each keeps two lists:
 * m_vBoneNames holds entries still to be resolved, and m_vScibbleNodes holds the canvases found. A
 * touchDown looks up the names again, so canvases made by other tools after set-up are picked up
 * then and given the logic's paint type. The variants differ in whether they create their own
 * canvas, keep group entries for rereading, or restore the brush at touchEnd.
 */
#include "Component/runtimeLibs/tool_effect/ScribbleLogics.h"

#include <gtest/gtest.h>

#include "Component/effect/StudioPaintingLogics.h"
#include "LogicTestSupport.h"

namespace {

using engine::Vec2;
using logic_test::Heard;

class ScribbleLogics : public logic_test::LogicTest {
protected:
    // A painter's canvas on the bone, fully showing the target.
    SmearBone* paintedCanvas(const std::string& boneName)
    {
        // Logic_2 covers the bone with its whole target during set-up, so no touch is needed to
        // get an opaque canvas.
        auto* painter = makeLogic<Logic_2>("Logic_2", bean(boneName, pic("target.png"), pic("brush.png")));
        return painter ? painter->getCanvas() : nullptr;
    }
};

// Without braces the name is not taken as a group, so the stroke erases nothing and pixel (8, 7)
// on its path stays opaque. The begin and done events are still sent, with none for the move.
TEST_F(ScribbleLogics, APlainNameCollectsNothingButTheEventsStillGo)
{
    paintedCanvas("nose");
    Tool* tool = nullptr;
    auto* logic = makeLogic<Logic_11>("Logic_11", bean("nose", "", pic("brush.png")), &tool);
    logic->touchDown(Vec2(76, 40));
    logic->touchMove(Vec2(76, 40), Vec2(84, 40));
    logic->touchEnd(Vec2(84, 40));
    EXPECT_TRUE(logic->m_vScibbleNodes.empty());
    EXPECT_EQ(smear_test::readCanvas(canvasOf("nose")).at(8, 7).a, 255);
    EXPECT_EQ(heard, (std::vector<Heard>{{kLogicBeginEvent, tool, "nose"}, {kLogicDoneEvent, tool, "nose"}}));
}

TEST_F(ScribbleLogics, AGroupCollectsCanvasesAsOtherToolsMakeThemAndErasesThere)
{
    auto* logic = makeLogic<Logic_11>("Logic_11", bean("{nose,cheek_l,no_such_bone}", "", pic("brush.png")));
    // No canvas exists yet, so all three names wait in the list, including the one without a bone.
    EXPECT_TRUE(logic->m_vScibbleNodes.empty());
    EXPECT_EQ(logic->m_vBoneNames.size(), 3u);
    EXPECT_EQ(loggedCount("bone name = "), 3);

    SmearBone* nose = paintedCanvas("nose");
    ASSERT_NE(nose, nullptr);
    logic->touchDown(Vec2(76, 40));
    EXPECT_EQ(logic->m_vScibbleNodes.size(), 1u);
    // A resolved name leaves the list, while names without a canvas stay for later touches.
    EXPECT_EQ(logic->m_vBoneNames, (std::vector<std::string>{"cheek_l", "no_such_bone"}));
    EXPECT_EQ(nose->getPaintType(), SmearNode::ERASE);
    logic->touchMove(Vec2(76, 40), Vec2(84, 40));
    // Erasing with the tool's brush leaves transparent pixels where it passed.
    smear_test::CanvasPixels pixels = smear_test::readCanvas(nose);
    // The stroke at world y 40 crosses row 7 of the canvas. Row 0 is its top edge at about y 47,
    // beyond the reach of the 4 x 4 brush.
    EXPECT_EQ(pixels.at(8, 7).a, 0);
    EXPECT_EQ(pixels.at(8, 0).a, 255);
    logic->touchEnd(Vec2(84, 40));

    paintedCanvas("cheek_l");
    logic->touchDown(Vec2(40, 100));
    EXPECT_EQ(logic->m_vScibbleNodes.size(), 2u);
    // Touching again must not add a canvas that was already collected.
    logic->touchDown(Vec2(40, 100));
    EXPECT_EQ(logic->m_vScibbleNodes.size(), 2u);
}

// Unlike Logic_11, this logic accepts a plain name and makes its own canvas, so the entry is
// already resolved after set-up.
TEST_F(ScribbleLogics, TheEraserCoversItsBoneAtSetUpAndThePlayerUncoversIt)
{
    auto* logic = makeLogic<Logic_Eraser>("Logic_Eraser", bean("nose", pic("target.png"), pic("brush.png")));
    SmearBone* canvas = canvasOf("nose");
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(logic->m_vScibbleNodes.contains(canvas));
    EXPECT_TRUE(logic->m_vBoneNames.empty());
    EXPECT_TRUE(smear_test::pixelsMatch(smear_test::readCanvas(canvas), [](int x, int y) {
        return smear_test::premultiply(smear_test::gradientPixel(x, y));
    }));
    logic->touchDown(Vec2(76, 40));
    logic->touchMove(Vec2(76, 40), Vec2(84, 40));
    int cleared = 0;
    smear_test::CanvasPixels pixels = smear_test::readCanvas(canvas);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The stroke runs from canvas x 4 to 12 at y 8. Two units of brush on each side give x
            // 2 to 13 and rows 6 to 9, and row 5 is one row of slack.
            bool inBand = x >= 2 && x < 14 && y >= 5 && y < 10;
            if (pixels.at(x, y).a == 0) {
                ++cleared;
                EXPECT_TRUE(inBand) << x << ", " << y;
            }
        }
    // At least the 8 units travelled times the 4 units of brush height must be fully cleared.
    // Partly erased pixels are not counted.
    EXPECT_GE(cleared, 8 * 4);
}

TEST_F(ScribbleLogics, TheEraserKeepsAnEntryWhosePictureDoesNotLoad)
{
    auto* logic = makeLogic<Logic_Eraser>("Logic_Eraser", bean("{nose,cheek_l}", pic("missing.png"), pic("brush.png")));
    // An entry is dropped only once it has a canvas, so both names remain when the target cannot
    // be loaded.
    EXPECT_TRUE(logic->m_vScibbleNodes.empty());
    EXPECT_EQ(logic->m_vBoneNames.size(), 2u);
    EXPECT_EQ(canvasOf("nose"), nullptr);
}

TEST_F(ScribbleLogics, TheRemoverRereadsItsGroupsAndUsesThePaintTypeOfThePage)
{
    auto* remover = makeLogic<Logic_11_Remover>("Logic_11_Remover", bean("{nose}", "", pic("brush.png")));
    // The makeup studio's page change.
    remover->m_vScibbleNodes.clear();
    // An entry may itself be a brace group. Both lists are replaced from outside, so the next
    // touchDown must work from these strings alone.
    remover->m_vBoneNames = {"{nose,cheek_l}", "face"};
    remover->setPaintType(SmearNode::PAINT);
    SmearBone* nose = paintedCanvas("nose");
    SmearBone* face = paintedCanvas("face");
    remover->touchDown(Vec2(76, 40));
    EXPECT_TRUE(remover->m_vScibbleNodes.contains(nose));
    EXPECT_TRUE(remover->m_vScibbleNodes.contains(face));
    // "face" is resolved and dropped, but the group stays because cheek_l has no canvas yet.
    EXPECT_EQ(remover->m_vBoneNames, (std::vector<std::string>{"{nose,cheek_l}"}));
    EXPECT_EQ(nose->getPaintType(), SmearNode::PAINT);
    remover->touchEnd(Vec2(76, 40));

    SmearBone* cheek = paintedCanvas("cheek_l");
    remover->setPaintType(SmearNode::ERASE);
    remover->touchDown(Vec2(40, 100));
    EXPECT_TRUE(remover->m_vScibbleNodes.contains(cheek));
    // The group was read a second time, yet nose is not added twice: nose, face and cheek_l make
    // three.
    EXPECT_EQ(remover->m_vScibbleNodes.size(), 3u);
    EXPECT_EQ(cheek->getPaintType(), SmearNode::ERASE);
    EXPECT_EQ(remover->getPaintType(), SmearNode::ERASE);
}

TEST_F(ScribbleLogics, MyLogic11PutsTheErasingBrushBackWhenLifted)
{
    SmearBone* nose = paintedCanvas("nose");
    auto* logic = makeLogic<MyLogic_11>("MyLogic_11", bean("{nose}", "", pic("brush.png")));
    // The canvas existed before the logic was made, so set-up collects it without a touch.
    ASSERT_TRUE(logic->m_vScibbleNodes.contains(nose));
    logic->touchDown(Vec2(76, 40));
    // Another tool changes the brush during the stroke.
    nose->setPaint(pic("bubble.png"), SmearNode::PAINT);
    // Lifting must restore both the paint type and the brush texture, which were changed during
    // the stroke.
    logic->touchEnd(Vec2(76, 40));
    EXPECT_EQ(nose->getPaintType(), SmearNode::ERASE);
    EXPECT_EQ(nose->getPaint()->getTexture(), engine::TextureCache::getInstance()->addImage(pic("brush.png")));
}

} // namespace
