// Parked tools and the taken flag, driven by touches through the tool manager: a parking using effect
// keeps its tool in use between touches, touches on empty space drive it with the taken flag set, and
// touching it again (or another tool) sends it home through its after effect.

#include "Classes/Component/runtimeLibs/tool_effect/EffectTestSupport.h"

namespace effect_test {
namespace {

using engine::Vec2;

class ParkedTool : public EffectTest {
protected:
    // On the tool's normal sprite, and on nothing.
    const Vec2 kOnTool{60, 100};
    const Vec2 kEmpty{140, 220};
    // The hold that begins use (0.3 s) and a little more.
    static constexpr int kHold = 20;

    Vec2 windowCentreIn(Tool* tool) { return tool->convertToNodeSpace(Vec2(80, 120)); }

    // A tool that parks when used (UsingShadow_13) and whose after effect skips it while parked.
    Tool* parkingTool(const std::string& before)
    {
        Tool* tool = makeEffectTool("DefaultShadow_7", before, "UsingShadow_13", "AfterShadow_2", "Click_3");
        manager()->registerTool(tool);
        return tool;
    }

    void park(Tool* tool)
    {
        down(kOnTool);
        frames(kHold);
        up(kOnTool);
        frames(30);
        ASSERT_TRUE(manager()->isActive(tool));
    }
};

TEST_F(ParkedTool, StaysInUseUntilTouchedItself)
{
    Tool* tool = parkingTool("Before_4");
    park(tool);
    engine::Sprite* use = tool->getUseSprite();
    EXPECT_EQ(use->getPosition(), windowCentreIn(tool));
    EXPECT_TRUE(use->isVisible());

    // A touch on empty space takes the parked tool: its before, using and after effects get the taken
    // flag, so Before_4 sends "test" and the using and after effects leave it parked where it is.
    down(kEmpty);
    EXPECT_EQ(_testEvents, std::vector<std::string>{"false"});
    frames(kHold);
    up(kEmpty);
    frames(30);
    EXPECT_TRUE(manager()->isActive(tool));
    EXPECT_EQ(use->getPosition(), windowCentreIn(tool));

    // Touched itself, the parked use ends: the after effect, the tool no longer parked, takes it home.
    down(kOnTool);
    frames(kHold);
    EXPECT_FALSE(manager()->isActive(tool));
    up(kOnTool);
    frames(60);
    EXPECT_EQ(use->getPosition(), tool->getOriginUse());
    EXPECT_FALSE(use->isVisible());
    EXPECT_EQ(tool->getNormalSprite()->getPosition(), tool->getOriginDefault());
    EXPECT_EQ(tool->getNormalSprite()->getOpacity(), 255);
    // Only the touch on empty space took the parked tool.
    EXPECT_EQ(_testEvents.size(), 1u);
}

TEST_F(ParkedTool, TheTakenFlagKeepsBefore_3FromDimmingIt)
{
    Tool* tool = parkingTool("Before_3");
    park(tool);
    engine::Sprite* normal = tool->getNormalSprite();
    const uint8_t faded = normal->getOpacity();
    down(kEmpty);
    EXPECT_EQ(normal->getOpacity(), faded);
    up(kEmpty);
    down(kOnTool);
    EXPECT_EQ(normal->getOpacity(), 150);
    up(kOnTool);
}

TEST_F(ParkedTool, TakingAnotherToolSendsItHome)
{
    Tool* tool = parkingTool("none");
    Tool* other = makeEffectTool("Default_1", "none", "Using_1", "After_3", "Click_3");
    other->setPosition(120, 40);
    manager()->registerTool(other);
    park(tool);

    down(Vec2(120, 40));
    EXPECT_FALSE(manager()->isActive(tool));
    EXPECT_EQ(manager()->getCurrentTool(), other);
    frames(30);
    EXPECT_EQ(tool->getUseSprite()->getPosition(), tool->getOriginUse());
    EXPECT_FALSE(tool->getUseSprite()->isVisible());
    up(Vec2(120, 40));
}

TEST_F(ParkedTool, AToolParkedAgainOnEveryUseNeverGoesHomeByItself)
{
    Tool* tool = makeEffectTool("DefaultShadow_7", "none", "UsingShadow_10", "AfterShadow_5", "none");
    manager()->registerTool(tool);
    park(tool);
    // Touched itself again, UsingShadow_10 parks it again and puts the use sprite back at the centre.
    down(kOnTool);
    frames(kHold);
    EXPECT_TRUE(manager()->isActive(tool));
    EXPECT_EQ(tool->getUseSprite()->getPosition(), windowCentreIn(tool));
    up(kOnTool);
}

TEST_F(ParkedTool, ALockedToolTakesNoTouchAndRunsNoEffect)
{
    // Used and let go, After_5 locks the tool for its 0.5 s return; Click_1 makes a tap hop the use sprite.
    Tool* tool = makeEffectTool("DefaultShadow_7", "none", "Using_4", "After_5", "Click_1");
    manager()->registerTool(tool);
    down(kOnTool);
    frames(kHold);
    up(kOnTool);
    ASSERT_TRUE(tool->isActionLock());
    frames(6);
    // A tap during the return is not taken: nothing hops and the return goes on to its end.
    down(kOnTool);
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
    up(kOnTool);
    frames(24);
    EXPECT_FALSE(tool->isActionLock());
    EXPECT_EQ(tool->getUseSprite()->getPosition(), tool->getOriginUse());
    // Once home, a tap makes it hop, locked again while it hops.
    down(kOnTool);
    up(kOnTool);
    EXPECT_TRUE(tool->isActionLock());
    frames(8);
    EXPECT_GT(tool->getUseSprite()->getPositionY(), tool->getOriginUse().y + 20);
    frames(30);
    EXPECT_FALSE(tool->isActionLock());
}

} // namespace
} // namespace effect_test
