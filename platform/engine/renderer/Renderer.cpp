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

// Spent batches kept for the next draws (a canvas queues one per stamp), and the largest vertex count
// whose arrays they keep: a big mesh gives its memory back.
constexpr size_t kKeptBatches = 128;
constexpr size_t kKeptBatchVertices = 64;
// The largest queue whose storage the next frame reuses.
constexpr size_t kKeptQueueCapacity = 1024;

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

// A corner of a polygon being clipped: two coordinates it is clipped by (texels, or window pixels) and
// its place in clip space.
struct Corner {
    float s = 0, t = 0;
    float x = 0, y = 0, w = 1;
};

// The part of the polygon (n corners, at most kMaxCorners - 1) where s (axis 0) or t (axis 1) is at least
// the limit (above) or at most it; the corners written to out, their number returned.
constexpr size_t kMaxCorners = 16;
size_t clipPolygon(const Corner* in, size_t n, Corner* out, int axis, float limit, bool above)
{
    size_t m = 0;
    auto side = [&](const Corner& c) {
        const float d = (axis == 0 ? c.s : c.t) - limit;
        return above ? d : -d;
    };
    for (size_t i = 0; i < n; ++i) {
        const Corner& a = in[i];
        const Corner& b = in[(i + 1) % n];
        const float da = side(a);
        const float db = side(b);
        if (da >= 0) out[m++] = a;
        if ((da >= 0) != (db >= 0)) {
            const float k = da / (da - db);
            out[m++] = Corner{a.s + (b.s - a.s) * k, a.t + (b.t - a.t) * k, a.x + (b.x - a.x) * k,
                              a.y + (b.y - a.y) * k, a.w + (b.w - a.w) * k};
        }
    }
    return m;
}

// Clips the polygon in place to limits (s0, t0, s1, t1; an infinite one clips nothing).
size_t clipToLimits(Corner* polygon, size_t n, const float limits[4])
{
    Corner other[kMaxCorners];
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        const float limit = limits[edge];
        if (std::isinf(limit)) continue;
        n = clipPolygon(polygon, n, other, edge % 2, limit, edge < 2);
        std::copy(other, other + n, polygon);
    }
    return n;
}

// Window pixels [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    double area() const { return isEmpty() ? 0.0 : double(x1 - x0) * double(y1 - y0); }
    PixelBox meet(const PixelBox& o) const
    {
        return PixelBox{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// What a blend does where the source is (0, 0, 0, 0): premultiplied nothing times any factor is nothing,
// so what is there stays when its own factor is one.
bool keepsWhatIsThere(const BlendFunc& blend)
{
    const unsigned int dst = blend.dst;
    return blend != BlendFunc::DISABLE &&
           (dst == GL_ONE || dst == GL_ONE_MINUS_SRC_ALPHA || dst == GL_ONE_MINUS_SRC_COLOR);
}

bool colourWritesOn()
{
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    return mask[0] && mask[1] && mask[2] && mask[3];
}

// The window pixels of a box of window coordinates, a pixel wider on every side (nothing for no box).
PixelBox boxAround(float minX, float minY, float maxX, float maxY, const GLint viewport[4])
{
    if (!(minX <= maxX && minY <= maxY)) return PixelBox{};
    // Far outside the window is as good as its edge (and keeps the numbers in range).
    const PixelBox window{viewport[0] - 2, viewport[1] - 2, viewport[0] + viewport[2] + 2,
                          viewport[1] + viewport[3] + 2};
    auto clampTo = [](float value, int low, int high) {
        return static_cast<int>(std::max(static_cast<float>(low), std::min(static_cast<float>(high), value)));
    };
    return PixelBox{
        clampTo(std::floor(minX) - 1, window.x0, window.x1), clampTo(std::floor(minY) - 1, window.y0, window.y1),
        clampTo(std::ceil(maxX) + 1, window.x0, window.x1), clampTo(std::ceil(maxY) + 1, window.y0, window.y1)};
}

// The window box of the triangles' parts whose texel coordinates (u, v times the size) lie within the
// limits, a pixel wider on every side; false when a vertex lies behind the eye (nothing can be told).
bool windowReach(const TexturedVertex* vertices, const uint16_t* indices, size_t indexCount, const Mat4& projection,
                 const GLint viewport[4], const Size& texels, const float limits[4], PixelBox& reach)
{
    const float* m = projection.m;
    // Without limits the triangles are whole: no clipping (the same corners, the same box).
    const bool unlimited = std::isinf(limits[0]) && std::isinf(limits[1]) && std::isinf(limits[2]) &&
                           std::isinf(limits[3]);
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        Corner triangle[3];
        for (size_t k = 0; k < 3; ++k) {
            const TexturedVertex& v = vertices[indices[i + k]];
            Corner& c = triangle[k];
            c.s = v.u * texels.width;
            c.t = v.v * texels.height;
            c.x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
            c.y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
            c.w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
            if (!(c.w > 0.0f)) return false;
        }
        auto widen = [&](const Corner* polygon, size_t n) {
            for (size_t k = 0; k < n; ++k) {
                const float x = viewport[0] + (polygon[k].x / polygon[k].w + 1.0f) * 0.5f * viewport[2];
                const float y = viewport[1] + (polygon[k].y / polygon[k].w + 1.0f) * 0.5f * viewport[3];
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        };
        if (unlimited) {
            widen(triangle, 3);
            continue;
        }
        Corner clipped[kMaxCorners];
        std::copy(triangle, triangle + 3, clipped);
        widen(clipped, clipToLimits(clipped, 3, limits));
    }
    reach = boxAround(minX, minY, maxX, maxY, viewport);
    return true;
}

// Every vertex's window place (x, y pairs), as windowReach and countPixels work it out; false when a vertex
// lies on or behind the eye.
bool placeInWindow(const TexturedVertex* vertices, size_t count, const Mat4& projection, const GLint viewport[4],
                   std::vector<float>& places)
{
    const float* m = projection.m;
    places.resize(2 * count);
    for (size_t i = 0; i < count; ++i) {
        const TexturedVertex& v = vertices[i];
        const float x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
        const float y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
        const float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
        if (!(w > 0.0f)) return false;
        places[2 * i] = viewport[0] + (x / w + 1.0f) * 0.5f * viewport[2];
        places[2 * i + 1] = viewport[1] + (y / w + 1.0f) * 0.5f * viewport[3];
    }
    return true;
}

// What windowReach without limits answers, from the vertices' places.
PixelBox boxOfPlaces(const float* places, const uint16_t* indices, size_t indexCount, const GLint viewport[4])
{
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        for (size_t k = 0; k < 3; ++k) {
            const float* p = places + 2 * indices[i + k];
            minX = std::min(minX, p[0]);
            maxX = std::max(maxX, p[0]);
            minY = std::min(minY, p[1]);
            maxY = std::max(maxY, p[1]);
        }
    }
    return boxAround(minX, minY, maxX, maxY, viewport);
}

// The window box outside which a draw cannot change a pixel, when it is worth a scissor (empty: nowhere);
// false when the draw goes whole.
bool reachOfVisibleTexels(GLProgram* program, Texture2D* texture, const BlendFunc& blend, const Mat4& projection,
                          const TexturedVertex* vertices, const uint16_t* indices, size_t indexCount,
                          const GLint viewport[4], PixelBox& reach)
{
    // Only the built-in texture times colour writes nothing where it reads nothing.
    if (program->getOutput() != GLProgram::Output::TextureTimesColor || !texture) return false;
    if (texture->getContent() == Texture2D::Content::Opaque) return false;
    const Texture2D::TexParams& params = texture->getTexParameters();
    if (params.wrapS != GL_CLAMP_TO_EDGE || params.wrapT != GL_CLAMP_TO_EDGE) return false;
    if (!keepsWhatIsThere(blend) || !colourWritesOn()) return false;
    const int width = texture->getPixelsWide();
    const int height = texture->getPixelsHigh();
    // The texels the triangles can read: those under them and one beyond, for a linear lookup.
    float minS = INFINITY, minT = INFINITY, maxS = -INFINITY, maxT = -INFINITY;
    for (size_t i = 0; i < indexCount; ++i) {
        const TexturedVertex& v = vertices[indices[i]];
        minS = std::min(minS, v.u * static_cast<float>(width));
        maxS = std::max(maxS, v.u * static_cast<float>(width));
        minT = std::min(minT, v.v * static_cast<float>(height));
        maxT = std::max(maxT, v.v * static_cast<float>(height));
    }
    if (!(minS <= maxS && minT <= maxT)) return false;
    auto texel = [](float value, int high) {
        return static_cast<int>(std::max(0.0f, std::min(static_cast<float>(high), value)));
    };
    const Texture2D::TexelBox read{texel(std::floor(minS) - 1, width), texel(std::floor(minT) - 1, height),
                                   texel(std::ceil(maxS) + 1, width), texel(std::ceil(maxT) + 1, height)};
    const Texture2D::TexelBox visible = texture->getVisibleBoxWithin(read);
    if (visible.isEmpty()) {
        reach = PixelBox{};
        return true;
    }
    // A linear lookup reads texels up to one away; clamping reads an edge texel anywhere beyond it.
    const float limits[4] = {
        visible.x0 > 0 ? static_cast<float>(visible.x0 - 1) : -INFINITY,
        visible.y0 > 0 ? static_cast<float>(visible.y0 - 1) : -INFINITY,
        visible.x1 < width ? static_cast<float>(visible.x1 + 1) : INFINITY,
        visible.y1 < height ? static_cast<float>(visible.y1 + 1) : INFINITY,
    };
    const Size texels(static_cast<float>(width), static_cast<float>(height));
    if (!windowReach(vertices, indices, indexCount, projection, viewport, texels, limits, reach)) return false;
    if (reach.isEmpty()) return true;
    // Worth a scissor only when it leaves a good part of the triangles out.
    const float none[4] = {-INFINITY, -INFINITY, INFINITY, INFINITY};
    PixelBox all;
    if (!windowReach(vertices, indices, indexCount, projection, viewport, texels, none, all)) return false;
    const PixelBox window{viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]};
    return reach.meet(window).area() < 0.9 * all.meet(window).area();
}

// Whether every triangle lays its texels 1:1 on window pixels (mirrored or not), texel centres on pixel
// centres: a linear lookup there reads one texel, as a point lookup does.
bool landsOnTexelCentres(const TexturedVertex* vertices, const uint16_t* indices, size_t indexCount,
                         const Mat4& projection, const GLint viewport[4], const Size& texels)
{
    const float* m = projection.m;
    auto window = [&](const TexturedVertex& v) {
        const float x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
        const float y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
        const float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
        return Vec2(viewport[0] + (x / w + 1.0f) * 0.5f * viewport[2],
                    viewport[1] + (y / w + 1.0f) * 0.5f * viewport[3]);
    };
    // Far below what moves a lookup off a texel's centre enough to change a byte.
    constexpr float kSlack = 1e-3f;
    auto whole = [](float value) { return std::abs(value - std::round(value)) < kSlack; };
    auto unit = [](float value) { return std::abs(std::abs(value) - 1.0f) < kSlack; };
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const TexturedVertex& a = vertices[indices[i]];
        const TexturedVertex& b = vertices[indices[i + 1]];
        const TexturedVertex& c = vertices[indices[i + 2]];
        const Vec2 pa = window(a), pb = window(b), pc = window(c);
        const float s1 = (b.u - a.u) * texels.width, t1 = (b.v - a.v) * texels.height;
        const float s2 = (c.u - a.u) * texels.width, t2 = (c.v - a.v) * texels.height;
        const float det = s1 * t2 - s2 * t1;
        if (std::abs(det) < 0.5f) return false;
        // Window = M * texel + offset.
        const float m00 = ((pb.x - pa.x) * t2 - (pc.x - pa.x) * t1) / det;
        const float m01 = ((pc.x - pa.x) * s1 - (pb.x - pa.x) * s2) / det;
        const float m10 = ((pb.y - pa.y) * t2 - (pc.y - pa.y) * t1) / det;
        const float m11 = ((pc.y - pa.y) * s1 - (pb.y - pa.y) * s2) / det;
        if (!unit(m00) || !unit(m11) || std::abs(m01) > kSlack || std::abs(m10) > kSlack) return false;
        const float offsetX = pa.x - std::round(m00) * a.u * texels.width;
        const float offsetY = pa.y - std::round(m11) * a.v * texels.height;
        if (!whole(offsetX) || !whole(offsetY)) return false;
    }
    return true;
}

// Point sampling for one draw, put back to linear after it.
class PointSamplingFor {
public:
    PointSamplingFor() = default;
    PointSamplingFor(const PointSamplingFor&) = delete;
    PointSamplingFor& operator=(const PointSamplingFor&) = delete;
    void set(unsigned int texture)
    {
        _texture = texture;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    ~PointSamplingFor()
    {
        if (!_texture) return;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }

private:
    unsigned int _texture = 0;
};

// Puts back the scissor a trimmed draw replaced.
class ScissorFor {
public:
    ScissorFor() = default;
    ScissorFor(const ScissorFor&) = delete;
    ScissorFor& operator=(const ScissorFor&) = delete;
    void set(const PixelBox& box, bool wasOn, const GLint was[4])
    {
        _set = true;
        _wasOn = wasOn;
        std::copy(was, was + 4, _was);
        if (!wasOn) glEnable(GL_SCISSOR_TEST);
        glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    }
    ~ScissorFor()
    {
        if (!_set) return;
        glScissor(_was[0], _was[1], _was[2], _was[3]);
        if (!_wasOn) glDisable(GL_SCISSOR_TEST);
    }

private:
    bool _set = false;
    bool _wasOn = false;
    GLint _was[4] = {0, 0, 0, 0};
};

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

bool Renderer::allOpaqueWhite(Batch* const* batches, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        for (const TexturedVertex& v : batches[i]->vertices) {
            if ((v.color.r & v.color.g & v.color.b & v.color.a) != 255) return false;
        }
    }
    return true;
}

Renderer::Renderer() = default;

Renderer::~Renderer()
{
    for (Command& c : _queue) releaseBatch(c.batch);
    for (Batch* b : _spentBatches) delete b;
}

namespace {

// Scopes alive on this thread that found a context current.
thread_local int gScopesWithContext = 0;

// Counts the platform's switches of the current context (noteCurrentContextChanged): until the next one,
// what EGL last answered on a thread still holds there (every ask is a system call).
std::atomic<uint64_t> gCurrentContextSwitches{1};
thread_local uint64_t gAskedAtSwitch = 0;
thread_local bool gAnsweredCurrent = false;

} // namespace

bool Renderer::isContextCurrent()
{
    if (gScopesWithContext > 0) return true;
    // Read before asking: a switch while EGL answers makes the next call ask again.
    const uint64_t switches = gCurrentContextSwitches.load();
    if (gAskedAtSwitch == switches) return gAnsweredCurrent;
    gAnsweredCurrent = eglGetCurrentContext() != EGL_NO_CONTEXT;
    gAskedAtSwitch = switches;
    return gAnsweredCurrent;
}

void Renderer::noteCurrentContextChanged()
{
    ++gCurrentContextSwitches;
}

Renderer::ContextScope::ContextScope() : _held(isContextCurrent())
{
    if (_held) ++gScopesWithContext;
}

Renderer::ContextScope::~ContextScope()
{
    if (_held) --gScopesWithContext;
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
    if (Texture2D* target = ClipStack::getTargetTexture()) target->setContent(Texture2D::Content::Mixed);
    // A mask left off by the last draw would keep a buffer from being cleared.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // No draw of the engine tests depth, so depth and stencil are cleared only where a clip may have set
    // the stencil, when that is known: the software rasteriser would fill them, tile by tile, every frame.
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    int set[4] = {0, 0, 0, 0};
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (!scissored && !glIsEnabled(GL_DEPTH_TEST) && ClipStack::getStencilSetBox(set)) {
        glClear(GL_COLOR_BUFFER_BIT);
        const PixelBox box = PixelBox{set[0], set[1], set[2], set[3]}.meet(
            PixelBox{viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]});
        if (!box.isEmpty()) {
            GLint was[4] = {0, 0, 0, 0};
            glGetIntegerv(GL_SCISSOR_BOX, was);
            glEnable(GL_SCISSOR_TEST);
            glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            glScissor(was[0], was[1], was[2], was[3]);
            glDisable(GL_SCISSOR_TEST);
            _depthStencilClearedPixels += box.area();
        }
        ClipStack::noteStencilCleared();
        return;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    _depthStencilClearedPixels += double(viewport[2]) * double(viewport[3]);
    if (!scissored) ClipStack::noteStencilCleared();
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

void Renderer::addStateCommand(std::function<void()> command, float globalZ)
{
    if (!command) return;
    Command queued{globalZ, std::move(command), nullptr};
    queued.drawsNothing = true;
    _queue.push_back(std::move(queued));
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
    Batch* batch = takeBatch();
    std::vector<TexturedVertex>& vertices = batch->vertices;
    std::vector<uint16_t>& indices = batch->indices;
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
    queueBatch(batch, texture, state, blend, getProjection(), globalZ);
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
    Batch* batch = takeBatch();
    batch->vertices.assign(vertices, vertices + vertexCount);
    batch->indices.assign(indices, indices + usable);
    queueBatch(batch, texture, state, blend, getProjection(), globalZ);
}

Renderer::Batch* Renderer::takeBatch()
{
    if (_spentBatches.empty()) return new Batch();
    Batch* batch = _spentBatches.back();
    _spentBatches.pop_back();
    return batch;
}

void Renderer::queueBatch(Batch* batch, Texture2D* texture, ProgramState* state, const BlendFunc& blend,
                          const Mat4& projection, float globalZ)
{
    batch->texture = texture;
    batch->state = state;
    batch->blend = blend;
    batch->projection = projection;
    batch->stampValues = state->getPerStampValues(batch->stamp);
    // A picture set aside comes back before its draw runs.
    const uint64_t frame = _renderedFrames + 1;
    if (texture) {
        texture->noteQueuedInFrame(frame);
        texture->retain();
    }
    state->noteTexturesQueued(frame);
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
    batch->texture = nullptr;
    batch->state = nullptr;
    if (_spentBatches.size() >= kKeptBatches) {
        delete batch;
        return;
    }
    if (batch->vertices.capacity() > kKeptBatchVertices) {
        std::vector<TexturedVertex>().swap(batch->vertices);
        std::vector<uint16_t>().swap(batch->indices);
    }
    batch->vertices.clear();
    batch->indices.clear();
    _spentBatches.push_back(batch);
}

void Renderer::executeQueuedCommands()
{
    if (_queue.empty()) return;
    const ContextScope context;
    // Taken out first: a command may queue more (a render texture drawing into itself) or execute again.
    std::vector<Command> commands;
    commands.swap(_queue);
    // Stable: equal z keeps the order of addition (a queue already in order is left as it is).
    auto byZ = [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; };
    if (!std::is_sorted(commands.begin(), commands.end(), byZ))
        std::stable_sort(commands.begin(), commands.end(), byZ);
    std::vector<Batch*> run;
    run.swap(_spareRun);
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
            if (!c.switchesTarget && !c.drawsNothing) {
                ClipStack::settle();
                // What a command of its own draws is not known: all of the target may hold something now.
                if (Texture2D* target = ClipStack::getTargetTexture()) target->setContent(Texture2D::Content::Mixed);
                ClipStack::noteStencilUnknown();
            }
            c.run();
        }
    }
    flushRun();
    // Their storage serves the next execution.
    _spareRun.swap(run);
    commands.clear();
    if (_queue.empty() && commands.capacity() <= kKeptQueueCapacity) _queue.swap(commands);
}

void Renderer::render()
{
    executeQueuedCommands();
    ++_renderedFrames;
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
    size_t vertexCount = first.vertices.size();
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
        vertexCount = _mergedVertices.size();
        indices = _mergedIndices.data();
        indexCount = _mergedIndices.size();
    }

    // Per-stamp values go to the variant as vertex attributes; without a variant each batch is drawn on its
    // own with its values as uniforms.
    // (A state whose names changed since the draws were queued has no variant for their values.)
    const int stampValues = first.stampValues;
    const std::vector<std::string>& names = first.state->getPerStampUniforms();
    GLProgram* drawn = program;
    bool stamped = false;
    bool textureOnly = false;
    if (stampValues > 0 && static_cast<size_t>(stampValues) == 2 * names.size()) {
        if (GLProgram* variant = program->getStampVariant(names)) {
            drawn = variant;
            stamped = true;
        }
    } else if (_drawShortcuts && stampValues == 0 && program->getOutput() == GLProgram::Output::TextureTimesColor &&
               allOpaqueWhite(batches, count)) {
        if (GLProgram* plain = program->getTextureOnlyVariant()) {
            drawn = plain;
            textureOnly = true;
        }
    }
    first.state->applyTo(drawn);
    int projection = drawn->getUniformLocation(GLProgram::kUniformNameProjection);
    if (projection >= 0) glUniformMatrix4fv(projection, 1, GL_FALSE, first.projection.m);
    int sampler = drawn->getUniformLocation(GLProgram::kUniformNameTexture);
    if (sampler >= 0) glUniform1i(sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, first.texture ? first.texture->getName() : whiteTexture());

    BlendFunc blend = first.blend;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    ScissorFor scissor;
    PixelBox trimmed;
    bool trim = false;
    if (_drawShortcuts && stampValues == 0) {
        const Seen seen = seenOf(program, batches, count);
        if (seen == Seen::Never) {
            ++_skippedDrawCount;
            return;
        }
        if (seen == Seen::Covering) blend = BlendFunc::DISABLE;
        if (seen == Seen::Drawn && reachOfVisibleTexels(program, first.texture, first.blend, first.projection, vertices,
                                                        indices, indexCount, viewport, trimmed)) {
            if (trimmed.isEmpty()) {
                ++_skippedDrawCount;
                return;
            }
            trim = true;
        }
    }
    if (blend == BlendFunc::DISABLE) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(blend.src, blend.dst);
    }
    if (trim) {
        GLint was[4] = {0, 0, 0, 0};
        const bool wasOn = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_SCISSOR_BOX, was);
        if (wasOn) trimmed = trimmed.meet(PixelBox{was[0], was[1], was[0] + was[2], was[1] + was[3]});
        if (trimmed.isEmpty()) {
            ++_skippedDrawCount;
            return;
        }
        scissor.set(trimmed, wasOn, was);
        ++_trimmedDrawCallCount;
    }
    // Declared after the scissor: put back before it.
    PointSamplingFor pointSampling;
    if (_drawShortcuts && stampValues == 0 && program->getOutput() == GLProgram::Output::TextureTimesColor &&
        first.texture && first.texture->getTexParameters().minFilter == GL_LINEAR &&
        first.texture->getTexParameters().magFilter == GL_LINEAR &&
        landsOnTexelCentres(vertices, indices, indexCount, first.projection, viewport,
                            first.texture->getContentSize())) {
        pointSampling.set(first.texture->getName());
        ++_pointSampledDrawCallCount;
    }
    if (textureOnly) ++_textureOnlyDrawCallCount;
    const int scissorBox[4] = {trimmed.x0, trimmed.y0, trimmed.x1, trimmed.y1};
    // Each vertex's window place, worked out once for the pixel count and the boxes below.
    const float* places =
        placeInWindow(vertices, vertexCount, first.projection, viewport, _windowPlaces) ? _windowPlaces.data() : nullptr;
    countPixels(vertices, indices, indexCount, first.projection, viewport, blend != BlendFunc::DISABLE,
                trim ? scissorBox : nullptr, places);
    // The window box of the triangles (false: not known).
    auto boxOfTriangles = [&](PixelBox& box) {
        if (!program->hasStandardVertexShader()) return false;
        if (places) {
            box = boxOfPlaces(places, indices, indexCount, viewport);
            return true;
        }
        const float none[4] = {-INFINITY, -INFINITY, INFINITY, INFINITY};
        return windowReach(vertices, indices, indexCount, first.projection, viewport, Size(), none, box);
    };
    if (ClipStack::isMarkingStencil()) {
        // Where the draw may set the level's bit: the window box of its triangles.
        PixelBox marked;
        if (boxOfTriangles(marked)) {
            ClipStack::addStencilMarkedBox(marked.x0, marked.y0, marked.x1, marked.y1);
        } else {
            ClipStack::noteStencilUnknown();
        }
    }
    if (Texture2D* target = ClipStack::getTargetTexture()) {
        // What the draw may change in the texture drawn into: the window box of its triangles.
        PixelBox drawn;
        if (boxOfTriangles(drawn)) {
            if (trim) drawn = drawn.meet(trimmed);
            target->addDrawnBox(Texture2D::TexelBox{drawn.x0, drawn.y0, drawn.x1, drawn.y1});
        } else {
            target->setContent(Texture2D::Content::Mixed);
        }
    }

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

    if (stamped) {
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
    // A stencil being marked (colour writes off) is changed by every fragment, seen or not.
    if ((content == Texture2D::Content::Transparent || noColour) && keepsWhatIsThere(first.blend) && colourWritesOn())
        return Seen::Never;
    // Alpha one everywhere: source-over leaves the source itself.
    if (content == Texture2D::Content::Opaque && solidColour && first.blend == BlendFunc::ALPHA_PREMULTIPLIED)
        return Seen::Covering;
    return Seen::Drawn;
}

void Renderer::countPixels(const TexturedVertex* vertices, const uint16_t* indices, size_t indexCount,
                           const Mat4& projection, const int viewport[4], bool blended, const int* scissor,
                           const float* places)
{
    const float* m = projection.m;
    auto toWindow = [&](const TexturedVertex& v) {
        const float x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
        const float y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
        float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
        if (w == 0.0f) w = 1.0f;
        Corner c;
        c.s = viewport[0] + (x / w + 1.0f) * 0.5f * static_cast<float>(viewport[2]);
        c.t = viewport[1] + (y / w + 1.0f) * 0.5f * static_cast<float>(viewport[3]);
        return c;
    };
    float limits[4] = {-INFINITY, -INFINITY, INFINITY, INFINITY};
    if (scissor) {
        for (int k = 0; k < 4; ++k) limits[k] = static_cast<float>(scissor[k]);
    }
    auto areaOf = [](const Corner* polygon, size_t n) {
        double twice = 0;
        for (size_t k = 0; k < n; ++k) {
            const Corner& a = polygon[k];
            const Corner& b = polygon[(k + 1) % n];
            twice += static_cast<double>(a.s) * b.t - static_cast<double>(b.s) * a.t;
        }
        return std::abs(twice) * 0.5;
    };
    // The same sums for a whole triangle, unrolled.
    auto areaOfTriangle = [](const Corner* c) {
        double twice = 0;
        twice += static_cast<double>(c[0].s) * c[1].t - static_cast<double>(c[1].s) * c[0].t;
        twice += static_cast<double>(c[1].s) * c[2].t - static_cast<double>(c[2].s) * c[1].t;
        twice += static_cast<double>(c[2].s) * c[0].t - static_cast<double>(c[0].s) * c[2].t;
        return std::abs(twice) * 0.5;
    };
    // A vertex's window corner: from the places when they were worked out.
    auto cornerOf = [&](uint16_t index) {
        if (!places) return toWindow(vertices[index]);
        Corner c;
        c.s = places[2 * index];
        c.t = places[2 * index + 1];
        return c;
    };
    double area = 0;
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const Corner triangle[3] = {cornerOf(indices[i]), cornerOf(indices[i + 1]), cornerOf(indices[i + 2])};
        if (!scissor) {
            area += areaOfTriangle(triangle);
            continue;
        }
        Corner polygon[kMaxCorners];
        std::copy(triangle, triangle + 3, polygon);
        area += areaOf(polygon, clipToLimits(polygon, 3, limits));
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
