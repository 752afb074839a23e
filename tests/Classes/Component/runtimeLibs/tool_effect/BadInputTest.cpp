// Effects on tools that lack what they expect, run twice in a row, or on tools that leave the stage while
// their actions run: nothing crashes and no tool stays locked for good.

#include "Classes/Component/runtimeLibs/tool_effect/EffectCatalogue.h"
#include "Classes/Component/runtimeLibs/tool_effect/EffectTestSupport.h"

namespace effect_test {
namespace {

Catalogue allEffects()
{
    return joined({&studioUnit(), &afterUnit(), &beforeUnit(), &defaultUnit(), &usingClickUnit(), &nailUnit()});
}

std::vector<std::string> allEffectNames()
{
    std::vector<std::string> names;
    for (const CatalogueEntry& entry : allEffects()) names.push_back(entry.name);
    return names;
}

class AnyEffect : public EffectTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Runs the effect on the tool directly, as a studio or logic may, without the manager's lock check.
    void runDirectly(Tool* tool, bool taken = false)
    {
        Effect* effect = RuntimeFactory::getInstance()->createByName<Effect>(GetParam());
        ASSERT_NE(effect, nullptr);
        effect->execute(tool, taken);
    }
};

// A bare tool: no current touch, no eye masks, no marked child; the effect runs twice in a row.
TEST_P(AnyEffect, TwiceInARowOnABareToolEndsUnlocked)
{
    Tool* tool = makeEffectTool("Default_1");
    manager()->registerTool(tool);
    runDirectly(tool);
    runDirectly(tool);
    step(60);
    EXPECT_FALSE(tool->isActionLock());
    manager()->exitActive();
    step(60);
    EXPECT_FALSE(tool->isActionLock());
}

// The same through the manager, in the middle of a use with a finger down and the tool parked.
TEST_P(AnyEffect, TwiceInARowOnAParkedToolInUseEndsUnlocked)
{
    Tool* tool = makeEffectTool("DefaultShadow_7", "none", "none", "After_3");
    manager()->registerTool(tool);
    touchTool(tool, engine::Vec2(100, 150));
    manager()->enterActive(tool);
    for (bool taken : {true, false}) {
        runDirectly(tool, taken);
        runDirectly(tool, taken);
    }
    step(60);
    EXPECT_FALSE(tool->isActionLock());
}

// The tool leaves the stage three frames into the effect and is let go of entirely.
TEST_P(AnyEffect, AToolThatLeavesTheStageMidwayIsNoTrouble)
{
    for (bool cleanup : {true, false}) {
        Tool* tool = makeEffectTool("DefaultShadow_7", "none", "none", "After_3");
        manager()->registerTool(tool);
        touchTool(tool, engine::Vec2(100, 150));
        runDirectly(tool);
        step(3);
        tool->retain();
        tool->removeFromParentAndCleanup(cleanup);
        if (cleanup) {
            EXPECT_FALSE(tool->isActionLock());
        }
        manager()->unregisterTool(tool);
        tool->release();
        step(60);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, AnyEffect, ::testing::ValuesIn(allEffectNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The effects that lock their tool while they animate.
const std::vector<std::string> kLockingEffects = {
    "After_1", "After_2",       "After_5",   "After_6",           "AfterShadow_4", "Click_1",    "Click_2",
    "Click_4", "ClickShadow_3", "After_Oil", "AfterShadow_4_Ext", "Click_Oil",     "NailAfter_1"};

class LockingEffect : public EffectTest, public ::testing::WithParamInterface<std::string> {
protected:
    Tool* lockedTool()
    {
        Tool* tool = makeEffectTool("DefaultShadow_7");
        manager()->registerTool(tool);
        RuntimeFactory::getInstance()->createByName<Effect>(GetParam())->execute(tool, false);
        step(6);
        EXPECT_TRUE(tool->isActionLock());
        return tool;
    }
};

TEST_P(LockingEffect, LetsGoOfTheLockWhenItsToolLeavesTheStage)
{
    Tool* tool = lockedTool();
    tool->retain();
    tool->removeFromParent();
    EXPECT_FALSE(tool->isActionLock());
    // Back on a shelf, the tool takes effects again.
    _studio->addChild(tool);
    tool->release();
    manager()->executeEffect(tool, manager()->addClickEffect("Click_2"), manager()->getClickNames(), false);
    EXPECT_TRUE(tool->isActionLock());
    step(31);
    EXPECT_FALSE(tool->isActionLock());
}

TEST_P(LockingEffect, PausedOffTheStageItFinishesWhenBack)
{
    Tool* tool = lockedTool();
    tool->retain();
    tool->removeFromParentAndCleanup(false);
    step(60);
    EXPECT_TRUE(tool->isActionLock());
    _studio->addChild(tool);
    tool->release();
    step(60);
    EXPECT_FALSE(tool->isActionLock());
}

TEST_P(LockingEffect, HoldsTheLockWhenRunTwiceInARow)
{
    Tool* tool = lockedTool();
    RuntimeFactory::getInstance()->createByName<Effect>(GetParam())->execute(tool, false);
    // The first animation was stopped by the second, which holds the lock until its own end.
    EXPECT_TRUE(tool->isActionLock());
    step(3);
    EXPECT_TRUE(tool->isActionLock());
    step(60);
    EXPECT_FALSE(tool->isActionLock());
}

INSTANTIATE_TEST_SUITE_P(Locking, LockingEffect, ::testing::ValuesIn(kLockingEffects),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace effect_test
