// The eye-mask tool beyond the table: its masks made once, the touched half found wherever the shelf sits,
// and the return logged.

#include "Classes/Component/runtimeLibs/tool_effect/EffectTestSupport.h"

namespace effect_test {
namespace {

using engine::Vec2;

class EyeMaskTool : public EffectTest {
protected:
    Tool* eyeMaskTool(engine::Node* parent)
    {
        Tool* tool = makeEffectTool("DefaultEyeMask_1", "none", "UsingEyeMask_1", "AfterEyeMask_1", "ClickEyeMask_1");
        tool->retain();
        tool->removeFromParent();
        parent->addChild(tool);
        tool->release();
        manager()->registerTool(tool);
        return tool;
    }

    int childrenNamed(Tool* tool, const std::string& name)
    {
        int count = 0;
        for (engine::Node* child : tool->getChildren()) count += child->getName() == name ? 1 : 0;
        return count;
    }

    void useAt(Tool* tool, const Vec2& world)
    {
        touchTool(tool, world);
        runEffect(tool, Phase::Using, "UsingEyeMask_1", false);
    }
};

TEST_F(EyeMaskTool, RunTwiceTheDefaultKeepsOneMaskOfEachSide)
{
    Tool* tool = eyeMaskTool(_studio);
    runEffect(tool, Phase::Default, "DefaultEyeMask_1", false);
    EXPECT_EQ(childrenNamed(tool, "LeftEyeMask"), 1);
    EXPECT_EQ(childrenNamed(tool, "RightEyeMask"), 1);
}

TEST_F(EyeMaskTool, TheMasksLookLikeTheSelectSpriteAndTakeNoTouch)
{
    Tool* tool = eyeMaskTool(_studio);
    auto* left = tool->getChildByName<engine::Sprite*>("LeftEyeMask");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getTexture(), tool->getSelectSprite()->getTexture());
    EXPECT_EQ(left->getContentSize(), tool->getSelectSprite()->getContentSize());
    // Not in the tool's own hit test: a touch on a mask outside the normal sprite misses the tool.
    left->setPosition(-30, 20);
    tool_test::TestTouch touch(tool->convertToWorldSpace(Vec2(-30, 20)));
    EXPECT_FALSE(tool->isTouchTool(touch.get()));
}

// The shelf page is offset on the screen: the touched half is found in one space all the same.
TEST_F(EyeMaskTool, TakesTheTouchedHalfOnAShelfAwayFromTheScreenOrigin)
{
    engine::Node* page = engine::Node::create();
    page->setPosition(30, 0);
    _studio->addChild(page);
    Tool* tool = eyeMaskTool(page);
    // The tool spans world x 70 to 110.
    useAt(tool, Vec2(80, 100));
    EXPECT_EQ(tool->getName(), "LeftEyeMask");
    runEffect(tool, Phase::After, "AfterEyeMask_1", false);
    step(30);
    useAt(tool, Vec2(100, 100));
    EXPECT_EQ(tool->getName(), "RightEyeMask");
}

TEST_F(EyeMaskTool, CarriesBothMasksInTurnAndLogsTheReturn)
{
    Tool* tool = eyeMaskTool(_studio);
    engine::Node* left = tool->getChildByName("LeftEyeMask");
    engine::Node* right = tool->getChildByName("RightEyeMask");
    useAt(tool, Vec2(50, 100));
    EXPECT_EQ(left->getOpacity(), 0);
    runEffect(tool, Phase::After, "AfterEyeMask_1", false);
    EXPECT_TRUE(_log.contains("use sprite pos is 10.000000"));
    step(30);
    EXPECT_EQ(left->getOpacity(), 255);
    useAt(tool, Vec2(70, 100));
    EXPECT_EQ(right->getOpacity(), 0);
    EXPECT_EQ(left->getOpacity(), 255);
    EXPECT_EQ(tool->getUseSprite()->getOpacity(), 255);
}

} // namespace
} // namespace effect_test
