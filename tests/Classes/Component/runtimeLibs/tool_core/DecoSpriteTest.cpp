/*
 * Drives decorations with simulated fingers and checks dragging, pinching, twisting and what
 * happens on release. Touches given in design coordinates pass through the stage to the sprite,
 * whose position, scale, ghost and held touch count are then read back. A static flag shared by
 * all decorations lets one be held at a time, so the fixture clears it before and after each test.
 * A drop outside the active rectangle reaches the delete callback, which here just records the
 * sender.
 */
#include "Component/runtimeLibs/tool_core/DecoSprite.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Classes/Component/runtimeLibs/tool_core/ToolTestSupport.h"

using engine::Rect;
using engine::Vec2;

namespace {

// A 40 x 40 decoration centred at (80, 120) (box 60..100 x 100..140), active over the whole screen.
class Decoration : public tool_test::ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        // A skip in the base SetUp does not end this function by itself, so it returns before
        // using a stage that may not be there.
        if (IsSkipped()) return;
        DecoSprite::isHasDecoSelect = false;
        deco = make(Vec2(80, 120));
    }
    void TearDown() override
    {
        DecoSprite::isHasDecoSelect = false;
        ToolTest::TearDown();
    }
    // The studio node owns the sprite, and the returned pointer is borrowed. The callback records
    // the sender without removing it, so a test can go on using a decoration that was reported.
    DecoSprite* make(const Vec2& at)
    {
        DecoSprite* sprite = DecoSprite::create(picture("normal"));
        sprite->setPosition(at);
        sprite->setactiveRect(Rect(0, 0, 160, 240));
        sprite->m_deleteCallback = [this](engine::Ref* sender) { deleted.push_back(sender); };
        _studio->addChild(sprite, 70);
        sprite->setTouchEnable(true);
        return sprite;
    }
    void fingerDown(int id, const Vec2& p) { stage().touchDown(id, stage().designToScreen(p)); }
    void fingerMove(int id, const Vec2& p) { stage().touchMove(id, stage().designToScreen(p)); }
    void fingerUp(int id, const Vec2& p) { stage().touchUp(id, stage().designToScreen(p)); }
    void fingerCancel(int id, const Vec2& p) { stage().touchCancel(id, stage().designToScreen(p)); }
    // Follows the middle of the 40 x 40 picture, because getPosition alone changes whenever a
    // touch moves the anchor.
    Vec2 centre(DecoSprite* sprite) const { return sprite->convertToWorldSpace(Vec2(20, 20)); }

    DecoSprite* deco = nullptr;
    std::vector<engine::Ref*> deleted;
};

TEST_F(Decoration, OneFingerDragsItAndTheGhostShowsWhileHeld)
{
    EXPECT_EQ(deco->getFileName(), picture("normal"));
    engine::Sprite* ghost = deco->getGhost();
    EXPECT_EQ(ghost->getParent(), deco);
    EXPECT_EQ(ghost->getOpacity(), 60);
    EXPECT_FLOAT_EQ(ghost->getGlobalZOrder(), 1.0f);
    EXPECT_EQ(ghost->getPosition(), Vec2(20, 20));
    EXPECT_FALSE(ghost->isVisible());

    // The finger lands 10 units in from the box corner (60, 100) on both axes, and 10 / 40 gives
    // the anchor 0.25.
    fingerDown(1, Vec2(70, 110));
    EXPECT_TRUE(DecoSprite::isHasDecoSelect);
    EXPECT_TRUE(ghost->isVisible());
    // The anchor moved under the finger, the sprite did not.
    EXPECT_EQ(deco->getAnchorPoint(), Vec2(0.25f, 0.25f));
    EXPECT_EQ(centre(deco), Vec2(80, 120));
    // The finger moves by (20, -10), and the centre goes the same way from (80, 120) to (100,
    // 110).
    fingerMove(1, Vec2(90, 100));
    EXPECT_EQ(centre(deco), Vec2(100, 110));
    fingerUp(1, Vec2(90, 100));
    EXPECT_FALSE(DecoSprite::isHasDecoSelect);
    EXPECT_FALSE(ghost->isVisible());
    EXPECT_TRUE(deleted.empty());
}

TEST_F(Decoration, OnlyOneIsHeldAtATime)
{
    DecoSprite* other = make(Vec2(40, 40));
    fingerDown(1, Vec2(80, 120));
    // The second finger on the other decoration: the held one takes it, the other stays free.
    fingerDown(2, Vec2(40, 40));
    EXPECT_EQ(other->getHeldTouchCount(), 0u);
    EXPECT_EQ(deco->getHeldTouchCount(), 2u);
    fingerUp(2, Vec2(40, 40));
    fingerUp(1, Vec2(80, 120));
    // With both fingers lifted the shared flag is free again, so the same spot now takes the other
    // decoration.
    fingerDown(3, Vec2(40, 40));
    EXPECT_EQ(other->getHeldTouchCount(), 1u);
    fingerUp(3, Vec2(40, 40));
}

TEST_F(Decoration, TwoFingersPinchWithinBoundsAndTwist)
{
    deco->setScale(1.5f);
    fingerDown(1, Vec2(80, 120));
    // A scale above the pinch limit stays as it is until two fingers move.
    EXPECT_FLOAT_EQ(deco->getScale(), 1.5f);
    fingerDown(2, Vec2(120, 120));
    struct Case {
        Vec2 second;
        float scale;
    };
    // Scale is the starting 1.5 times the new distance over the starting distance of 40. A
    // distance of 20 gives 0.75; 220 would give 8.25 and is held at 1.2; 2 would give 0.075 and is
    // held at 0.3; 30 gives 1.125. Since the start is the reference, a limit reached earlier does
    // not distort later moves.
    for (const Case& c : {Case{Vec2(100, 120), 0.75f}, Case{Vec2(300, 120), 1.2f}, Case{Vec2(82, 120), 0.3f},
                          Case{Vec2(110, 120), 1.125f}}) {
        fingerMove(2, c.second);
        EXPECT_FLOAT_EQ(deco->getScale(), c.scale);
    }
    // A quarter turn counter-clockwise of the line between the fingers: -90 degrees (the engine turns clockwise).
    fingerMove(2, Vec2(80, 150));
    EXPECT_NEAR(deco->getRotation(), -90.0f, 0.01f);
    EXPECT_FLOAT_EQ(deco->getScale(), 1.125f);

    // A third finger is not taken; lifting one of two goes back to dragging.
    fingerDown(3, Vec2(10, 10));
    EXPECT_EQ(deco->getHeldTouchCount(), 2u);
    fingerUp(2, Vec2(80, 150));
    const Vec2 before = deco->getPosition();
    // The remaining finger drags from where it rests, so the move of (5, 5) shifts the position by
    // just that, without a jump.
    fingerMove(1, Vec2(85, 125));
    EXPECT_EQ(deco->getPosition(), before + Vec2(5, 5));
    fingerUp(1, Vec2(85, 125));
    fingerUp(3, Vec2(10, 10));
}

TEST_F(Decoration, DroppedOutsideItsActiveRectangleItReportsItself)
{
    deco->setactiveRect(Rect(0, 0, 50, 50));
    fingerDown(1, Vec2(80, 120));
    fingerMove(1, Vec2(80, 80));
    fingerUp(1, Vec2(80, 80));
    // Its box (60..100 x 60..100) misses the rectangle.
    EXPECT_EQ(deleted, (std::vector<engine::Ref*>{deco}));
    // The sprite is still there to be dragged again. Its new box starts exactly at (50, 50), the
    // far corner of the rectangle, and shared edges count as touching, so no second report comes.
    fingerDown(1, Vec2(80, 80));
    fingerMove(1, Vec2(70, 70));
    fingerUp(1, Vec2(70, 70));
    // Touching it (50..90 x 50..90) by its corner is enough.
    EXPECT_EQ(deleted.size(), 1u);
}

TEST_F(Decoration, BeforeAnActiveRectangleIsSetOnlyTheOriginCounts)
{
    // An empty Rect has no size and lies at (0, 0), which the box 60..100 x 100..140 does not
    // reach; even a tap without movement then reports the decoration.
    deco->setactiveRect(Rect());
    fingerDown(1, Vec2(80, 120));
    fingerUp(1, Vec2(80, 120));
    EXPECT_EQ(deleted.size(), 1u);
}

TEST_F(Decoration, ACancelledTouchReleasesItButLeavesTheGhost)
{
    // The box lies outside this rectangle, so a normal release would report it. The empty list
    // shows that a cancel skips the drop check.
    deco->setactiveRect(Rect(0, 0, 10, 10));
    fingerDown(1, Vec2(80, 120));
    fingerCancel(1, Vec2(80, 120));
    EXPECT_FALSE(DecoSprite::isHasDecoSelect);
    EXPECT_TRUE(deco->getGhost()->isVisible());
    EXPECT_TRUE(deleted.empty());
    // A complete touch afterwards hides the ghost again.
    fingerDown(1, Vec2(80, 120));
    fingerUp(1, Vec2(80, 120));
    EXPECT_FALSE(deco->getGhost()->isVisible());
}

TEST_F(Decoration, UnderAHiddenAncestorItCannotBeTaken)
{
    // The decoration's own visible flag stays set; the hidden parent alone must keep the touch
    // away.
    _studio->setVisible(false);
    fingerDown(1, Vec2(80, 120));
    EXPECT_FALSE(DecoSprite::isHasDecoSelect);
    EXPECT_EQ(deco->getHeldTouchCount(), 0u);
    fingerUp(1, Vec2(80, 120));
}

TEST_F(Decoration, AHeldDecorationTakenOffTheStageLetsGo)
{
    DecoSprite* other = make(Vec2(40, 40));
    fingerDown(1, Vec2(80, 120));
    ASSERT_TRUE(DecoSprite::isHasDecoSelect);
    // If the flag stayed set here, no other decoration could be taken any more. Nothing reads deco
    // afterwards, as the parent may have held its last reference.
    deco->removeFromParent();
    EXPECT_FALSE(DecoSprite::isHasDecoSelect);
    fingerUp(1, Vec2(80, 120));
    fingerDown(2, Vec2(40, 40));
    EXPECT_EQ(other->getHeldTouchCount(), 1u);
    fingerUp(2, Vec2(40, 40));
}

TEST_F(Decoration, TheViewRectangleCarriesTheAncestorsScaleAndMirroring)
{
    engine::Node* holder = engine::Node::create();
    holder->setScale(2.0f);
    _studio->addChild(holder);
    DecoSprite* sprite = DecoSprite::create(picture("normal"));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(Vec2(10, 10));
    sprite->setScaleX(-0.5f);
    holder->addChild(sprite);
    const Rect view = sprite->getViewRect();
    // The left bottom corner (10, 10) doubles to (20, 20). The width is 40 * -0.5 * 2 = -40, so
    // the box extends to the left from 20 and its origin moves to -20, while the size stays
    // positive. The height is 40 * 2 = 80.
    EXPECT_EQ(view.origin, Vec2(20 - 40, 20));
    EXPECT_EQ(view.size, engine::Size(40, 80));
}

} // namespace
