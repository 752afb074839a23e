#pragma once
// The simulation of a particle system, without drawing: emits particles at the configured rate for
// the configured duration and moves, grows, tints and spins them over their lives.
//
// Positions are in the system's own space (points). Each particle remembers the emission point it was
// born at (given to update() by the system, in whichever space its position type keeps particles) and
// its position relative to that point. Variances draw from the engine's random48 seam, so tests seed it.

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/particles/ParticleConfig.h"

namespace engine {

struct Particle {
    // Relative to the emission point.
    Vec2 position;
    // The emission point at birth.
    Vec2 emissionPoint;
    Color4F color;
    Color4F deltaColor;
    float size = 0.0f;
    float deltaSize = 0.0f;
    // Degrees, clockwise.
    float rotation = 0.0f;
    float deltaRotation = 0.0f;
    // Seconds left to live.
    float timeToLive = 0.0f;

    // Gravity mode.
    Vec2 direction;
    float radialAcceleration = 0.0f;
    float tangentialAcceleration = 0.0f;
    // Radial mode: the centre circled (relative to the emission point), the angle in radians
    // (counter-clockwise) and the radius in points.
    Vec2 centre;
    float angle = 0.0f;
    float radius = 0.0f;
    float deltaRadius = 0.0f;
    float radiansPerSecond = 0.0f;
};

class ParticleEmitter {
public:
    ParticleEmitter() = default;
    explicit ParticleEmitter(const ParticleConfig& config);

    const ParticleConfig& getConfig() const { return _config; }
    // Replaces the configuration and starts over (no particles, emitting).
    void setConfig(const ParticleConfig& config);

    // Advances dt seconds: moves the particles, drops the dead, then emits at emissionPoint.
    void update(float dt, const Vec2& emissionPoint);

    // Emitting again from the start: no particles, elapsed time 0.
    void reset();
    // No more particles are born; the living finish their lives.
    void stop();
    // Whether particles are still being born.
    bool isActive() const { return _active; }
    // Not emitting and no particle left.
    bool isFinished() const { return !_active && _particles.empty(); }
    // Seconds since the last reset.
    float getElapsed() const { return _elapsed; }

    const std::vector<Particle>& getParticles() const { return _particles; }
    size_t getParticleCount() const { return _particles.size(); }

    // Particles per second (the configuration's, until changed).
    void setEmissionRate(float rate) { _config.emissionRate = rate; }
    void setDuration(float seconds) { _config.duration = seconds; }

private:
    void emit(const Vec2& emissionPoint);
    void advance(Particle& particle, float dt) const;

    ParticleConfig _config;
    std::vector<Particle> _particles;
    bool _active = true;
    float _elapsed = 0.0f;
    // Seconds of emission not yet turned into particles.
    float _emitCounter = 0.0f;
};

} // namespace engine
