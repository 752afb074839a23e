/*
 * Exercises logics that react when moves pass over zones, which are rectangles in world space
 * taken from bone displays at set-up and stored by bone name. A touchMove looks up the zone, then
 * shows, hides or fades that display and may send an event or add particles. The logics differ in
 * what ends a zone: one hit, a number of moves or a distance travelled. Opacities and the heard
 * list are shared by all logics within a test, so tests reset them or count on from earlier
 * values.
 */
#include "Component/runtimeLibs/tool_effect/ZoneLogics.h"

#include <gtest/gtest.h>

#include "Component/effect/StudioZoneLogics.h"
#include "LogicTestSupport.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using engine::Rect;
using engine::Vec2;
using logic_test::Heard;

class ZoneLogics : public logic_test::LogicTest {
protected:
    // The named bone must exist, since its result is used without a check.
    engine::Node* display(const std::string& name) const { return bone(name)->getDisplayRenderNode(); }
    Rect displayRect(const std::string& name) const
    {
        // The lower-left corner is converted to world space but the size is taken as it is, so
        // this holds only for displays that are not scaled or rotated.
        return Rect(display(name)->convertToWorldSpace(Vec2::ZERO), display(name)->getContentSize());
    }
    // Moves whose previous point is p.
    void rub(OperateLogic* logic, const Vec2& p, int n, const Vec2& step = Vec2(1, 0))
    {
        // Every move starts again from p, so the point stays in the same zone while the number of
        // moves and the distance, n times the length of step, add up.
        for (int i = 0; i < n; ++i) logic->touchMove(p, p + step);
    }
    int particlesInStudio() const
    {
        int count = 0;
        // Only direct children of the studio are looked at; each comparison adds 1 for a particle
        // system and 0 otherwise.
        for (engine::Node* child : _studio->getChildren())
            count += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
        return count;
    }
    ToolBean particleBean(const std::string& boneName)
    {
        ToolBean b = bean(boneName);
        b.particle = std::string(SALON_TEST_DATA_DIR) + "/particles/spark.plist";
        return b;
    }
};

TEST_F(ZoneLogics, ZonesAreTheDisplaysOfMatchingBonesFoundInNameOrder)
{
    // An empty name matches every bone, but "bare" has no display and so gives no zone.
    auto* all = makeLogic<OperateLogic_rect>("OperateLogic_rect", bean(""));
    EXPECT_EQ(all->getZones().size(), 5u);
    EXPECT_EQ(all->getZones().count("bare"), 0u);
    EXPECT_EQ(all->getZones().at("face"), Rect(32, 32, 16, 16));
    EXPECT_EQ(all->getZones().at("cheek_r"), displayRect("cheek_r"));
    EXPECT_EQ(all->isInRect(Vec2(40, 40)), "face");
    // The face covers 32 to 48 both ways, so (48, 48) is its far corner and shows that the edges
    // belong to the zone.
    EXPECT_EQ(all->isInRect(Vec2(48, 48)), "face");
    EXPECT_EQ(all->isInRect(Vec2(200, 200)), "no_rect");

    auto* cheeks = makeLogic<OperateLogic_rect>("OperateLogic_rect", bean("cheek"));
    EXPECT_EQ(cheeks->getZones().size(), 2u);

    // "cheek_l" moved over the face: the point in both answers the name that sorts first.
    engine::armature::BoneTransform pose = bone("cheek_l")->getPose();
    pose.x = 40;
    pose.y = 40;
    bone("cheek_l")->setPose(pose);
    // The new pose must be applied before the next logic is made, because zones are computed from
    // the display positions at set-up.
    _armature->updateBoneTransforms();
    auto* overlapping = makeLogic<OperateLogic_rect>("OperateLogic_rect", bean(""));
    EXPECT_EQ(overlapping->isInRect(Vec2(40, 40)), "cheek_l");
    EXPECT_EQ(overlapping->isInRect(Vec2(33, 33)), "face");

    ToolBean notArmature = bean("");
    notArmature.model = _studio;
    auto* none = makeLogic<OperateLogic_rect>("OperateLogic_rect", notArmature);
    EXPECT_TRUE(none->getZones().empty());
    EXPECT_EQ(none->isInRect(Vec2(40, 40)), "no_rect");
}

TEST_F(ZoneLogics, ShowingReactsOncePerZone)
{
    Tool* tool = nullptr;
    auto* logic = makeLogic<Logic_5>("Logic_5", bean("o"), &tool);
    display("nose")->setOpacity(0);
    // Three moves over the nose give one event, because the zone is removed after its first hit.
    rub(logic, Vec2(80, 40), 3);
    rub(logic, Vec2(200, 200), 1);
    EXPECT_EQ(display("nose")->getOpacity(), 255);
    EXPECT_EQ(heard, (std::vector<Heard>{{kLogicDoneEvent, tool, "nose"}}));
    EXPECT_EQ(logic->getZones().count("nose"), 0u);

    auto* paused = makeLogic<Logic_5_Ext>("Logic_5_Ext", bean("face"));
    // While paused, a move must neither react nor use up the zone, so the same rub works after the
    // pause ends.
    paused->setLogicPause(true);
    EXPECT_TRUE(paused->getLogicPause());
    rub(paused, Vec2(40, 40), 2);
    EXPECT_EQ(paused->getZones().size(), 1u);
    paused->setLogicPause(false);
    rub(paused, Vec2(40, 40), 2);
    EXPECT_TRUE(paused->getZones().empty());
}

TEST_F(ZoneLogics, HidingReportsEveryMoveWhileTheUseSpriteOverlaps)
{
    Tool* tool = nullptr;
    auto* logic = makeLogic<Logic_6>("Logic_6", bean("nose"), &tool);
    ASSERT_EQ(logic->getZones().size(), 1u);
    // The zone is centred on the bone.
    EXPECT_EQ(logic->getZones().at("nose").getMidX(), 80);
    // The point is the centre of the zone and still misses, because this logic tests the box of
    // the tool's use sprite instead of the touched point.
    EXPECT_EQ(logic->isInRect(Vec2(80, 40)), "no_rect");
    engine::Sprite* use = tool->getUseSprite();
    Vec2 boxCentre = use->convertToWorldSpace(Vec2(use->getContentSize().width / 2, use->getContentSize().height / 2));
    // Shifts the tool by the gap between the box centre and the bone, which puts the sprite over
    // the zone.
    tool->setPosition(tool->getPosition() + (Vec2(80, 40) - boxCentre));
    // The moves are at (0, 0), far from the nose, so only the sprite's overlap can cause the three
    // events. The zone is kept, hence one event per move.
    rub(logic, Vec2(0, 0), 3);
    EXPECT_EQ(display("nose")->getOpacity(), 0);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard.back(), (Heard{kLogicDoneEvent, tool, "nose"}));

    auto* paused = makeLogic<Logic_6_Ext>("Logic_6_Ext", bean("nose"));
    paused->setLogicPause(true);
    rub(paused, Vec2(0, 0), 3);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(ZoneLogics, TheStepFadeTakesFiveReportsWithParticles)
{
    struct Case {
        const char* logic;
        int movesPerStep;
    };
    for (const Case& c : {Case{"Logic_8", 42}, Case{"MyLogic_e8", 17}}) {
        SCOPED_TRACE(c.logic);
        // Both passes use the same nose display and event list, so each starts by resetting them.
        heard.clear();
        display("nose")->setOpacity(255);
        auto* logic = makeLogic<Logic_8>(c.logic, particleBean("nose"));
        int particles = particlesInStudio();
        rub(logic, Vec2(80, 40), c.movesPerStep - 1);
        EXPECT_EQ(display("nose")->getOpacity(), 255);
        rub(logic, Vec2(80, 40), 1);
        // Each step takes away a fifth of full opacity: 255 - 51 = 204.
        EXPECT_EQ(display("nose")->getOpacity(), 204);
        EXPECT_EQ(particlesInStudio(), particles + 1);
        // Six more steps' worth of moves are made, but four are enough to reach 0. The event count
        // staying at 5 shows that the finished zone no longer reacts.
        rub(logic, Vec2(80, 40), c.movesPerStep * 6);
        EXPECT_EQ(display("nose")->getOpacity(), 0);
        EXPECT_EQ(heard.size(), 5u);
        EXPECT_EQ(heard.front().name, "nose");
    }
}

TEST_F(ZoneLogics, TheWidenedZonesLeaveTheBrowOut)
{
    auto* logic = makeLogic<MyLogic_e8>("MyLogic_e8", bean(""));
    EXPECT_EQ(logic->getZones().count("h_eyebrow"), 0u);
    // The nose display is 8 x 8 at (76, 36). The zone grows by 60 to the left, 20 to the right, 20
    // below and 80 above.
    EXPECT_EQ(logic->getZones().at("nose"), Rect(76 - 60, 36 - 20, 8 + 80, 8 + 100));
}

TEST_F(ZoneLogics, RubbingFadesByTheDistanceTravelled)
{
    Tool* tool = nullptr;
    auto* logic = makeLogic<Logic_CalcDistance>("Logic_CalcDistance", bean("nose"), &tool);
    EXPECT_EQ(logic->getMonitorDistance(), 5000);
    rub(logic, Vec2(80, 40), 25, Vec2(100, 0));
    EXPECT_EQ(logic->getTravel(), 2500);
    // Opacity follows the share of the distance still to go: 2500 of 5000 leaves half of 255, cut
    // down to 127.
    EXPECT_EQ(display("nose")->getOpacity(), 127);
    EXPECT_EQ(heard.size(), 25u);
    EXPECT_EQ(heard.back(), (Heard{kLogicMoveEvent, tool, "nose"}));
    EXPECT_FALSE(logic->isLogicDone());
    rub(logic, Vec2(80, 40), 25, Vec2(100, 0));
    EXPECT_TRUE(logic->isLogicDone());
    EXPECT_EQ(display("nose")->getOpacity(), 0);
    // The first 25 moves and the next 24 send a move event each. The one that reaches 5000 sends
    // none, which makes 49.
    EXPECT_EQ(heard.size(), 49u);
    // Outside the zones nothing is counted.
    rub(logic, Vec2(200, 200), 3, Vec2(100, 0));
    EXPECT_EQ(logic->getTravel(), 5000);

    // A distance set before set-up is kept; one of 0 set afterwards counts as reached.
    logic->setMonitorDistance(1000);
    // Setting the data again repeats the set-up, which resets the travel but must not put the
    // distance back to 5000.
    tool->setLogicData(bean("nose"));
    EXPECT_EQ(logic->getMonitorDistance(), 1000);
    EXPECT_EQ(logic->getTravel(), 0);
    // With a distance of 0 there is no share to work out, so the first move in the zone has to
    // finish the fade.
    logic->setMonitorDistance(0);
    display("nose")->setOpacity(255);
    rub(logic, Vec2(80, 40), 1, Vec2(10, 0));
    EXPECT_EQ(display("nose")->getOpacity(), 0);
}

TEST_F(ZoneLogics, TheListZonesComeOnlyFromABraceList)
{
    Tool* tool = nullptr;
    auto* listed = makeLogic<MyLogic_3>("MyLogic_3", bean("{nose,no_such_bone}"), &tool);
    EXPECT_TRUE(logged("bone name = nose"));
    // Names are logged even when no such bone exists, but only the nose becomes a zone.
    EXPECT_TRUE(logged("bone name = no_such_bone"));
    EXPECT_EQ(listed->getZones().size(), 1u);
    rub(listed, Vec2(80, 40), 2);
    // Both moves report, so a hit does not remove the zone here.
    EXPECT_EQ(heard, (std::vector<Heard>{{kLogicDoneEvent, tool, "nose"}, {kLogicDoneEvent, tool, "nose"}}));

    auto* plain = makeLogic<MyLogic_3>("MyLogic_3", bean("nose"));
    EXPECT_TRUE(plain->getZones().empty());
    ToolBean notArmature = bean("{nose}");
    notArmature.model = _studio;
    makeLogic<MyLogic_3>("MyLogic_3", notArmature);
    EXPECT_TRUE(logged("传入数据与逻辑处理类所需数据不符..."));
}

} // namespace
