/*
 * Exercises the logics that act along a finger stroke on a bone's canvas, driving them through
 * touchDown, touchMove and touchEnd. Logic_1 reveals a target picture under the brush, Logic_9 and
 * MyLogic_e1 also fade the result away on lifting, Logic_2 wipes on a timer while held, and
 * Logic_7 only sends events. The canvas belongs to the bone, so several logics share it and it can
 * outlive them. Calls to step let time pass for timers and fades, and pixels are read back to see
 * what changed.
 */
#include "Component/runtimeLibs/tool_effect/StrokeLogics.h"

#include <gtest/gtest.h>

#include "Component/effect/StudioPaintingLogics.h"
#include "Component/runtimeLibs/tool_effect/LogicSteps.h"
#include "LogicTestSupport.h"

namespace {

using engine::Rect;
using engine::Vec2;
using logic_test::Heard;
using smear_test::gradientPixel;
using smear_test::readCanvas;

// The 16 x 16 canvas of "nose" (bone at (80, 40)) has its lower-left corner at (72, 32).
const Vec2 kNoseCanvas(72, 32);
// A stroke from (76, 40) to (84, 40) with the 4 x 4 brush stays inside this band.
const Rect kStrokeBand(73, 37, 14, 6);

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class StrokeLogics : public logic_test::LogicTest {};

TEST_F(StrokeLogics, AStrokeRevealsTheTargetUnderTheBrushAndNowhereElse)
{
    auto* logic = makeLogic<Logic_1>("Logic_1", bean("nose", pic("target.png"), pic("brush.png")));
    ASSERT_NE(logic, nullptr);
    // The canvas is created by this touch and not at set-up, so it can be looked up only
    // afterwards.
    logic->touchDown(Vec2(76, 40));
    SmearBone* canvas = canvasOf("nose");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(logic->getCanvas(), canvas);
    // A canvas made at this touch joins the results from the next one on.
    EXPECT_TRUE(logic->getResults().empty());

    logic->touchMove(Vec2(76, 40), Vec2(84, 40));
    int revealed = 0;
    // The 4 x 4 brush reaches 2 units around the path, x 74 to 86 and y 38 to 42. The band leaves
    // one more unit on every side for soft edges.
    EXPECT_TRUE(revealedOnlyIn(canvas, kNoseCanvas, kStrokeBand, gradientPixel, &revealed));
    EXPECT_GE(revealed, 8 * 4);
    // World (80, 40) is canvas (8, 8). Rows count from the top, so that is row 15 - 8 = 7.
    EXPECT_TRUE(smear_test::sameColor(readCanvas(canvas).at(8, 7), smear_test::premultiply(gradientPixel(8, 7))));

    logic->touchEnd(Vec2(84, 40));
    logic->touchDown(Vec2(76, 40));
    EXPECT_TRUE(logic->getResults().contains(canvas));
    // Logic_1 paints without sending any logic event.
    EXPECT_TRUE(heard.empty());
}

TEST_F(StrokeLogics, AnotherToolOnTheBoneRetargetsTheCanvasAndKeepsWhatWasPainted)
{
    auto* first = makeLogic<Logic_1>("Logic_1", bean("nose", pic("target.png"), pic("brush.png")));
    first->touchDown(Vec2(76, 36));
    first->touchMove(Vec2(76, 36), Vec2(84, 36));
    SmearBone* canvas = canvasOf("nose");
    ASSERT_NE(canvas, nullptr);

    // A second logic on the same bone must take over the existing canvas. Creating a new one would
    // lose the first stroke.
    auto* second = makeLogic<Logic_1>("Logic_1", bean("nose", pic("blue.png"), pic("brush.png")));
    second->touchDown(Vec2(76, 44));
    EXPECT_EQ(second->getCanvas(), canvas);
    // The canvas was there before this touch, so it joins the results at once, unlike in the first
    // logic.
    EXPECT_TRUE(second->getResults().contains(canvas));
    second->touchMove(Vec2(76, 44), Vec2(84, 44));

    smear_test::CanvasPixels pixels = readCanvas(canvas);
    // (8, 11) lies under the first stroke (canvas y 4), (8, 3) under the second (canvas y 12).
    EXPECT_TRUE(smear_test::sameColor(pixels.at(8, 11), smear_test::premultiply(gradientPixel(8, 11))));
    EXPECT_TRUE(smear_test::sameColor(pixels.at(8, 3), engine::Color4B(0, 0, 255, 255)));
}

TEST_F(StrokeLogics, LiftingTheFingerFadesTheStrokeAwayAndLeavesTheCanvasEmptyOpaqueAndWhite)
{
    for (const char* name : {"Logic_9", "MyLogic_e1"}) {
        SCOPED_TRACE(name);
        auto* logic = makeLogic<Logic_1>(name, bean("nose", pic("target.png"), pic("brush.png")));
        // The first touch makes the canvas and the second puts it into the results, so finding
        // them empty after the lift proves that they were cleared.
        logic->touchDown(Vec2(76, 40));
        logic->touchDown(Vec2(76, 40));
        logic->touchMove(Vec2(76, 40), Vec2(84, 40));
        SmearBone* canvas = logic->getCanvas();
        ASSERT_NE(canvas, nullptr);
        bool wasRunning = canvas->isRunning();
        logic->touchEnd(Vec2(84, 40));
        // The results are emptied when the finger lifts, not when the fade ends.
        EXPECT_TRUE(logic->getResults().empty());
        step(9);
        // Halfway the picture is dimmed and darkened.
        EXPECT_LT(canvas->getSprite()->getOpacity(), 255);
        EXPECT_LT(canvas->getSprite()->getColor().r, 255);
        step(20);
        EXPECT_TRUE(smear_test::pixelsMatch(readCanvas(canvas), [](int, int) { return logic_test::kTransparent; }));
        // Opacity and colour must return to full once the pixels are cleared, or the next stroke
        // on this canvas would appear dimmed.
        EXPECT_EQ(canvas->getSprite()->getOpacity(), 255);
        EXPECT_EQ(canvas->getSprite()->getColor(), engine::Color3B::WHITE);
        EXPECT_EQ(canvas->isRunning(), wasRunning);
    }
}

// Covers a canvas that is on stage and one that is not, each with a second clear five steps into
// the first fade.
TEST_F(StrokeLogics, TheFadeOutClearLeavesTheRunningStateAsItFoundIt)
{
    auto* logic = makeLogic<Logic_1>("Logic_1", bean("nose", pic("target.png"), pic("brush.png")));
    logic->touchDown(Vec2(76, 40));
    SmearBone* canvas = logic->getCanvas();
    ASSERT_NE(canvas, nullptr);

    // A canvas already running (its model on stage) is not left by the fade, even when a second fade
    // replaces the first.
    if (!canvas->isRunning()) canvas->onEnter();
    logic->clearResults();
    step(5);
    logic->clearResults();
    step(30);
    EXPECT_TRUE(canvas->isRunning());
    EXPECT_EQ(canvas->getSprite()->getOpacity(), 255);

    // A canvas off stage runs for the fade only, and the fade still ends.
    canvas->onExit();
    // Paints again, because the first half of the test has already cleared the canvas.
    logic->touchMove(Vec2(76, 40), Vec2(84, 40));
    logic->clearResults();
    step(5);
    logic->clearResults();
    step(30);
    // During the first fade the canvas runs only because of that fade. The second fade must not
    // take this for the original state, or the canvas would be left running.
    EXPECT_FALSE(canvas->isRunning());
    EXPECT_TRUE(smear_test::pixelsMatch(readCanvas(canvas), [](int, int) { return logic_test::kTransparent; }));
}

TEST_F(StrokeLogics, AModelThatGoesDuringTheFadeTakesItsCanvasWithIt)
{
    auto* logic = makeLogic<Logic_9>("Logic_9", bean("nose", pic("target.png"), pic("brush.png")));
    logic->touchDown(Vec2(76, 40));
    logic->touchDown(Vec2(76, 40));
    logic->touchMove(Vec2(76, 40), Vec2(84, 40));
    engine::Sprite* picture = logic->getCanvas()->getSprite();
    // The extra reference keeps the sprite alive after its canvas is gone, so its parent can still
    // be checked; release at the end balances it.
    picture->retain();
    logic->touchEnd(Vec2(84, 40));
    step(5);
    _armature->removeFromParent();
    // The member is cleared because the model may be destroyed by the removal and the drain, and
    // nothing may use the old pointer afterwards.
    _armature = nullptr;
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(picture->getParent(), nullptr);
    // Runs past the time when the fade would have ended, to show that no action still reaches the
    // destroyed canvas.
    step(30);
    picture->release();
}

// A move only records the segment to wipe, and timer ticks erase it bit by bit. Alpha at (8, 7)
// therefore falls further with more time and stays put once the finger is up.
TEST_F(StrokeLogics, TheTimedWipeErasesTheLatestSegmentOnlyWhileHeld)
{
    Tool* tool = nullptr;
    auto* logic = makeLogic<Logic_2>("Logic_2", bean("nose", pic("target.png"), pic("brush.png")), &tool);
    SmearBone* canvas = canvasOf("nose");
    ASSERT_NE(canvas, nullptr);
    // Set-up covers the bone with the whole target.
    EXPECT_TRUE(smear_test::pixelsMatch(readCanvas(canvas),
                                        [](int x, int y) { return smear_test::premultiply(gradientPixel(x, y)); }));

    logic->touchDown(Vec2(76, 40));
    logic->touchMove(Vec2(76, 40), Vec2(84, 40));
    // Moves draw nothing: the timer does, every 0.05 s.
    EXPECT_EQ(readCanvas(canvas).at(8, 7).a, 255);
    step(4);
    int afterOneTick = readCanvas(canvas).at(8, 7).a;
    EXPECT_LT(afterOneTick, 255);
    step(6);
    int afterMore = readCanvas(canvas).at(8, 7).a;
    EXPECT_LT(afterMore, afterOneTick);
    // Outside the segment nothing changes.
    EXPECT_EQ(readCanvas(canvas).at(8, 0).a, 255);

    // Lifting stops the timer, so the alpha read after ten more steps must equal the last one.
    logic->touchEnd(Vec2(84, 40));
    step(10);
    EXPECT_EQ(readCanvas(canvas).at(8, 7).a, afterMore);
    EXPECT_EQ(heard, (std::vector<Heard>{{kLogicBeginEvent, tool, "nose"}, {kLogicDoneEvent, tool, "nose"}}));
}

// The missing picture leaves the wipe without a canvas at set-up. The painter has to touch first,
// so that there is one for the wipe to find at its own touchDown.
TEST_F(StrokeLogics, TheWipeTakesACanvasMadeAfterItsSetUpAtItsFirstTouch)
{
    auto* wipe = makeLogic<Logic_2>("Logic_2", bean("nose", pic("missing.png"), pic("brush.png")));
    EXPECT_EQ(wipe->getCanvas(), nullptr);
    auto* paint = makeLogic<Logic_1>("Logic_1", bean("nose", pic("target.png"), pic("brush.png")));
    paint->touchDown(Vec2(76, 40));
    wipe->touchDown(Vec2(76, 40));
    EXPECT_EQ(wipe->getCanvas(), paint->getCanvas());
    wipe->touchEnd(Vec2(76, 40));
}

// Five calls give five events in the same order, and the click is separate from the lift. No
// picture or brush is given, and no canvas is made.
TEST_F(StrokeLogics, TheEventLogicSendsEachPhaseWithTheToolAndBone)
{
    Tool* tool = nullptr;
    auto* logic = makeLogic<Logic_7>("Logic_7", bean("cheek_l"), &tool);
    logic->touchDown(Vec2(1, 1));
    logic->touchMove(Vec2(1, 1), Vec2(2, 2));
    logic->touchMove(Vec2(2, 2), Vec2(3, 3));
    logic->touchEnd(Vec2(3, 3));
    logic->touchClick(Vec2(3, 3));
    EXPECT_EQ(heard, (std::vector<Heard>{{kLogicBeginEvent, tool, "cheek_l"},
                                         {kLogicMoveEvent, tool, "cheek_l"},
                                         {kLogicMoveEvent, tool, "cheek_l"},
                                         {kLogicDoneEvent, tool, "cheek_l"},
                                         {kLogicClickEvent, tool, "cheek_l"}}));
    EXPECT_TRUE(canvasOf("cheek_l") == nullptr);
}

TEST_F(StrokeLogics, BadInputLeavesTheLogicInertButSounding)
{
    ToolBean notArmature = bean("nose", pic("target.png"), pic("brush.png"));
    // The studio node is a valid node but not an armature, so set-up logs the wrong data and
    // leaves the logic without a canvas.
    notArmature.model = _studio;
    auto* inert = makeLogic<Logic_1>("Logic_1", notArmature);
    EXPECT_TRUE(logged(logic_steps::kWrongDataMessage));
    inert->touchDown(Vec2(76, 40));
    inert->touchMove(Vec2(76, 40), Vec2(84, 40));
    EXPECT_EQ(inert->getCanvas(), nullptr);
    // The loop sound starts even though there is nothing to paint.
    EXPECT_NE(inert->getLoopSoundId(), 0u);
    inert->touchEnd(Vec2(84, 40));

    auto* missing = makeLogic<Logic_1>("Logic_1", bean("no_such_bone", pic("target.png"), pic("brush.png")));
    missing->touchDown(Vec2(76, 40));
    missing->touchMove(Vec2(76, 40), Vec2(84, 40));
    EXPECT_EQ(missing->getCanvas(), nullptr);

    auto* noPicture = makeLogic<Logic_1>("Logic_1", bean("nose", pic("missing.png"), pic("brush.png")));
    noPicture->touchDown(Vec2(76, 40));
    noPicture->touchMove(Vec2(76, 40), Vec2(84, 40));
    EXPECT_EQ(noPicture->getCanvas(), nullptr);
    // A target that fails to load must not leave an empty canvas on the bone.
    EXPECT_EQ(canvasOf("nose"), nullptr);
    // Clearing has to cope with a logic that never got a canvas.
    missing->clearResults();
    noPicture->clearResults();
}

TEST_F(StrokeLogics, AWipeLeftUnfinishedEndsWithItsLogic)
{
    Tool* tool = nullptr;
    auto* logic = makeLogic<Logic_2>("Logic_2", bean("nose", pic("target.png"), pic("brush.png")), &tool);
    logic->touchDown(Vec2(76, 40));
    logic->touchMove(Vec2(76, 40), Vec2(84, 40));
    // The studio is left in the middle of the wipe: the tool and its logic go, the model stays.
    ToolManager::getInstance()->unregisterTool(tool);
    tool->removeFromParent();
    // Draining the pool drops references still waiting there, so the tool and its logic are really
    // gone before time moves on.
    engine::AutoreleasePool::getInstance().drain();
    // A timer that was still scheduled would now call into the destroyed logic. The canvas stays,
    // because the bone holds it.
    step(10);
    EXPECT_NE(canvasOf("nose"), nullptr);
}

} // namespace
