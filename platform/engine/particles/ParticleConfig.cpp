/*
 * Turns the key/value map of a particle effect into a ParticleConfig. Small readers look up one
 * key each, convert its value and return a fallback when the key is missing. A missing or
 * out-of-range particle count and an unknown emitter type are refused with a reason. Values gather
 * in a local config that replaces the caller's only at the very end, so a failed call leaves the
 * caller's config as it was.
 */
#include "engine/particles/ParticleConfig.h"

namespace engine {

namespace {

// The fallback covers a missing key only; a value that is present but of another kind goes through
// asFloat.
float readFloat(const ValueMap& map, const char* key, float fallback)
{
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asFloat();
}

// Whole numbers through Value's own conversions, which hold any float at the ends of the range
// instead of converting out of range.
int readInt(const ValueMap& map, const char* key, int fallback)
{
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asInt();
}

unsigned int readUnsigned(const ValueMap& map, const char* key, unsigned int fallback)
{
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asUnsignedInt();
}

// A missing key and an empty text look the same to the caller.
std::string readString(const ValueMap& map, const char* key)
{
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

// Colours come as four keys: prefix + "Red", "Green", "Blue", "Alpha".
Color4F readColor(const ValueMap& map, const std::string& prefix, const Color4F& fallback)
{
    // Each channel falls back on its own: with only "startColorRed" in the map, green, blue and
    // alpha come from the fallback.
    return Color4F(
        readFloat(map, (prefix + "Red").c_str(), fallback.r), readFloat(map, (prefix + "Green").c_str(), fallback.g),
        readFloat(map, (prefix + "Blue").c_str(), fallback.b), readFloat(map, (prefix + "Alpha").c_str(), fallback.a));
}

// Always returns false, so a check can record its reason and leave in one statement. Without an
// error pointer the reason is dropped.
bool fail(std::string* error, const std::string& reason)
{
    if (error) *error = reason;
    return false;
}

} // namespace

bool ParticleConfig::fromValueMap(const ValueMap& map, ParticleConfig& config, std::string* error)
{
    auto maxIt = map.find("maxParticles");
    if (maxIt == map.end()) return fail(error, "no \"maxParticles\"");
    ParticleConfig c;
    c.maxParticles = maxIt->second.asInt();
    if (c.maxParticles <= 0) return fail(error, "\"maxParticles\" is not a positive count");
    // The emitter keeps room for all of them at once.
    if (c.maxParticles > kMaxParticles) {
        return fail(error, "\"maxParticles\" is more than " + std::to_string(kMaxParticles));
    }

    const int type = readInt(map, "emitterType", 0);
    // Checked before the cast below, which would turn any number into an EmitterMode. A missing
    // key counts as 0.
    if (type != 0 && type != 1) return fail(error, "unknown \"emitterType\" " + std::to_string(type));
    c.emitterMode = static_cast<EmitterMode>(type);
    const int position = readInt(map, "positionType", 0);
    // More lenient than the emitter type: a positionType of 7 becomes Free, while an emitterType
    // of 7 fails the whole read.
    c.positionType = position >= 0 && position <= 2 ? static_cast<PositionType>(position) : PositionType::Free;

    c.duration = readFloat(map, "duration", kDurationInfinity);
    // Any negative duration means forever, as -1 does.
    if (c.duration < 0.0f) c.duration = kDurationInfinity;
    c.angle = readFloat(map, "angle", 0.0f);
    c.angleVariance = readFloat(map, "angleVariance", 0.0f);
    c.life = readFloat(map, "particleLifespan", 0.0f);
    c.lifeVariance = readFloat(map, "particleLifespanVariance", 0.0f);
    // The rate that replaces the full count once per mean lifespan: 200 particles living 4 seconds
    // give 50 per second. A lifespan of 0 or less gives a rate of 0 instead of a division by zero.
    c.emissionRate = c.life > 0.0f ? static_cast<float>(c.maxParticles) / c.life : 0.0f;
    c.sourcePositionVariance =
        Vec2(readFloat(map, "sourcePositionVariancex", 0.0f), readFloat(map, "sourcePositionVariancey", 0.0f));

    c.startSize = readFloat(map, "startParticleSize", 0.0f);
    c.startSizeVariance = readFloat(map, "startParticleSizeVariance", 0.0f);
    // A missing end size is not read as 0 but as the constant for an end size equal to the start
    // size.
    c.endSize = readFloat(map, "finishParticleSize", kStartSizeEqualToEndSize);
    c.endSizeVariance = readFloat(map, "finishParticleSizeVariance", 0.0f);
    c.startColor = readColor(map, "startColor", Color4F());
    c.startColorVariance = readColor(map, "startColorVariance", Color4F());
    c.endColor = readColor(map, "finishColor", Color4F());
    c.endColorVariance = readColor(map, "finishColorVariance", Color4F());
    c.startSpin = readFloat(map, "rotationStart", 0.0f);
    c.startSpinVariance = readFloat(map, "rotationStartVariance", 0.0f);
    c.endSpin = readFloat(map, "rotationEnd", 0.0f);
    c.endSpinVariance = readFloat(map, "rotationEndVariance", 0.0f);

    // The gravity and radius groups are both read whatever the emitter type is, and missing keys
    // in them become 0.
    c.gravity = Vec2(readFloat(map, "gravityx", 0.0f), readFloat(map, "gravityy", 0.0f));
    c.speed = readFloat(map, "speed", 0.0f);
    c.speedVariance = readFloat(map, "speedVariance", 0.0f);
    c.radialAcceleration = readFloat(map, "radialAcceleration", 0.0f);
    // The variance keys shorten the word to "Accel", unlike the keys of the accelerations
    // themselves; the spellings must stay as they are for the values to be found.
    c.radialAccelerationVariance = readFloat(map, "radialAccelVariance", 0.0f);
    c.tangentialAcceleration = readFloat(map, "tangentialAcceleration", 0.0f);
    c.tangentialAccelerationVariance = readFloat(map, "tangentialAccelVariance", 0.0f);

    // The start radius comes from "maxRadius" and the end radius from "minRadius", and neither is
    // compared with the other here.
    c.startRadius = readFloat(map, "maxRadius", 0.0f);
    c.startRadiusVariance = readFloat(map, "maxRadiusVariance", 0.0f);
    c.endRadius = readFloat(map, "minRadius", 0.0f);
    c.endRadiusVariance = readFloat(map, "minRadiusVariance", 0.0f);
    c.rotatePerSecond = readFloat(map, "rotatePerSecond", 0.0f);
    c.rotatePerSecondVariance = readFloat(map, "rotatePerSecondVariance", 0.0f);

    // Falls back to the blend function the config starts with, factor by factor, so a map may give
    // just one of the two.
    c.blendFunc.src = readUnsigned(map, "blendFuncSource", c.blendFunc.src);
    c.blendFunc.dst = readUnsigned(map, "blendFuncDestination", c.blendFunc.dst);

    // Both texture entries are only copied as text; nothing is loaded or decoded here, and their
    // absence is no error.
    c.textureFileName = readString(map, "textureFileName");
    c.textureImageData = readString(map, "textureImageData");
    config = std::move(c);
    return true;
}

} // namespace engine
