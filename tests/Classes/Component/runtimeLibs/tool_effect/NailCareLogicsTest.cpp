/*
 * Drives the clipping and buffing logics over a row of five plain nodes that stand in for nails.
 * Most tests call touchDown and touchMove on the logic directly and then step the clock, so that a
 * treatment's start, its running time and its end can be checked apart; one sends real touches
 * through the tool manager. Results are read from the journal of events, the tool's sprites, the
 * recorded sound calls and the children added to a nail. The frame counts are chosen to fall just
 * before or after a time limit at 60 frames a second.
 */
#include "Component/runtimeLibs/tool_effect/NailCareLogics.h"

#include <gtest/gtest.h>

#include "Component/runtimeLibs/tool_effect/LogicSteps.h"
#include "LogicTestSupport.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/renderer/TextureCache.h"

namespace {

using engine::Vec2;
using logic_test::Heard;

class NailCareLogics : public logic_test::LogicTest {
protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        if (IsSkipped()) return;
        auto* files = engine::FileUtils::getInstance();
        // Parents come before their children in this list, so each folder has its parent when it
        // is made.
        for (const char* folder : {"sounds/tool", "content", "content/Nail", "content/Nail/tools", "particle"})
            files->createDirectory(_files.file(folder));
        files->writeStringToFile("sound", _files.file(Logic_ClipNail::kClipSound));
        // The two clipper pictures differ in colour and are separate files, so each gets its own
        // texture and showsClipper can tell them apart.
        write("content/Nail/tools/nail_clippers_u1.png", 10, 20, smear_test::solid(engine::Color4B(255, 0, 0, 255)));
        write("content/Nail/tools/nail_clippers_u2.png", 10, 20, smear_test::solid(engine::Color4B(0, 255, 0, 255)));
        std::string particles = std::string(SALON_TEST_DATA_DIR) + "/particles/";
        // The test particle is stored under the path the clipper loads its drop from, with its
        // picture copied into the particle folder.
        files->writeStringToFile(files->getStringFromFile(particles + "spark.plist"),
                                 _files.file(Logic_ClipNail::kDropParticle));
        files->writeDataToFile(files->getDataFromFile(particles + "spark.png"), _files.file("particle/spark.png"));
        // Five nails of 20 x 20 in a row; their centres are at (20 + 40 i, 60).
        for (int i = 0; i < 5; ++i) {
            auto* nail = engine::Node::create();
            nail->setContentSize(engine::Size(20, 20));
            // This is the lower-left corner: 10 + 20 / 2 = 20 and 50 + 20 / 2 = 60 give the first
            // centre.
            nail->setPosition(10.0f + 40.0f * i, 50);
            _studio->addChild(nail);
            nails.push_back(nail);
        }
    }
    Vec2 centre(int i) const { return Vec2(20.0f + 40.0f * i, 60); }
    ToolBean careBean()
    {
        ToolBean b = bean("");
        b.particle = std::string(SALON_TEST_DATA_DIR) + "/particles/spark.plist";
        return b;
    }
    // The salon's care tools go back to their shelf with the clipper's after effect.
    template <class T>
    T* careLogic(const std::string& name, Tool** tool)
    {
        Tool* made = makeTool(name, careBean(), Vec2(140, 200), "After_ClipNail");
        if (tool) *tool = made;
        T* logic = logicOf<T>(made);
        EXPECT_NE(logic, nullptr) << name;
        for (engine::Node* nail : nails) logic->addNailNodes(nail);
        // Adds the first nail a second time on purpose; the count of 5 checked below shows that a
        // duplicate is ignored.
        logic->addNailNodes(nails[0]);
        return logic;
    }
    bool showsClipper(Tool* tool, int n) const
    {
        // The texture cache returns the same texture for the same picture, so comparing pointers
        // is enough.
        return tool->getUseSprite()->getTexture() ==
               engine::TextureCache::getInstance()->addImage(logic_steps::format(Logic_ClipNail::kClipperPicture, n));
    }
    // A done event carries the nail's address as decimal text where other logics carry a bone
    // name. This must be formatted the same way to match.
    std::string nailName(int i) const
    {
        return logic_steps::format("%ld", reinterpret_cast<long>(nails[static_cast<size_t>(i)]));
    }
    std::vector<engine::Node*> nails;
};

TEST_F(NailCareLogics, ATreatmentStartsCloserThan30PointsOnly)
{
    // The limit is strict: 30 does not count, 29.9 does. At 29.9 the point is only 10.1 from
    // nails[3], yet nails[2] is the one expected to be done, so the order of adding decides and
    // not nearness.
    for (float distance : {30.0f, 29.9f}) {
        Tool* tool = nullptr;
        auto* logic = careLogic<Logic_BuffingNail>("Logic_BuffingNail", &tool);
        EXPECT_EQ(logic->getNailNodes().size(), 5u);
        logic->touchMove(centre(2), centre(2) + Vec2(distance, 0));
        EXPECT_EQ(logic->isNailDone(nails[2]), distance < 30.0f) << distance;
    }
}

TEST_F(NailCareLogics, TheClipperSwapsItsPictureAndReportsTheNailAfterOneAndAHalfSeconds)
{
    Tool* tool = nullptr;
    auto* logic = careLogic<Logic_ClipNail>("Logic_ClipNail", &tool);
    // 100 points above the nail is out of reach, so only the particle and the loop sound start
    // here.
    logic->touchDown(centre(0) + Vec2(0, 100));
    ASSERT_NE(logic->getParticle(), nullptr);
    EXPECT_TRUE(logic->getParticle()->isVisible());
    EXPECT_NE(logic->getLoopSoundId(), 0u);
    step(15);
    EXPECT_EQ(tool->getNormalSprite()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(tool->getUseSprite()->getRotation(), -45.0f);

    _audio->clearCalls();
    logic->touchMove(centre(0), centre(0) + Vec2(5, 5));
    // Out of use at once: the loop and the particle stop as at a release; the clipper's own sound loops.
    EXPECT_EQ(logic->getLoopSoundId(), 0u);
    EXPECT_FALSE(logic->getParticle()->isVisible());
    EXPECT_EQ(playedEffects(), (std::vector<std::string>{Logic_ClipNail::kClipSound}));
    // The checks fall at frames 13, 25 and 37 of the clip, one frame after each multiple of 12,
    // and see pictures 1, 2 and 1.
    step(13);
    EXPECT_TRUE(showsClipper(tool, 1));
    step(12);
    EXPECT_TRUE(showsClipper(tool, 2));
    step(12);
    EXPECT_TRUE(showsClipper(tool, 1));
    EXPECT_FALSE(logic->isNailDone(nails[0]));
    EXPECT_TRUE(heard.empty());
    // Brings the clip to 92 frames, just past the 90 that make 1.5 s.
    step(55);
    EXPECT_EQ(heard, (std::vector<Heard>{{kLogicDoneEvent, tool, nailName(0)}}));
    EXPECT_TRUE(logic->isNailDone(nails[0]));
    int frames = logic->getClipFrameCount();
    // A swap every 12 frames gives 7 by frame 84, and the next would come after the end at 90. The
    // count must then stand still for 30 more frames.
    EXPECT_EQ(frames, 7);
    step(30);
    EXPECT_EQ(logic->getClipFrameCount(), frames);

    // The drop stays on the nail, turned by its place in the hand.
    engine::ParticleSystem* drop = nullptr;
    // Keeps the result for the last child only, so the drop has to be the child added last.
    for (engine::Node* child : nails[0]->getChildren()) drop = dynamic_cast<engine::ParticleSystem*>(child);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(drop->getRotation(), 20.0f);
    EXPECT_FLOAT_EQ(drop->getScale(), 7.0f);
    EXPECT_EQ(drop->getPosition(), Vec2(20.0f * 5 / 12, 10));

    // A treated nail is not clipped again; the counter goes on at the next nail.
    logic->touchMove(centre(0), centre(0));
    // Longer than a whole clip, so a second treatment would have reported by now.
    step(100);
    EXPECT_EQ(heard.size(), 1u);
    logic->touchMove(centre(2), centre(2));
    step(13);
    // The seven swaps before make this the eighth, and even counts show picture 2; a counter reset
    // for each nail would show picture 1.
    EXPECT_TRUE(showsClipper(tool, 2));
    step(90);
    for (engine::Node* child : nails[2]->getChildren()) drop = dynamic_cast<engine::ParticleSystem*>(child);
    EXPECT_FLOAT_EQ(drop->getRotation(), 0.0f);
}

TEST_F(NailCareLogics, TheBufferReportsAtOnceAndShowsTheToolAfterOnePointEightSeconds)
{
    Tool* tool = nullptr;
    auto* logic = careLogic<Logic_BuffingNail>("Logic_BuffingNail", &tool);
    logic->touchDown(centre(1));
    logic->touchMove(centre(1), centre(1));
    EXPECT_EQ(heard, (std::vector<Heard>{{kLogicDoneEvent, tool, nailName(1)}}));
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(logic->getLoopSoundId(), 0u);
    // Moves the use sprite away by hand, since no drag has carried it; otherwise the return
    // checked below would prove nothing.
    tool->getUseSprite()->setPosition(tool->getOriginUse() + Vec2(-60, -90));
    // 107 frames are 1.78 s and 109 are 1.82 s, so the two checks enclose the 1.8 s limit.
    step(107);
    EXPECT_FALSE(tool->isVisible());
    step(2);
    EXPECT_TRUE(tool->isVisible());
    step(35);
    EXPECT_LT(tool->getUseSprite()->getPosition().distance(tool->getOriginUse()), 0.5f) << "back on its shelf";
    logic->touchMove(centre(1), centre(1));
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(NailCareLogics, OnlyTheFirstNailInReachIsConsidered)
{
    Tool* tool = nullptr;
    auto* logic = careLogic<Logic_BuffingNail>("Logic_BuffingNail", &tool);
    // This point is 20 from both centres, so both nails are in reach.
    Vec2 between = (centre(0) + centre(1)) / 2;
    logic->touchMove(between, between);
    EXPECT_TRUE(logic->isNailDone(nails[0]));
    EXPECT_FALSE(logic->isNailDone(nails[1]));
    // The first is done now: the second is not tried in the same move.
    logic->touchMove(between, between);
    EXPECT_FALSE(logic->isNailDone(nails[1]));
}

TEST_F(NailCareLogics, AClipTakesTheToolOutOfUseForTheRestOfTheGesture)
{
    Tool* tool = nullptr;
    auto* logic = careLogic<Logic_ClipNail>("Logic_ClipNail", &tool);
    Vec2 start = tool->convertToWorldSpace(Vec2(10, 10));
    stage().touchDown(1, stage().designToScreen(start));
    stage().touchMove(1, stage().designToScreen(start + Vec2(0, -15)));
    step();
    ASSERT_EQ(ToolManager::getInstance()->getCurrentTool(), tool);
    // The third nail is moved under the response point.
    Vec2 response = tool->getReponsePos();
    // Shifts the nail by the gap between its centre and the response point, which puts the centre
    // exactly there.
    nails[2]->setPosition(nails[2]->getPosition() + (response - centre(2)));
    // Repeats the last position: the tool stays where it is, and the logic gets a move with the
    // nail now in reach.
    stage().touchMove(1, stage().designToScreen(start + Vec2(0, -15)));
    // Checked without a step, because the tool must leave use within the move itself. The later
    // moves of this gesture then no longer carry it.
    EXPECT_EQ(ToolManager::getInstance()->getCurrentTool(), nullptr);
    stage().touchMove(1, stage().designToScreen(start + Vec2(0, -30)));
    stage().touchUp(1, stage().designToScreen(start + Vec2(0, -30)));
    const Vec2 dropped = tool->getUseSprite()->getPosition();
    ASSERT_GT(dropped.distance(tool->getOriginUse()), 10.0f) << "the clipper was carried off its shelf";
    step(100);
    EXPECT_EQ(heard, (std::vector<Heard>{{kLogicDoneEvent, tool, nailName(2)}}));
    EXPECT_TRUE(logic->isNailDone(nails[2]));
    // Back on its shelf when the clip is over, upright and opaque, where the child finds it again.
    step(35);
    EXPECT_LT(tool->getUseSprite()->getPosition().distance(tool->getOriginUse()), 0.5f);
    EXPECT_FLOAT_EQ(tool->getUseSprite()->getRotation(), 0.0f);
    EXPECT_EQ(tool->getUseSprite()->getOpacity(), 255);
}

TEST_F(NailCareLogics, ANailThatGoesMidTreatmentEndsItsTimerSoundAndHiding)
{
    Tool* clipper = nullptr;
    auto* clip = careLogic<Logic_ClipNail>("Logic_ClipNail", &clipper);
    clip->touchMove(centre(0), centre(0));
    step(12);
    Tool* buffer = nullptr;
    auto* buff = careLogic<Logic_BuffingNail>("Logic_BuffingNail", &buffer);
    buff->touchMove(centre(1), centre(1));
    ASSERT_FALSE(buffer->isVisible());
    // The buffer reports as soon as it starts, so its event is cleared here; anything heard later
    // would come from a timer that outlived its nail.
    heard.clear();

    // The salon is left: the hand goes while both treatments run, then the tools.
    _audio->clearCalls();
    // The extra reference keeps the buffer alive past its removal from the studio, until the
    // release below.
    buffer->retain();
    nails[0]->removeFromParent();
    nails[1]->removeFromParent();
    // One frame is enough for both logics to notice that their nails are gone: the buffer shows
    // again and a sound is stopped.
    step();
    EXPECT_TRUE(buffer->isVisible());
    EXPECT_FALSE(_audio->getCalls(engine::AudioCall::Kind::StopEffect).empty());
    for (Tool* tool : {clipper, buffer}) {
        ToolManager::getInstance()->unregisterTool(tool);
        tool->removeFromParent();
    }
    buffer->release();
    // Frees what still waits in the pool, so the steps that follow run with those references gone.
    engine::AutoreleasePool::getInstance().drain();
    // 2 s is longer than both treatments, so a timer left running would have fired.
    step(120);
    EXPECT_TRUE(heard.empty());
}

} // namespace
