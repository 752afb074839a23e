/*
 * Checks a single Tool: its pictures and points, which touches hit it, how its logic is driven,
 * and how much of a rectangle a stroke has covered. The basic tests build a tool and read it back,
 * while the two later fixtures prepare one for hit tests and one for coverage. The points tie
 * these together: the drag point anchors the use picture under the finger, and the response point
 * on that picture is what the logic and the coverage receive. Coverage builds up over the moves of
 * a stroke and starts again after executeLogicUp.
 */
#include "Component/runtimeLibs/tool_core/Tool.h"

#include <gtest/gtest.h>

#include "Classes/Component/runtimeLibs/tool_core/ToolTestSupport.h"
#include "engine/scene/Sprite.h"

using engine::Rect;
using engine::Vec2;
using tool_test::TestTouch;

namespace {

// The normal picture is 40 x 40 around this centre, so it covers world x 20..60 and y 40..80.
const Vec2 kToolAt(40, 60);

class ToolBasics : public tool_test::ToolTest {};

TEST_F(ToolBasics, ItIsBuiltFromThreePicturesOfWhichOnlyTheNormalOneIsNeeded)
{
    EXPECT_EQ(Tool::create("", picture("select"), picture("use")), nullptr);
    EXPECT_EQ(_log.count("normal image shold not be nullptr!"), 1);

    Tool* tool = Tool::create(picture("normal"), "", "");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->getContentSize(), engine::Size(40, 40));
    EXPECT_EQ(tool->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(tool->getResponsePoint(), Vec2(0.5f, 0.5f));
    // These three orders split the tool's own children into the bands that the hit tests below go
    // through.
    EXPECT_EQ(tool->getNormalSprite()->getLocalZOrder(), 10);
    EXPECT_EQ(tool->getSelectSprite()->getLocalZOrder(), 20);
    EXPECT_EQ(tool->getUseSprite()->getLocalZOrder(), 30);
    EXPECT_FALSE(tool->getSelectSprite()->isVisible());
    EXPECT_FALSE(tool->getUseSprite()->isVisible());
    // Without a picture the sprite still exists, with no size, so getUseSprite can be used on such
    // a tool.
    EXPECT_EQ(tool->getUseSprite()->getContentSize(), engine::Size());
    EXPECT_EQ(tool->getNormalSprite()->getPosition(), Vec2(20, 20));
}

TEST_F(ToolBasics, TagsIconsAndConfiguration)
{
    Tool* tool = makeTool("", kToolAt, false);
    EXPECT_EQ(tool->getToolTag(), "tag");
    tool->setToolIconFile("");
    EXPECT_EQ(tool->getToolIconFile(), "");
    tool->insertConfigData("sort", "3");
    // The second value replaces the first; a plain map insert would have kept "3".
    tool->insertConfigData("sort", "4");
    EXPECT_EQ(tool->getConfigData("sort"), "4");
    EXPECT_TRUE(tool->isContainConfigData("sort"));
    EXPECT_EQ(tool->getConfigData("other"), "");
    EXPECT_FALSE(tool->isContainConfigData("other"));
}

TEST_F(ToolBasics, PointsOnTheUsePictureAreFractionsOfIt)
{
    Tool* tool = makeTool("t", kToolAt, false);
    tool->setDragPoint(Vec2(0.5f, 0.0f));
    EXPECT_EQ(tool->getUseSprite()->getAnchorPoint(), Vec2(0.5f, 0.0f));
    // The offset is measured from the drag point: (1 - 0.5) * 20 = 10 across and (1 - 0) * 40 = 40
    // up.
    EXPECT_EQ(tool->getUseOffset(Vec2(1.0f, 1.0f)), Vec2(10, 40));
    // The use sprite (20 x 40) hangs from the tool's centre, which is at (40, 60) in the world.
    tool->setResponsePoint(Vec2(0.5f, 1.0f));
    tool->setActionPoint(Vec2(0.0f, 0.5f));
    // Offsets from the drag point are (0, 40) for the response point and (-10, 20) for the action
    // point; added to (40, 60) they give these places.
    EXPECT_EQ(tool->getReponsePos(), Vec2(40, 100));
    EXPECT_EQ(tool->getActionPos(), Vec2(30, 80));
}

TEST_F(ToolBasics, AMoveOfTheLogicReportsTheResponsePointAtBothEnds)
{
    Tool* tool = makeTool("t", kToolAt);
    tool->setDragPoint(Vec2(0.5f, 0.5f));
    TestTouch touch(Vec2(50, 60));
    touch.moveTo(Vec2(70, 90));
    tool->executeLogicMove(touch.get());
    auto* logic = static_cast<tool_test::RecLogic*>(tool->getLogic());
    ASSERT_EQ(logic->positions.size(), 2u);
    // The first report is the touch's previous point, not (40, 60) where the use sprite hung
    // before, so the sprite is moved there first and then to the new point. Drag and response
    // point are both the centre here, so the reports equal the finger's places.
    EXPECT_EQ(logic->positions[0], Vec2(50, 60));
    EXPECT_EQ(logic->positions[1], Vec2(70, 90));
    EXPECT_EQ(tool->getUseSprite()->getPosition(), tool->convertToNodeSpace(Vec2(70, 90)));
}

TEST_F(ToolBasics, ALogicThatCannotBeMadeLeavesTheOldOne)
{
    Tool* tool = makeTool("t", kToolAt);
    OperateLogic* logic = tool->getLogic();
    ASSERT_NE(logic, nullptr);
    tool->refreshLogic(manager()->addLogic("NoSuchLogic"));
    tool->refreshLogic(-1);
    EXPECT_EQ(tool->getLogic(), logic);
    tool->refreshLogic(manager()->addLogic("OperateLogic"));
    EXPECT_NE(tool->getLogic(), logic);
}

class ToolHitTest : public tool_test::ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        if (IsSkipped()) return;
        tool = makeTool("t", kToolAt);
        // The use picture shown above the tool: world x 30..50, y 80..120.
        tool->setDragPoint(Vec2(0.5f, 0.0f));
        // The tool's lower left corner is at (20, 40) in the world, so this puts the picture's
        // bottom centre at (40, 80).
        tool->getUseSprite()->setPosition(Vec2(20, 40));
        tool->getUseSprite()->setVisible(true);
    }
    bool hits(const Vec2& p)
    {
        TestTouch touch(p);
        return tool->toolTouchBegin(touch.get(), nullptr);
    }
    engine::Node* child(const Vec2& world, int z)
    {
        engine::Node* node = engine::Node::create();
        node->setContentSize(engine::Size(6, 6));
        node->setPosition(tool->convertToNodeSpace(world));
        // The order is set before the node is added, because addSlefChild takes none.
        node->setLocalZOrder(z);
        tool->addSlefChild(node, true);
        return node;
    }

    Tool* tool = nullptr;
};

TEST_F(ToolHitTest, AParkedToolIsTakenByItsNormalPictureOnly)
{
    // (40, 110) is on the use picture alone and (40, 50) on the normal one alone. Once the tool is
    // entered as active, the first of them stops counting.
    EXPECT_TRUE(hits(Vec2(40, 110)));
    EXPECT_TRUE(hits(Vec2(40, 50)));
    manager()->enterActive(tool);
    EXPECT_FALSE(hits(Vec2(40, 110)));
    EXPECT_TRUE(hits(Vec2(40, 50)));
    EXPECT_FALSE(hits(Vec2(100, 200)));
    // The test touches are gone by now; toolTouchBegin answers the hit without keeping a pointer
    // to them.
    EXPECT_EQ(tool->getCurrentTouch(), nullptr);
}

TEST_F(ToolHitTest, AHiddenOrLockedToolIsNeverHit)
{
    engine::Node* page = engine::Node::create();
    _studio->addChild(page);
    // Leaving the parent may drop the last reference, so the tool is held until the page has taken
    // it.
    tool->retain();
    tool->removeFromParent();
    page->addChild(tool);
    tool->release();
    EXPECT_TRUE(hits(Vec2(40, 50)));
    // The tool's own visible flag stays on; a hidden parent is enough to take it out of reach.
    page->setVisible(false);
    EXPECT_FALSE(hits(Vec2(40, 50)));
    page->setVisible(true);
    tool->setActionLock(true);
    EXPECT_FALSE(hits(Vec2(40, 50)));
}

TEST_F(ToolHitTest, SelfChildrenAreTestedInTheirBandsBetweenTheSprites)
{
    struct Case {
        int z;
        bool hit;
    };
    // The limits of a band are not part of it: it runs from -1 to 10, 10 to 20, 20 to 30 or 30 to
    // 1000, so a child on a sprite's own order or on 1000 is passed over.
    for (const Case& c : {Case{-1, false}, Case{0, true}, Case{9, true}, Case{10, false}, Case{15, true},
                          Case{20, false}, Case{30, false}, Case{31, true}, Case{999, true}, Case{1000, false}}) {
        SCOPED_TRACE(c.z);
        engine::Node* node = child(Vec2(120, 150), c.z);
        EXPECT_EQ(hits(Vec2(122, 152)), c.hit);
        // Hiding the node shows that unseen children are not hit, and it also clears the spot for
        // the next case, which uses the same place.
        node->setVisible(false);
        EXPECT_FALSE(hits(Vec2(122, 152)));
    }
    // A child added without the hit test never takes a touch.
    engine::Node* plain = engine::Node::create();
    plain->setContentSize(engine::Size(6, 6));
    plain->setPosition(tool->convertToNodeSpace(Vec2(130, 10)));
    tool->addSlefChild(plain, false);
    EXPECT_FALSE(hits(Vec2(132, 12)));
}

TEST_F(ToolHitTest, TheFirstMatchingBandWinsAndAParkedToolsTopBandStillCounts)
{
    engine::Node* top = child(Vec2(40, 110), 500);
    EXPECT_EQ(tool->isTouchSelfChildren(Vec2(42, 112), 30, 1000), top);
    EXPECT_EQ(tool->isTouchSelfChildren(Vec2(42, 112), -1, 10), nullptr);
    // (42, 112) is on the use picture as well, but that no longer counts for an active tool, so
    // the hit below must come from the child.
    manager()->enterActive(tool);
    EXPECT_TRUE(hits(Vec2(42, 112)));
}

// The 10 x 10 coverage over a 100 x 100 world rectangle, driven through the response point (the use
// sprite's centre under the finger).
class ToolCoverage : public tool_test::ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        if (IsSkipped()) return;
        tool = makeTool("t", Vec2(50, 50));
        // With both points in the middle of the use picture, the response point falls exactly on
        // the finger, so at() can name cells by touch position.
        tool->setDragPoint(Vec2(0.5f, 0.5f));
        tool->setResponsePoint(Vec2(0.5f, 0.5f));
        tool->setPrecentEnable(true);
        tool->setPrecentRect(Rect(0, 0, 100, 100));
        tool->setPrecentDelegate([this](Tool* from, float share) {
            EXPECT_EQ(from, tool);
            reported.push_back(share);
        });
    }
    // Moves the response point to p and runs one coverage step; the share reported, or -1.
    float at(const Vec2& p)
    {
        reported.clear();
        tool->toolTouchMove(touch.moveTo(p), nullptr);
        tool->precentMove();
        return reported.empty() ? -1.0f : reported.back();
    }

    Tool* tool = nullptr;
    // One touch is kept for the whole test, so successive calls of at() continue the same stroke.
    TestTouch touch{Vec2(0, 0)};
    std::vector<float> reported;
};

TEST_F(ToolCoverage, EachNewCellOfAStrokeReportsOneHundredth)
{
    EXPECT_EQ(tool->getPerCellSize(), engine::Size(10, 10));
    // x runs 5, 15, ... 65 along the bottom row, seven new cells; (8, 8) is in the first of them
    // again and reports nothing.
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(at(Vec2(5.0f + 10 * i, 5)), 0.01f * (i + 1));
    EXPECT_EQ(at(Vec2(8, 8)), -1.0f);
    EXPECT_EQ(tool->getPrecentCount(), 7);
    tool->executeLogicUp();
    EXPECT_EQ(tool->getPrecentCount(), 0);
    // The up emptied the cells, so the first one counts as new and the share starts over.
    EXPECT_FLOAT_EQ(at(Vec2(5, 5)), 0.01f);
    EXPECT_EQ(at(Vec2(101, 50)), -1.0f);
    EXPECT_EQ(at(Vec2(-1, 50)), -1.0f);
}

TEST_F(ToolCoverage, TheFarEdgesBelongToTheLastColumnAndRow)
{
    // (100, 55) is in row 5's last cell: the rest of that cell then reports nothing, row 6 still does.
    EXPECT_FLOAT_EQ(at(Vec2(100, 55)), 0.01f);
    EXPECT_EQ(at(Vec2(95, 55)), -1.0f);
    // Counted as row * 10 + column, an unlimited column 10 of row 5 would be cell 60, which is
    // this one. Its report shows that (100, 55) was held to column 9.
    EXPECT_FLOAT_EQ(at(Vec2(5, 65)), 0.02f);
    // The far corner is the hundredth cell.
    EXPECT_FLOAT_EQ(at(Vec2(100, 100)), 0.03f);
    EXPECT_EQ(at(Vec2(95, 95)), -1.0f);
}

TEST_F(ToolCoverage, AllHundredCellsReportTheWhole)
{
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) at(Vec2(5.0f + 10 * column, 5.0f + 10 * row));
    }
    // at() empties the list before a step, so one entry is left, from the hundredth cell.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FLOAT_EQ(reported.back(), 1.0f);
}

TEST_F(ToolCoverage, ARectangleWithoutSizeHasOneCell)
{
    // A tenth of this rectangle is 0, so finding the cell by plain division would be 0 / 0; the
    // point counts as a single cell instead.
    tool->setPrecentRect(Rect(20, 20, 0, 0));
    EXPECT_FLOAT_EQ(at(Vec2(20, 20)), 0.01f);
    EXPECT_EQ(at(Vec2(20, 20)), -1.0f);
}

TEST_F(ToolCoverage, CoverageCountsOnlyWhenEnabled)
{
    tool->setPrecentEnable(false);
    tool->toolTouchMove(touch.moveTo(Vec2(5, 5)), nullptr);
    TestTouch stroke(Vec2(5, 5));
    stroke.moveTo(Vec2(15, 5));
    tool->executeLogicMove(stroke.get());
    EXPECT_TRUE(reported.empty());
    tool->setPrecentEnable(true);
    stroke.moveTo(Vec2(25, 5));
    tool->executeLogicMove(stroke.get());
    // One move gives one report, not one for each end, although the logic is told of both.
    EXPECT_EQ(reported.size(), 1u);
}

} // namespace
