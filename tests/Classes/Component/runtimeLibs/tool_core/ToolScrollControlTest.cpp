/*
 * Checks the tool row of ToolScrollControl: how tools are laid out and inserted, and how a touch
 * on the row becomes either a scroll or a pull on one tool. The fixture puts the shelf into the
 * studio scene; layout tests fill it with bare tools, touch tests with registered ones. Touch
 * tests send down, move and up in that order and read the outcome from the row's x, the manager's
 * usable flag and the journal. The fling test also steps a shared clock, because the time between
 * moves is stored with each displacement.
 */
#include "Component/runtimeLibs/tool_core/ToolScrollControl.h"

#include <gtest/gtest.h>

#include "Classes/Component/runtimeLibs/tool_core/ToolTestSupport.h"
#include "engine/base/Clock.h"

using engine::Vec2;
using tool_test::journalWith;

namespace {

// A shelf of the visible size (160 x 240) over the screen, so that its space is the world's, with a
// tool area 160 wide; its height becomes the tools' (40).
class ScrollingShelf : public tool_test::ToolTest {
protected:
    void SetUp() override
    {
        // The base has to run first, since picture() and _studio belong to it. A skip raised there
        // ends just the base's own SetUp, so it is asked for again before anything is built.
        ToolTest::SetUp();
        if (IsSkipped()) return;
        testing_support::writePicture(picture("wide"), 100, 40, [](int, int) { return engine::Color4B(9, 9, 9, 255); });
        shelf = ToolScrollControl::create(engine::Size(160, 300));
        shelf->setPosition(Vec2(80, 120));
        _studio->addChild(shelf, 60);
        recordCallbacks();
        engine::setTimeOverrideMillis(_now);
    }
    Tool* wide(const std::string& tag)
    {
        Tool* tool = Tool::create(picture("wide"), "", "");
        tool->setToolTag(tag);
        return tool;
    }
    Tool* rowTool(const std::string& tag)
    {
        Tool* tool = makeTool(tag, Vec2(), false);
        // A node has one parent at a time, so the tool leaves the one makeTool gave it before the
        // shelf takes it in.
        tool->removeFromParent();
        shelf->addTool(tool);
        manager()->registerTool(tool);
        return tool;
    }
    float rowX() const { return shelf->getInnerContainerPosition().x; }
    // The wall clock moves 16 ms before each touch event.
    void later() { engine::setTimeOverrideMillis(_now += 16); }

    ToolScrollControl* shelf = nullptr;
    int64_t _now = 100000;
};

TEST_F(ScrollingShelf, TheRowIsLaidOutFromTheFirstToolsSize)
{
    Tool* a = wide("a");
    Tool* b = wide("b");
    Tool* c = wide("c");
    shelf->addTool(a);
    shelf->addTool(b);
    shelf->addTool(c);
    // Pictures are 100 wide and 20 apart, so the centres step by 120 from 10 + 50 = 60. The y of
    // 20 is half the tools' height.
    EXPECT_FLOAT_EQ(a->getPositionX(), 60.0f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 180.0f);
    EXPECT_FLOAT_EQ(c->getPositionX(), 300.0f);
    EXPECT_FLOAT_EQ(a->getPositionY(), 20.0f);
    EXPECT_FLOAT_EQ(shelf->getInnerContainerSize().width, 300.0f);
    EXPECT_FLOAT_EQ(shelf->getToolArea().height, 40.0f);
    EXPECT_EQ(a->getParent(), shelf->getInnerContainer());
    // Tags and getTool count places from 1, so 0 and 4 both lie outside a row of three.
    EXPECT_EQ(c->getTag(), 3);
    EXPECT_EQ(shelf->getTool(2), b);
    EXPECT_EQ(shelf->getTool("c"), c);
    EXPECT_EQ(shelf->getTool(4), nullptr);
    EXPECT_EQ(shelf->getTool(0), nullptr);
    shelf->clearTools();
    EXPECT_TRUE(shelf->getTools().empty());
    EXPECT_EQ(shelf->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ScrollingShelf, PlacesPastTheEndAppendAndOthersInsert)
{
    Tool* a = wide("a");
    shelf->addTool(a, 0);
    EXPECT_EQ(shelf->getTools().size(), 1u);
    Tool* b = wide("b");
    Tool* c = wide("c");
    shelf->addTool(b);
    shelf->addTool(c);
    Tool* d = wide("d");
    shelf->addTool(d, 7);
    EXPECT_EQ(shelf->getTool(4), d);
    Tool* e = wide("e");
    // The place given to addTool counts from 0 while getTool counts from 1: e at 1 becomes the
    // second tool and b moves to third. The negative place further down goes to the front.
    shelf->addTool(e, 1);
    EXPECT_EQ(shelf->getTool(2), e);
    EXPECT_EQ(shelf->getTool(3), b);
    EXPECT_FLOAT_EQ(e->getPositionX(), 180.0f);
    Tool* f = wide("f");
    shelf->addTool(f, -2);
    EXPECT_EQ(shelf->getTool(1), f);
}

TEST_F(ScrollingShelf, AFingerAboveTheToolAreaDoesNotScroll)
{
    for (const char* tag : {"a", "b", "c", "d", "e"}) rowTool(tag);
    later();
    down(Vec2(100, 150));
    for (float x : {90.0f, 70.0f, 40.0f}) {
        later();
        move(Vec2(x, 150));
    }
    EXPECT_FLOAT_EQ(rowX(), 0.0f);
    EXPECT_TRUE(shelf->getFlingDisplacements().empty());
    up(Vec2(40, 150));
}

TEST_F(ScrollingShelf, AFlatMoveScrollsAndKeepsTheSixLatestMovesForTheFling)
{
    for (const char* tag : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}) rowTool(tag);
    // The third tool, at x = 150: the finger stays over the row.
    const Vec2 at = shelf->getTool(3)->convertToWorldSpace(Vec2(20, 20));
    later();
    down(at);
    Vec2 p = at;
    later();
    // These 12 points just settle that the touch is a scroll; the row does not follow them. It
    // moves by the loop's 2 + 3 + ... + 9 = 44.
    p.x -= 12;
    move(p);
    EXPECT_FALSE(manager()->isToolUsable());
    for (int i = 0; i < 8; ++i) {
        later();
        p.x -= 2.0f + static_cast<float>(i);
        move(p);
    }
    EXPECT_FLOAT_EQ(rowX(), -(2.0f * 8 + 28.0f));
    ASSERT_EQ(shelf->getFlingDisplacements().size(), 6u);
    // Of the eight loop moves, -2 to -9, the two oldest have dropped out.
    EXPECT_EQ(shelf->getFlingDisplacements().front(), Vec2(-4, 0));
    EXPECT_EQ(shelf->getFlingDisplacements().back(), Vec2(-9, 0));
    for (float seconds : shelf->getFlingTimes()) EXPECT_FLOAT_EQ(seconds, 0.016f);
    // Thirty points up pull the tool out after all.
    later();
    p.y += 31;
    move(p);
    EXPECT_TRUE(manager()->isToolUsable());
    later();
    p.y += 15;
    move(p);
    // The finger is now at y = 20 + 31 + 15 = 66, above the row, yet the tool taken is still c,
    // the one touched at the start.
    EXPECT_EQ(journalWith("down"), (std::vector<std::string>{"down(c)"}));
    later();
    up(p);
    EXPECT_EQ(journalWith("end("), (std::vector<std::string>{"end(c)"}));
}

TEST_F(ScrollingShelf, ASteepMoveOrAFiredHoldPullsTheToolOut)
{
    for (const char* tag : {"a", "b", "c", "d", "e"}) rowTool(tag);
    const Vec2 at = shelf->getTool(1)->convertToWorldSpace(Vec2(20, 20));
    down(at);
    // 11 up against 3 across is a pull, and that choice holds until the finger lifts: going 40 to
    // the left afterwards leaves the row at 0.
    move(at + Vec2(3, 11));
    EXPECT_TRUE(manager()->isToolUsable());
    move(at + Vec2(-40, 11));
    EXPECT_FLOAT_EQ(rowX(), 0.0f);
    up(at + Vec2(-40, 11));

    down(at);
    // Eighteen frames without a move let the hold fire, so a flat move that would otherwise start
    // a scroll no longer does. The journal still has the first touch, hence two downs.
    frames(18);
    move(at + Vec2(-12, 0));
    move(at + Vec2(-40, 0));
    EXPECT_FLOAT_EQ(rowX(), 0.0f);
    EXPECT_EQ(journalWith("down").size(), 2u);
    up(at + Vec2(-40, 0));
}

TEST_F(ScrollingShelf, AMoveSteeperThanFortyFiveDegreesIsAPull)
{
    struct Case {
        Vec2 delta;
        bool pull;
    };
    // The vertical part must be larger than the horizontal one, upwards or downwards: 10.1 against
    // 10 pulls, 10 against 10 does not. No movement at all counts as a pull.
    for (const Case& c : {Case{Vec2(0, 0), true}, Case{Vec2(0, -3), true}, Case{Vec2(10, 10), false},
                          Case{Vec2(-10, 10.1f), true}, Case{Vec2(10, -9), false}}) {
        EXPECT_EQ(shelf->canDragTool(c.delta), c.pull) << c.delta.x << "," << c.delta.y;
    }
}

} // namespace
