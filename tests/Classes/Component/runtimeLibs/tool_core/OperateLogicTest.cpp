/*
 * Checks the basic tool logic: its particle, its loop and click sounds, and its list of results.
 * Each test gives the tool a data bean, calls the logic's touch methods directly, and reads the
 * effects from the studio node and from an audio backend that records calls. The bean has to be
 * set before the touches, since it names the particle and sounds they use. A touch down starts the
 * loop and shows the particle, and a touch end undoes both.
 */
#include "Component/runtimeLibs/tool_core/OperateLogic.h"

#include <gtest/gtest.h>

#include "Classes/Component/runtimeLibs/tool_core/ToolTestSupport.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/particles/ParticleSystem.h"

using engine::AudioCall;
using engine::Vec2;

namespace {

class OperateLogicBase : public tool_test::ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        if (IsSkipped()) return;
        for (const char* sound : {"sounds/loop.mp3", "sounds/click.mp3"}) {
            // Puts small files in place under the names that the beans use, so the sound paths
            // lead to something that exists.
            engine::FileUtils::getInstance()->createDirectory(_files.file("sounds"));
            engine::FileUtils::getInstance()->writeStringToFile("sound", _files.file(sound));
        }
        tool = makeTool("t", Vec2(40, 60), true, 0, {"none", "none", "none", "none", "none"}, "OperateLogic");
        logic = tool->getLogic();
        // Comes last, so that calls made while the tool was being built do not enter the counts.
        _audio->clearCalls();
    }
    // Looks at direct children of the studio alone, which is where the logic puts its particle.
    int particlesInStudio() const
    {
        int count = 0;
        for (engine::Node* child : _studio->getChildren())
            count += dynamic_cast<engine::ParticleSystem*>(child) ? 1 : 0;
        return count;
    }
    // Both sounds are set in each bean, so tests differ only in the particle text.
    ToolBean beanWith(const std::string& particle)
    {
        ToolBean bean;
        bean.particle = particle;
        bean.soundLoop = "sounds/loop.mp3";
        bean.soundClick = "sounds/click.mp3";
        return bean;
    }
    const std::string kSpark = std::string(SALON_TEST_DATA_DIR) + "/particles/spark.plist";

    Tool* tool = nullptr;
    // Belongs to the tool and is borrowed here.
    OperateLogic* logic = nullptr;
};

TEST_F(OperateLogicBase, ItWorksOnTheToolsOwnBean)
{
    ASSERT_NE(logic, nullptr);
    // Compares pointers: the logic reads the tool's own bean, not a copy.
    EXPECT_EQ(logic->getData(), tool->getToolBean());
    EXPECT_EQ(logic->getTool(), tool);
    EXPECT_EQ(logic->getTargetNode(), _studio);
}

TEST_F(OperateLogicBase, AnEmptyParticleTextMakesNoParticle)
{
    tool->setLogicData(beanWith(""));
    // The repeat covers replacing data when there is no earlier particle to remove.
    tool->setLogicData(beanWith(""));
    EXPECT_EQ(logic->getParticle(), nullptr);
    EXPECT_EQ(particlesInStudio(), 0);
}

TEST_F(OperateLogicBase, TheTargetHoldsOneParticleOfTheLogicAtATime)
{
    tool->setLogicData(beanWith(kSpark));
    engine::ParticleSystem* first = logic->getParticle();
    ASSERT_NE(first, nullptr);
    tool->setLogicData(beanWith(kSpark));
    // New data replaces the particle, and the count of one shows that the old one left the studio.
    // The first pointer is just compared, since its object may be gone.
    EXPECT_NE(logic->getParticle(), first);
    EXPECT_EQ(particlesInStudio(), 1);
    engine::ParticleSystem* particle = logic->getParticle();
    EXPECT_EQ(particle->getParent(), _studio);
    EXPECT_EQ(particle->getLocalZOrder(), 50);
    // Until a touch begins, the particle waits hidden at (-100, -100).
    EXPECT_FALSE(particle->isVisible());
    EXPECT_EQ(particle->getPosition(), Vec2(-100, -100));
    // An empty particle text afterwards keeps it.
    tool->setLogicData(beanWith(""));
    EXPECT_EQ(logic->getParticle(), particle);
}

TEST_F(OperateLogicBase, TheParticleShowsAtTheActionPointWhileUsed)
{
    tool->setLogicData(beanWith(kSpark));
    tool->setActionPoint(Vec2(0.5f, 1.0f));
    // The touch points are all zero, so the expected position can come only from the tool's action
    // point and not from the finger.
    logic->touchDown(Vec2());
    engine::ParticleSystem* particle = logic->getParticle();
    EXPECT_TRUE(particle->isVisible());
    EXPECT_EQ(particle->getPosition(), tool->getActionPos());
    // Moves the tool between the touches; the particle must read the action point again on each
    // move instead of keeping the one from touch down.
    tool->getUseSprite()->setPosition(Vec2(0, 0));
    logic->touchMove(Vec2(), Vec2());
    EXPECT_EQ(particle->getPosition(), tool->getActionPos());
    logic->touchEnd(Vec2());
    EXPECT_FALSE(particle->isVisible());
    EXPECT_EQ(particle->getPosition(), Vec2(-100, -100));
}

TEST_F(OperateLogicBase, ASecondTouchDownStopsTheFirstLoop)
{
    tool->setLogicData(beanWith(""));
    logic->touchDown(Vec2());
    // The id is needed to stop the loop. A second touch down that overwrote it without stopping
    // the first would leave that sound running with no way to reach it.
    const unsigned int first = logic->getLoopSoundId();
    logic->touchDown(Vec2());
    const unsigned int second = logic->getLoopSoundId();
    logic->touchEnd(Vec2());
    EXPECT_EQ(logic->getLoopSoundId(), 0u);

    std::vector<AudioCall> plays = _audio->getCalls(AudioCall::Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 2u);
    for (const AudioCall& play : plays) {
        EXPECT_TRUE(play.loop);
        EXPECT_NE(play.path.find("sounds/loop.mp3"), std::string::npos);
    }
    std::vector<AudioCall> stops = _audio->getCalls(AudioCall::Kind::StopEffect);
    ASSERT_EQ(stops.size(), 2u);
    // The order matters: the first loop stops at the second touch down, the second one at touch
    // end.
    EXPECT_EQ(stops[0].id, first);
    EXPECT_EQ(stops[1].id, second);
    EXPECT_FALSE(_audio->isEffectRunning(first));
    EXPECT_FALSE(_audio->isEffectRunning(second));
}

TEST_F(OperateLogicBase, ATapPlaysTheClickSoundOnce)
{
    tool->setLogicData(beanWith(""));
    logic->touchClick(Vec2());
    std::vector<AudioCall> plays = _audio->getCalls(AudioCall::Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FALSE(plays[0].loop);
    // Searches for the name within the path, because the backend may receive a longer path than
    // the one in the bean.
    EXPECT_NE(plays[0].path.find("sounds/click.mp3"), std::string::npos);
    // A click is a one-shot sound, so it leaves no loop id to stop later.
    EXPECT_EQ(logic->getLoopSoundId(), 0u);
}

TEST_F(OperateLogicBase, ResultsAreKeptOnceAndRetained)
{
    engine::Node* node = engine::Node::create();
    logic->addResult(node);
    logic->addResult(node);
    logic->addResult(nullptr);
    EXPECT_EQ(logic->getResults().size(), 1u);
    // One reference from create and one from the list; the duplicate and the null add nothing.
    EXPECT_EQ(node->getReferenceCount(), 2u);
    logic->clearResults();
    // In this logic clearResults leaves the list as it was.
    EXPECT_EQ(logic->getResults().size(), 1u);
}

} // namespace
