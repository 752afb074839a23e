/*
 * Drives an emitter with hand-chosen time steps and compares its particles with values worked out
 * on paper. Most tests start from steadyConfig, change the few fields under study and advance with
 * run; followOne isolates a single particle for the motion tests. An emitter carries its elapsed
 * time and living particles from one update to the next, so expectations count the steps since
 * construction or the last reset. A particle is not aged or moved in the step that creates it,
 * which is why many tests spend one step on the birth before measuring.
 */
#include "engine/particles/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/base/Clock.h"

namespace {

using engine::Particle;
using engine::ParticleConfig;
using engine::ParticleEmitter;
using engine::Vec2;

// Steps of 1/8 s and rates that are multiples of 8 keep the arithmetic exact in floats.
constexpr float kStep = 0.125f;

// One kind of particle, no variance: 8 particles a second, each living 2 s, still and white.
ParticleConfig steadyConfig()
{
    // The cap of 16 equals rate times life, 8 * 2, so the system fills just as the first deaths
    // fall due. Duration is left at its default, which is endless, and endSize at the marker that
    // keeps the size constant.
    ParticleConfig c;
    c.maxParticles = 16;
    c.life = 2.0f;
    c.emissionRate = 8.0f;
    c.startSize = 10.0f;
    c.startColor = engine::Color4F(1, 1, 1, 1);
    c.endColor = engine::Color4F(1, 1, 1, 1);
    return c;
}

void run(ParticleEmitter& emitter, int steps, const Vec2& at = Vec2::ZERO)
{
    // The source stays at the same point for the whole run.
    for (int i = 0; i < steps; ++i) emitter.update(kStep, at);
}

TEST(ParticleEmitter, EmitsAtItsRateUntilFullThenReplacesTheDead)
{
    // One step yields 8 * 0.125 = 1 particle, so until the cap is reached the count equals the
    // number of steps.
    ParticleEmitter emitter(steadyConfig());
    struct Case {
        int totalSteps;
        size_t count;
    } cases[] = {
        {1, 1},
        {4, 4},
        {8, 8},
        // Full after 2 s; from then on each death makes room for one birth.
        {16, 16},
        {24, 16},
        {40, 16},
    };
    int done = 0;
    for (const Case& k : cases) {
        // Totals are cumulative and the same emitter carries on, so only the difference is run:
        // going from 4 to 8 takes four more steps.
        run(emitter, k.totalSteps - done);
        done = k.totalSteps;
        EXPECT_EQ(emitter.getParticleCount(), k.count) << "after " << k.totalSteps << " steps";
    }
    EXPECT_TRUE(emitter.isActive());
}

TEST(ParticleEmitter, ParticlesDieAtTheEndOfTheirLife)
{
    ParticleConfig c = steadyConfig();
    c.maxParticles = 1;
    c.life = 0.5f;
    c.emissionRate = 8.0f;
    // Emission ends with the first step. Otherwise a new particle would take the place of the dead
    // one and hide its death.
    c.duration = kStep;
    ParticleEmitter emitter(c);
    run(emitter, 1);
    ASSERT_EQ(emitter.getParticleCount(), 1u);
    // Still the full life after the birth step: a newborn loses no time in it.
    EXPECT_FLOAT_EQ(emitter.getParticles()[0].timeToLive, 0.5f);
    run(emitter, 3);
    ASSERT_EQ(emitter.getParticleCount(), 1u);
    // Three steps later 0.5 - 3 * 0.125 = 0.125 is left. The next step brings it to exactly zero,
    // which already counts as dead.
    EXPECT_FLOAT_EQ(emitter.getParticles()[0].timeToLive, 0.125f);
    run(emitter, 1);
    EXPECT_EQ(emitter.getParticleCount(), 0u);
    EXPECT_TRUE(emitter.isFinished());
}

TEST(ParticleEmitter, StopsEmittingAfterItsDurationAndFinishesWhenTheLastParticleDies)
{
    ParticleConfig c = steadyConfig();
    // A cap well above the eight expected births, so that the duration alone limits the count.
    c.maxParticles = 100;
    c.duration = 1.0f;
    ParticleEmitter emitter(c);
    // Seven steps make 0.875 s, just short of the duration; the eighth reaches 1 s exactly and
    // ends the emission.
    run(emitter, 7);
    EXPECT_TRUE(emitter.isActive());
    run(emitter, 1);
    EXPECT_FALSE(emitter.isActive());
    EXPECT_FALSE(emitter.isFinished());
    EXPECT_EQ(emitter.getParticleCount(), 8u) << "one second at 8 per second";
    // Now 2 s have passed. The oldest particle was born at the end of step 1 and lives 16 steps,
    // so it is due in step 17 and all eight are still here.
    run(emitter, 8);
    EXPECT_EQ(emitter.getParticleCount(), 8u) << "no more are born, the living live on";
    // The last one, born in step 8, dies in step 24, so the system is finished exactly now.
    run(emitter, 8);
    EXPECT_EQ(emitter.getParticleCount(), 0u);
    EXPECT_TRUE(emitter.isFinished());
}

TEST(ParticleEmitter, AStepThatCrossesTheDurationEmitsOnlyItsShareBeforeTheEnd)
{
    ParticleConfig c = steadyConfig();
    c.maxParticles = 100;
    c.duration = 0.25f;
    ParticleEmitter emitter(c);
    // One long step of 1 s, of which only 0.25 s lies before the end: 8 * 0.25 = 2 births, where
    // the whole step would give 8.
    emitter.update(1.0f, Vec2::ZERO);
    EXPECT_EQ(emitter.getParticleCount(), 2u);
    EXPECT_FALSE(emitter.isActive());
}

TEST(ParticleEmitter, ForeverKeepsEmitting)
{
    ParticleConfig c = steadyConfig();
    c.duration = ParticleConfig::kDurationInfinity;
    ParticleEmitter emitter(c);
    // 4800 steps are ten minutes of emitter time, enough for hundreds of generations to pass
    // through the 16 places.
    run(emitter, 8 * 600);
    EXPECT_TRUE(emitter.isActive());
    EXPECT_EQ(emitter.getParticleCount(), 16u);
}

TEST(ParticleEmitter, StopLetsTheLivingFinishAndResetStartsOver)
{
    ParticleEmitter emitter(steadyConfig());
    run(emitter, 4);
    emitter.stop();
    EXPECT_FALSE(emitter.isActive());
    // Half a second more leaves the four particles well inside their 2 s, so the count can change
    // only if stop fails to halt births or removes the living.
    run(emitter, 4);
    EXPECT_EQ(emitter.getParticleCount(), 4u);
    emitter.reset();
    EXPECT_TRUE(emitter.isActive());
    EXPECT_EQ(emitter.getParticleCount(), 0u);
    EXPECT_EQ(emitter.getElapsed(), 0.0f);
    // Three steps give three particles again, so no part of a birth is carried over from before
    // the reset.
    run(emitter, 3);
    EXPECT_EQ(emitter.getParticleCount(), 3u);
}

// Emits exactly one particle in the first step, then moves it for `seconds`.
Particle followOne(ParticleConfig c, float seconds)
{
    // The cap, life and rate given by the caller are overridden: at 8 per second the first step
    // yields one particle, and a life of 100 s keeps it from being replaced while it is followed.
    // The configuration is taken by value, so the caller's copy stays unchanged.
    c.maxParticles = 1;
    c.life = 100.0f;
    c.emissionRate = 1.0f / kStep;
    ParticleEmitter emitter(c);
    emitter.update(kStep, Vec2::ZERO);
    // Steps of 1/64 s keep the integration error small. They add up exactly in binary, so one
    // second is 64 updates with no stray extra one.
    for (float t = 0.0f; t < seconds; t += kStep / 8) emitter.update(kStep / 8, Vec2::ZERO);
    EXPECT_EQ(emitter.getParticleCount(), 1u);
    // The check above does not stop the function, so the empty case needs a result of its own. The
    // particle is returned as a copy because the emitter ends here.
    return emitter.getParticles().empty() ? Particle() : emitter.getParticles()[0];
}

TEST(ParticleEmitter, GravityModeMovesParticlesAlongTheirAngleAndFalls)
{
    ParticleConfig c = steadyConfig();
    c.angle = 90.0f;
    c.speed = 50.0f;
    const Particle up = followOne(c, 1.0f);
    EXPECT_NEAR(up.position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(up.position.y, 50.0f, 1e-3f);

    // Without a starting speed, gravity alone accounts for the whole movement.
    c.speed = 0.0f;
    c.gravity = Vec2(0.0f, -100.0f);
    const Particle falling = followOne(c, 2.0f);
    // Half g t squared, within the error of a step of 1/64 s.
    EXPECT_NEAR(falling.position.y, -0.5f * 100.0f * 4.0f, 100.0f * 2.0f / 64.0f);
    // Velocity gains -100 / 64 in each of 128 steps, so unlike the position it carries no stepping
    // error beyond rounding.
    EXPECT_NEAR(falling.direction.y, -200.0f, 1e-2f);
    EXPECT_NEAR(falling.position.x, 0.0f, 1e-4f);
}

TEST(ParticleEmitter, RadialAndTangentialAccelerationsPushAwayAndTurn)
{
    ParticleConfig c = steadyConfig();
    c.angle = 0.0f;
    c.speed = 100.0f;
    // The reference for both comparisons: about 100 units along x after one second.
    const Particle plain = followOne(c, 1.0f);

    // A constant push of 100 for one second adds about 0.5 * 100 = 50 units; asking for 40 leaves
    // room for the stepping error.
    c.radialAcceleration = 100.0f;
    const Particle pushed = followOne(c, 1.0f);
    EXPECT_GT(pushed.position.x, plain.position.x + 40.0f) << "radial acceleration speeds it away from the origin";
    EXPECT_NEAR(pushed.position.y, 0.0f, 1e-3f);

    // Radial is switched back off so that only the sideways push acts. It is at right angles to
    // the line from the origin to the particle, so as the particle climbs the push leans backwards
    // and x falls behind the plain run.
    c.radialAcceleration = 0.0f;
    c.tangentialAcceleration = 100.0f;
    const Particle turned = followOne(c, 1.0f);
    EXPECT_GT(turned.position.y, 20.0f) << "positive tangential acceleration turns it counter-clockwise";
    EXPECT_LT(turned.position.x, plain.position.x);
}

TEST(ParticleEmitter, RadialModeCirclesFromTheStartToTheEndRadius)
{
    ParticleConfig c = steadyConfig();
    c.emitterMode = ParticleConfig::EmitterMode::Radial;
    c.maxParticles = 1;
    c.life = 1.0f;
    c.emissionRate = 8.0f;
    c.angle = 0.0f;
    c.startRadius = 100.0f;
    c.endRadius = 20.0f;
    c.rotatePerSecond = 90.0f;
    ParticleEmitter emitter(c);
    // Creates the particle without moving it, so it still sits on the start radius at angle 0.
    emitter.update(kStep, Vec2::ZERO);
    ASSERT_EQ(emitter.getParticleCount(), 1u);
    EXPECT_NEAR(emitter.getParticles()[0].position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(emitter.getParticles()[0].position.y, 0.0f, 1e-3f);
    run(emitter, 4);
    const Particle& p = emitter.getParticles()[0];
    // Half its life: half way from 100 to 20, a quarter turn's half.
    EXPECT_NEAR(p.radius, 60.0f, 1e-3f);
    // 90 degrees a second for 0.5 s is 45 degrees, so both coordinates are about 42.4. The
    // positive y shows that a positive rate turns counter-clockwise.
    EXPECT_NEAR(p.position.x, 60.0f * std::cos(M_PI / 4), 1e-3f);
    EXPECT_NEAR(p.position.y, 60.0f * std::sin(M_PI / 4), 1e-3f);
}

TEST(ParticleEmitter, ColourSizeAndSpinMoveFromStartToEndOverTheLife)
{
    ParticleConfig c = steadyConfig();
    c.maxParticles = 1;
    c.life = 1.0f;
    c.startColor = engine::Color4F(1.0f, 0.0f, 0.5f, 1.0f);
    c.endColor = engine::Color4F(0.0f, 1.0f, 0.5f, 0.0f);
    c.startSize = 10.0f;
    c.endSize = 30.0f;
    c.startSpin = 0.0f;
    c.endSpin = 90.0f;
    ParticleEmitter emitter(c);
    emitter.update(kStep, Vec2::ZERO);
    // Four steps after the birth are half of the 1 s life, so each value must be the mean of its
    // two ends: size (10 + 30) / 2 = 20, rotation 45. Blue starts and ends at 0.5 and must not
    // drift.
    run(emitter, 4);
    ASSERT_EQ(emitter.getParticleCount(), 1u);
    const Particle& p = emitter.getParticles()[0];
    EXPECT_FLOAT_EQ(p.color.r, 0.5f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
    EXPECT_FLOAT_EQ(p.color.b, 0.5f);
    EXPECT_FLOAT_EQ(p.color.a, 0.5f);
    EXPECT_FLOAT_EQ(p.size, 20.0f);
    EXPECT_FLOAT_EQ(p.rotation, 45.0f);

    // The marker must not be used as a target size; a particle that shrank or grew towards it
    // would no longer be 10 after three quarters of its life.
    c.endSize = ParticleConfig::kStartSizeEqualToEndSize;
    ParticleEmitter same(c);
    same.update(kStep, Vec2::ZERO);
    run(same, 6);
    EXPECT_FLOAT_EQ(same.getParticles()[0].size, 10.0f);
}

TEST(ParticleEmitter, VariancesSpreadEachParticleWithinTheirBounds)
{
    // A fixed seed, so that the random draws repeat from run to run.
    engine::seedRandom48(1234);
    ParticleConfig c = steadyConfig();
    c.maxParticles = 200;
    // 1600 a second gives all 200 in one step. None has aged or moved yet, so the checks below see
    // the values as they were drawn.
    c.emissionRate = 200.0f / kStep;
    c.life = 1.0f;
    c.lifeVariance = 0.5f;
    c.startSize = 20.0f;
    c.startSizeVariance = 5.0f;
    c.startColor = engine::Color4F(0.5f, 0.9f, 0.5f, 1.0f);
    c.startColorVariance = engine::Color4F(0.25f, 0.5f, 0.0f, 0.0f);
    c.sourcePositionVariance = Vec2(10.0f, 4.0f);
    c.angle = 90.0f;
    c.angleVariance = 30.0f;
    // Any speed above zero will do: the angle is read back from the direction vector, and a zero
    // vector has none.
    c.speed = 10.0f;
    ParticleEmitter emitter(c);
    // The source is away from the origin, yet the positions below stay within 10 and 4 of zero: a
    // particle's position is relative to its emissionPoint.
    emitter.update(kStep, Vec2(7.0f, 9.0f));
    ASSERT_EQ(emitter.getParticleCount(), 200u);
    std::set<float> sizes;
    for (const Particle& p : emitter.getParticles()) {
        EXPECT_GE(p.timeToLive, 0.5f);
        EXPECT_LE(p.timeToLive, 1.5f);
        EXPECT_GE(p.size, 15.0f);
        EXPECT_LE(p.size, 25.0f);
        EXPECT_GE(p.color.r, 0.25f);
        EXPECT_LE(p.color.r, 0.75f);
        // 0.9 + 0.5 passes 1: colours are clamped.
        EXPECT_LE(p.color.g, 1.0f);
        EXPECT_LE(std::fabs(p.position.x), 10.0f);
        EXPECT_LE(std::fabs(p.position.y), 4.0f);
        // 90 plus or minus 30 gives 60 to 120 degrees. The small margin covers rounding on the way
        // through sine, cosine and atan2.
        const float degrees = engine::radiansToDegrees(std::atan2(p.direction.y, p.direction.x));
        EXPECT_GE(degrees, 60.0f - 1e-3f);
        EXPECT_LE(degrees, 120.0f + 1e-3f);
        EXPECT_EQ(p.emissionPoint, Vec2(7.0f, 9.0f));
        sizes.insert(p.size);
    }
    // Two draws may fall on the same float, so the test does not insist on 200 different sizes.
    EXPECT_GT(sizes.size(), 150u) << "the variance gives particles sizes of their own";
}

TEST(ParticleEmitter, NoLifeOrRateEmitsNothing)
{
    ParticleConfig c = steadyConfig();
    // Only the rate is zeroed; life stays at 2 s. With the usual rate, the 16 steps below would
    // have filled the system.
    c.emissionRate = 0.0f;
    ParticleEmitter emitter(c);
    run(emitter, 16);
    EXPECT_EQ(emitter.getParticleCount(), 0u);
}

} // namespace
