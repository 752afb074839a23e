/*
 * Checks how a property map becomes a ParticleConfig and which maps are turned away. Two tests
 * take the whole path from a fixture file through FileUtils and fromValueMap; the others build
 * small maps in place, so one key at a time can be missing or extreme. Together they pin the
 * contract of fromValueMap: on success it returns true and absent keys leave their defaults, on
 * refusal it returns false, fills the error text and leaves the caller's configuration as it was.
 */
#include "engine/particles/ParticleConfig.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <string>

#include "engine/files/FileUtils.h"

namespace {

using engine::ParticleConfig;
using engine::ValueMap;

// The macro has to expand to a string literal from the build. The closing slash lets readFixture
// append a bare file name.
const std::string kDataDir = std::string(SALON_TEST_DATA_DIR) + "/particles/";

// Uses EXPECT rather than ASSERT because gtest's fatal assertions can only return from void
// functions. If a fixture is refused, the caller therefore goes on with the configuration as it
// stands, and its own checks fail after this one.
ParticleConfig readFixture(const std::string& name)
{
    ValueMap map = engine::FileUtils::getInstance()->getValueMapFromFile(kDataDir + name);
    ParticleConfig config;
    std::string error;
    EXPECT_TRUE(ParticleConfig::fromValueMap(map, config, &error)) << name << ": " << error;
    return config;
}

TEST(ParticleConfig, ReadsTheGravityModeKeysOfAFile)
{
    const ParticleConfig c = readFixture("spark.plist");
    EXPECT_EQ(c.emitterMode, ParticleConfig::EmitterMode::Gravity);
    EXPECT_EQ(c.positionType, ParticleConfig::PositionType::Relative);
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    // The file gives no rate: as many particles per second as keep the system full.
    EXPECT_FLOAT_EQ(c.emissionRate, 40.0f / 0.8f);

    // The rows share one assertion, so the name in each is what tells which field went wrong. A
    // new key needs only a new row with the value written in the fixture.
    struct Case {
        const char* what;
        float actual;
        float expected;
    } cases[] = {
        {"angle", c.angle, 90},
        {"angleVariance", c.angleVariance, 20},
        {"life", c.life, 0.8f},
        {"lifeVariance", c.lifeVariance, 0.2f},
        {"speed", c.speed, 200},
        {"speedVariance", c.speedVariance, 40},
        {"gravity.x", c.gravity.x, 0},
        {"gravity.y", c.gravity.y, -300},
        {"radialAcceleration", c.radialAcceleration, -10},
        {"radialAccelerationVariance", c.radialAccelerationVariance, 5},
        {"tangentialAcceleration", c.tangentialAcceleration, 12},
        {"sourcePositionVariance.x", c.sourcePositionVariance.x, 6},
        {"sourcePositionVariance.y", c.sourcePositionVariance.y, 3},
        {"startSize", c.startSize, 16},
        {"startSizeVariance", c.startSizeVariance, 2},
        {"endSize", c.endSize, 4},
        {"endSizeVariance", c.endSizeVariance, 1},
        {"startSpin", c.startSpin, 0},
        {"startSpinVariance", c.startSpinVariance, 15},
        {"endSpin", c.endSpin, 180},
        {"endSpinVariance", c.endSpinVariance, 30},
        {"startColor.r", c.startColor.r, 1},
        {"startColor.g", c.startColor.g, 0.75f},
        {"startColor.b", c.startColor.b, 0.25f},
        {"startColor.a", c.startColor.a, 1},
        {"startColorVariance.g", c.startColorVariance.g, 0.25f},
        {"endColor.r", c.endColor.r, 0.5f},
        {"endColor.g", c.endColor.g, 0.25f},
        {"endColor.b", c.endColor.b, 1},
        {"endColor.a", c.endColor.a, 0},
        {"endColorVariance.b", c.endColorVariance.b, 0.125f},
    };
    // EXPECT_FLOAT_EQ allows a few units in the last place, so a value such as 0.8 may reach the
    // field by way of a double or a text.
    for (const Case& k : cases) EXPECT_FLOAT_EQ(k.actual, k.expected) << k.what;

    // The GL names are plain int macros; the cast avoids comparing signed with unsigned.
    EXPECT_EQ(c.blendFunc.src, static_cast<unsigned>(GL_SRC_ALPHA));
    EXPECT_EQ(c.blendFunc.dst, static_cast<unsigned>(GL_ONE));
    EXPECT_EQ(c.textureFileName, "spark.png");
    // This fixture names its picture by file only, so no embedded data may appear.
    EXPECT_TRUE(c.textureImageData.empty());
}

TEST(ParticleConfig, ReadsTheRadialModeKeysOfAFile)
{
    const ParticleConfig c = readFixture("embedded.plist");
    EXPECT_EQ(c.emitterMode, ParticleConfig::EmitterMode::Radial);
    // An exact comparison, since the constant is a marker for "no end" and not a measured time.
    EXPECT_EQ(c.duration, ParticleConfig::kDurationInfinity);
    EXPECT_FLOAT_EQ(c.startRadius, 100);
    EXPECT_FLOAT_EQ(c.startRadiusVariance, 10);
    EXPECT_FLOAT_EQ(c.endRadius, 20);
    EXPECT_FLOAT_EQ(c.endRadiusVariance, 5);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 90);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVariance, 7);
    // The marker is stored as it is; the size is worked out later, when the emitter creates a
    // particle.
    EXPECT_EQ(c.endSize, ParticleConfig::kStartSizeEqualToEndSize);
    EXPECT_EQ(c.textureFileName, "not_shipped.png");
    // The embedded picture stays as encoded text in the configuration, next to the file name.
    // Searching for the marker anywhere in it tolerates whitespace in front.
    EXPECT_NE(c.textureImageData.find("H4sI"), std::string::npos);
}

TEST(ParticleConfig, MissingKeysKeepTheirDefaults)
{
    // maxParticles is the one key that cannot be left out, so this is about the smallest map that
    // is accepted.
    ValueMap map{{"maxParticles", engine::Value(5)}};
    ParticleConfig c;
    ASSERT_TRUE(ParticleConfig::fromValueMap(map, c));
    EXPECT_EQ(c.maxParticles, 5);
    EXPECT_EQ(c.duration, ParticleConfig::kDurationInfinity);
    EXPECT_EQ(c.endSize, ParticleConfig::kStartSizeEqualToEndSize);
    EXPECT_EQ(c.emitterMode, ParticleConfig::EmitterMode::Gravity);
    EXPECT_EQ(c.positionType, engine::ParticleConfig::PositionType::Free);
    // No life: nothing would live, so nothing is emitted.
    EXPECT_EQ(c.emissionRate, 0.0f);
    EXPECT_EQ(c.blendFunc, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

TEST(ParticleConfig, WholeNumbersOutOfRangeAreHeldNotCast)
{
    // Converting a floating-point number to an integer type that cannot hold it is undefined in
    // C++, so limits must be applied before the cast. Here -5 is held at 0 and 1e30 at 4294967295,
    // the largest 32-bit unsigned value.
    ValueMap map{{"maxParticles", engine::Value(3)},
                 {"positionType", engine::Value(-1e30)},
                 {"blendFuncSource", engine::Value(-5.0)},
                 {"blendFuncDestination", engine::Value(1e30f)}};
    ParticleConfig c;
    ASSERT_TRUE(ParticleConfig::fromValueMap(map, c));
    EXPECT_EQ(c.positionType, engine::ParticleConfig::PositionType::Free);
    EXPECT_EQ(c.blendFunc.src, 0u);
    EXPECT_EQ(c.blendFunc.dst, 4294967295u);
}

TEST(ParticleConfig, RefusesMapsThatDescribeNoParticles)
{
    // Each map breaks one rule. Where the fault lies in emitterType, maxParticles is a valid 3, so
    // the refusal can only come from the type.
    struct Case {
        const char* what;
        ValueMap map;
    } cases[] = {
        {"empty", ValueMap{}},
        {"no maxParticles", ValueMap{{"particleLifespan", engine::Value(1.0f)}}},
        {"zero maxParticles", ValueMap{{"maxParticles", engine::Value(0)}}},
        {"negative maxParticles", ValueMap{{"maxParticles", engine::Value(-3)}}},
        {"unknown emitter type", ValueMap{{"maxParticles", engine::Value(3)}, {"emitterType", engine::Value(2)}}},
        // Numbers of a damaged file: no room is made for a billion particles, no float is cast out of range.
        {"a billion particles", ValueMap{{"maxParticles", engine::Value(1e9)}}},
        {"an emitter type beyond int",
         ValueMap{{"maxParticles", engine::Value(3)}, {"emitterType", engine::Value(1e30)}}},
    };
    for (const Case& k : cases) {
        ParticleConfig c;
        // 77 occurs in none of the maps. A parser that stored maxParticles before rejecting
        // emitterType would leave 3 here and be caught.
        c.maxParticles = 77;
        std::string error;
        EXPECT_FALSE(ParticleConfig::fromValueMap(k.map, c, &error)) << k.what;
        EXPECT_FALSE(error.empty()) << k.what;
        EXPECT_EQ(c.maxParticles, 77) << k.what << ": a refused map leaves the configuration alone";
    }
}

} // namespace
