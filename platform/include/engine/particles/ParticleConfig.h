#pragma once
// What a particle system emits, as a particle property list describes it: the emitter, each
// particle's life, size, colour and spin, and how particles move (gravity or radial mode).
//
// Values "...Variance" widen their base value by a uniform amount in [-variance, +variance] for
// every particle. Lengths are points, times seconds, angles degrees (counter-clockwise from +x, y up),
// colours 0-1 per channel (straight alpha, as the files give them).

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/renderer/BlendFunc.h"

namespace engine {

struct ParticleConfig {
    enum class EmitterMode {
        Gravity = 0,
        Radial = 1
    };
    // Where live particles stay when the system moves: Free in the world (trails), Relative in the
    // system's parent, Grouped with the system itself.
    enum class PositionType {
        Free = 0,
        Relative = 1,
        Grouped = 2
    };

    // The duration meaning "emit until stopped".
    static constexpr float kDurationInfinity = -1.0f;
    // More particles than this come only from a damaged file (the emitter keeps room for all of them).
    static constexpr int kMaxParticles = 100000;
    // The end size meaning "the particle's start size".
    static constexpr float kStartSizeEqualToEndSize = -1.0f;

    EmitterMode emitterMode = EmitterMode::Gravity;
    PositionType positionType = PositionType::Free;
    int maxParticles = 0;
    // Seconds the system emits, or kDurationInfinity.
    float duration = kDurationInfinity;
    // Particles per second; the file gives none, so it is maxParticles / life.
    float emissionRate = 0.0f;

    float angle = 0.0f;
    float angleVariance = 0.0f;
    float life = 0.0f;
    float lifeVariance = 0.0f;
    // Emission points spread around the system's origin by up to this much on each axis.
    Vec2 sourcePositionVariance;

    float startSize = 0.0f;
    float startSizeVariance = 0.0f;
    float endSize = kStartSizeEqualToEndSize;
    float endSizeVariance = 0.0f;
    Color4F startColor;
    Color4F startColorVariance;
    Color4F endColor;
    Color4F endColorVariance;
    // Spin in degrees, clockwise.
    float startSpin = 0.0f;
    float startSpinVariance = 0.0f;
    float endSpin = 0.0f;
    float endSpinVariance = 0.0f;

    // Gravity mode: points per second, and accelerations in points per second squared.
    Vec2 gravity;
    float speed = 0.0f;
    float speedVariance = 0.0f;
    float radialAcceleration = 0.0f;
    float radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f;
    float tangentialAccelerationVariance = 0.0f;

    // Radial mode: particles circle the origin from the start radius to the end radius.
    float startRadius = 0.0f;
    float startRadiusVariance = 0.0f;
    float endRadius = 0.0f;
    float endRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f;
    float rotatePerSecondVariance = 0.0f;

    // As the file gives it (GL enum values); the system adapts it to premultiplied colours.
    BlendFunc blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;

    // The texture: a picture file named relative to the property list's folder, and/or the picture
    // itself embedded as base64 text (of PNG bytes, gzip'd or not).
    std::string textureFileName;
    std::string textureImageData;

    // Reads the conventional keys of a particle property list ("maxParticles", "particleLifespan",
    // "startColorRed", "gravityx", "emitterType", ...). Missing keys keep the defaults above. False,
    // with a reason in error when given, when the map holds no particle description (no
    // "maxParticles" or not a positive count up to kMaxParticles, or an unknown emitter type).
    static bool fromValueMap(const ValueMap& map, ParticleConfig& config, std::string* error = nullptr);
};

} // namespace engine
