/*
 * Checks the adapter that fills a grid with icons, gives each a selection mark and reports touches
 * on them. The fixture wires three sources into one list of events: the adapter's touch callback,
 * the grid's click callback and the observer of analytics tokens. Tests fill the grid, press, move
 * and lift a simulated finger, then compare the list, so the order between the sources is checked
 * as well as the content.
 */
#include "LumoFramework/LumoExpanded/UQCAdapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/ZembraLibrary/analytics/AnalyticsJNI.h"
#include "platform/engine/ui/UiStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

// The studios' grid: one column of 200 x 100 icons 10 points apart in a 200 x 300 view centred on
// (160, 240); icon k is centred at (160, 340 - 110 (k - 1)).
class UQCAdapterTest : public ui_test::UiStageTest {
protected:
    void SetUp() override
    {
        // A skip in the base set-up does not leave this function by itself, so the check after it
        // keeps the grid from being built without a stage.
        ui_test::UiStageTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(
            testing_support::writePicture(markFile, 16, 16, [](int, int) { return engine::Color4B(0, 200, 0, 255); }));
        grid = GridView::create(Size(200, 300));
        grid->setPosition(160, 240);
        grid->setDirection(GridView::VERTICAL, 1);
        grid->setVSpace(10);
        adapter = UQCAdapter::createWithFiles(grid, markFile);
        adapter->setTouchEventCall([this](Node* node, UQCAdapter::TouchEventType type) {
            // Indexed by the enum's value, so the names must stay in the order of the touch types.
            static const char* const names[] = {"pressed", "released", "cancelled"};
            // Uses the adapter's own lookup, which counts icons from 1, so these numbers line up
            // with those of the click callback.
            events.push_back(std::string(names[type]) + " " + std::to_string(adapter->getIndexByNode(node)));
        });
        grid->setOnItemClick([this](GridView*, long index) { events.push_back("click " + std::to_string(index)); });
        // The attribution tokens the bridge is handed, in order with the rest.
        AnalyticsJNI::setAdjustEventObserver([this](const std::string& token) { events.push_back("token " + token); });
        scene()->addChild(grid);
    }
    void TearDown() override
    {
        // The observer is static and captures this fixture, so it is cleared before the fixture
        // goes away.
        AnalyticsJNI::setAdjustEventObserver(nullptr);
        ui_test::UiStageTest::TearDown();
    }
    // Replaces the grid's content with plain nodes of icon size, then runs a frame before anything
    // is read or touched.
    void show(int count)
    {
        engine::Vector<Node*> nodes;
        for (int i = 0; i < count; ++i) {
            Node* node = Node::create();
            node->setContentSize(Size(200, 100));
            nodes.pushBack(node);
        }
        adapter->setData(nodes, "lipstick", 1);
        step();
    }
    // The step of 110 is the icon height plus the gap: icon 1 is at y 340, icon 3 at 120. Icon 4
    // is at 10, spanning -40 to 60, below the view's lower edge at 90.
    static Vec2 iconCentre(int k) { return Vec2(160, 340 - 110 * (k - 1)); }

    testing_support::TempDir dir;
    std::string markFile = dir.file("icon_select.png");
    GridView* grid = nullptr;
    UQCAdapter* adapter = nullptr;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// The selected place is a fraction of the icon's size. The mark starts at the middle, (100, 50) in
// a 200 x 100 icon, while (1, 0) in a 40 x 20 icon gives (40, 0). The mark is found by tag 10 and
// starts hidden.
TEST_F(UQCAdapterTest, ItsMarkSitsAboveTheIconAtTheSelectedPlace)
{
    show(2);
    Node* mark = grid->getItemNode(1)->getChildByTag(10);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getLocalZOrder(), 15);
    EXPECT_EQ(mark->getPosition(), Vec2(100, 50));
    EXPECT_FALSE(mark->isVisible());

    // Only marks made afterwards take a new place and z order.
    adapter->setSelectedZorder(3);
    adapter->setSelectedPosition(Vec2(1, 0));
    EXPECT_EQ(mark->getLocalZOrder(), 15);
    Node* icon = Node::create();
    icon->setContentSize(Size(40, 20));
    adapter->addData(icon);
    Node* later = icon->getChildByTag(10);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->getLocalZOrder(), 3);
    EXPECT_EQ(later->getPosition(), Vec2(40, 0));
    EXPECT_EQ(adapter->getSelectedZorder(), 3);
    EXPECT_EQ(adapter->getSelectedPosition(), Vec2(1, 0));
}

// Two ways of counting meet here: getItem counts from 0, whereas getIndexByNode, getItemWorldPos
// and the grid's getItemNode count from 1. A bad position gives null and an unknown or null node
// gives -1.
TEST_F(UQCAdapterTest, IconsAreFoundByPositionAndNode)
{
    show(3);
    EXPECT_EQ(adapter->getItem(0), grid->getItemNode(1));
    EXPECT_EQ(adapter->getItem(2), grid->getItemNode(3));
    EXPECT_EQ(adapter->getItem(3), nullptr);
    EXPECT_EQ(adapter->getItem(-1), nullptr);
    EXPECT_EQ(adapter->getIndexByNode(grid->getItemNode(2)), 2);
    EXPECT_EQ(adapter->getIndexByNode(Node::create()), -1);
    EXPECT_EQ(adapter->getIndexByNode(nullptr), -1);
    EXPECT_EQ(adapter->getItems().size(), 3u);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(adapter->getItemWorldPos(k), iconCentre(k)) << k;

    testing_support::LogCapture log;
    // A place past the end gives the zero point, which could also be a real position, so the log
    // line is what tells the two apart.
    EXPECT_EQ(adapter->getItemWorldPos(4), Vec2::ZERO);
    EXPECT_TRUE(log.contains("no item 4"));

    // The value is stored without a range check: 7 is kept though there are three icons.
    adapter->setLastSelected(7);
    EXPECT_EQ(adapter->getLastSelected(), 7);
}

// A press ends in exactly one release or one cancel. Holding for 40 frames gives a release but no
// click. A slip of 8 points still counts as a click, while 30 points turns the press into a drag,
// with neither token nor click.
TEST_F(UQCAdapterTest, EveryPressNotCancelledIsReleasedOnceBeforeTheClick)
{
    show(4);
    struct Case {
        const char* name;
        int icon;
        // Frames held, and the finger's travel (points upwards).
        int frames;
        float travel;
        Events expected;
    };
    const Case cases[] = {
        // One attribution event per completed press, before the touch callback hears the release.
        {"tap", 2, 1, 0, {"pressed 2", "token x5jgu7", "released 2", "click 2"}},
        {"long press", 3, 40, 0, {"pressed 3", "token x5jgu7", "released 3"}},
        {"small slip", 1, 2, 8, {"pressed 1", "token x5jgu7", "released 1", "click 1"}},
        {"drag", 2, 2, 30, {"pressed 2", "cancelled 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Undoes any scrolling left by an earlier case; otherwise iconCentre would point at the
        // wrong place.
        grid->setContentOffset(0);
        down(iconCentre(c.icon));
        step(c.frames);
        if (c.travel != 0) {
            move(iconCentre(c.icon) + Vec2(0, c.travel));
            step();
        }
        up(iconCentre(c.icon) + Vec2(0, c.travel));
        // Compared before the extra frames below, so everything expected must have arrived by the
        // time the finger is lifted.
        EXPECT_EQ(events, c.expected);
        step(40);
    }
}

TEST_F(UQCAdapterTest, TheStudiosMoveTheMarkToTheClickedIcon)
{
    show(4);
    adapter->defaultChoose(0);
    // The grid's click index is passed on unchanged, so setChoose and getChooseIndex also count
    // from 1.
    grid->setOnItemClick([this](GridView*, long index) { adapter->setChoose(index); });
    tap(iconCentre(3));
    // Looks at every icon, so a mark left showing on another one fails as well.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(grid->getItemNode(k)->getChildByTag(10)->isVisible(), k == 3) << k;
    EXPECT_EQ(adapter->getChooseIndex(), 3);
}

} // namespace
