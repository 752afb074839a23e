#include "LumoFramework/LumoExpanded/GridView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LumoFramework/LumoExpanded/Adapter.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/LayerColor.h"
#include "platform/engine/ui/UiStage.h"

namespace {

using engine::Color4B;
using engine::Node;
using engine::Size;
using engine::Vec2;

// Remembers what the grid asked of it, as text ("down 2", "long 2", "view 1"...).
class RecordingAdapter : public Adapter {
public:
    explicit RecordingAdapter(GridView* grid) : Adapter(grid) {}

    void itemDown(Node* node) override
    {
        Adapter::itemDown(node);
        record("down", node);
    }
    void itemUp(Node* node) override
    {
        Adapter::itemUp(node);
        record("up", node);
    }
    void itemCancel(Node* node) override
    {
        Adapter::itemCancel(node);
        record("cancel", node);
    }
    void itemLongClick(Node* node) override { record("long", node); }
    void itemView(Node* node, long index) override { calls.push_back("view " + std::to_string(index)); }
    void itemRefresh(Node* node, long index) override { calls.push_back("refresh " + std::to_string(index)); }

    std::vector<std::string> calls;

private:
    void record(const char* what, Node* node)
    {
        calls.push_back(std::string(what) + " " + std::to_string(m_vItems.getIndex(node) + 1));
    }
};

engine::Vector<Node*> cells(const std::vector<Size>& sizes)
{
    engine::Vector<Node*> nodes;
    for (const Size& size : sizes) {
        Node* node = Node::create();
        node->setContentSize(size);
        nodes.pushBack(node);
    }
    return nodes;
}

std::vector<Size> sameCells(int count, Size size = Size(200, 100))
{
    return std::vector<Size>(static_cast<size_t>(count), size);
}

// A 200 x 300 view centred on (160, 240) of the 320 x 480 stage: it covers (60, 90) to (260, 390).
// One column of 200 x 100 cells 10 points apart, as the studios use it: cell k is centred at
// (160, 340 - 110 (k - 1)) before any scrolling.
class GridViewTest : public ui_test::UiStageTest {
protected:
    void makeGrid(int count)
    {
        grid = GridView::create(Size(200, 300));
        grid->setPosition(160, 240);
        grid->setDirection(GridView::VERTICAL, 1);
        grid->setVSpace(10);
        adapter = new RecordingAdapter(grid);
        adapter->release();
        adapter->setDatas(cells(sameCells(count)));
        grid->setOnItemClick([this](GridView* sender, long index) {
            EXPECT_EQ(sender, grid);
            clicks.push_back(index);
        });
        scene()->addChild(grid);
        // The layout runs when the grid is first drawn.
        step();
        adapter->calls.clear();
    }
    static Vec2 cellCentre(int k) { return Vec2(160, 340 - 110 * (k - 1)); }
    float y() const { return grid->getScrollCoordinate(); }
    uint8_t opacity(int k) const { return grid->getItemNode(k)->getOpacity(); }

    GridView* grid = nullptr;
    RecordingAdapter* adapter = nullptr;
    std::vector<long> clicks;
};

using Calls = std::vector<std::string>;

struct LayoutCase {
    const char* name;
    GridView::Direction direction;
    int count;
    float space;
    std::vector<Size> items;
    Size container;
    float minBound;
    float maxBound;
    std::vector<Vec2> positions;
};

TEST_F(GridViewTest, LaysItsItemsOutFromTheTopLeftAndBoundsTheScrolling)
{
    const LayoutCase cases[] = {
        // The studios' list: rows of one, growing downwards from the top.
        {"one column",
         GridView::VERTICAL,
         1,
         10,
         sameCells(3),
         Size(200, 320),
         300,
         320,
         {Vec2(100, 270), Vec2(100, 160), Vec2(100, 50)}},
        // Rows as tall as their tallest cell, columns as wide as their widest; a short list hangs from the top.
        {"two columns",
         GridView::VERTICAL,
         2,
         5,
         {Size(50, 40), Size(80, 60), Size(70, 30)},
         Size(200, 300),
         300,
         300,
         {Vec2(25, 280), Vec2(90, 270), Vec2(35, 220)}},
        // Column by column; the columns are not spaced, the rows are.
        {"two rows",
         GridView::HORIZONTAL,
         2,
         10,
         sameCells(5, Size(80, 60)),
         Size(240, 300),
         -40,
         0,
         {Vec2(40, 270), Vec2(40, 200), Vec2(120, 270), Vec2(120, 200), Vec2(200, 270)}},
        {"empty", GridView::VERTICAL, 1, 10, {}, Size(200, 300), 300, 300, {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        GridView* view = GridView::create(Size(200, 300));
        view->setDirection(c.direction, c.count);
        view->setVSpace(c.space);
        view->addGridChildren(cells(c.items));
        scene()->addChild(view);
        testing_support::LogCapture log;
        step();
        EXPECT_EQ(view->getContainer()->getContentSize(), c.container);
        EXPECT_EQ(view->getMinScrollBound(), c.minBound);
        EXPECT_EQ(view->getMaxScrollBound(), c.maxBound);
        ASSERT_EQ(view->getItems().size(), c.positions.size());
        for (size_t i = 0; i < c.positions.size(); ++i) {
            Node* item = view->getItemNode(static_cast<long>(i) + 1);
            EXPECT_EQ(item->getPosition(), c.positions[i]) << "item " << i + 1;
            EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
        }
        if (c.direction == GridView::HORIZONTAL) {
            EXPECT_TRUE(log.contains("x = 40.000000,y = 200.000000"));
        }
        view->removeFromParent();
    }
}

TEST_F(GridViewTest, ItemsAreFoundByTheirOneBasedIndex)
{
    makeGrid(3);
    EXPECT_EQ(grid->getItemNode(0), nullptr);
    EXPECT_EQ(grid->getItemNode(4), nullptr);
    EXPECT_EQ(grid->getItemNode(-1), nullptr);
    EXPECT_EQ(grid->getItemNode(1), grid->getItems().at(0));
    EXPECT_EQ(grid->getItemNode(3), grid->getItems().at(2));
}

TEST_F(GridViewTest, DrawsItsItemsOnlyInsideTheViewAndTheClipOfItsParent)
{
    const engine::Color3B backdrop(20, 20, 60);
    const Color4B colours[] = {Color4B(250, 0, 0, 255), Color4B(0, 250, 0, 255), Color4B(0, 0, 250, 255),
                               Color4B(250, 250, 0, 255)};
    // Mirrored about its centre the view covers the same rectangle: the clip must not flip or vanish.
    for (float scaleX : {1.0f, -1.0f}) {
        SCOPED_TRACE(scaleX);
        scene()->removeAllChildren();
        scene()->addChild(engine::LayerColor::create(Color4B(backdrop.r, backdrop.g, backdrop.b, 255), 320, 480));
        // The parent clips away the right 60 points of the view.
        engine::ClippingRectangleNode* clip = engine::ClippingRectangleNode::create(engine::Rect(0, 0, 200, 480));
        scene()->addChild(clip);
        GridView* view = GridView::create(Size(200, 300));
        view->setPosition(160, 240);
        view->setScaleX(scaleX);
        view->setVSpace(10);
        engine::Vector<Node*> items;
        for (const Color4B& colour : colours) items.pushBack(engine::LayerColor::create(colour, 200, 100));
        view->addGridChildren(items);
        clip->addChild(view);
        // Drawn after the grid, outside the view: the clipping must be over by then.
        engine::LayerColor* after = engine::LayerColor::create(Color4B(255, 255, 255, 255), 40, 40);
        after->setPosition(270, 20);
        scene()->addChild(after);
        step();

        engine::FramePixels frame = stage().readFrame();
        auto at = [&](float x, float y) {
            Vec2 p = stage().designToScreen(Vec2(x, y));
            return frame.at(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        auto rgb = [](Color4B c) { return engine::Color3B(c.r, c.g, c.b); };
        EXPECT_EQ(rgb(at(100, 385)), rgb(colours[0])) << stage().getRendererString();
        EXPECT_EQ(rgb(at(100, 200)), rgb(colours[1]));
        // Cell 3 spans y 70 to 170: its lower part is cut at the view's bottom edge (y 90).
        EXPECT_EQ(rgb(at(100, 95)), rgb(colours[2]));
        EXPECT_EQ(rgb(at(100, 80)), backdrop);
        // Cell 4 (y -40 to 60) lies wholly below the view.
        EXPECT_EQ(rgb(at(100, 30)), backdrop);
        // Inside the view but right of the parent's clip (x 200).
        EXPECT_EQ(rgb(at(230, 385)), backdrop);
        EXPECT_EQ(rgb(at(290, 40)), engine::Color3B(255, 255, 255));
    }
}

TEST_F(GridViewTest, TheViewRectangleFollowsScaleAndMirroring)
{
    struct Case {
        float scaleX, scaleY;
        engine::Rect world;
    };
    // Placed by its centre (160, 240), the scale keeps the rectangle around it.
    const Case cases[] = {
        {1, 1, engine::Rect(60, 90, 200, 300)},
        {0.5f, 2, engine::Rect(110, -60, 100, 600)},
        {-1, 1, engine::Rect(60, 90, 200, 300)},
    };
    makeGrid(5);
    for (const Case& c : cases) {
        grid->setScale(c.scaleX, c.scaleY);
        EXPECT_EQ(grid->getViewRectInWorld(), c.world) << c.scaleX << " x " << c.scaleY;
    }
}

TEST_F(GridViewTest, ATapPressesTheCellAndClicksWithItsOneBasedIndex)
{
    makeGrid(5);
    for (int k : {1, 2, 3}) {
        SCOPED_TRACE(k);
        adapter->calls.clear();
        clicks.clear();
        down(cellCentre(k));
        EXPECT_EQ(opacity(k), 150);
        step();
        up(cellCentre(k));
        EXPECT_EQ(opacity(k), 255);
        EXPECT_EQ(adapter->calls, (Calls{"down " + std::to_string(k), "up " + std::to_string(k)}));
        EXPECT_EQ(clicks, std::vector<long>{k});
        step(30);
        EXPECT_EQ(y(), 300.0f);
    }
}

TEST_F(GridViewTest, APressThatTravelsMoreThanTenPointsIsCancelledAndScrolls)
{
    struct Case {
        std::vector<float> moves;
        bool clicked;
    };
    // Travel is counted along the finger's whole path, not only the scroll axis.
    const Case cases[] = {
        {{5, 5}, true},
        {{5, 5.5f}, false},
        {{4, 4, 4}, false},
    };
    makeGrid(5);
    for (const Case& c : cases) {
        adapter->calls.clear();
        clicks.clear();
        grid->setContentOffset(0);
        Vec2 finger = cellCentre(2);
        down(finger);
        float travelled = 0;
        for (float m : c.moves) {
            finger = finger + Vec2(0, m);
            travelled += m;
            move(finger);
            step();
        }
        EXPECT_FLOAT_EQ(y(), 300 + travelled);
        up(finger);
        if (c.clicked) {
            EXPECT_EQ(adapter->calls, (Calls{"down 2", "up 2"}));
            EXPECT_EQ(clicks, std::vector<long>{2});
        } else {
            EXPECT_EQ(adapter->calls, (Calls{"down 2", "cancel 2"}));
            EXPECT_EQ(opacity(2), 255);
            EXPECT_TRUE(clicks.empty());
        }
        step(40);
    }
}

TEST_F(GridViewTest, AHalfSecondPressIsALongPressAndClicksNoMore)
{
    makeGrid(5);
    down(cellCentre(3));
    step(27);
    // 0.45 s: not yet.
    EXPECT_EQ(adapter->calls, Calls{"down 3"});
    step(6);
    EXPECT_EQ(adapter->calls, (Calls{"down 3", "long 3"}));
    up(cellCentre(3));
    EXPECT_EQ(adapter->calls, (Calls{"down 3", "long 3", "up 3"}));
    EXPECT_EQ(opacity(3), 255);
    EXPECT_TRUE(clicks.empty());

    // The flag goes with the press: the next short tap clicks again.
    step();
    tap(cellCentre(1));
    EXPECT_EQ(clicks, std::vector<long>{1});
}

TEST_F(GridViewTest, AScrollingDragCancelsThePendingLongPress)
{
    makeGrid(5);
    down(cellCentre(2));
    step();
    move(cellCentre(2) + Vec2(0, 20));
    step(40);
    up(cellCentre(2) + Vec2(0, 20));
    EXPECT_EQ(adapter->calls, (Calls{"down 2", "cancel 2"}));
}

TEST_F(GridViewTest, ACancelledTouchCancelsThePressWithoutClickOrInertia)
{
    makeGrid(5);
    down(cellCentre(2));
    step();
    move(cellCentre(2) + Vec2(0, 6));
    step();
    cancel(cellCentre(2) + Vec2(0, 6));
    EXPECT_EQ(adapter->calls, (Calls{"down 2", "cancel 2"}));
    EXPECT_TRUE(clicks.empty());
    step(10);
    // Moved 6 points and stays there: no inertia took the last move's speed further.
    EXPECT_EQ(y(), 306.0f);
}

TEST_F(GridViewTest, DraggedPastTheFirstItemItSpringsBackWithinAThirdOfASecond)
{
    makeGrid(5);
    drag(Vec2(160, 300), Vec2(160, 200), 5);
    EXPECT_EQ(y(), 200.0f);
    step(5);
    EXPECT_GT(y(), 200.0f);
    EXPECT_LT(y(), 300.0f);
    step(15);
    EXPECT_NEAR(y(), 300.0f, 1e-3);
    step(10);
    EXPECT_NEAR(y(), 300.0f, 1e-3);
    EXPECT_FALSE(grid->isAutoScrolling());
}

TEST_F(GridViewTest, AListShorterThanTheViewSpringsBackFromEitherSide)
{
    makeGrid(2);
    EXPECT_EQ(grid->getContainer()->getContentSize(), Size(200, 300));
    for (float dy : {60.0f, -60.0f}) {
        drag(Vec2(160, 240), Vec2(160, 240 + dy), 3);
        EXPECT_NEAR(y(), 300 + dy, 1e-3);
        step(25);
        EXPECT_NEAR(y(), 300.0f, 1e-3) << dy;
    }
}

TEST_F(GridViewTest, AFlingSlowsByATenthEachFrameUntilOnePointAFrame)
{
    makeGrid(20);
    // 30 points a frame upwards when the finger lifts.
    drag(Vec2(160, 150), Vec2(160, 300), 5);
    std::vector<float> moves;
    float before = y();
    for (int i = 0; i < 60; ++i) {
        step();
        moves.push_back(y() - before);
        before = y();
    }
    EXPECT_NEAR(moves[0], 27.0f, 1e-3);
    size_t last = 0;
    for (size_t i = 1; i < moves.size() && moves[i] != 0.0f; ++i) {
        EXPECT_NEAR(moves[i], moves[i - 1] * 0.9f, 1e-3) << i;
        last = i;
    }
    // The last step is the first of at most one point; then the list rests inside its bounds.
    EXPECT_LE(moves[last], 1.0f);
    EXPECT_GT(moves[last - 1], 1.0f);
    EXPECT_EQ(moves.back(), 0.0f);
    EXPECT_LT(y(), grid->getMaxScrollBound());
}

TEST_F(GridViewTest, AFlingPastTheLastItemStopsThereAndSpringsBack)
{
    makeGrid(5);
    // Bounds 300 to 540: 450 on release, then 477, 501.3, 523.2, 542.9: past the end.
    drag(Vec2(160, 150), Vec2(160, 300), 5);
    step(4);
    EXPECT_GT(y(), 540.0f);
    step(25);
    EXPECT_NEAR(y(), 540.0f, 1e-3);
}

TEST_F(GridViewTest, ATouchOutsideTheViewGoesToTheNodesBelow)
{
    // A listener under the grid that claims whatever reaches it.
    Node* below = Node::create();
    scene()->addChild(below);
    int heard = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&heard](engine::Touch*, engine::Event*) {
        ++heard;
        return true;
    };
    below->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    makeGrid(5);

    tap(Vec2(30, 240));
    EXPECT_EQ(heard, 1);
    tap(cellCentre(1));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(clicks, std::vector<long>{1});
    // Between cells the grid still takes the touch, though nothing is pressed.
    tap(Vec2(160, 287));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(clicks, std::vector<long>{1});

    grid->setVisible(false);
    tap(cellCentre(1));
    EXPECT_EQ(heard, 2);
    grid->setVisible(true);
    grid->setTouchEnabled(false);
    EXPECT_FALSE(grid->isTouchEnabled());
    tap(cellCentre(1));
    EXPECT_EQ(heard, 3);
    grid->setTouchEnabled(true);
    tap(cellCentre(1));
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(clicks, (std::vector<long>{1, 1}));
}

TEST_F(GridViewTest, AScrollRequestRunsAfterTheLayoutAndTheLastOneWins)
{
    makeGrid(20);
    const float end = grid->getMaxScrollBound();
    ASSERT_EQ(end, 2190.0f);
    // The studios' opening: only the second request runs, from the far end back to the first item.
    grid->scrollToRightAndBottom(0, false);
    grid->scrollToLeftAndTop(0.5f, true);
    step(2);
    EXPECT_EQ(y(), 300.0f);
    step();
    // Jumped to the far end and took the first of 30 equal steps back.
    EXPECT_NEAR(y(), end - (end - 300) / 30, 1e-2);
    step(29);
    EXPECT_NEAR(y(), 300.0f, 1e-2);
    step();
    EXPECT_FALSE(grid->isAutoScrolling());
    EXPECT_NEAR(y(), 300.0f, 1e-2);

    // A later request waits one frame less.
    grid->scrollToRightAndBottom(0.2f, false);
    step();
    EXPECT_EQ(y(), 300.0f);
    step();
    EXPECT_GT(y(), 300.0f);
    step(12);
    EXPECT_NEAR(y(), end, 1e-2);

    // Without a duration the list arrives at once, without dividing by zero.
    grid->scrollToLeftAndTop(0, false);
    step(2);
    EXPECT_NEAR(y(), 300.0f, 1e-2);
    EXPECT_FALSE(grid->isAutoScrolling());
}

TEST_F(GridViewTest, ATouchStopsTheAutomaticScroll)
{
    makeGrid(20);
    grid->scrollToRightAndBottom(1.0f, false);
    step(10);
    const float moving = y();
    EXPECT_GT(moving, 300.0f);
    down(Vec2(160, 200));
    step(5);
    EXPECT_EQ(y(), moving);
    up(Vec2(160, 200));
}

TEST_F(GridViewTest, TheAdapterFillsCellsAsTheyAreAddedAndOnRefresh)
{
    makeGrid(0);
    adapter->setDatas(cells(sameCells(2)));
    adapter->addDatas(cells(sameCells(2)));
    adapter->addData(cells(sameCells(1)).at(0));
    EXPECT_EQ(adapter->calls, (Calls{"view 1", "view 2", "view 3", "view 4", "view 5"}));
    EXPECT_EQ(adapter->getCount(), 5);
    EXPECT_EQ(grid->getItems().size(), 5u);
    for (long i = 1; i <= 5; ++i) EXPECT_EQ(grid->getItemNode(i)->getParent(), grid->getContainer());

    adapter->calls.clear();
    grid->refresh();
    EXPECT_EQ(adapter->calls, (Calls{"refresh 1", "refresh 2", "refresh 3", "refresh 4", "refresh 5"}));

    // New data replaces the old cells in the grid too.
    Node* old = grid->getItemNode(1);
    old->retain();
    adapter->calls.clear();
    adapter->setDatas(cells(sameCells(3)));
    EXPECT_EQ(adapter->calls, (Calls{"view 1", "view 2", "view 3"}));
    EXPECT_EQ(grid->getItems().size(), 3u);
    EXPECT_EQ(old->getParent(), nullptr);
    old->release();

    // Giving the same cells again keeps them.
    engine::Vector<Node*> same = grid->getItems();
    adapter->setDatas(same);
    EXPECT_EQ(grid->getItems().size(), 3u);
    EXPECT_EQ(grid->getItemNode(2), same.at(1));
    EXPECT_EQ(same.at(1)->getParent(), grid->getContainer());
}

TEST_F(GridViewTest, AnEmptyAdapterLeavesAScrollableEmptyGrid)
{
    makeGrid(0);
    EXPECT_TRUE(adapter->isEmpty());
    grid->refresh();
    tap(Vec2(160, 240));
    drag(Vec2(160, 240), Vec2(160, 300), 3);
    step(30);
    EXPECT_NEAR(y(), 300.0f, 1e-3);
    EXPECT_TRUE(adapter->calls.empty());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(GridViewTest, BadChildrenAreLoggedAndRefused)
{
    makeGrid(2);
    testing_support::LogCapture log;
    grid->addGridChild(nullptr);
    grid->addGridChild(grid->getItemNode(1));
    Node* owned = Node::create();
    scene()->addChild(owned);
    grid->addGridChild(owned);
    EXPECT_EQ(grid->getItems().size(), 2u);
    EXPECT_EQ(log.lines().size(), 3u);

    // Not an item: nothing happens.
    grid->removeItem(owned);
    EXPECT_EQ(owned->getParent(), scene());
    grid->setDirection(GridView::VERTICAL, 0);
    EXPECT_TRUE(log.contains("count 0 ignored"));
    step();
    EXPECT_EQ(grid->getItemNode(2)->getPosition(), Vec2(100, 140));
}

TEST_F(GridViewTest, ACellRemovedWhileHeldIsNotReportedAfterwards)
{
    makeGrid(3);
    down(cellCentre(1));
    step();
    grid->removeItem(grid->getItemNode(1));
    step(40);
    up(cellCentre(1));
    EXPECT_EQ(adapter->calls, Calls{"down 1"});
    EXPECT_TRUE(clicks.empty());
}

} // namespace
