/*
 * Simulates particles on the CPU: each update ages and moves the living ones, removes the dead,
 * then gives birth to new ones at the emission point passed in. emit() draws a particle's starting
 * values and per-second deltas from the configuration once, and advance() then integrates them
 * step by step. Elapsed time, the fractional emission counter and the active flag are shared by
 * update(), stop() and reset(); a stopped emitter still ages the particles it has.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"

namespace engine {

namespace {

// Uniform in [-1, 1).
float randomMinus1To1()
{
    // Dividing by 2^30 and subtracting 1 maps 0 to -1 and 2^30 to 0.
    return static_cast<float>(random48()) / 1073741824.0f - 1.0f;
}

float vary(float base, float variance)
{
    // vary(10, 3) lies between 7 and 13. A zero variance returns the base exactly and takes no
    // number from the random sequence.
    return variance == 0.0f ? base : base + variance * randomMinus1To1();
}

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

Color4F varyColor(const Color4F& base, const Color4F& variance)
{
    return Color4F(clamp01(vary(base.r, variance.r)), clamp01(vary(base.g, variance.g)),
                   clamp01(vary(base.b, variance.b)), clamp01(vary(base.a, variance.a)));
}

} // namespace

ParticleEmitter::ParticleEmitter(const ParticleConfig& config) : _config(config)
{
    // A negative count would turn into a huge size_t, hence the clamp before the cast.
    _particles.reserve(static_cast<size_t>(std::max(0, config.maxParticles)));
}

void ParticleEmitter::setConfig(const ParticleConfig& config)
{
    _config = config;
    // Living particles cannot be kept: their deltas, and the fields filled in for the emitter
    // mode, come from the old configuration.
    reset();
}

void ParticleEmitter::reset()
{
    _particles.clear();
    _active = true;
    _elapsed = 0.0f;
    _emitCounter = 0.0f;
}

void ParticleEmitter::stop()
{
    _active = false;
    _emitCounter = 0.0f;
}

void ParticleEmitter::update(float dt, const Vec2& emissionPoint)
{
    if (dt < 0.0f) dt = 0.0f;
    // Swap-remove: the order of particles carries no meaning.
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.0f) {
            advance(p, dt);
            ++i;
        } else {
            // The last particle moves into slot i and has not been aged in this step, so i stays
            // where it is.
            if (i + 1 != _particles.size()) p = _particles.back();
            _particles.pop_back();
        }
    }

    if (!_active) return;
    // Only the part of this step that lies within the duration emits.
    float emitting = dt;
    // A negative duration emits without end. With duration 1, 0.9 elapsed and dt 0.25, only the
    // remaining 0.1 seconds emit.
    if (_config.duration >= 0.0f) emitting = std::min(dt, std::max(0.0f, _config.duration - _elapsed));
    _elapsed += dt;
    const size_t capacity = static_cast<size_t>(std::max(0, _config.maxParticles));
    if (_config.emissionRate > 0.0f && _particles.size() < capacity) {
        // A full system does not save up emissions for later.
        _emitCounter += emitting * _config.emissionRate;
        // The fraction carries over to the next step: a rate of 50 over 0.05 seconds gives 2.5, so
        // two are born and 0.5 stays.
        while (_emitCounter >= 1.0f && _particles.size() < capacity) {
            emit(emissionPoint);
            _emitCounter -= 1.0f;
        }
        if (_particles.size() >= capacity) _emitCounter = 0.0f;
    }
    // Stopping comes after emission, so the step that crosses the end still emits its share.
    if (_config.duration >= 0.0f && _elapsed >= _config.duration) stop();
}

void ParticleEmitter::emit(const Vec2& emissionPoint)
{
    const ParticleConfig& c = _config;
    Particle p;
    p.timeToLive = std::max(0.0f, vary(c.life, c.lifeVariance));
    p.emissionPoint = emissionPoint;
    // The position is an offset from the emission point, not a place in the scene.
    p.position = Vec2(vary(0.0f, c.sourcePositionVariance.x), vary(0.0f, c.sourcePositionVariance.y));

    // A particle born with no life dies in the next step; its deltas only need to be finite.
    const float life = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;
    p.color = varyColor(c.startColor, c.startColorVariance);
    const Color4F end = varyColor(c.endColor, c.endColorVariance);
    p.deltaColor = Color4F((end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                           (end.a - p.color.a) / life);

    p.size = std::max(0.0f, vary(c.startSize, c.startSizeVariance));
    // The marker is compared before any variance is applied, so endSizeVariance has no effect in
    // this case.
    if (c.endSize == ParticleConfig::kStartSizeEqualToEndSize) {
        p.deltaSize = 0.0f;
    } else {
        p.deltaSize = (std::max(0.0f, vary(c.endSize, c.endSizeVariance)) - p.size) / life;
    }

    p.rotation = vary(c.startSpin, c.startSpinVariance);
    p.deltaRotation = (vary(c.endSpin, c.endSpinVariance) - p.rotation) / life;

    const float angle = degreesToRadians(vary(c.angle, c.angleVariance));
    if (c.emitterMode == ParticleConfig::EmitterMode::Gravity) {
        const float speed = vary(c.speed, c.speedVariance);
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAcceleration = vary(c.radialAcceleration, c.radialAccelerationVariance);
        p.tangentialAcceleration = vary(c.tangentialAcceleration, c.tangentialAccelerationVariance);
    } else {
        p.radius = vary(c.startRadius, c.startRadiusVariance);
        p.deltaRadius = (vary(c.endRadius, c.endRadiusVariance) - p.radius) / life;
        p.angle = angle;
        p.radiansPerSecond = degreesToRadians(vary(c.rotatePerSecond, c.rotatePerSecondVariance));
        p.centre = p.position;
        // centre keeps the random offset, because advance() recomputes the position from centre,
        // angle and radius instead of adding to it.
        p.position = p.centre + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    _particles.push_back(p);
}

void ParticleEmitter::advance(Particle& p, float dt) const
{
    if (_config.emitterMode == ParticleConfig::EmitterMode::Gravity) {
        // Radial pushes away from the emission point, tangential turns around it (counter-clockwise).
        Vec2 radial;
        // A particle exactly on the emission point has no outward direction, and dividing by its
        // zero length would give NaN.
        if (p.position.x != 0.0f || p.position.y != 0.0f) radial = p.position / p.position.length();
        // The outward direction turned by 90 degrees: (1, 0) becomes (0, 1). This must be taken
        // before the next line scales radial.
        const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAcceleration;
        radial *= p.radialAcceleration;
        // The velocity changes first and the position then uses the new velocity.
        p.direction += (radial + tangential + _config.gravity) * dt;
        p.position += p.direction * dt;
    } else {
        p.angle += p.radiansPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.position = p.centre + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color = Color4F(clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
                      clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt));
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

} // namespace engine
