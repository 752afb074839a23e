/*
 * Shows an animated skeleton as one scene node. Each update advances the animation state, applies
 * it to the skeleton and then recomputes the world transforms. Drawing walks the slots in draw
 * order, works out each attachment's vertices and colour, and joins neighbours that share texture
 * and blending into one triangle batch. The skeleton, the state and its mix data are built
 * together in initWithData; before that the forwarding methods do nothing or answer null or false.
 */
#include "skeleton/SkeletonAnimation.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "skeleton/AnimationState.h"
#include "skeleton/AnimationStateData.h"
#include "skeleton/Atlas.h"
#include "skeleton/Bone.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonReader.h"
#include "skeleton/Slot.h"

namespace engine::skeleton {

namespace {

// One draw holds at most this many vertices (16-bit indices).
constexpr size_t kMaxBatchVertices = 65535;
// Two triangles that share the diagonal between corners 0 and 2, so the four region corners have
// to arrive in order around the outline.
const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};

// Only Normal follows the node's own blend function; the other modes replace it. Additive depends
// on premultiplied because such a colour already carries its alpha, so the source factor is GL_ONE
// instead of GL_SRC_ALPHA.
BlendFunc blendFor(SlotBlend blend, const BlendFunc& normal, bool premultiplied)
{
    switch (blend) {
    case SlotBlend::Additive:
        return premultiplied ? BlendFunc{GL_ONE, GL_ONE} : BlendFunc{GL_SRC_ALPHA, GL_ONE};
    case SlotBlend::Multiply:
        return BlendFunc{GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
    case SlotBlend::Screen:
        return BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_COLOR};
    case SlotBlend::Normal:
        break;
    }
    return normal;
}

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255. The
// clamp keeps a product above 1 from wrapping round in the byte.
uint8_t toByte(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::~SkeletonAnimation()
{
    // The state's entries name animations of the data the skeleton holds: the state goes first.
    _state.reset();
    _skeleton.reset();
    safeRelease(_stateData);
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                                     float scale)
{
    return engine::createWith(new SkeletonAnimation(), &SkeletonAnimation::initWithFile, skeletonFile, atlasFile,
                              scale);
}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data)
{
    return engine::createWith(new SkeletonAnimation(), &SkeletonAnimation::initWithData, data);
}

bool SkeletonAnimation::initWithFile(const std::string& skeletonFile, const std::string& atlasFile, float scale)
{
    // The atlas is read first because the reader looks up the regions of the attachments in it
    // while parsing.
    Atlas* atlas = Atlas::createWithFile(atlasFile);
    if (!atlas) {
        log("SkeletonAnimation: atlas %s cannot be read", atlasFile.c_str());
        return false;
    }
    SkeletonReader reader(atlas);
    reader.setScale(scale);
    SkeletonData* data = reader.readFile(skeletonFile);
    if (!data) {
        log("SkeletonAnimation: skeleton %s cannot be read", skeletonFile.c_str());
        return false;
    }
    return initWithData(data);
}

bool SkeletonAnimation::initWithData(SkeletonData* data)
{
    if (!data) {
        log("SkeletonAnimation: no skeleton data");
        return false;
    }
    if (!Node::init()) return false;
    _skeleton = std::make_unique<Skeleton>(data);
    // The state is built on this object, so it has to exist first. The node keeps its own
    // reference, which setMix and setDefaultMix use later.
    safeAssign(_stateData, AnimationStateData::create(data));
    _state = std::make_unique<AnimationState>(_stateData);
    // Without a current GL context the node is still set up, just without a program state. The
    // draw method names the same program again when it resolves the state to use.
    if (Renderer::isContextCurrent())
        setGLProgramState(ProgramState::getOrCreateWithGLProgramName(GLProgram::kPositionTextureColor));
    scheduleUpdate();
    return true;
}

SkeletonData* SkeletonAnimation::getSkeletonData() const
{
    return _skeleton ? _skeleton->getData() : nullptr;
}

Atlas* SkeletonAnimation::getAtlas() const
{
    SkeletonData* data = getSkeletonData();
    return data ? data->getAtlas() : nullptr;
}

bool SkeletonAnimation::setSkin(const std::string& name)
{
    return _skeleton && _skeleton->setSkin(name);
}

Bone* SkeletonAnimation::findBone(const std::string& name) const
{
    return _skeleton ? _skeleton->findBone(name) : nullptr;
}

Slot* SkeletonAnimation::findSlot(const std::string& name) const
{
    return _skeleton ? _skeleton->findSlot(name) : nullptr;
}

bool SkeletonAnimation::setAttachment(const std::string& slotName, const std::string& attachmentName)
{
    return _skeleton && _skeleton->setAttachment(slotName, attachmentName);
}

Attachment* SkeletonAnimation::getAttachment(const std::string& slotName, const std::string& attachmentName) const
{
    return _skeleton ? _skeleton->getAttachment(slotName, attachmentName) : nullptr;
}

void SkeletonAnimation::setToSetupPose()
{
    if (_skeleton) _skeleton->setToSetupPose();
}

void SkeletonAnimation::setBonesToSetupPose()
{
    if (_skeleton) _skeleton->setBonesToSetupPose();
}

void SkeletonAnimation::setSlotsToSetupPose()
{
    if (_skeleton) _skeleton->setSlotsToSetupPose();
}

// The update step already ends with this. After moving bones by hand between updates, call it so
// that the world transforms follow the change.
void SkeletonAnimation::updateWorldTransform()
{
    if (_skeleton) _skeleton->updateWorldTransform();
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop)
{
    return _state ? _state->setAnimation(track, name, loop) : nullptr;
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay)
{
    return _state ? _state->addAnimation(track, name, loop, delay) : nullptr;
}

TrackEntry* SkeletonAnimation::getCurrent(int track) const
{
    return _state ? _state->getCurrent(track) : nullptr;
}

void SkeletonAnimation::clearTracks()
{
    if (_state) _state->clearTracks();
}

void SkeletonAnimation::clearTrack(int track)
{
    if (_state) _state->clearTrack(track);
}

// The mix goes into the data the state was built from, not into the state itself.
bool SkeletonAnimation::setMix(const std::string& from, const std::string& to, float seconds)
{
    return _stateData && _stateData->setMix(from, to, seconds);
}

void SkeletonAnimation::setDefaultMix(float seconds)
{
    if (_stateData) _stateData->setDefaultMix(seconds);
}

// The listener lives in the state, so one set before initialisation is dropped and not remembered.
// The same holds for the two setters below.
void SkeletonAnimation::setStartListener(TrackEntry::Listener listener)
{
    if (_state) _state->setStartListener(std::move(listener));
}

void SkeletonAnimation::setEndListener(TrackEntry::Listener listener)
{
    if (_state) _state->setEndListener(std::move(listener));
}

void SkeletonAnimation::setCompleteListener(TrackEntry::CompleteListener listener)
{
    if (_state) _state->setCompleteListener(std::move(listener));
}

// The flag makes draw scale the colours by alpha, and the blend function expects exactly that, so
// both change together. A blend function set earlier on the node is overwritten.
void SkeletonAnimation::setPremultipliedAlpha(bool premultiplied)
{
    _premultipliedAlpha = premultiplied;
    _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

Rect SkeletonAnimation::getBoundingBox() const
{
    if (!_skeleton) return Rect::ZERO;
    Rect bounds = _skeleton->getBounds();
    // Without any extent the box is a zero-size one at the node's position. A flat skeleton, say
    // 10 wide and 0 high, still goes through the transform below, which gives the box in the
    // parent's space.
    if (bounds.size.width <= 0.0f && bounds.size.height <= 0.0f) return Rect(getPosition(), Size::ZERO);
    return getNodeToParentAffineTransform().apply(bounds);
}

void SkeletonAnimation::update(float dt)
{
    if (!_skeleton || !_state) return;
    // A listener may remove this node from its parent: keep it alive until the step is done.
    retain();
    // The time scale stretches only the animation: 2 turns a step of 0.016 into 0.032. The order
    // counts, since the world transforms must be derived after the state has changed the skeleton,
    // or draw would show an outdated pose.
    _state->update(dt * _timeScale);
    _state->apply(*_skeleton);
    _skeleton->updateWorldTransform();
    release();
}

// Sends the collected triangles and empties the batch, also when there was nothing to send. The
// blend may stay as it is, because the null texture alone makes the next drawable slot start a new
// batch.
void SkeletonAnimation::flushBatch(Renderer* renderer, ProgramState* state)
{
    if (!_batchIndices.empty())
        renderer->drawTriangles(_batchTexture, state, _batchBlend, _batchVertices.data(), _batchVertices.size(),
                                _batchIndices.data(), _batchIndices.size(), _globalZOrder);
    _batchVertices.clear();
    _batchIndices.clear();
    _batchTexture = nullptr;
}

void SkeletonAnimation::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/)
{
    if (!renderer || !_skeleton || !Renderer::isContextCurrent()) return;
    ProgramState* state = ProgramState::resolveForDrawing(_glProgramState, GLProgram::kPositionTextureColor);
    if (!state) return;

    const Color4F& skeletonColor = _skeleton->getColor();
    const Color3B& nodeColor = getDisplayedColor();
    float nodeAlpha = getDisplayedOpacity() / 255.0f;
    const float* m = transform.m;

    for (const Slot* slot : _skeleton->getDrawOrder()) {
        const Attachment* attachment = slot->getAttachment();
        // Bounding boxes have no picture. Leaving them out here is also what permits the cast
        // below, which takes the remaining types to be textured.
        if (!attachment || attachment->getType() == AttachmentType::BoundingBox) continue;
        auto* textured = static_cast<const TexturedAttachment*>(attachment);
        Texture2D* texture = textured->getTexture();
        if (!texture || !texture->isValid()) continue;

        const Color4F& slotColor = slot->getColor();
        const Color4F& ownColor = textured->getColor();
        // The four factors multiply: a slot alpha of 0.5 under a node opacity of 128, the others
        // being 1, gives 0.251, which toByte turns into 64.
        float alpha = skeletonColor.a * slotColor.a * ownColor.a * nodeAlpha;
        if (alpha <= 0.0f) continue;
        float red = skeletonColor.r * slotColor.r * ownColor.r * nodeColor.r / 255.0f;
        float green = skeletonColor.g * slotColor.g * ownColor.g * nodeColor.g / 255.0f;
        float blue = skeletonColor.b * slotColor.b * ownColor.b * nodeColor.b / 255.0f;
        // Premultiplied drawing needs the colour scaled by the final alpha, so this comes after
        // all factors are in: full red at alpha 0.5 becomes 0.5.
        if (_premultipliedAlpha) {
            red *= alpha;
            green *= alpha;
            blue *= alpha;
        }
        Color4B color(toByte(red), toByte(green), toByte(blue), toByte(alpha));

        // Both branches fill these same variables, so the batching below need not know the kind of
        // attachment. The UV count is in floats, two for each vertex.
        const float* uvs = nullptr;
        size_t uvCount = 0;
        const uint16_t* indices = nullptr;
        size_t indexCount = 0;
        size_t vertexCount = 0;
        if (attachment->getType() == AttachmentType::Region) {
            auto* region = static_cast<const RegionAttachment*>(attachment);
            // Scratch storage shared by the attachments, with x and y for each vertex. It is sized
            // first because the vertices are written through a bare pointer.
            _worldVertices.resize(8);
            region->computeWorldVertices(*slot, _worldVertices.data());
            uvs = region->getRenderUVs().data();
            uvCount = 8;
            indices = kQuadIndices;
            indexCount = 6;
            vertexCount = 4;
        } else {
            auto* mesh = static_cast<const MeshAttachment*>(attachment);
            vertexCount = mesh->getVertexCount();
            _worldVertices.resize(vertexCount * 2);
            mesh->computeWorldVertices(*slot, _worldVertices.data());
            uvs = mesh->getRenderUVs().data();
            uvCount = mesh->getRenderUVs().size();
            indices = mesh->getTriangles().data();
            indexCount = mesh->getTriangles().size();
        }
        // An attachment is not split over batches, so one that exceeds the limit by itself is left
        // out.
        if (vertexCount == 0 || indexCount < 3 || vertexCount > kMaxBatchVertices) continue;

        BlendFunc blend = blendFor(slot->getData().blend, _blendFunc, _premultipliedAlpha);
        // Only neighbours in draw order are joined, which keeps the overlap right: textures A, B,
        // A make three draws. A batch of 65000 vertices is also sent before 600 more would take it
        // past the limit.
        if (texture != _batchTexture || blend != _batchBlend ||
            _batchVertices.size() + vertexCount > kMaxBatchVertices) {
            flushBatch(renderer, state);
            _batchTexture = texture;
            _batchBlend = blend;
        }
        // Shifts the attachment's own indices to its place in the batch: with 4 vertices already
        // there, index 2 becomes 6. The limit check above keeps the sum within 16 bits.
        auto base = static_cast<uint16_t>(_batchVertices.size());
        for (size_t i = 0; i < vertexCount; ++i) {
            float x = _worldVertices[i * 2];
            float y = _worldVertices[i * 2 + 1];
            TexturedVertex vertex;
            // The matrix is stored by columns with the translation in 12 to 14. The third column
            // is not needed since the vertices lie at z = 0.
            vertex.x = m[0] * x + m[4] * y + m[12];
            vertex.y = m[1] * x + m[5] * y + m[13];
            vertex.z = m[2] * x + m[6] * y + m[14];
            vertex.color = color;
            // A hand-edited mesh may carry fewer drawn UVs than vertices.
            vertex.u = i * 2 + 1 < uvCount ? uvs[i * 2] : 0.0f;
            vertex.v = i * 2 + 1 < uvCount ? uvs[i * 2 + 1] : 0.0f;
            _batchVertices.push_back(vertex);
        }
        // The bound drops an incomplete triple at the end: with 7 indices only the first 6 are
        // used.
        for (size_t i = 0; i + 2 < indexCount; i += 3) {
            // A hand-edited mesh may name vertices it does not have: that triangle is left out.
            if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) continue;
            for (size_t k = 0; k < 3; ++k) _batchIndices.push_back(static_cast<uint16_t>(base + indices[i + k]));
        }
    }
    // The last batch is still waiting when the loop ends, as the loop only sends one when the next
    // slot does not fit it.
    flushBatch(renderer, state);
}

} // namespace engine::skeleton
