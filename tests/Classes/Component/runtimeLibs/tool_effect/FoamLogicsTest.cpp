/*
 * Tests the touch logics that put bubble sprites in the studio and those that take them away
 * again. Makers are driven by touchMove and wipers by addNode followed by touchDown; both keep
 * their bubbles in the list getResults returns. Wiping and the makers' waits depend on the clock,
 * so the tests alternate touches with step and compare list sizes just before and after a pass is
 * due. A bubble leaves the list before its sprite leaves the studio, so the two are checked
 * separately.
 */
#include "Component/runtimeLibs/tool_effect/FoamLogics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Component/effect/StudioFoamLogics.h"
#include "LogicTestSupport.h"

namespace {

using engine::Vec2;
using logic_test::Heard;

// "face" shows a 16 x 16 picture centred on (40, 40): opaque for x in [32, 40), transparent in [40, 48).
const Vec2 kOpaque(34, 40);
const Vec2 kTransparentPoint(46, 40);

// Builds makers on the "face" bone and supplies bubbles for the wipers. The clock stands still
// inside these helpers, so whatever they do falls within one instant until a test calls step.
class FoamLogics : public logic_test::LogicTest {
protected:
    template <class T>
    T* maker(const std::string& name)
    {
        return makeLogic<T>(name, bean("face", pic("bubble.png")));
    }
    // n moves that start over the opaque half.
    void rub(OperateLogic* logic, int n)
    {
        // The first argument is the previous point, which is where the bubble goes, so it is the
        // one that must be opaque.
        for (int i = 0; i < n; ++i) logic->touchMove(kOpaque, kOpaque + Vec2(1, 0));
    }
    // Bubbles in the studio at the world points, handed to nobody yet.
    engine::Vector<engine::Node*> bubblesAt(const std::vector<Vec2>& points)
    {
        // The vector retains its nodes, so a test can still compare or query a bubble after a
        // wiper has dropped it.
        engine::Vector<engine::Node*> list;
        for (const Vec2& p : points) {
            auto* bubble = engine::Sprite::create(pic("bubble.png"));
            bubble->setPosition(p);
            _studio->addChild(bubble);
            list.pushBack(bubble);
        }
        return list;
    }
    // Counts direct children of the studio that show the bubble picture. The texture cache returns
    // the same texture for the same path, so comparing pointers is enough.
    int bubblesInStudio() const
    {
        int count = 0;
        for (engine::Node* child : _studio->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
                count += sprite->getTexture() == engine::TextureCache::getInstance()->addImage(pic("bubble.png"));
        return count;
    }
};

TEST_F(FoamLogics, TheBonePictureIsReadBackAndOnlyItsOpaquePixelsTakeBubbles)
{
    Tool* tool = nullptr;
    auto* logic = makeLogic<Logic_3>("Logic_3", bean("face", pic("bubble.png")), &tool);
    ASSERT_NE(logic, nullptr);
    // The 16 x 16 picture centred on (40, 40) starts at 40 - 8 = 32 on both axes.
    EXPECT_EQ(logic->getBoneRect(), engine::Rect(32, 32, 16, 16));
    EXPECT_EQ(logic->getPictureWidth(), 16);
    EXPECT_EQ(logic->getPictureHeight(), 16);
    EXPECT_TRUE(logic->isInRect(kOpaque));
    EXPECT_FALSE(logic->isInRect(kTransparentPoint));
    EXPECT_FALSE(logic->isInRect(Vec2(20, 40)));
    // The lower and right edges map just outside the picture: never read, counted transparent.
    EXPECT_FALSE(logic->isInRect(Vec2(34, 32)));
    EXPECT_FALSE(logic->isInRect(Vec2(48, 48)));
    // The upper left corner is the picture's first column and top row, so unlike the two edges
    // above it is inside and opaque.
    EXPECT_TRUE(logic->isInRect(Vec2(32, 48)));

    // The bubble goes at the previous point of a move, not the current one.
    logic->touchMove(kTransparentPoint, kOpaque);
    EXPECT_TRUE(logic->getResults().empty());
    logic->touchMove(kOpaque, kTransparentPoint);
    ASSERT_EQ(logic->getResults().size(), 1u);
    engine::Node* bubble = logic->getResults().at(0);
    EXPECT_EQ(bubble->getParent(), _studio);
    EXPECT_EQ(bubble->getPosition(), kOpaque);
    EXPECT_EQ(bubble->getLocalZOrder(), 0);
    // A new bubble starts at a tenth of its size and is full size within 20 frames.
    EXPECT_FLOAT_EQ(bubble->getScale(), 0.1f);
    step(20);
    EXPECT_FLOAT_EQ(bubble->getScale(), 1.0f);

    logic->touchEnd(kOpaque);
    EXPECT_EQ(heard, (std::vector<Heard>{{kLogicDoneEvent, tool, "face"}}));
    // The list is empty at once, but the sprites need some frames to go, hence the step before
    // counting them.
    logic->clearResults();
    EXPECT_TRUE(logic->getResults().empty());
    step(20);
    EXPECT_EQ(bubblesInStudio(), 0);
}

TEST_F(FoamLogics, Logic3MakesAtMostOneBubblePer20Milliseconds)
{
    auto* logic = maker<Logic_3>("Logic_3");
    rub(logic, 5);
    EXPECT_EQ(logic->getResults().size(), 1u);
    // One frame is 16.7 ms, still short of 20 ms; the second brings it to 33.3 ms and a single new
    // bubble is let through.
    step(1);
    rub(logic, 5);
    EXPECT_EQ(logic->getResults().size(), 1u);
    step(1);
    rub(logic, 5);
    EXPECT_EQ(logic->getResults().size(), 2u);
}

TEST_F(FoamLogics, TheMakersKeepTheirLimits)
{
    auto* capped = maker<Logic_1_ext>("Logic_1_ext");
    rub(capped, 200);
    // All 200 moves come without a clock step, so the list's size stops this maker, not a timer.
    // Clearing the list below makes room again.
    EXPECT_EQ(capped->getResults().size(), 151u);
    float scale = capped->getResults().at(0)->getScale();
    step(10);
    scale = capped->getResults().at(0)->getScale();
    EXPECT_GE(scale, 0.5f);
    EXPECT_LE(scale, 1.4f);
    EXPECT_EQ(capped->getResults().at(0)->getLocalZOrder(), -1);
    capped->clearResults();
    rub(capped, 3);
    EXPECT_EQ(capped->getResults().size(), 3u);

    auto* crowded = maker<MyLogic_1>("MyLogic_1");
    // The first 201 bubbles come without any wait. After that the maker is slowed rather than
    // stopped: five moves at the same instant add nothing, and five more after two frames add one.
    rub(crowded, 201);
    EXPECT_EQ(crowded->getResults().size(), 201u);
    rub(crowded, 5);
    EXPECT_EQ(crowded->getResults().size(), 201u);
    step(2);
    rub(crowded, 5);
    EXPECT_EQ(crowded->getResults().size(), 202u);

    for (const char* name : {"Logic_5_ext", "MyLogic_5"}) {
        // 300 moves go well past both limits above, 151 and 201.
        auto* unlimited = maker<Logic_3>(name);
        rub(unlimited, 300);
        EXPECT_EQ(unlimited->getResults().size(), 300u) << name;
    }
}

TEST_F(FoamLogics, AMakerWithoutAPictureOrAnArmatureMakesNothing)
{
    auto* noPicture = makeLogic<Logic_3>("Logic_3", bean("face", pic("missing.png")));
    rub(noPicture, 3);
    EXPECT_TRUE(noPicture->getResults().empty());
    // A failed attempt must not start the wait between bubbles, so the maker still reports ready.
    EXPECT_TRUE(noPicture->isBubbleReady());

    auto* bare = makeLogic<Logic_3>("Logic_3", bean("bare", pic("bubble.png")));
    rub(bare, 3);
    EXPECT_TRUE(bare->getResults().empty());

    // An unknown bone is logged, yet a logic is still returned and must take moves without effect.
    auto* missing = makeLogic<Logic_3>("Logic_3", bean("no_such_bone", pic("bubble.png")));
    EXPECT_TRUE(logged(Logic_3::kMissingBoneMessage));
    rub(missing, 3);
    EXPECT_TRUE(missing->getResults().empty());
}

TEST_F(FoamLogics, TheDiagonalWiperRemovesTenHitBubblesPerPass)
{
    auto* wiper = makeLogic<Logic_4>("Logic_4", bean("face"));
    std::vector<Vec2> points;
    // Twelve bubbles on the diagonal from (15, 215) to (300, 500), and one to the right of x = 300.
    for (int k = 1; k <= 12; ++k) points.push_back(Vec2(15.0f * k, 200.0f + 15.0f * k));
    // One unit right of the finger's x, this bubble must outlive both passes; it is index 12 in
    // the list.
    points.push_back(Vec2(301, 500));
    engine::Vector<engine::Node*> list = bubblesAt(points);
    wiper->addNode(list);
    // Adding the same bubbles again must not list them twice: 13, not 26.
    wiper->addNode(list);
    EXPECT_EQ(wiper->getResults().size(), 13u);

    wiper->touchDown(Vec2(300, 500));
    // The first pass falls between frames 17 and 19, about 0.3 s after the touch. It takes ten of
    // the twelve bubbles on the diagonal, 13 - 10 = 3; the second, before frame 37, takes the
    // other two and leaves 1.
    step(17);
    EXPECT_EQ(wiper->getResults().size(), 13u);
    step(2);
    EXPECT_EQ(wiper->getResults().size(), 3u);
    step(18);
    EXPECT_EQ(wiper->getResults().size(), 1u);
    EXPECT_EQ(wiper->getResults().at(0), list.at(12));
    // Wiped bubbles shrink and leave.
    step(20);
    EXPECT_EQ(bubblesInStudio(), 1);

    wiper->touchEnd(Vec2(300, 500));
    // This wiper sends no event, even when the touch ends with a bubble left.
    EXPECT_TRUE(heard.empty());
    wiper->clearResults();
    step(20);
    EXPECT_EQ(bubblesInStudio(), 0);
}

TEST_F(FoamLogics, TheBandWiperTakesWhatLiesBelowTheFinger)
{
    auto* wiper = makeLogic<Logic_VerticallyErase>("Logic_VerticallyErase", bean("face"));
    // With the finger at (100, 400), the first bubble is 299 below it and is taken. The second is
    // 1 above it, and the third is below but 20 to the side, so both stay.
    engine::Vector<engine::Node*> list = bubblesAt({Vec2(100, 101), Vec2(100, 401), Vec2(120, 200)});
    wiper->addNode(list);
    wiper->touchDown(Vec2(50, 50));
    // The pass must use the moved finger: the first bubble lies above the point where the touch
    // began.
    wiper->touchMove(Vec2(50, 50), Vec2(100, 400));
    step(19);
    EXPECT_EQ(wiper->getResults().size(), 2u);
    EXPECT_FALSE(wiper->getResults().contains(list.at(0)));
    wiper->touchEnd(Vec2(100, 400));
}

TEST_F(FoamLogics, ThePaintingWipersWipeTheirCanvasAndTheirBubbles)
{
    Tool* tool = nullptr;
    auto* rays = makeLogic<Logic_2_ext>("Logic_2_ext", bean("nose", pic("target.png"), pic("brush.png")), &tool);
    ASSERT_NE(rays->getCanvas(), nullptr);
    Vec2 p(100, 200);
    // 80 units from p at -135 degrees is about (43.4, 143.4); the bubble is put 1 unit further
    // down and left. The other, 50 to the right of p, is off that ray.
    Vec2 onRay = p + Vec2(std::cos(-135.0f * 3.14159265f / 180), std::sin(-135.0f * 3.14159265f / 180)) * 80.0f;
    engine::Vector<engine::Node*> list = bubblesAt({onRay - Vec2(1, 1), p + Vec2(50, 0)});
    rays->addNode(list);
    // The caller's list is left as it was, unlike with MyLogic_2 below.
    EXPECT_EQ(list.size(), 2u);
    rays->touchDown(p);
    step(7);
    EXPECT_EQ(rays->getResults().size(), 1u);
    rays->touchEnd(p);
    EXPECT_EQ(heard, (std::vector<Heard>{{kLogicBeginEvent, tool, "nose"}, {kLogicDoneEvent, tool, "nose"}}));
    rays->clearResults();
    step(40);
    EXPECT_TRUE(smear_test::pixelsMatch(smear_test::readCanvas(rays->getCanvas()),
                                        [](int, int) { return logic_test::kTransparent; }));

    auto* diagonal = makeLogic<MyLogic_2>("MyLogic_2", bean("cheek_l", pic("target.png"), pic("brush.png")));
    // For a finger at (300, 500) the diagonal is y = x + 200: (98, 298) is on it, (150, 100) far
    // below.
    engine::Vector<engine::Node*> more = bubblesAt({Vec2(98, 298), Vec2(150, 100)});
    diagonal->addNode(more);
    // MyLogic_2 empties the list it was given.
    EXPECT_TRUE(more.empty());
    diagonal->touchDown(Vec2(300, 500));
    step(7);
    EXPECT_EQ(diagonal->getResults().size(), 1u);
    diagonal->touchEnd(Vec2(300, 500));

    auto* quick = makeLogic<MyLogic_e4>("MyLogic_e4", bean("face"));
    engine::Vector<engine::Node*> few = bubblesAt({Vec2(90, 290)});
    quick->addNode(few);
    quick->touchDown(Vec2(300, 500));
    // Seven frames are enough here, where Logic_4 has not wiped anything after 17.
    step(7);
    EXPECT_TRUE(quick->getResults().empty());
    quick->touchEnd(Vec2(300, 500));
}

TEST_F(FoamLogics, AWiperOrMakerLeftWaitingEndsWithItsLogic)
{
    Tool* tool = nullptr;
    auto* wiper = makeLogic<Logic_4>("Logic_4", bean("face"), &tool);
    engine::Vector<engine::Node*> list = bubblesAt({Vec2(90, 290)});
    wiper->addNode(list);
    wiper->touchDown(Vec2(300, 500));
    // A maker waiting for its 0.02 s timer goes too.
    Tool* makerTool = nullptr;
    auto* maker = makeLogic<Logic_3>("Logic_3", bean("face", pic("bubble.png")), &makerTool);
    rub(maker, 1);
    // Without a wait still pending, the rest of the test would prove nothing about the maker.
    ASSERT_FALSE(maker->isBubbleReady());
    for (Tool* gone : {tool, makerTool}) {
        ToolManager::getInstance()->unregisterTool(gone);
        gone->removeFromParent();
    }
    // Draining the pool lets go of autoreleased references, so the tools and their logics can
    // really be destroyed before the clock moves on.
    engine::AutoreleasePool::getInstance().drain();
    // 40 frames are more than two of Logic_4's passes, and (90, 290) is on its diagonal, so a
    // timer that outlived the logic would have removed the bubble.
    step(40);
    EXPECT_EQ(list.at(0)->getParent(), _studio);
}

} // namespace
