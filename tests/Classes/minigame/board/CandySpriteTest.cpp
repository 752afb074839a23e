// A candy's frames and glows by its display mode, and the bent path of a collected candy.

#include <gtest/gtest.h>

#include <cmath>

#include "Classes/minigame/board/BoardTestStage.h"
#include "engine/actions/BezierTo.h"
#include "engine/scene/SpriteFrameCache.h"
#include "minigame/BezierParabolaTo.h"

namespace {

using board_test::BoardTest;

// Checks what a candy shows for its colour and display mode, where a new candy's colour comes
// from, and the curve a collected candy flies along. The fixture adds the candy sheet to the board
// tests' stage but opens no board, so the candies are made on their own. Time moves in two ways:
// the glow test puts its candy on the scene and runs frames, while the path test steps the action
// by hand.
class Candy : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked again
        // here.
        if (IsSkipped()) return;
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("candy.plist"));
    }
    static bool shows(CandySprite* candy, const std::string& frame)
    {
        return candy->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    // Counts every direct child that is a sprite, so a candy given another sprite child would
    // break the counts below.
    static std::vector<engine::Sprite*> glows(CandySprite* candy)
    {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : candy->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) found.push_back(sprite);
        }
        return found;
    }
};

TEST_F(Candy, EachModeShowsItsFrameAndAGlowOfItsColour)
{
    struct Case {
        int colour;
        DisplayMode mode;
        const char* frame;
        // The colour itself for plain and striped candies; a bomb answers 10 whatever colour it
        // was made with.
        int index;
        engine::Color3B glow;
    };
    // Frame names count colours from 1, so colour 2 shows candy_3, with n, h or v for the mode.
    // The plain case leaves its glow empty because the loop moves on before comparing it.
    const Case cases[] = {
        {2, DISPLAY_MODE_NORMAL, "candy_3n.png", 2, {}},
        {2, DISPLAY_MODE_HORIZONTAL, "candy_3h.png", 2, {255, 61, 187}},
        {5, DISPLAY_MODE_VERTICAL, "candy_6v.png", 5, {255, 54, 84}},
        {0, DISPLAY_MODE_BOMB, "candy_five.png", 10, engine::Color3B::WHITE},
    };
    for (const Case& c : cases) {
        CandySprite* candy = CandySprite::createWithColour(3, 4, c.colour);
        ASSERT_NE(nullptr, candy);
        candy->setDisplayMode(c.mode);
        EXPECT_TRUE(shows(candy, c.frame)) << c.frame;
        EXPECT_EQ(c.index, candy->getImgIndex()) << c.frame;
        EXPECT_EQ(3, candy->getRow());
        EXPECT_EQ(4, candy->getCol());
        const std::vector<engine::Sprite*> lights = glows(candy);
        if (c.mode == DISPLAY_MODE_NORMAL) {
            EXPECT_TRUE(lights.empty());
            continue;
        }
        ASSERT_EQ(1u, lights.size()) << c.frame;
        // A negative order draws the glow before the candy's own frame, and so behind it.
        EXPECT_EQ(-1, lights[0]->getLocalZOrder());
        EXPECT_EQ(engine::Vec2(candy->getContentSize().width / 2, candy->getContentSize().height / 2),
                  lights[0]->getPosition())
            << "centred behind the candy";
        EXPECT_EQ(c.glow.r, lights[0]->getColor().r) << c.frame;
        EXPECT_EQ(c.glow.g, lights[0]->getColor().g) << c.frame;
        EXPECT_EQ(c.glow.b, lights[0]->getColor().b) << c.frame;
    }
}

TEST_F(Candy, ACandyReMadeTwiceCarriesTwoGlows)
{
    CandySprite* candy = CandySprite::createWithColour(0, 0, 1);
    candy->setDisplayMode(DISPLAY_MODE_HORIZONTAL);
    // The second mode replaces the frame but adds its glow beside the first one.
    candy->setDisplayMode(DISPLAY_MODE_VERTICAL);
    EXPECT_TRUE(shows(candy, "candy_2v.png"));
    EXPECT_EQ(2u, glows(candy).size());
}

TEST_F(Candy, TheGlowOfASpecialCandyPulsesEverySecond)
{
    CandySprite* candy = CandySprite::createWithColour(0, 0, 3);
    candy->setDisplayMode(DISPLAY_MODE_VERTICAL);
    // The pulse only advances with the frames while the candy is on the running scene.
    scene()->addChild(candy);
    ASSERT_EQ(1u, glows(candy).size());
    engine::Sprite* glow = glows(candy)[0];
    // Down to 60 over half a second, up again over the next, and again.
    for (int second = 0; second < 2; ++second) {
        // 30 frames are half a second. The opacity moves 195 in that time, 6.5 a frame, so the
        // tolerance of 12 allows a drift of just under two frames.
        step(30);
        EXPECT_NEAR(60, glow->getOpacity(), 12) << second;
        step(30);
        EXPECT_NEAR(255, glow->getOpacity(), 12) << second;
    }
    candy->removeFromParent();
}

TEST_F(Candy, NewCandiesTakeTheQueuedColoursThenRandomOnes)
{
    CandySprite::queueNextColours({4, 1});
    EXPECT_EQ(4, CandySprite::create(0, 0)->getImgIndex());
    EXPECT_EQ(1, CandySprite::create(0, 1)->getImgIndex());
    engine::seedRandom48(3);
    const int expected = static_cast<int>(engine::random48() % 6);
    // Seeding again rewinds the generator, so the candy must get the draw just taken. This holds
    // only while create uses the first draw for the colour, and once both queued colours are used
    // up.
    engine::seedRandom48(3);
    EXPECT_EQ(expected, CandySprite::create(0, 2)->getImgIndex());
    EXPECT_EQ(70.0f, CandySprite::getContentWidth());
}

TEST_F(Candy, TheFlyingPathSwingsLeftOfItsStart)
{
    // cos 60 degrees with the short pi: each control point lies left by half its height plus 20.
    engine::Node* node = engine::Node::create();
    node->setPosition(engine::Vec2(300, 100));
    engine::BezierTo* path = BezierParabolaTo::create(0.6f, engine::Vec2(300, 100), engine::Vec2(200, 900), 20, 60);
    ASSERT_NE(nullptr, path);
    EXPECT_FLOAT_EQ(0.6f, path->getDuration());
    node->runAction(path);
    path->step(0);
    // 0.3 of 0.6 seconds puts the path exactly at its middle, where the formula below applies.
    path->step(0.3f);
    // Half way along a cubic: (p0 + 3 p1 + 3 p2 + p3) / 8 with p1 = (300 - 150 - 20, 300), p2 = (300 - 350 - 20, 700).
    const double c = std::cos(60 * 3.1415926 / 180);
    const double x1 = 300 - c * 300 - 20, x2 = 300 - c * 700 - 20;
    // With c = 0.5, x1 is 130 and x2 is -70, so x is (300 + 390 - 210 + 200) / 8 = 85, well left
    // of the straight line's 250. The height is 4000 / 8 = 500.
    EXPECT_NEAR((300 + 3 * x1 + 3 * x2 + 200) / 8, node->getPosition().x, 0.05);
    EXPECT_NEAR((100 + 3 * 300 + 3 * 700 + 900) / 8.0, node->getPosition().y, 0.05);
    node->stopAllActions();
}

} // namespace
