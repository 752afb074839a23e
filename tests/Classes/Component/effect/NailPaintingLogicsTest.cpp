/*
 * Paints and erases small nail canvases through three logics and reads the pixels back.
 * NailLogic_1 chooses colour, pattern or powder when a touch goes down and applies it along the
 * moves that follow, so a setting changed in between shows at the next touch. NailRemoverLogic_1
 * erases one canvas and NailsRemoverLogic a list of them. The canvas has to be handed to a logic
 * before the touch, and the brush scale comes from the shared ToolManager.
 */
#include "Component/effect/NailPaintingLogics.h"

#include <gtest/gtest.h>

#include "Classes/Component/runtimeLibs/tool_effect/LogicTestSupport.h"

namespace {

using engine::Color4B;
using engine::Vec2;
using smear_test::readCanvas;

const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

// World y runs upwards while the rows read back run downwards, so on a 16 pixel canvas at y 0 a
// stroke at y 12 is read near row 3 and one at y 4 near row 11.
class NailPaintingLogics : public logic_test::LogicTest {
protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        if (IsSkipped()) return;
        write("pics/brush8.png", 8, 8, smear_test::solid(logic_test::kWhite));
        write("pics/dot.png", 1, 1, smear_test::solid(logic_test::kWhite));
        // The scale lives in the shared manager and two tests here lower it, so each test starts
        // again from 1.
        ToolManager::getInstance()->setBrushScale(1.0f);
    }
    // A 16 x 16 nail canvas with its lower-left corner at the world point.
    SmearNode* nailCanvas(const Vec2& corner)
    {
        // A node is placed by its centre, so half of the 16 pixel size is added to the corner.
        SmearNode* canvas = SmearNode::create(pic("target.png"), pic("brush.png"));
        canvas->setPosition(corner + Vec2(8, 8));
        _studio->addChild(canvas);
        return canvas;
    }
    // Counts pixels with any alpha, whatever their colour, for tests where only the presence of
    // paint matters.
    int painted(SmearNode* canvas)
    {
        smear_test::CanvasPixels pixels = readCanvas(canvas);
        int count = 0;
        for (const Color4B& p : pixels.pixels) count += p.a != 0;
        return count;
    }
};

TEST_F(NailPaintingLogics, EachTouchPaintsTheModeChosenThen)
{
    auto* logic = makeLogic<NailLogic_1>("NailLogic_1", bean("", "", pic("brush.png")));
    SmearNode* canvas = nailCanvas(Vec2(0, 0));
    logic->setSmearNode(canvas);
    logic->setPowderEnable(false);
    logic->setPureColor(kRed);
    logic->touchDown(Vec2(4, 12));
    logic->touchMove(Vec2(4, 12), Vec2(12, 12));
    EXPECT_TRUE(smear_test::sameColor(readCanvas(canvas).at(8, 3), kRed));

    // The pure colour is still set, but a pattern goes before it from the next touch down.
    logic->setPatternTarget(pic("blue.png"));
    logic->touchDown(Vec2(4, 4));
    logic->touchMove(Vec2(4, 4), Vec2(12, 4));
    EXPECT_TRUE(smear_test::sameColor(readCanvas(canvas).at(8, 11), kBlue));
    EXPECT_EQ(logic->getPatternTarget(), pic("blue.png"));

    // Clearing the pattern goes back to the colour at the next touch.
    logic->setPatternTarget("");
    logic->setPureColor(Color4B(0, 255, 0, 255));
    logic->touchDown(Vec2(4, 8));
    logic->touchMove(Vec2(4, 8), Vec2(12, 8));
    EXPECT_TRUE(smear_test::sameColor(readCanvas(canvas).at(8, 7), Color4B(0, 255, 0, 255)));
    // Changing the mode affects new strokes only, so the first red one is still there.
    EXPECT_TRUE(smear_test::sameColor(readCanvas(canvas).at(8, 3), kRed));
}

TEST_F(NailPaintingLogics, TheBrushIsRenderedAgainAtTheBrushScale)
{
    auto* logic = makeLogic<NailLogic_1>("NailLogic_1", bean("", "", pic("brush8.png")));
    SmearNode* canvas = nailCanvas(Vec2(0, 0));
    logic->setSmearNode(canvas);
    logic->setPureColor(kRed);
    // Changed after the canvas was handed over, so the touch down is what has to pick it up: 8
    // pixels at 0.5 make a brush of 4.
    ToolManager::getInstance()->setBrushScale(0.5f);
    logic->touchDown(Vec2(8, 8));
    engine::Texture2D* brush = canvas->getPaint()->getTexture();
    EXPECT_EQ(brush->getPixelsWide(), 4);
    EXPECT_EQ(brush->getPixelsHigh(), 4);
    EXPECT_TRUE(brush->isAntiAliased());
    // The scale is already in the smaller picture. Scaling the node as well would shrink the brush
    // twice, to 2 pixels.
    EXPECT_FLOAT_EQ(canvas->getPaint()->getScale(), 1.0f);
    // A stroke with the half-size brush paints a band 4 pixels tall.
    logic->touchMove(Vec2(2, 8), Vec2(14, 8));
    // Four pixels centred on y 8 cover y 6 to 10, which are rows 6 to 9: row 7 is red and rows 2
    // and 12 stay empty.
    smear_test::CanvasPixels pixels = readCanvas(canvas);
    EXPECT_TRUE(smear_test::sameColor(pixels.at(8, 7), kRed));
    EXPECT_EQ(pixels.at(8, 2).a, 0);
    EXPECT_EQ(pixels.at(8, 12).a, 0);

    // Below one pixel the brush stays as it is: no empty picture.
    auto* tiny = makeLogic<NailLogic_1>("NailLogic_1", bean("", "", pic("dot.png")));
    SmearNode* other = nailCanvas(Vec2(40, 0));
    tiny->setSmearNode(other);
    // One pixel at the 0.5 still in force would be half a pixel, so the picture is kept at its
    // size.
    tiny->touchDown(Vec2(48, 8));
    EXPECT_EQ(other->getPaint()->getTexture()->getPixelsWide(), 1);
}

TEST_F(NailPaintingLogics, PowderStampsAtTheBrushScaleInsideTheNailOnly)
{
    auto* logic = makeLogic<NailLogic_1>("NailLogic_1", bean("", "", pic("brush.png")));
    SmearNode* canvas = nailCanvas(Vec2(0, 0));
    auto* powder = engine::Sprite::create(pic("brush8.png"));
    logic->setSmearNode(canvas);
    logic->setPowderEnable(true);
    logic->setPowder(powder);
    EXPECT_EQ(logic->getPowder(), powder);
    ToolManager::getInstance()->setBrushScale(0.5f);
    logic->touchDown(Vec2(8, 8));
    // Unlike the brush, the powder keeps its picture and the sprite itself is scaled.
    EXPECT_FLOAT_EQ(powder->getScale(), 0.5f);

    // A stroke wholly outside the nail stamps nothing; one that crosses it stamps inside.
    logic->touchMove(Vec2(20, 40), Vec2(60, 40));
    // The nail spans 0 to 16 on both axes and this stroke runs at y 40, so no stamp can land on
    // it.
    EXPECT_EQ(painted(canvas), 0);
    logic->touchMove(Vec2(8, 8), Vec2(60, 8));
    EXPECT_GT(painted(canvas), 0);

    // A powder narrower than one point still ends its stroke.
    auto* narrow = engine::Sprite::create(pic("dot.png"));
    logic->setPowder(narrow);
    // The touch gives the new powder its scale, making the dot half a point wide. If the spacing
    // of stamps came out as zero the stroke would never end, so returning at all is what is tested
    // here.
    logic->touchDown(Vec2(8, 8));
    logic->powderDraw(Vec2(0, 0), Vec2(16, 16));
    // Powder mode stays on with no sprite to stamp, and the move has to get through that too.
    logic->setPowder(nullptr);
    logic->touchMove(Vec2(0, 0), Vec2(16, 16));
}

TEST_F(NailPaintingLogics, WithoutACanvasATouchDoesOnlyTheBaseWork)
{
    auto* logic = makeLogic<NailLogic_1>("NailLogic_1", bean("", "", pic("brush.png")));
    logic->touchDown(Vec2(8, 8));
    logic->touchMove(Vec2(8, 8), Vec2(12, 8));
    // The loop sound belongs to the base logic, so it starts even though there is nothing to
    // paint.
    EXPECT_NE(logic->getLoopSoundId(), 0u);
    auto* remover = makeLogic<NailRemoverLogic_1>("NailRemoverLogic_1", bean("", "", pic("brush.png")));
    remover->touchDown(Vec2(8, 8));
    remover->touchMove(Vec2(8, 8), Vec2(12, 8));
    auto* all = makeLogic<NailsRemoverLogic>("NailsRemoverLogic", bean("", "", pic("brush.png")));
    all->touchDown(Vec2(8, 8));
    all->touchMove(Vec2(8, 8), Vec2(12, 8));
    EXPECT_TRUE(all->getSmearNodes().empty());
}

TEST_F(NailPaintingLogics, TheRemoversEraseTheirCanvasesInOrder)
{
    SmearNode* first = nailCanvas(Vec2(0, 0));
    SmearNode* second = nailCanvas(Vec2(0, 20));
    SmearNode* third = nailCanvas(Vec2(40, 0));
    // Fills the canvases first, since erasing an empty one would prove nothing.
    for (SmearNode* canvas : {first, second, third}) canvas->drawSelf();

    auto* all = makeLogic<NailsRemoverLogic>("NailsRemoverLogic", bean("", "", pic("brush.png")));
    all->addSmearNode(first);
    all->addSmearNode(second);
    // A canvas added twice is kept once, in its first place.
    all->addSmearNode(first);
    EXPECT_EQ(all->getSmearNodes(), (std::vector<SmearNode*>{first, second}));
    // Hands the logic its own list, which must not be emptied before it has been copied.
    all->setSmearNodes(all->getSmearNodes());
    EXPECT_EQ(all->getSmearNodes().size(), 2u);
    all->touchDown(Vec2(8, 8));
    // The touch down already switches the canvases to erasing, before any move.
    EXPECT_EQ(first->getPaintType(), SmearNode::ERASE);
    // A vertical stroke through both nails.
    all->touchMove(Vec2(8, 2), Vec2(8, 34));
    // The stroke runs along x 8 from y 2 to 34, through the first nail at 0 to 16 and the second
    // at 20 to 36.
    EXPECT_EQ(readCanvas(first).at(8, 8).a, 0);
    EXPECT_EQ(readCanvas(second).at(8, 8).a, 0);
    // This pixel lies 7 to the left of the stroke, out of the brush's reach, so it keeps its
    // paint.
    EXPECT_EQ(readCanvas(first).at(1, 8).a, 255);

    auto* one = makeLogic<NailRemoverLogic_1>("NailRemoverLogic_1", bean("", "", pic("brush.png")));
    one->setSmearNode(third);
    EXPECT_EQ(one->getSmearNode(), third);
    // The third nail starts at x 40, so world x 44 to 52 is 4 to 12 on its canvas, and y 8 is read
    // at row 7. The top row is too far away to be erased.
    one->touchDown(Vec2(44, 8));
    one->touchMove(Vec2(44, 8), Vec2(52, 8));
    EXPECT_EQ(readCanvas(third).at(8, 7).a, 0);
    EXPECT_EQ(readCanvas(third).at(8, 0).a, 255);
}

} // namespace
