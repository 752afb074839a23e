#pragma once
// A particle system node made from a particle property list: it advances its simulation every frame
// while running and draws its particles as one batch of textured quads.
//
// Particles are born at the system's origin. Where they stay when the system moves afterwards is its
// position type: Free keeps them in the world, Relative in the parent's space, Grouped moves them along.
// Colours follow the engine's alpha rule (premultiplied): the file's blend source factor SRC_ALPHA is
// taken as ONE, so "SRC_ALPHA, ONE_MINUS_SRC_ALPHA" is source-over and "SRC_ALPHA, ONE" additive, as
// their authors meant. The node's displayed colour and opacity tint every particle.
// The file's "sourcePositionx/y" (where the designer tool showed the system) are not used: the game
// places its systems itself.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/scene/Node.h"

namespace engine {

class Image;
class Texture2D;

class ParticleSystem : public Node {
public:
    using PositionType = ParticleConfig::PositionType;

    // An autoreleased system from a particle property list found through the file utilities, or null
    // (logged) when the file cannot be read or holds no particle description.
    static ParticleSystem* create(const std::string& plistFile);
    // From the dictionary of such a file; the texture file is looked for in folder first ("" or ending
    // with "/").
    static ParticleSystem* createWithValueMap(const ValueMap& map, const std::string& folder = "");
    // From a configuration; its texture names are resolved as for createWithValueMap(config, "").
    static ParticleSystem* createWithConfig(const ParticleConfig& config);

    bool initWithFile(const std::string& plistFile);
    bool initWithValueMap(const ValueMap& map, const std::string& folder);
    bool initWithConfig(const ParticleConfig& config, const std::string& folder = "");

    // Emits again from the start: every particle goes, the duration counts from 0.
    void resetSystem();
    // Stops emitting; the living particles finish their lives.
    void stopSystem();
    // Whether the system still emits.
    bool isActive() const { return _emitter.isActive(); }
    // Not emitting and no particle left.
    bool isFinished() const { return _emitter.isFinished(); }

    // When set, a finished system removes itself from its parent (with clean-up).
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    size_t getParticleCount() const { return _emitter.getParticleCount(); }
    // The most particles alive at once.
    int getTotalParticles() const { return _emitter.getConfig().maxParticles; }
    // Seconds of emission, or ParticleConfig::kDurationInfinity.
    float getDuration() const { return _emitter.getConfig().duration; }
    void setDuration(float seconds) { _emitter.setDuration(seconds); }
    // Particles per second.
    float getEmissionRate() const { return _emitter.getConfig().emissionRate; }
    void setEmissionRate(float rate) { _emitter.setEmissionRate(rate); }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }

    // The blend the particles are drawn with (for premultiplied colours, see above).
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    // true: particles add up (ONE, ONE); false: back to source-over when they did.
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const;

    // The particles' texture; null until the first draw with a GL context when the system was made
    // without one, and null (particles draw as plain squares) when it cannot be loaded.
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);

    const ParticleEmitter& getEmitter() const { return _emitter; }
    // Where a particle stands now in the system's own space (its position type applied).
    Vec2 convertParticleToNodeSpace(const Particle& particle) const;
    // One quad per particle, transformed by modelView into the scene's space: a square of the
    // particle's size around it, turned by its spin, in its premultiplied colour.
    void buildQuads(const Mat4& modelView, std::vector<TexturedQuad>& quads) const;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ParticleSystem();
    ~ParticleSystem() override;

private:
    // The transform from the system's space to the space its particles stay in.
    Mat4 referenceTransform() const;
    void loadTexture();

    ParticleEmitter _emitter;
    PositionType _positionType = PositionType::Free;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _autoRemoveOnFinish = false;

    Texture2D* _texture = nullptr;
    // Where the texture comes from (again after a context loss): a file, or an embedded picture under a key.
    std::string _texturePath;
    Image* _textureImage = nullptr;
    std::string _textureKey;
    uint64_t _textureGeneration = 0;
    std::vector<TexturedQuad> _quads;
};

} // namespace engine
