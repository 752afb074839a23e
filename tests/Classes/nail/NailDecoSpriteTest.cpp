// A sticker or decoration on a nail: grabbing asks its nail to bring it to the front, letting go asks
// for its deletion only when it overlaps its active rectangle (in its own layer's space) nowhere, the
// nail's pinch limits, one decoration held at a time, and a held sprite taken off the stage letting go.
#include "nail/NailDecoSprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/nail/NailTestStage.h"

namespace {

using engine::Rect;
using engine::Vec2;

const char* const kPicture = "content/Nail/hint/bling.png";

// A 48 x 48 sticker at (50, 50) in a layer at (200, 300) scaled 2, active over (0, 0, 100, 100) of the
// layer: its box in the layer is 26..74, on the screen 252..348 x 352..448.
class NailDecoSpriteTest : public nail_test::NailTest {
protected:
    void SetUp() override
    {
        NailTest::SetUp();
        if (IsSkipped()) return;
        DecoSprite::isHasDecoSelect = false;
        layer = engine::Node::create();
        layer->setPosition(Vec2(200, 300));
        layer->setScale(2.0f);
        scene()->addChild(layer);
        sticker = make(Vec2(50, 50));
        step();
    }
    void TearDown() override
    {
        DecoSprite::isHasDecoSelect = false;
        NailTest::TearDown();
    }
    NailDecoSprite* make(const Vec2& at)
    {
        NailDecoSprite* sprite = NailDecoSprite::create(kPicture);
        sprite->setactiveRect(Rect(0, 0, 100, 100));
        sprite->deleteCallback = [this](engine::Ref* sender) { deleted.push_back(sender); };
        sprite->reorderCallback = [this](engine::Ref* sender) { reordered.push_back(sender); };
        sprite->setMaxScale(2.0f);
        sprite->setMinScale(0.5f);
        sprite->setTouchEnable(true);
        sprite->setPosition(at);
        layer->addChild(sprite);
        return sprite;
    }
    void down(int id, const Vec2& p) { stage().touchDown(id, stage().designToScreen(p)); }
    void move(int id, const Vec2& p) { stage().touchMove(id, stage().designToScreen(p)); }
    void up(int id, const Vec2& p) { stage().touchUp(id, stage().designToScreen(p)); }

    engine::Node* layer = nullptr;
    NailDecoSprite* sticker = nullptr;
    std::vector<engine::Ref*> deleted;
    std::vector<engine::Ref*> reordered;
};

TEST_F(NailDecoSpriteTest, GrabbingAsksTheNailToBringItToTheFront)
{
    EXPECT_EQ(sticker->getImagePath(), kPicture);
    down(1, Vec2(300, 400));
    EXPECT_TRUE(DecoSprite::isHasDecoSelect);
    EXPECT_EQ(reordered, std::vector<engine::Ref*>{sticker});
    EXPECT_TRUE(sticker->getGhost()->isVisible());
    up(1, Vec2(300, 400));
    EXPECT_FALSE(DecoSprite::isHasDecoSelect);
    EXPECT_TRUE(deleted.empty());
}

TEST_F(NailDecoSpriteTest, LetGoItIsDeletedOnlyWhenItOverlapsItsRectangleNowhere)
{
    // Grabbed at its middle the anchor stays; a drag adds the finger's screen movement to its position.
    const struct {
        float drag;
        bool deleted;
    } cases[] = {{74.0f, false}, {76.0f, true}, {-74.0f, false}, {-76.0f, true}};
    for (const auto& c : cases) {
        deleted.clear();
        sticker->setPosition(Vec2(50, 50));
        down(1, Vec2(300, 400));
        move(1, Vec2(300 + c.drag, 400));
        up(1, Vec2(300 + c.drag, 400));
        EXPECT_EQ(sticker->getPosition(), Vec2(50 + c.drag, 50)) << c.drag;
        EXPECT_EQ(deleted.size(), c.deleted ? 1u : 0u) << c.drag << ": box " << sticker->getBoundingBox().origin.x;
    }
}

TEST_F(NailDecoSpriteTest, ThePinchStaysWithinTheNailsLimits)
{
    const struct {
        float spread;
        float scale;
    } cases[] = {{300.0f, 2.0f}, {150.0f, 1.5f}, {40.0f, 0.5f}};
    for (const auto& c : cases) {
        sticker->setScale(1.0f);
        down(1, Vec2(300, 400));
        down(2, Vec2(400, 400));
        move(2, Vec2(300 + c.spread, 400));
        EXPECT_FLOAT_EQ(sticker->getScale(), c.scale) << c.spread;
        up(2, Vec2(300 + c.spread, 400));
        up(1, Vec2(300, 400));
    }
}

TEST_F(NailDecoSpriteTest, OnlyOneDecorationIsHeldAtATime)
{
    NailDecoSprite* other = make(Vec2(10, 90));
    auto* plain = DecoSprite::create(kPicture);
    plain->setPosition(Vec2(500, 100));
    scene()->addChild(plain);
    plain->setTouchEnable(true);
    step();

    down(1, Vec2(300, 400));
    down(2, layer->convertToWorldSpace(Vec2(10, 90)));
    down(3, Vec2(500, 100));
    EXPECT_EQ(reordered, std::vector<engine::Ref*>{sticker}) << "the second finger joins the held one";
    EXPECT_EQ(sticker->getHeldTouchCount(), 2u);
    EXPECT_EQ(other->getHeldTouchCount(), 0u);
    EXPECT_EQ(plain->getHeldTouchCount(), 0u);
}

TEST_F(NailDecoSpriteTest, AHeldStickerTakenOffTheStageLetsGo)
{
    down(1, Vec2(300, 400));
    ASSERT_TRUE(DecoSprite::isHasDecoSelect);
    sticker->removeFromParent();
    EXPECT_FALSE(DecoSprite::isHasDecoSelect);
    NailDecoSprite* next = make(Vec2(50, 50));
    step();
    down(2, Vec2(300, 400));
    EXPECT_EQ(next->getHeldTouchCount(), 1u);
}

} // namespace
