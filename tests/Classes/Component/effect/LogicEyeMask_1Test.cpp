/*
 * Drives the eye mask logic with real tools and touches on a head whose two cheek bones serve as
 * the eyes. The first logic set up reads the bone names and makes one tap zone for each eye, kept
 * in static members that later instances share. A move that starts over a bare eye lays the tool's
 * mask on that eye's skin, and a tap in the zone takes it off again; both send kLogicDoneEvent,
 * which the fixture collects in heard. Because the zones and names are static, tests that need a
 * new set-up first destroy the tool that owns them.
 */
#include "Component/effect/LogicEyeMask_1.h"

#include <gtest/gtest.h>

#include "Classes/Component/runtimeLibs/tool_effect/LogicTestSupport.h"
#include "editor/armature/Skin.h"

namespace {

using engine::Rect;
using engine::Vec2;
using logic_test::Heard;

// The eyes are "cheek_l" at (40, 100) and "cheek_r" at (80, 100) (set-up scale 2).
const Vec2 kLeftEye(40, 100);
const Vec2 kRightEye(80, 100);

// An eye counts as bare while its skin has opacity 0 and as masked at 255, and the tests read the
// state from there.
class EyeMaskLogic : public logic_test::LogicTest {
protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        // GTEST_SKIP in the base leaves only the base's SetUp, so the skip is checked again before
        // the bones are used.
        if (IsSkipped()) return;
        for (const char* eye : {"cheek_l", "cheek_r"}) skin(eye)->setOpacity(0);
    }
    engine::armature::Skin* skin(const std::string& eye) const
    {
        return dynamic_cast<engine::armature::Skin*>(bone(eye)->getDisplayRenderNode());
    }
    // The side is given as the tool's name, set after the logic is built. Laying a mask copies
    // that name to the skin, which is how a test tells whose mask is on an eye.
    LogicEyeMask_1* maskTool(const std::string& side, Tool** tool, const std::string& boneName = "{cheek_l,cheek_r}")
    {
        auto* logic = makeLogic<LogicEyeMask_1>("LogicEyeMask_1", bean(boneName), tool);
        (*tool)->setName(side);
        return logic;
    }
    // The zones are recognised by their z-order alone, so this number has to match the one the
    // logic gives them.
    int tapZones() const
    {
        int count = 0;
        for (engine::Node* child : ToolManager::getInstance()->getChildren()) count += child->getLocalZOrder() == 65534;
        return count;
    }
    // Takes design coordinates. Both events use touch id 7, so the second ends the touch the first
    // began, and two different points make a touch that slides before it lifts.
    void tapAt(const Vec2& down, const Vec2& up)
    {
        stage().touchDown(7, stage().designToScreen(down));
        step();
        stage().touchUp(7, stage().designToScreen(up));
        step();
    }
};

TEST_F(EyeMaskLogic, TheFirstSetUpMakesTheZonesForEveryInstance)
{
    Tool* tool = nullptr;
    auto* logic = maskTool("LeftEyeMask", &tool);
    EXPECT_EQ(LogicEyeMask_1::_leftBoneName, "cheek_l");
    EXPECT_EQ(LogicEyeMask_1::_rightBoneName, "cheek_r");
    // Each zone is centred on its eye and takes its own size: 8 wide around x 40 starts at 36, and
    // 16 wide around x 80 starts at 72.
    EXPECT_EQ(LogicEyeMask_1::_leftBoundingBox, Rect(36, 96, 8, 8));
    EXPECT_EQ(LogicEyeMask_1::_rightBoundingBox, Rect(72, 92, 16, 16));
    EXPECT_EQ(tapZones(), 2);
    EXPECT_EQ(logic->isInRect(kLeftEye), "cheek_l");
    // This point is 7 away from the centre on both axes, inside the 16 x 16 zone but outside one
    // of the left eye's size.
    EXPECT_EQ(logic->isInRect(Vec2(87, 107)), "cheek_r");
    EXPECT_EQ(logic->isInRect(Vec2(10, 10)), "no_rect");

    Tool* other = nullptr;
    maskTool("RightEyeMask", &other, "{face,nose}");
    // The names given to the second tool are ignored, since the zones already exist: the first
    // set-up decides for all.
    EXPECT_EQ(LogicEyeMask_1::_leftBoneName, "cheek_l");
    EXPECT_EQ(tapZones(), 2);
}

TEST_F(EyeMaskLogic, CarryingAMaskOverABareEyeLaysIt)
{
    Tool* tool = nullptr;
    auto* logic = maskTool("LeftEyeMask", &tool);
    // The point a move starts from is what counts: this one ends on the eye but starts at (10,
    // 10), so nothing is laid.
    logic->touchMove(Vec2(10, 10), kRightEye);
    EXPECT_TRUE(heard.empty());

    // The left mask goes on the right eye.
    logic->touchMove(kRightEye, kRightEye + Vec2(1, 0));
    EXPECT_EQ(skin("cheek_r")->getOpacity(), 255);
    EXPECT_EQ(skin("cheek_r")->getName(), "LeftEyeMask");
    EXPECT_EQ(skin("cheek_r")->getTexture(), tool->getUseSprite()->getTexture());
    // The mask in hand turns transparent as the one on the eye appears, so the child sees a single
    // mask.
    EXPECT_EQ(tool->getUseSprite()->getOpacity(), 0);
    // _rightTool stands for the eye and not for the mask: it holds the tool named "LeftEyeMask"
    // here.
    EXPECT_EQ(LogicEyeMask_1::_rightTool, tool);
    EXPECT_EQ(heard, (std::vector<Heard>{{kLogicDoneEvent, tool, "cheek_r"}}));

    // A masked eye takes no second mask.
    Tool* other = nullptr;
    auto* second = maskTool("RightEyeMask", &other);
    second->touchMove(kRightEye, kRightEye);
    EXPECT_EQ(skin("cheek_r")->getName(), "LeftEyeMask");
    EXPECT_EQ(other->getUseSprite()->getOpacity(), 255);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(EyeMaskLogic, ATapThatBeginsAndEndsInTheZoneTakesTheMaskOff)
{
    Tool* left = nullptr;
    auto* leftLogic = maskTool("LeftEyeMask", &left);
    Tool* right = nullptr;
    auto* rightLogic = maskTool("RightEyeMask", &right);
    leftLogic->touchMove(kRightEye, kRightEye);
    rightLogic->touchMove(kLeftEye, kLeftEye);
    heard.clear();

    // The touch begins on the eye and lifts far outside the zone, so the mask stays on.
    tapAt(kRightEye, Vec2(150, 230));
    EXPECT_EQ(skin("cheek_r")->getOpacity(), 255);
    EXPECT_TRUE(heard.empty());

    // Only the logic of the tool whose mask lies there answers.
    left->setName("");
    tapAt(kRightEye, kRightEye + Vec2(2, 2));
    EXPECT_EQ(skin("cheek_r")->getOpacity(), 0);
    // The name was blanked before the tap, so finding it here shows that taking the mask off gives
    // the tool its name back.
    EXPECT_EQ(left->getName(), "LeftEyeMask");
    EXPECT_EQ(left->getUseSprite()->getOpacity(), 255);
    // The sprite is a child of the tool, so the eye's world point is converted to the tool's space
    // before comparing.
    EXPECT_EQ(left->getUseSprite()->getPosition(), left->convertToNodeSpace(kRightEye));
    EXPECT_EQ(skin("cheek_l")->getOpacity(), 255);
    EXPECT_EQ(heard, (std::vector<Heard>{{kLogicDoneEvent, left, "cheek_r"}}));
    EXPECT_TRUE(logged("无效果"));

    // A bare eye answers nothing.
    tapAt(kRightEye, kRightEye);
    EXPECT_EQ(heard.size(), 1u);
}

// With the studio's own after effect, a mask tapped off an eye goes back down to its shelf and fades there.
TEST_F(EyeMaskLogic, AMaskTappedOffGoesBackToItsShelf)
{
    // Built with makeTool directly because this test needs a named after effect, which maskTool
    // does not take.
    Tool* left = makeTool("LogicEyeMask_1", bean("{cheek_l,cheek_r}"), Vec2(140, 200), "AfterEyeMask_1");
    left->setName("LeftEyeMask");
    auto* logic = logicOf<LogicEyeMask_1>(left);
    ASSERT_NE(logic, nullptr);
    logic->touchMove(kRightEye, kRightEye);
    ASSERT_EQ(skin("cheek_r")->getOpacity(), 255);

    tapAt(kRightEye, kRightEye + Vec2(2, 2));
    ASSERT_EQ(skin("cheek_r")->getOpacity(), 0) << "the mask is off the eye";
    // Gives the after effect time to carry the mask back before its end state is checked.
    step(30);
    EXPECT_EQ(left->getUseSprite()->getPosition(), left->getOriginUse()) << "back where the child took it";
    EXPECT_EQ(left->getUseSprite()->getOpacity(), 0) << "the mask in hand is put away";
}

TEST_F(EyeMaskLogic, ALogicTakesItsListenerItsZonesAndItsToolWithIt)
{
    Tool* tool = nullptr;
    auto* logic = maskTool("LeftEyeMask", &tool);
    logic->touchMove(kLeftEye, kLeftEye);
    ASSERT_EQ(LogicEyeMask_1::_leftTool, tool);
    heard.clear();
    // The manager, the parent and the pool each let go of the tool, so that the logic is really
    // destroyed before the checks.
    ToolManager::getInstance()->unregisterTool(tool);
    tool->removeFromParent();
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(tapZones(), 0);
    EXPECT_TRUE(LogicEyeMask_1::_leftBoneName.empty());
    EXPECT_EQ(LogicEyeMask_1::_leftTool, nullptr);
    LogicData data(nullptr, "cheek_l");
    // Sent by hand because the zones are gone and a tap could no longer raise it. A listener left
    // behind would be called on a destroyed logic.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(LogicEyeMask_1::kMaskClickEvent, &data);
    tapAt(kLeftEye, kLeftEye);
    EXPECT_TRUE(heard.empty());

    // The next set-up makes new zones.
    Tool* next = nullptr;
    maskTool("LeftEyeMask", &next);
    EXPECT_EQ(LogicEyeMask_1::_leftBoneName, "cheek_l");
    EXPECT_EQ(tapZones(), 2);
}

TEST_F(EyeMaskLogic, ANameListTooShortOrMissingGivesOnlyTheZonesItHas)
{
    Tool* tool = nullptr;
    auto* one = maskTool("LeftEyeMask", &tool, "{cheek_l}");
    EXPECT_EQ(LogicEyeMask_1::_leftBoneName, "cheek_l");
    EXPECT_TRUE(LogicEyeMask_1::_rightBoneName.empty());
    EXPECT_EQ(one->isInRect(kRightEye), "no_rect");
    // Clears the static names and zones, so the next tool starts a set-up of its own.
    ToolManager::getInstance()->unregisterTool(tool);
    tool->removeFromParent();
    engine::AutoreleasePool::getInstance().drain();

    Tool* plain = nullptr;
    // Without braces the text is not read as a list, so no eye gets a zone and the move below does
    // nothing.
    auto* none = maskTool("LeftEyeMask", &plain, "cheek_l");
    EXPECT_TRUE(LogicEyeMask_1::_leftBoneName.empty());
    none->touchMove(kLeftEye, kLeftEye);
    EXPECT_TRUE(heard.empty());

    Tool* missing = nullptr;
    auto* ghost = maskTool("LeftEyeMask", &missing, "{no_such_bone,cheek_r}");
    // A missing bone must give no zone at all: an empty rectangle left at the origin could claim
    // this point.
    EXPECT_EQ(ghost->isInRect(Vec2(0, 0)), "no_rect");
    EXPECT_EQ(ghost->isInRect(kRightEye), "cheek_r");
}

} // namespace
