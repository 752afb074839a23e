/*
 * Checks ParticleSystem at two levels, each with motionless particles whose number, place and
 * colour can be worked out by hand. The first fixture drives the simulation through update() or
 * director steps, then reads counts, converted positions and the quads from buildQuads(). The
 * second draws a single particle on a 64 x 64 headless stage and compares pixels of the frame read
 * back. Emission is tied to step length throughout: 8 particles a second times 0.125 s is one a
 * step, so changing either number changes the expected counts.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/stage/HeadlessStage.h"
#include "platform/engine/scene/SceneProbes.h"

namespace {

using engine::Color4B;
using engine::Mat4;
using engine::Node;
using engine::ParticleConfig;
using engine::ParticleSystem;
using engine::Vec2;
using scene_probes::LogCapture;

// Ends in a slash because file names are appended to it directly; it also serves as the folder in
// which createWithValueMap looks for textures.
const std::string kDataDir = std::string(SALON_TEST_DATA_DIR) + "/particles/";

// One still particle a step (steps of 1/8 s), living 10 s, 20 points wide, opaque orange; no texture.
ParticleConfig stillConfig(int maxParticles = 1)
{
    ParticleConfig c;
    c.maxParticles = maxParticles;
    // Longer than the steps of any test that keeps this value, so there the count falls only on a
    // reset.
    c.life = 10.0f;
    c.emissionRate = 8.0f;
    c.startSize = 20.0f;
    c.startColor = engine::Color4F(1.0f, 0.5f, 0.0f, 1.0f);
    // Equal start and end colours keep the tint independent of the particle's age.
    c.endColor = c.startColor;
    return c;
}

// The body is empty because director and step() come from the base fixture.
class ParticleSystemTest : public scene_probes::StageTest {};

TEST_F(ParticleSystemTest, CreatesASystemFromAParticleFile)
{
    ParticleSystem* system = ParticleSystem::create(kDataDir + "spark.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 40);
    EXPECT_FLOAT_EQ(system->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 50.0f);
    EXPECT_EQ(system->getPositionType(), ParticleSystem::PositionType::Relative);
    EXPECT_TRUE(system->isActive());
    // Active does not mean populated: creation emits nothing, the first particles come with an
    // update.
    EXPECT_EQ(system->getParticleCount(), 0u);
    // SRC_ALPHA, ONE in the file: additive for the engine's premultiplied colours.
    EXPECT_TRUE(system->isBlendAdditive());
    // Premultiplied colours already contain their alpha; keeping GL_SRC_ALPHA would multiply by it
    // a second time.
    EXPECT_EQ(system->getBlendFunc(), (engine::BlendFunc{GL_ONE, GL_ONE}));
}

TEST_F(ParticleSystemTest, FilesThatAreNoParticleSystemGiveNull)
{
    const char* files[] = {"missing.plist", "not_particles.plist", "truncated.plist", "spark.png"};
    for (const char* file : files) {
        // A fresh capture for each file, so a line logged for an earlier one cannot satisfy this
        // check.
        LogCapture logs;
        EXPECT_EQ(ParticleSystem::create(kDataDir + file), nullptr) << file;
        EXPECT_TRUE(logs.contains("ParticleSystem")) << file << " is refused with a log line";
    }
    LogCapture logs;
    EXPECT_EQ(ParticleSystem::create(""), nullptr);
    EXPECT_EQ(ParticleSystem::createWithConfig(ParticleConfig()), nullptr) << "no particles to hold";
}

TEST_F(ParticleSystemTest, BlendAdditiveSwitchesBetweenAddingAndSourceOver)
{
    ParticleConfig c = stillConfig();
    c.blendFunc = engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    LogCapture quiet;
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    ASSERT_NE(system, nullptr);
    // Creation translates the straight-alpha blend of the config into its premultiplied
    // counterpart.
    EXPECT_EQ(system->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_FALSE(system->isBlendAdditive());
    system->setBlendAdditive(true);
    EXPECT_TRUE(system->isBlendAdditive());
    system->setBlendAdditive(false);
    EXPECT_EQ(system->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);

    // Turning additive off leaves any other blend alone.
    system->setBlendFunc(engine::BlendFunc::DISABLE);
    system->setBlendAdditive(false);
    EXPECT_EQ(system->getBlendFunc(), engine::BlendFunc::DISABLE);
}

TEST_F(ParticleSystemTest, RunsItsSimulationOnlyWhileOnStage)
{
    LogCapture quiet;
    // Room for 100, so the cap never limits the count and it equals the number of emitting steps.
    ParticleSystem* system = ParticleSystem::createWithConfig(stillConfig(100));
    ASSERT_NE(system, nullptr);
    // The system has no parent during the first and the last steps, so this reference keeps it
    // alive through them; release() at the end balances it.
    system->retain();
    auto* scene = engine::Scene::create();
    director->runWithScene(scene);
    step(4, 0.125f);
    EXPECT_EQ(system->getParticleCount(), 0u) << "not on stage yet";
    scene->addChild(system);
    step(4, 0.125f);
    // 4 steps x 0.125 s x 8 a second = 4. Had the time before joining the stage been caught up,
    // there would be 8.
    EXPECT_EQ(system->getParticleCount(), 4u);
    system->removeFromParentAndCleanup(false);
    step(4, 0.125f);
    EXPECT_EQ(system->getParticleCount(), 4u) << "off stage it is paused";
    system->release();
}

TEST_F(ParticleSystemTest, AutoRemoveTakesAFinishedSystemOffItsParent)
{
    LogCapture quiet;
    ParticleConfig c = stillConfig(4);
    c.life = 0.25f;
    c.duration = 0.25f;
    auto* scene = engine::Scene::create();
    ParticleSystem* removing = ParticleSystem::createWithConfig(c);
    ParticleSystem* staying = ParticleSystem::createWithConfig(c);
    ASSERT_NE(removing, nullptr);
    ASSERT_NE(staying, nullptr);
    // Both systems share one config and only this one gets the flag, so the other shows that a
    // finished system otherwise stays on its parent.
    removing->setAutoRemoveOnFinish(true);
    scene->addChild(removing);
    scene->addChild(staying);
    director->runWithScene(scene);
    step(1, 0.125f);
    step(2, 0.125f);
    // Three steps make at most 0.375 s: past the 0.25 s of emission, but short of 0.5 s, when a
    // particle born at the very end of it would die.
    EXPECT_FALSE(removing->isActive());
    EXPECT_GT(removing->getParticleCount(), 0u);
    EXPECT_EQ(removing->getParent(), scene) << "stopped but its particles still live";
    step(4, 0.125f);
    // By now up to 0.875 s have passed, so every particle is dead. The result is read through the
    // scene because nothing here retains the removed system.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren().at(0), staying);
    EXPECT_TRUE(staying->isFinished());
    // The removed one was released with the frame: stepping on must not touch it.
    step(2, 0.125f);
}

TEST_F(ParticleSystemTest, StopAndResetControlEmission)
{
    LogCapture quiet;
    ParticleSystem* system = ParticleSystem::createWithConfig(stillConfig(100));
    ASSERT_NE(system, nullptr);
    system->update(0.125f);
    system->update(0.125f);
    // Stopping ends emission only: the update that follows adds nothing, and the two particles
    // already out live on.
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    system->update(0.125f);
    EXPECT_EQ(system->getParticleCount(), 2u);
    // A reset drops the living particles and turns emission on again, so the next update counts
    // from 0 to 1.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->update(0.125f);
    EXPECT_EQ(system->getParticleCount(), 1u);
}

// Where the first particle is seen in the system's space after the system, then its parent, moved.
TEST_F(ParticleSystemTest, PositionTypeDecidesWhetherParticlesFollowTheSystem)
{
    // The system moves from (50, 60) to (80, 70), by (30, 10), so a particle left behind appears
    // at (-30, -10) from it. The parent then moves 100 to the right, which takes a further 100 off
    // x for Free alone: -130.
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 afterSystemMoves;
        Vec2 afterParentMoves;
    } cases[] = {
        // Left behind in the world both times.
        {ParticleSystem::PositionType::Free, Vec2(-30, -10), Vec2(-130, -10)},
        // Left behind in the parent, carried along by it.
        {ParticleSystem::PositionType::Relative, Vec2(-30, -10), Vec2(-30, -10)},
        // Always with the system.
        {ParticleSystem::PositionType::Grouped, Vec2(0, 0), Vec2(0, 0)},
    };
    LogCapture quiet;
    for (const Case& k : cases) {
        Node* parent = Node::create();
        parent->setPosition(5, 5);
        ParticleSystem* system = ParticleSystem::createWithConfig(stillConfig());
        ASSERT_NE(system, nullptr);
        system->setPositionType(k.type);
        // Placed before the update that emits, since being left behind is measured from where the
        // system stood at that moment.
        system->setPosition(50, 60);
        parent->addChild(system);
        system->update(0.125f);
        ASSERT_EQ(system->getParticleCount(), 1u);
        // No update runs after this one: the same particle is converted three times, and only the
        // positions of the nodes differ between the readings.
        const engine::Particle& p = system->getEmitter().getParticles()[0];
        EXPECT_TRUE(system->convertParticleToNodeSpace(p).fuzzyEquals(Vec2::ZERO, 1e-3f));

        system->setPosition(80, 70);
        Vec2 seen = system->convertParticleToNodeSpace(p);
        EXPECT_TRUE(seen.fuzzyEquals(k.afterSystemMoves, 1e-3f))
            << static_cast<int>(k.type) << ": (" << seen.x << ", " << seen.y << ")";
        parent->setPosition(105, 5);
        seen = system->convertParticleToNodeSpace(p);
        EXPECT_TRUE(seen.fuzzyEquals(k.afterParentMoves, 1e-3f))
            << static_cast<int>(k.type) << ": (" << seen.x << ", " << seen.y << ")";
    }
}

TEST_F(ParticleSystemTest, QuadsAreSquaresOfTheParticleSizeTurnedByTheSpinAndTinted)
{
    LogCapture quiet;
    ParticleConfig c = stillConfig();
    c.startColor = engine::Color4F(1.0f, 0.5f, 0.0f, 0.5f);
    c.endColor = c.startColor;
    // The same spin at both ends, so the angle is 90 degrees whatever the particle's age.
    c.startSpin = c.endSpin = 90.0f;
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    ASSERT_NE(system, nullptr);
    system->setPositionType(ParticleSystem::PositionType::Grouped);
    // 0.5 x 128 / 255 is about 0.251, or 64 of 255. Red 1.0 times that gives 64, green 0.5 gives
    // 32, blue stays 0.
    system->setOpacity(128);
    system->update(0.125f);
    std::vector<engine::TexturedQuad> quads;
    // The particle sits at the system's origin, so the matrix alone puts its centre at (100, 200).
    system->buildQuads(Mat4::translation(100, 200), quads);
    ASSERT_EQ(quads.size(), 1u);
    // Half of size 20 is 10. Clockwise by 90 degrees an offset (x, y) becomes (y, -x): bottom-left
    // (-10, -10) turns into (-10, 10), hence (90, 210).
    const engine::TexturedQuad& q = quads[0];
    // A quarter turn clockwise: the picture's bottom-left corner goes to the top-left.
    EXPECT_NEAR(q.bl.x, 90, 1e-3);
    EXPECT_NEAR(q.bl.y, 210, 1e-3);
    EXPECT_NEAR(q.br.x, 90, 1e-3);
    EXPECT_NEAR(q.br.y, 190, 1e-3);
    EXPECT_NEAR(q.tr.x, 110, 1e-3);
    EXPECT_NEAR(q.tr.y, 190, 1e-3);
    // Texture coordinates stay with the picture's corners and do not turn; v is 1 at the bottom
    // because it runs downwards.
    EXPECT_EQ(q.bl.u, 0.0f);
    EXPECT_EQ(q.bl.v, 1.0f);
    EXPECT_EQ(q.tr.u, 1.0f);
    EXPECT_EQ(q.tr.v, 0.0f);
    // Alpha 0.5 times opacity 128/255, colours premultiplied by it.
    EXPECT_EQ(q.tl.color, Color4B(64, 32, 0, 64));
}

TEST_F(ParticleSystemTest, UsesTheNodesTransformForItsQuads)
{
    LogCapture quiet;
    ParticleSystem* system = ParticleSystem::createWithConfig(stillConfig());
    ASSERT_NE(system, nullptr);
    system->setPositionType(ParticleSystem::PositionType::Grouped);
    system->update(0.125f);
    std::vector<engine::TexturedQuad> quads;
    // Different factors for the axes, so mixing them up would show: the half size of 10 becomes 20
    // across and 30 up.
    system->buildQuads(Mat4::scaling(2, 3), quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].bl.x, -20, 1e-3);
    EXPECT_NEAR(quads[0].bl.y, -30, 1e-3);
    EXPECT_NEAR(quads[0].tr.x, 20, 1e-3);
    EXPECT_NEAR(quads[0].tr.y, 30, 1e-3);
}

// Drawing on the headless stage: particles in their colour times the texture's.
class ParticleDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stage = std::make_unique<engine::HeadlessStage>(64, 64);
        // A skip in SetUp also skips the test body, so no test uses the scene, which is still null
        // here. TearDown runs all the same.
        if (!stage->isReady()) GTEST_SKIP() << stage->getFailureReason();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { stage.reset(); }

    // Emits one still particle at the system's position and draws a frame.
    engine::FramePixels drawOne(ParticleSystem* system)
    {
        // The rate of the files is max / life: far too slow for one frame.
        system->setEmissionRate(8.0f);
        // The system must have no parent yet; a caller that draws the same one twice takes it off
        // in between.
        scene->addChild(system);
        // Two steps at this rate would allow two particles; the maximum of 1 in stillParticleMap
        // keeps it to one.
        stage->step(2, 0.125f);
        return stage->readFrame();
    }

    std::unique_ptr<engine::HeadlessStage> stage;
    // Not owned here: the director runs it, and it has to be replaced along with the stage.
    engine::Scene* scene = nullptr;
};

// A still particle of the given looks, 20 points wide, living 10 s.
engine::ValueMap stillParticleMap(const std::string& textureFileName)
{
    // Green 0.5 is 127.5 of 255 and reads back from a frame as 128.
    return engine::ValueMap{
        {"maxParticles", engine::Value(1)},          {"particleLifespan", engine::Value(10.0f)},
        {"startParticleSize", engine::Value(20.0f)}, {"startColorRed", engine::Value(1.0f)},
        {"startColorGreen", engine::Value(0.5f)},    {"startColorBlue", engine::Value(1.0f)},
        {"startColorAlpha", engine::Value(1.0f)},    {"finishColorRed", engine::Value(1.0f)},
        {"finishColorGreen", engine::Value(0.5f)},   {"finishColorBlue", engine::Value(1.0f)},
        {"finishColorAlpha", engine::Value(1.0f)},   {"textureFileName", engine::Value(textureFileName)},
    };
}

TEST_F(ParticleDrawingTest, DrawsEachParticleAsATexturedSquare)
{
    ParticleSystem* system = ParticleSystem::createWithValueMap(stillParticleMap("spark.png"), kDataDir);
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr) << "the texture is found beside the file";
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 8);
    system->setPosition(20, 40);
    const engine::FramePixels frame = drawOne(system);
    ASSERT_FALSE(frame.empty());
    // White texture times the particle's colour. (20, 40) from the bottom is row 24 from the top; the
    // square reaches 10 points each way.
    const Color4B colour(255, 128, 255, 255);
    const Color4B black(0, 0, 0, 255);
    // The square covers columns 10 to 29 and rows 14 to 33. The first four samples are its centre
    // and points near its corners, the last four lie just beyond its left, right, top and bottom
    // sides.
    struct Case {
        int x, y;
        Color4B expected;
    } cases[] = {
        {20, 24, colour}, {11, 15, colour}, {28, 33, colour}, {11, 33, colour},
        {9, 24, black},   {31, 24, black},  {20, 13, black},  {20, 35, black},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(frame.at(k.x, k.y), k.expected) << "(" << k.x << ", " << k.y << ") on " << stage->getRendererString();
    }
}

TEST_F(ParticleDrawingTest, EmbeddedPictureIsTheTextureWhenTheFileIsMissing)
{
    ParticleSystem* fromFile = ParticleSystem::create(kDataDir + "embedded.plist");
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(fromFile->getTexture(), nullptr);
    EXPECT_EQ(fromFile->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(fromFile->getTexture()->getPixelsHigh(), 2);

    // The embedded green picture on a still particle at the centre: green times (1, 0.5, 1).
    const engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(kDataDir + "embedded.plist");
    // A texture name with no file behind it, so the picture has to come from the data copied in
    // below.
    engine::ValueMap map = stillParticleMap("not_shipped.png");
    map["textureImageData"] = file.at("textureImageData");
    ParticleSystem* system = ParticleSystem::createWithValueMap(map, kDataDir);
    ASSERT_NE(system, nullptr);
    system->setPosition(32, 32);
    const engine::FramePixels frame = drawOne(system);
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame.at(32, 32), Color4B(0, 128, 0, 255)) << stage->getRendererString();
    // Row 20 is 12 above the centre, outside the half size of 10, so the background shows.
    EXPECT_EQ(frame.at(32, 20), Color4B(0, 0, 0, 255));
}

TEST_F(ParticleDrawingTest, TheTextureIsLoadedAgainInANewContext)
{
    ParticleSystem* system = ParticleSystem::createWithValueMap(stillParticleMap("spark.png"), kDataDir);
    ASSERT_NE(system, nullptr);
    // Keeps the system alive while it has no parent and while the stage under it is replaced.
    system->retain();
    system->setPosition(32, 32);
    EXPECT_EQ(drawOne(system).at(32, 32), Color4B(255, 128, 255, 255));
    system->removeFromParent();

    // Emptied first on purpose: assigning straight away would build the new stage while the old
    // one still existed.
    stage.reset();
    stage = std::make_unique<engine::HeadlessStage>(64, 64);
    ASSERT_TRUE(stage->isReady());
    // drawOne() adds to this member, so it must point at the new stage's scene before the second
    // drawing.
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    EXPECT_EQ(drawOne(system).at(32, 32), Color4B(255, 128, 255, 255)) << stage->getRendererString();
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_TRUE(system->getTexture()->isValid());
    system->release();
}

TEST_F(ParticleDrawingTest, AMissingTextureDrawsPlainSquaresAndSaysSo)
{
    // Has to exist before the system is created, because the failed load is logged during
    // creation.
    LogCapture logs;
    ParticleSystem* system = ParticleSystem::createWithValueMap(stillParticleMap("no_such.png"), kDataDir);
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(logs.contains("no_such.png"));
    EXPECT_EQ(system->getTexture(), nullptr);
    system->setPosition(32, 32);
    const engine::FramePixels frame = drawOne(system);
    ASSERT_FALSE(frame.empty());
    // Without a texture the particle's own colour comes out unchanged, the same value that a white
    // picture gives.
    EXPECT_EQ(frame.at(32, 32), Color4B(255, 128, 255, 255)) << stage->getRendererString();
}

} // namespace
