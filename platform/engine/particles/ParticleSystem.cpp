/*
 * Puts a particle emitter into the scene graph: the creation functions turn a property list, a
 * value map or a ready configuration into an emitter, a blend function and a texture source.
 * update() feeds the emitter the node's origin in the space chosen by the position type, and
 * draw() converts the particles back to node space and sends them to the renderer as quads. The
 * texture is loaded only while a GL context is current, so initialisation may leave that to the
 * first draw.
 */
#include "engine/particles/ParticleSystem.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <functional>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "engine/particles/ParticleImageData.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

std::string folderOf(const std::string& path)
{
    // The slash is kept so that a file name can be appended directly: "a/fire.plist" gives "a/",
    // and a bare name gives an empty folder.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Colours of the files are straight alpha; the engine blends premultiplied ones.
BlendFunc premultipliedBlend(BlendFunc blend)
{
    // buildQuads() already multiplies the colours by alpha, so a source alpha factor would apply
    // it twice. GL_SRC_ALPHA with GL_ONE thus becomes GL_ONE with GL_ONE, the pair
    // isBlendAdditive() looks for.
    if (blend.src == GL_SRC_ALPHA) blend.src = GL_ONE;
    return blend;
}

uint8_t toByte(float v)
{
    // fmax and fmin prefer a number over NaN, so NaN ends as 0 instead of reaching the cast. 0.5
    // gives 127.5, which rounds to 128.
    return static_cast<uint8_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f));
}

} // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem()
{
    safeRelease(_texture);
    safeRelease(_textureImage);
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    return engine::createWith(new ParticleSystem(), &ParticleSystem::initWithFile, plistFile);
}

ParticleSystem* ParticleSystem::createWithValueMap(const ValueMap& map, const std::string& folder)
{
    return engine::createWith(new ParticleSystem(), &ParticleSystem::initWithValueMap, map, folder);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config)
{
    return engine::createWith(new ParticleSystem(), &ParticleSystem::initWithConfig, config, "");
}

bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plistFile);
    if (fullPath.empty()) {
        log("ParticleSystem: cannot find the particle file \"%s\"", plistFile.c_str());
        return false;
    }
    const std::vector<uint8_t> data = files->getDataFromFile(fullPath);
    std::string error;
    const ValueMap map = PropertyList::parseValueMap(data.data(), data.size(), &error);
    // An empty map counts as failure even when the parser gave no reason, hence the fallback text
    // in the log.
    if (map.empty()) {
        log("ParticleSystem: cannot read the particle file \"%s\": %s", plistFile.c_str(),
            error.empty() ? "no dictionary" : error.c_str());
        return false;
    }
    ParticleConfig config;
    if (!ParticleConfig::fromValueMap(map, config, &error)) {
        log("ParticleSystem: \"%s\" is no particle file: %s", plistFile.c_str(), error.c_str());
        return false;
    }
    // The folder comes from the resolved path, so the texture is looked for beside the file that
    // was really found.
    return initWithConfig(config, folderOf(fullPath));
}

bool ParticleSystem::initWithValueMap(const ValueMap& map, const std::string& folder)
{
    ParticleConfig config;
    std::string error;
    if (!ParticleConfig::fromValueMap(map, config, &error)) {
        log("ParticleSystem: not a particle description: %s", error.c_str());
        return false;
    }
    return initWithConfig(config, folder);
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& folder)
{
    if (!Node::init()) return false;
    if (config.maxParticles <= 0) {
        log("ParticleSystem: a system needs a positive particle count (got %d)", config.maxParticles);
        return false;
    }
    // This also resets the emitter, so a new system starts out active with no particles.
    _emitter.setConfig(config);
    _positionType = config.positionType;
    _blendFunc = premultipliedBlend(config.blendFunc);

    FileUtils* files = FileUtils::getInstance();
    const std::string& name = config.textureFileName;
    if (!name.empty()) {
        // Beside the property list first, then wherever the search paths find it.
        if (!files->isAbsolutePath(name) && !folder.empty() && files->isFileExist(folder + name)) {
            _texturePath = folder + name;
        } else if (files->isFileExist(name)) {
            _texturePath = name;
        }
    }
    // The embedded picture is only a fallback for when no texture file was found.
    if (_texturePath.empty() && !config.textureImageData.empty()) {
        std::string error;
        const std::vector<uint8_t> bytes = ParticleImageData::decode(config.textureImageData, &error);
        auto* image = new Image();
        if (!bytes.empty() && image->initWithImageData(bytes.data(), bytes.size())) {
            // The reference from new passes to this member. The image is kept after loading, since
            // a later GL context needs it again.
            _textureImage = image;
            // Keyed by the text itself: systems of one file share the texture, different pictures never do.
            _textureKey = "particle-image:" + std::to_string(config.textureImageData.size()) + ":" +
                          std::to_string(std::hash<std::string>()(config.textureImageData));
        } else {
            delete image;
            log("ParticleSystem: the embedded picture cannot be read: %s",
                error.empty() ? "not a picture" : error.c_str());
        }
    }
    if (_texturePath.empty() && !_textureImage) {
        // A configuration made in code may name no texture on purpose; a name that leads nowhere is a fault.
        if (!name.empty() || !config.textureImageData.empty()) {
            log("ParticleSystem: no texture \"%s\" for the particles; they draw as plain squares", name.c_str());
        }
    }
    // Without a context the loading is left to draw(), which calls loadTexture() each time.
    if (Renderer::isContextCurrent()) loadTexture();
    return true;
}

void ParticleSystem::loadTexture()
{
    // Once per GL context: a texture of a context that went away is loaded again in the new one.
    const uint64_t generation = Renderer::getContextGeneration();
    if (_textureGeneration == generation || (_texturePath.empty() && !_textureImage)) return;
    // Noted before the attempt, so a texture that fails to load is tried and logged once per
    // context, not on every frame.
    _textureGeneration = generation;
    Texture2D* texture = nullptr;
    if (!_texturePath.empty()) {
        texture = TextureCache::getInstance()->addImage(_texturePath);
    } else {
        texture = TextureCache::getInstance()->addImage(_textureImage, _textureKey);
    }
    safeAssign(_texture, texture);
    if (!texture) log("ParticleSystem: the particle texture \"%s\" cannot be loaded", _texturePath.c_str());
}

void ParticleSystem::setTexture(Texture2D* texture)
{
    safeAssign(_texture, texture);
    // A texture given by hand replaces the one of the file, loaded or not.
    _texturePath.clear();
    // With both the path and the image gone, loadTexture() returns early and cannot overwrite the
    // texture given here.
    safeRelease(_textureImage);
}

void ParticleSystem::resetSystem()
{
    _emitter.reset();
}

void ParticleSystem::stopSystem()
{
    _emitter.stop();
}

// Switching off changes the blend function only if it is additive now, so another blend function
// from the file survives setBlendAdditive(false).
void ParticleSystem::setBlendAdditive(bool additive)
{
    if (additive) {
        _blendFunc = BlendFunc{GL_ONE, GL_ONE};
    } else if (isBlendAdditive()) {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    }
}

bool ParticleSystem::isBlendAdditive() const
{
    return _blendFunc.src == GL_ONE && _blendFunc.dst == GL_ONE;
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

// Maps node space to the space in which emission points are recorded. Free records them in world
// space, so born particles stay behind when the node moves; Relative uses the parent's space, so
// they follow the parent but not the node; Grouped stays in node space, so they move with the
// node.
Mat4 ParticleSystem::referenceTransform() const
{
    switch (_positionType) {
    case PositionType::Free:
        return getNodeToWorldTransform();
    case PositionType::Relative:
        return getNodeToParentTransform();
    case PositionType::Grouped:
        break;
    }
    return Mat4::IDENTITY;
}

void ParticleSystem::update(float dt)
{
    // The node's origin is the emission point. For Grouped the transform is the identity, so the
    // point is always zero.
    _emitter.update(dt, referenceTransform().transformPoint(Vec2::ZERO));
    if (_autoRemoveOnFinish && _emitter.isFinished() && _parent) {
        // Removal may drop the last reference: keep this alive until the end of the frame.
        retain();
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
        // Balances the retain() above. A plain release() could destroy the object while its own
        // update() is still running.
        autorelease();
    }
}

Vec2 ParticleSystem::convertParticleToNodeSpace(const Particle& particle) const
{
    if (_positionType == PositionType::Grouped) return particle.emissionPoint + particle.position;
    // Only the emission point goes through the inverse; the offset is already in node space. With
    // an unrotated, unscaled node now at (100, 50), a particle emitted at (110, 50) starts from
    // (10, 0).
    return referenceTransform().getInversed().transformPoint(particle.emissionPoint) + particle.position;
}

void ParticleSystem::buildQuads(const Mat4& modelView, std::vector<TexturedQuad>& quads) const
{
    const std::vector<Particle>& particles = _emitter.getParticles();
    quads.resize(particles.size());
    const bool grouped = _positionType == PositionType::Grouped;
    // Inverted once for the whole batch; convertParticleToNodeSpace() does the same sum but
    // inverts on each call.
    const Mat4 toNode = grouped ? Mat4::IDENTITY : referenceTransform().getInversed();
    const float opacity = _displayedOpacity / 255.0f;
    const float tintR = _displayedColor.r / 255.0f;
    const float tintG = _displayedColor.g / 255.0f;
    const float tintB = _displayedColor.b / 255.0f;

    for (size_t i = 0; i < particles.size(); ++i) {
        const Particle& p = particles[i];
        const Vec2 centre = (grouped ? p.emissionPoint : toNode.transformPoint(p.emissionPoint)) + p.position;
        const float half = p.size * 0.5f;
        // Clockwise spin with y up.
        const float radians = degreesToRadians(p.rotation);
        const float c = std::cos(radians) * half;
        const float s = std::sin(radians) * half;
        // The quad's half axes. With size 10 and rotation 90, c is 0 and s is 5, so right is (0,
        // -5) and up is (5, 0): the right edge has turned to point down.
        const Vec2 right(c, -s);
        const Vec2 up(s, c);

        const float alpha = p.color.a * opacity;
        // Premultiplied colour: red 0.8 at alpha 0.5 with a white tint is stored as 0.4, or 102.
        // Node opacity is part of alpha and so dims the colour as well.
        const Color4B color(toByte(p.color.r * tintR * alpha), toByte(p.color.g * tintG * alpha),
                            toByte(p.color.b * tintB * alpha), toByte(alpha));

        TexturedQuad& q = quads[i];
        auto corner = [&](TexturedVertex& v, const Vec2& local, float u, float tv) {
            // The model-view transform is applied here, so the vertices leave already transformed.
            const Vec2 scene = modelView.transformPoint(local);
            v.x = scene.x;
            v.y = scene.y;
            v.z = 0.0f;
            v.color = color;
            v.u = u;
            v.v = tv;
        };
        // Texture row 0 (v = 0) is the top of the picture.
        corner(q.bl, centre - right - up, 0.0f, 1.0f);
        corner(q.br, centre + right - up, 1.0f, 1.0f);
        corner(q.tl, centre - right + up, 0.0f, 0.0f);
        corner(q.tr, centre + right + up, 1.0f, 0.0f);
    }
}

void ParticleSystem::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/)
{
    // Without a context there is nothing to draw with (scenes are visited without one in tests).
    if (!renderer || _emitter.getParticleCount() == 0 || !Renderer::isContextCurrent()) return;
    loadTexture();
    // A texture object that is not valid skips the draw, while a null texture goes on and gives
    // plain squares.
    if (_texture && !_texture->isValid()) return;
    ProgramState* state = ProgramState::resolveForDrawing(_glProgramState, GLProgram::kPositionTextureColor);
    if (!state) return;
    // _quads is a member so that its storage is reused from frame to frame.
    buildQuads(transform, _quads);
    renderer->drawQuads(_texture, state, _blendFunc, _quads.data(), _quads.size(), _globalZOrder);
}

} // namespace engine
