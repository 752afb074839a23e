#include "engine/renderer/Renderer.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/renderer/ClipStack.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {

// Indices are 16-bit (all GL ES 2.0 guarantees), so one draw call holds at most this many vertices.
constexpr size_t kMaxBatchVertices = 65535;

std::atomic<uint64_t> gContextGeneration{1};

std::mutex& listenerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<const void*, std::function<void()>>& listeners()
{
    static std::map<const void*, std::function<void()>> map;
    return map;
}

} // namespace

struct Renderer::Batch {
    Texture2D* texture = nullptr;
    ProgramState* state = nullptr;
    BlendFunc blend;
    Mat4 projection;
    std::vector<TexturedVertex> vertices;
    std::vector<uint16_t> indices;
    // The state's per-stamp values when the draw was queued: x, y of each marked name in order.
    float stamp[2 * GLProgram::kMaxStampValues] = {};
    int stampValues = 0;

    bool sameDraw(const Batch& o) const
    {
        return texture == o.texture && state == o.state && blend == o.blend && projection == o.projection &&
               stampValues == o.stampValues;
    }
};

Renderer::Renderer() = default;

Renderer::~Renderer()
{
    for (Command& c : _queue) releaseBatch(c.batch);
}

bool Renderer::isContextCurrent()
{
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

uint64_t Renderer::getContextGeneration()
{
    return gContextGeneration.load();
}

void Renderer::notifyContextWillBeDestroyed()
{
    std::vector<const void*> owners;
    {
        std::lock_guard<std::mutex> lock(listenerMutex());
        for (auto& entry : listeners()) owners.push_back(entry.first);
    }
    // Listeners run while the old generation is current, so their objects may still delete their names.
    // Each is looked up again just before its call: an earlier listener may have freed its owner (a cache
    // dropping the last reference to a render texture) and removed it.
    for (const void* owner : owners) {
        std::function<void()> call;
        {
            std::lock_guard<std::mutex> lock(listenerMutex());
            auto it = listeners().find(owner);
            if (it == listeners().end()) continue;
            call = it->second;
        }
        call();
    }
    ++gContextGeneration;
}

void Renderer::addContextLossListener(const void* owner, std::function<void()> listener)
{
    std::lock_guard<std::mutex> lock(listenerMutex());
    if (listener)
        listeners()[owner] = std::move(listener);
    else
        listeners().erase(owner);
}

void Renderer::removeContextLossListener(const void* owner)
{
    std::lock_guard<std::mutex> lock(listenerMutex());
    listeners().erase(owner);
}

void Renderer::clear(const Color4F& color)
{
    if (!isContextCurrent()) return;
    ClipStack::settle();
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepthf(1.0f);
    glClearStencil(0);
    // A mask left off by the last draw would keep a buffer from being cleared.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::addCommand(std::function<void()> command, float globalZ)
{
    if (!command) return;
    _queue.push_back(Command{globalZ, std::move(command), nullptr});
}

void Renderer::addRenderTargetCommand(std::function<void()> command, float globalZ)
{
    if (!command) return;
    _queue.push_back(Command{globalZ, std::move(command), nullptr, true});
}

void Renderer::pushProjection(const Mat4& projection)
{
    _projectionStack.push_back(projection);
}

void Renderer::popProjection()
{
    if (_projectionStack.empty()) {
        log("Renderer::popProjection: the projection stack is empty");
        return;
    }
    _projectionStack.pop_back();
}

Mat4 Renderer::getProjection() const
{
    if (!_projectionStack.empty()) return _projectionStack.back();
    return _baseProjection;
}

void Renderer::drawQuads(Texture2D* texture, ProgramState* state, const BlendFunc& blend, const TexturedQuad* quads,
                         size_t quadCount, float globalZ)
{
    if (!state || !quads || quadCount == 0) return;
    if (quadCount * 4 > kMaxBatchVertices) {
        // Split: each part must fit the 16-bit indices.
        size_t perPart = kMaxBatchVertices / 4;
        for (size_t first = 0; first < quadCount; first += perPart)
            drawQuads(texture, state, blend, quads + first, std::min(perPart, quadCount - first), globalZ);
        return;
    }
    std::vector<TexturedVertex> vertices;
    std::vector<uint16_t> indices;
    vertices.reserve(quadCount * 4);
    indices.reserve(quadCount * 6);
    for (size_t i = 0; i < quadCount; ++i) {
        const TexturedQuad& q = quads[i];
        auto base = static_cast<uint16_t>(vertices.size());
        vertices.push_back(q.bl);
        vertices.push_back(q.br);
        vertices.push_back(q.tl);
        vertices.push_back(q.tr);
        const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
        for (uint16_t o : order) indices.push_back(static_cast<uint16_t>(base + o));
    }
    queueBatch(texture, state, blend, getProjection(), std::move(vertices), std::move(indices), globalZ);
}

void Renderer::drawTriangles(Texture2D* texture, ProgramState* state, const BlendFunc& blend,
                             const TexturedVertex* vertices, size_t vertexCount, const uint16_t* indices,
                             size_t indexCount, float globalZ)
{
    if (!state || !vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    if (vertexCount > kMaxBatchVertices) {
        log("Renderer::drawTriangles: %zu vertices is more than one draw holds (%zu); nothing drawn", vertexCount,
            kMaxBatchVertices);
        return;
    }
    size_t usable = indexCount - indexCount % 3;
    for (size_t i = 0; i < usable; ++i) {
        if (indices[i] >= vertexCount) {
            log("Renderer::drawTriangles: index %u outside %zu vertices; nothing drawn", indices[i], vertexCount);
            return;
        }
    }
    queueBatch(texture, state, blend, getProjection(), std::vector<TexturedVertex>(vertices, vertices + vertexCount),
               std::vector<uint16_t>(indices, indices + usable), globalZ);
}

void Renderer::queueBatch(Texture2D* texture, ProgramState* state, const BlendFunc& blend, const Mat4& projection,
                          std::vector<TexturedVertex>&& vertices, std::vector<uint16_t>&& indices, float globalZ)
{
    auto* batch = new Batch();
    batch->texture = texture;
    batch->state = state;
    batch->blend = blend;
    batch->projection = projection;
    batch->vertices = std::move(vertices);
    batch->indices = std::move(indices);
    for (const std::string& name : state->getPerStampUniforms()) {
        const Vec2 value = state->getUniformVec2(name);
        batch->stamp[batch->stampValues++] = value.x;
        batch->stamp[batch->stampValues++] = value.y;
    }
    if (texture) texture->retain();
    state->retain();
    // A state only lives as long as its program; keep the program for the draw too.
    if (GLProgram* program = state->getGLProgram()) program->retain();
    Command command{globalZ, nullptr, batch};
    _queue.push_back(std::move(command));
}

void Renderer::releaseBatch(Batch* batch)
{
    if (!batch) return;
    if (batch->texture) batch->texture->release();
    GLProgram* program = batch->state->getGLProgram();
    batch->state->release();
    if (program) program->release();
    delete batch;
}

void Renderer::executeQueuedCommands()
{
    if (_queue.empty()) return;
    // Taken out first: a command may queue more (a render texture drawing into itself) or execute again.
    std::vector<Command> commands;
    commands.swap(_queue);
    // Stable: equal z keeps the order of addition.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
    std::vector<Batch*> run;
    size_t runVertices = 0;
    auto flushRun = [&]() {
        if (!run.empty()) drawBatches(run.data(), run.size());
        for (Batch* b : run) releaseBatch(b);
        run.clear();
        runVertices = 0;
    };
    for (Command& c : commands) {
        ++_executedCount;
        if (c.batch) {
            bool joins = !run.empty() && run.front()->sameDraw(*c.batch) &&
                         runVertices + c.batch->vertices.size() <= kMaxBatchVertices;
            if (!joins) flushRun();
            run.push_back(c.batch);
            runVertices += c.batch->vertices.size();
            c.batch = nullptr;
        } else {
            flushRun();
            if (!c.switchesTarget) ClipStack::settle();
            c.run();
        }
    }
    flushRun();
}

void Renderer::render()
{
    executeQueuedCommands();
}

unsigned int Renderer::whiteTexture()
{
    uint64_t generation = getContextGeneration();
    if (_whiteTexture && _whiteTextureGeneration == generation) return _whiteTexture;
    // A texture of an older context went with it; never delete its name here.
    const uint8_t white[4] = {255, 255, 255, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _whiteTexture = name;
    _whiteTextureGeneration = generation;
    return _whiteTexture;
}

void Renderer::drawBatches(Batch* const* batches, size_t count)
{
    if (!isContextCurrent()) return;
    ClipStack::settle();
    const Batch& first = *batches[0];
    GLProgram* program = first.state->getGLProgram();
    if (!program || !program->isValid()) return;
    if (first.texture && !first.texture->isValid()) return;

    const TexturedVertex* vertices = first.vertices.data();
    const uint16_t* indices = first.indices.data();
    size_t indexCount = first.indices.size();
    if (count > 1) {
        _mergedVertices.clear();
        _mergedIndices.clear();
        for (size_t i = 0; i < count; ++i) {
            const Batch& b = *batches[i];
            auto base = static_cast<uint16_t>(_mergedVertices.size());
            _mergedVertices.insert(_mergedVertices.end(), b.vertices.begin(), b.vertices.end());
            for (uint16_t index : b.indices) _mergedIndices.push_back(static_cast<uint16_t>(base + index));
        }
        vertices = _mergedVertices.data();
        indices = _mergedIndices.data();
        indexCount = _mergedIndices.size();
    }

    // Per-stamp values go to the variant as vertex attributes; without a variant each batch is drawn on its
    // own with its values as uniforms.
    // (A state whose names changed since the draws were queued has no variant for their values.)
    const int stampValues = first.stampValues;
    const std::vector<std::string>& names = first.state->getPerStampUniforms();
    GLProgram* drawn = program;
    if (stampValues > 0 && static_cast<size_t>(stampValues) == 2 * names.size()) {
        if (GLProgram* variant = program->getStampVariant(names)) drawn = variant;
    }
    first.state->applyTo(drawn);
    int projection = drawn->getUniformLocation(GLProgram::kUniformNameProjection);
    if (projection >= 0) glUniformMatrix4fv(projection, 1, GL_FALSE, first.projection.m);
    int sampler = drawn->getUniformLocation(GLProgram::kUniformNameTexture);
    if (sampler >= 0) glUniform1i(sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, first.texture ? first.texture->getName() : whiteTexture());

    BlendFunc blend = first.blend;
    if (_drawShortcuts && stampValues == 0) {
        const Seen seen = seenOf(program, batches, count);
        if (seen == Seen::Never) {
            ++_skippedDrawCount;
            return;
        }
        if (seen == Seen::Covering) blend = BlendFunc::DISABLE;
    }
    if (blend == BlendFunc::DISABLE) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(blend.src, blend.dst);
    }
    countPixels(vertices, indices, indexCount, first.projection, blend != BlendFunc::DISABLE);

    // Client-side arrays: the vertices live in the queue only for this draw.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    const auto stride = static_cast<GLsizei>(sizeof(TexturedVertex));
    glEnableVertexAttribArray(GLProgram::kVertexAttribPosition);
    glEnableVertexAttribArray(GLProgram::kVertexAttribColor);
    glEnableVertexAttribArray(GLProgram::kVertexAttribTexCoord);
    glVertexAttribPointer(GLProgram::kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, &vertices[0].x);
    glVertexAttribPointer(GLProgram::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &vertices[0].color);
    glVertexAttribPointer(GLProgram::kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride, &vertices[0].u);

    if (drawn != program) {
        drawWithStampStream(batches, count, stampValues, indices, indexCount);
        return;
    }
    if (stampValues == 0) {
        drawElements(indices, indexCount);
        return;
    }
    // Looked up once: the fallback sends each quad's values as uniforms.
    std::vector<int> locations;
    for (int n = 0; n * 2 < stampValues && n < static_cast<int>(names.size()); ++n) {
        locations.push_back(program->getUniformLocation(names[static_cast<size_t>(n)]));
    }
    size_t firstIndex = 0;
    for (size_t i = 0; i < count; ++i) {
        const Batch& b = *batches[i];
        for (size_t n = 0; n < locations.size(); ++n) {
            if (locations[n] >= 0) glUniform2f(locations[n], b.stamp[2 * n], b.stamp[2 * n + 1]);
        }
        drawElements(indices + firstIndex, b.indices.size());
        firstIndex += b.indices.size();
    }
}

Renderer::Seen Renderer::seenOf(GLProgram* program, Batch* const* batches, size_t count) const
{
    const GLProgram::Output output = program->getOutput();
    if (output == GLProgram::Output::Other) return Seen::Drawn;
    const Batch& first = *batches[0];
    // The white texel stands in for a missing texture, and a colour program reads no texture at all.
    Texture2D::Content content = Texture2D::Content::Opaque;
    if (output == GLProgram::Output::TextureTimesColor && first.texture) content = first.texture->getContent();
    bool noColour = true;
    bool solidColour = true;
    for (size_t i = 0; i < count && (noColour || solidColour); ++i) {
        for (const TexturedVertex& v : batches[i]->vertices) {
            if (v.color.a != 255) solidColour = false;
            if ((v.color.r | v.color.g | v.color.b | v.color.a) != 0) noColour = false;
        }
    }
    // Premultiplied nothing times any factor is nothing: what is there stays when its factor is one.
    const unsigned int dst = first.blend.dst;
    const bool keepsWhatIsThere = first.blend != BlendFunc::DISABLE &&
                                  (dst == GL_ONE || dst == GL_ONE_MINUS_SRC_ALPHA || dst == GL_ONE_MINUS_SRC_COLOR);
    if ((content == Texture2D::Content::Transparent || noColour) && keepsWhatIsThere) {
        // A stencil being marked (colour writes off) is changed by every fragment, seen or not.
        GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        if (mask[0] && mask[1] && mask[2] && mask[3]) return Seen::Never;
    }
    // Alpha one everywhere: source-over leaves the source itself.
    if (content == Texture2D::Content::Opaque && solidColour && first.blend == BlendFunc::ALPHA_PREMULTIPLIED)
        return Seen::Covering;
    return Seen::Drawn;
}

void Renderer::countPixels(const TexturedVertex* vertices, const uint16_t* indices, size_t indexCount,
                           const Mat4& projection, bool blended)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    auto toWindow = [&](const TexturedVertex& v) {
        const float x = projection.m[0] * v.x + projection.m[4] * v.y + projection.m[8] * v.z + projection.m[12];
        const float y = projection.m[1] * v.x + projection.m[5] * v.y + projection.m[9] * v.z + projection.m[13];
        float w = projection.m[3] * v.x + projection.m[7] * v.y + projection.m[11] * v.z + projection.m[15];
        if (w == 0.0f) w = 1.0f;
        return Vec2((x / w + 1.0f) * 0.5f * static_cast<float>(viewport[2]),
                    (y / w + 1.0f) * 0.5f * static_cast<float>(viewport[3]));
    };
    double area = 0;
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const Vec2 a = toWindow(vertices[indices[i]]);
        const Vec2 b = toWindow(vertices[indices[i + 1]]);
        const Vec2 c = toWindow(vertices[indices[i + 2]]);
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    (blended ? _blendedPixels : _unblendedPixels) += area;
    if (!blended) ++_unblendedDrawCallCount;
}

void Renderer::drawElements(const uint16_t* indices, size_t indexCount)
{
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    ++_drawCallCount;
    _drawnTriangleCount += indexCount / 3;
}

void Renderer::drawWithStampStream(Batch* const* batches, size_t count, int stampValues, const uint16_t* indices,
                                   size_t indexCount)
{
    // Every vertex of a batch carries the batch's values.
    _mergedStamps.clear();
    for (size_t i = 0; i < count; ++i) {
        const Batch& b = *batches[i];
        for (size_t v = 0; v < b.vertices.size(); ++v)
            _mergedStamps.insert(_mergedStamps.end(), b.stamp, b.stamp + stampValues);
    }
    const auto stride = static_cast<GLsizei>(sizeof(float) * static_cast<size_t>(stampValues));
    const int attributes = stampValues / 2;
    for (int n = 0; n < attributes; ++n) {
        const auto slot = static_cast<GLuint>(GLProgram::kVertexAttribStamp0 + n);
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, 2, GL_FLOAT, GL_FALSE, stride, _mergedStamps.data() + 2 * n);
    }
    drawElements(indices, indexCount);
    // Programs without these attributes must not find arrays pointing into this buffer.
    for (int n = 0; n < attributes; ++n)
        glDisableVertexAttribArray(static_cast<GLuint>(GLProgram::kVertexAttribStamp0 + n));
}

} // namespace engine
