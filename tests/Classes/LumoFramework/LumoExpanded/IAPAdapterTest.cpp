/*
 * Checks how two grid adapters mark the chosen cell with a small picture and remember the choice.
 * Test cells go in through setData together with a category name and a default index, and the
 * tests then look in the grid's cells for a visible child with the mark's tag. What is shown and
 * what is remembered are checked separately, because a choice can be remembered while no cell
 * shows it.
 */
#include "LumoFramework/LumoExpanded/IAPAdapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/LumoExpanded/UQCAdapter.h"
#include "engine/scene/Sprite.h"
#include "platform/engine/ui/UiStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

engine::Vector<Node*> icons(int count, Size size = Size(120, 80))
{
    engine::Vector<Node*> nodes;
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setContentSize(size);
        nodes.pushBack(node);
    }
    return nodes;
}

// A grid with the choose-mark picture written for the test.
class ChooseMarkTest : public ui_test::UiStageTest {
protected:
    void SetUp() override
    {
        ui_test::UiStageTest::SetUp();
        // A skip in the base set-up returns only from that function, so it has to be tested for
        // here before the stage is used.
        if (IsSkipped()) return;
        // A failure here ends the set-up and keeps the test body from running with a null grid.
        ASSERT_TRUE(
            testing_support::writePicture(markFile, 16, 16, [](int, int) { return engine::Color4B(0, 200, 0, 255); }));
        grid = GridView::create(Size(200, 300));
        grid->setPosition(160, 240);
        scene()->addChild(grid);
    }

    // The 1-based indices whose mark is visible.
    std::vector<long> shown(const engine::Vector<Node*>& items) const
    {
        // A cell without a mark counts the same as one with a hidden mark, so the tests for bare
        // cells count children instead.
        std::vector<long> out;
        for (size_t i = 0; i < items.size(); ++i) {
            Node* mark = items.at(i)->getChildByTag(IAPAdapter::kChooseMarkTag);
            if (mark && mark->isVisible()) out.push_back(static_cast<long>(i) + 1);
        }
        return out;
    }
    std::vector<long> shown() const { return shown(grid->getItems()); }

    // Must stay declared above markFile, whose initialiser calls it: members are initialised in
    // the order of their declaration.
    testing_support::TempDir dir;
    std::string markFile = dir.file("icon_select.png");
    GridView* grid = nullptr;
};

TEST_F(ChooseMarkTest, EachCategoryKeepsItsOwnChoice)
{
    IAPAdapter* adapter = IAPAdapter::create(grid, markFile);
    adapter->setData(icons(5), "lipstick", 1);
    // The mark lands on cell 1, the default given to setData, and not on an index taken from this
    // argument. The later call with 99 changes nothing either, as lipstick already has its choice
    // of 3.
    adapter->defaultChoose(0);
    EXPECT_EQ(shown(), std::vector<long>{1});
    adapter->setChoose(3);
    EXPECT_EQ(shown(), std::vector<long>{3});

    adapter->setData(icons(4), "eyeshadow", 2);
    EXPECT_EQ(adapter->getType(), "eyeshadow");
    // New cells start with their marks hidden until the choice is shown.
    EXPECT_EQ(shown(), std::vector<long>{});
    adapter->defaultChoose(0);
    EXPECT_EQ(shown(), std::vector<long>{2});

    // Back to the first category with another default: its choice of 3 stays.
    adapter->setData(icons(5), "lipstick", 1);
    adapter->defaultChoose(99);
    EXPECT_EQ(shown(), std::vector<long>{3});
}

TEST_F(ChooseMarkTest, OnlyTheLastChosenCellShowsTheMark)
{
    UQCAdapter* adapter = UQCAdapter::createWithFiles(grid, markFile);
    adapter->setData(icons(6), "tops", 1);
    // setData alone already makes the default the current choice, before anything asks for it to
    // be shown.
    EXPECT_EQ(adapter->getChooseIndex(), 1);
    adapter->setChoose(2);
    // Choosing 5 must also hide the mark that the call before put on cell 2.
    adapter->setChoose(5);
    EXPECT_EQ(shown(), std::vector<long>{5});
    EXPECT_EQ(adapter->getChooseIndex(), 5);
    // Out of range: every mark hidden, the choice still remembered.
    adapter->setChoose(7);
    EXPECT_EQ(shown(), std::vector<long>{});
    EXPECT_EQ(adapter->getChooseIndex(), 7);
}

TEST_F(ChooseMarkTest, ACellGetsOneHiddenMarkAtItsCentre)
{
    IAPAdapter* adapter = IAPAdapter::create(grid, markFile);
    engine::Vector<Node*> cells = icons(1);
    Node* cell = cells.at(0);
    adapter->itemView(cell, 1);
    // The second call for the same cell must find the mark already there, or the child count below
    // would be 2.
    adapter->itemView(cell, 1);
    ASSERT_EQ(cell->getChildrenCount(), 1u);
    Node* mark = cell->getChildByTag(IAPAdapter::kChooseMarkTag);
    ASSERT_NE(dynamic_cast<engine::Sprite*>(mark), nullptr);
    EXPECT_FALSE(mark->isVisible());
    // Half of the default 120 x 80 cell, so this changes with the default size in icons.
    EXPECT_EQ(mark->getPosition(), Vec2(60, 40));
    // Nothing is checked afterwards: the call only has to return without touching the missing
    // cell.
    adapter->itemView(nullptr, 1);
}

TEST_F(ChooseMarkTest, WithoutAPictureNothingIsMarkedOrRemembered)
{
    UQCAdapter* adapter = UQCAdapter::createWithFiles(grid, "");
    adapter->setData(icons(3), "nails", 2);
    adapter->setChoose(2);
    adapter->defaultChoose(0);
    for (Node* cell : grid->getItems()) EXPECT_EQ(cell->getChildrenCount(), 0u);
    // Both the default and the explicit choice were 2, so -1 shows that neither was stored.
    EXPECT_EQ(adapter->getChooseIndex(), -1);
}

TEST_F(ChooseMarkTest, AMissingPictureIsLoggedAndLeavesTheCellsBare)
{
    // Starts before the adapter exists, so the message is caught whether it comes on creation or
    // when the cells are filled.
    testing_support::LogCapture log;
    UQCAdapter* adapter = UQCAdapter::createWithFiles(grid, dir.file("missing.png"));
    adapter->setData(icons(2), "nails", 1);
    adapter->setChoose(2);
    EXPECT_TRUE(log.contains("missing.png"));
    for (Node* cell : grid->getItems()) EXPECT_EQ(cell->getChildrenCount(), 0u);
    // The choice is still remembered: the cells simply have nothing to show it with.
    EXPECT_EQ(adapter->getChooseIndex(), 2);
}

} // namespace
