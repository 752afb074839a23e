#include "engine/renderer/ClipStack.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {

// The GL state a render target or a scissor push replaces, read back so that whatever set it before
// (the director, an enclosing clip, code of the game's own) gets it back exactly.
struct SavedScissor {
    GLboolean enabled = GL_FALSE;
    GLint box[4] = {0, 0, 0, 0};
};

struct SavedTargetState {
    GLint framebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    SavedScissor scissor;
    GLboolean stencilTest = GL_FALSE;
    GLint stencilFunc = GL_ALWAYS;
    GLint stencilRef = 0;
    GLint stencilValueMask = 0xFF;
    GLint stencilWriteMask = 0xFF;
    GLint stencilOps[3] = {GL_KEEP, GL_KEEP, GL_KEEP};
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLboolean depthMask = GL_TRUE;
};

struct Level {
    bool inverted = false;
    // Between beginStencil and beginStencilContent: draws set this level's bit.
    bool marking = false;
    // False when the level got no stencil bit (none left, or no stencil buffer): it clips nothing.
    bool active = false;
};

// Window pixels [x0, x1) x [y0, y1) outside which a stencil bit is known to be 0; whole when not known.
struct StencilBox {
    bool whole = true;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool isEmpty() const { return !whole && (x1 <= x0 || y1 <= y0); }
    void add(int ax0, int ay0, int ax1, int ay1)
    {
        if (whole || ax1 <= ax0 || ay1 <= ay0) return;
        if (isEmpty()) {
            x0 = ax0, y0 = ay0, x1 = ax1, y1 = ay1;
            return;
        }
        x0 = std::min(x0, ax0), y0 = std::min(y0, ay0), x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
    }
    static StencilBox empty()
    {
        StencilBox box;
        box.whole = false;
        return box;
    }
};

constexpr int kStencilMaskBits = 8;

struct Target {
    unsigned int framebuffer = 0;
    // Retained while pushed.
    Texture2D* texture = nullptr;
    // -1: not known yet (the framebuffer that was bound before any push); asked of GL when needed.
    int stencilBits = -1;
    bool warnedNoStencil = false;
    std::vector<Level> levels;
    // Per stencil bit: where it may be set. A framebuffer's stencil is not known until it is cleared.
    StencilBox stencilSet[kStencilMaskBits];
    SavedTargetState saved;
};

struct State {
    // targets[0] stands for whatever framebuffer the frame draws into; render textures push above it.
    std::vector<Target> targets;
    std::vector<SavedScissor> scissors;
    // A popped target's framebuffer stays bound until something else draws: the state to go back to.
    bool restorePending = false;
    unsigned int stillBound = 0;
    SavedTargetState pending;
    // Textures point sampled on the GL side for the target pushed last (retained); claimed: lent again
    // since that target was last pushed.
    struct Lent {
        Texture2D* texture;
        bool claimed;
    };
    std::vector<Lent> lent;
};

State& state()
{
    static State s;
    static bool listening = false;
    if (!listening) {
        listening = true;
        // What was pushed in a destroyed context has nothing left to restore.
        Renderer::addContextLossListener(&s, [] { ClipStack::reset(); });
    }
    if (s.targets.empty()) s.targets.emplace_back();
    return s;
}

bool hasContext()
{
    return Renderer::isContextCurrent();
}

SavedScissor readScissor()
{
    SavedScissor s;
    s.enabled = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, s.box);
    return s;
}

void writeScissor(const SavedScissor& s)
{
    glScissor(s.box[0], s.box[1], s.box[2], s.box[3]);
    if (s.enabled)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
}

int stencilBitsOf(Target& target)
{
    if (target.stencilBits < 0) {
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        target.stencilBits = bits;
    }
    // Masks are 8 bits wide here; deeper buffers gain nothing.
    return std::min(target.stencilBits, kStencilMaskBits);
}

int activeLevels(const Target& target)
{
    int n = 0;
    for (const Level& l : target.levels) n += l.active ? 1 : 0;
    return n;
}

// The test every active level of the target asks for, or no stencil test at all.
void applyStencilTest(const Target& target)
{
    GLuint mask = 0;
    GLuint ref = 0;
    int bit = 0;
    for (const Level& l : target.levels) {
        if (!l.active) continue;
        mask |= 1u << bit;
        if (!l.inverted) ref |= 1u << bit;
        ++bit;
    }
    if (mask == 0) {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(ref), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // Content never writes the stencil: only the next level's stencil draw does.
    glStencilMask(0);
}

} // namespace

namespace {

uint64_t gFramebufferBinds = 0;
bool gStencilClearsTrimmed = true;
uint64_t gStencilClears = 0;
uint64_t gSkippedStencilClears = 0;
double gStencilClearedPixels = 0;

// Clears the bit (the stencil mask set to it) to 0 wherever it may be set, within the scissor in force.
void clearStencilBit(Target& target, int bit)
{
    StencilBox& set = target.stencilSet[bit];
    const SavedScissor was = readScissor();
    const double scissorArea = double(was.box[2]) * double(was.box[3]);
    glClearStencil(0);
    if (!gStencilClearsTrimmed || set.whole) {
        GLint vp[4] = {0, 0, 0, 0};
        if (!was.enabled) glGetIntegerv(GL_VIEWPORT, vp);
        ++gStencilClears;
        // The whole framebuffer is counted as the viewport's pixels.
        gStencilClearedPixels += was.enabled ? scissorArea : double(vp[2]) * double(vp[3]);
        glClear(GL_STENCIL_BUFFER_BIT);
        if (!was.enabled) set = StencilBox::empty();
        return;
    }
    StencilBox box = set;
    if (was.enabled) {
        box.x0 = std::max(box.x0, was.box[0]);
        box.y0 = std::max(box.y0, was.box[1]);
        box.x1 = std::min(box.x1, was.box[0] + was.box[2]);
        box.y1 = std::min(box.y1, was.box[1] + was.box[3]);
    } else {
        // Outside a scissor the bit would stay as it was.
        set = StencilBox::empty();
    }
    if (box.isEmpty()) {
        ++gSkippedStencilClears;
        return;
    }
    ++gStencilClears;
    gStencilClearedPixels += double(box.x1 - box.x0) * double(box.y1 - box.y0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    glClear(GL_STENCIL_BUFFER_BIT);
    writeScissor(was);
}

// The bit the level being marked now sets, or -1 when no level is being marked.
int markedBit(const Target& target)
{
    if (target.levels.empty() || !target.levels.back().marking || !target.levels.back().active) return -1;
    return activeLevels(target) - 1;
}

void bindFramebuffer(GLint framebuffer)
{
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    ++gFramebufferBinds;
}

void restoreTargetState(const SavedTargetState& saved)
{
    bindFramebuffer(saved.framebuffer);
    glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    writeScissor(saved.scissor);
    if (saved.stencilTest)
        glEnable(GL_STENCIL_TEST);
    else
        glDisable(GL_STENCIL_TEST);
    glStencilFunc(static_cast<GLenum>(saved.stencilFunc), saved.stencilRef,
                  static_cast<GLuint>(saved.stencilValueMask));
    glStencilOp(static_cast<GLenum>(saved.stencilOps[0]), static_cast<GLenum>(saved.stencilOps[1]),
                static_cast<GLenum>(saved.stencilOps[2]));
    glStencilMask(static_cast<GLuint>(saved.stencilWriteMask));
    glColorMask(saved.colorMask[0], saved.colorMask[1], saved.colorMask[2], saved.colorMask[3]);
    glDepthMask(saved.depthMask);
}

// What a pushed target draws with: all of it, unclipped and unmasked.
void applyTargetState(int width, int height)
{
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
}

} // namespace

namespace {

uint64_t gFilterSwitches = 0;

void writeFilters(Texture2D* texture, GLint minFilter, GLint magFilter)
{
    ++gFilterSwitches;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
}

// Gives the lent textures their own filtering back: all of them, or those not lent again since the last push.
void giveBackLent(State& s, bool all)
{
    if (s.lent.empty()) return;
    auto kept = s.lent.begin();
    for (State::Lent& entry : s.lent) {
        if (entry.claimed && !all) {
            *kept++ = entry;
            continue;
        }
        const Texture2D::TexParams& own = entry.texture->getTexParameters();
        if (entry.texture->isValid() && hasContext())
            writeFilters(entry.texture, static_cast<GLint>(own.minFilter), static_cast<GLint>(own.magFilter));
        entry.texture->release();
    }
    s.lent.erase(kept, s.lent.end());
}

} // namespace

void ClipStack::lendPointSampling(Texture2D* texture)
{
    State& s = state();
    if (!texture || s.targets.size() <= 1 || !texture->isValid() || !hasContext()) return;
    for (State::Lent& entry : s.lent) {
        if (entry.texture != texture) continue;
        entry.claimed = true;
        return;
    }
    writeFilters(texture, GL_NEAREST, GL_NEAREST);
    texture->retain();
    s.lent.push_back(State::Lent{texture, true});
}

void ClipStack::forgetLent(Texture2D* texture)
{
    State& s = state();
    for (auto it = s.lent.begin(); it != s.lent.end(); ++it) {
        if (it->texture != texture) continue;
        it->texture->release();
        s.lent.erase(it);
        return;
    }
}

void ClipStack::settle()
{
    State& s = state();
    giveBackLent(s, s.restorePending);
    if (!s.restorePending) return;
    s.restorePending = false;
    if (hasContext()) restoreTargetState(s.pending);
}

void ClipStack::pushRenderTarget(unsigned int framebuffer, int width, int height, int stencilBits, Texture2D* texture)
{
    State& s = state();
    Target target;
    target.framebuffer = framebuffer;
    target.texture = texture;
    if (texture) texture->retain();
    target.stencilBits = std::max(stencilBits, 0);
    if (s.restorePending && s.stillBound == framebuffer && hasContext()) {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        if (static_cast<unsigned int>(bound) == framebuffer) {
            // The same target again with nothing drawn elsewhere between: it never left.
            s.restorePending = false;
            target.saved = s.pending;
            applyTargetState(width, height);
            // Kept only for whoever lends them again before drawing.
            for (State::Lent& entry : s.lent) entry.claimed = false;
            s.targets.push_back(std::move(target));
            return;
        }
    }
    settle();
    giveBackLent(s, true);
    if (hasContext()) {
        SavedTargetState& saved = target.saved;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved.framebuffer);
        glGetIntegerv(GL_VIEWPORT, saved.viewport);
        saved.scissor = readScissor();
        saved.stencilTest = glIsEnabled(GL_STENCIL_TEST);
        glGetIntegerv(GL_STENCIL_FUNC, &saved.stencilFunc);
        glGetIntegerv(GL_STENCIL_REF, &saved.stencilRef);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &saved.stencilValueMask);
        glGetIntegerv(GL_STENCIL_WRITEMASK, &saved.stencilWriteMask);
        glGetIntegerv(GL_STENCIL_FAIL, &saved.stencilOps[0]);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &saved.stencilOps[1]);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &saved.stencilOps[2]);
        glGetBooleanv(GL_COLOR_WRITEMASK, saved.colorMask);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &saved.depthMask);

        bindFramebuffer(static_cast<GLint>(framebuffer));
        applyTargetState(width, height);
    }
    s.targets.push_back(std::move(target));
}

void ClipStack::popRenderTarget()
{
    State& s = state();
    if (s.targets.size() <= 1) {
        log("ClipStack::popRenderTarget: no render target was pushed");
        return;
    }
    settle();
    Target popped = s.targets.back();
    s.targets.pop_back();
    safeRelease(popped.texture);
    if (!hasContext()) return;
    // Switching framebuffers ends the driver's batch of work; the next push of the same target, when
    // nothing else draws first, finds it still bound (a canvas stamped once per touch segment).
    s.restorePending = true;
    s.stillBound = popped.framebuffer;
    s.pending = popped.saved;
}

void ClipStack::pushScissor(const Rect& clip)
{
    State& s = state();
    settle();
    if (!hasContext()) {
        s.scissors.emplace_back();
        return;
    }
    SavedScissor before = readScissor();
    s.scissors.push_back(before);

    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    auto toPixelX = [&](float ndc) { return static_cast<GLint>(std::lround(vp[0] + (ndc + 1.0f) * 0.5f * vp[2])); };
    auto toPixelY = [&](float ndc) { return static_cast<GLint>(std::lround(vp[1] + (ndc + 1.0f) * 0.5f * vp[3])); };
    GLint x0 = toPixelX(clip.getMinX());
    GLint x1 = toPixelX(clip.getMaxX());
    GLint y0 = toPixelY(clip.getMinY());
    GLint y1 = toPixelY(clip.getMaxY());
    if (before.enabled) {
        x0 = std::max(x0, before.box[0]);
        y0 = std::max(y0, before.box[1]);
        x1 = std::min(x1, before.box[0] + before.box[2]);
        y1 = std::min(y1, before.box[1] + before.box[3]);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void ClipStack::popScissor()
{
    State& s = state();
    settle();
    if (s.scissors.empty()) {
        log("ClipStack::popScissor: no scissor was pushed");
        return;
    }
    SavedScissor before = s.scissors.back();
    s.scissors.pop_back();
    if (hasContext()) writeScissor(before);
}

void ClipStack::queueScissorPush(Renderer* renderer, const Mat4& modelView, const Rect& rect, float globalZ)
{
    if (!renderer) return;
    Mat4 toClip = renderer->getProjection() * modelView;
    const Vec2 corners[4] = {Vec2(rect.getMinX(), rect.getMinY()), Vec2(rect.getMaxX(), rect.getMinY()),
                             Vec2(rect.getMinX(), rect.getMaxY()), Vec2(rect.getMaxX(), rect.getMaxY())};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const float* m = toClip.m;
        float x = m[0] * corners[i].x + m[4] * corners[i].y + m[12];
        float y = m[1] * corners[i].x + m[5] * corners[i].y + m[13];
        float w = m[3] * corners[i].x + m[7] * corners[i].y + m[15];
        if (w != 0.0f && w != 1.0f) {
            x /= w;
            y /= w;
        }
        if (i == 0 || x < minX) minX = x;
        if (i == 0 || x > maxX) maxX = x;
        if (i == 0 || y < minY) minY = y;
        if (i == 0 || y > maxY) maxY = y;
    }
    Rect clip(minX, minY, maxX - minX, maxY - minY);
    renderer->addStateCommand([clip] { pushScissor(clip); }, globalZ);
}

void ClipStack::queueScissorPop(Renderer* renderer, float globalZ)
{
    if (!renderer) return;
    renderer->addStateCommand([] { popScissor(); }, globalZ);
}

void ClipStack::beginStencil(bool inverted)
{
    settle();
    State& s = state();
    Target& target = s.targets.back();
    Level level;
    level.inverted = inverted;
    if (hasContext()) {
        int bits = stencilBitsOf(target);
        int used = activeLevels(target);
        if (bits <= 0) {
            if (!target.warnedNoStencil) {
                log("ClippingNode: the framebuffer has no stencil buffer; children are drawn unclipped");
                target.warnedNoStencil = true;
            }
        } else if (used >= bits) {
            log("ClippingNode: %d clipping levels use every stencil bit; this one clips nothing", used);
        } else {
            level.active = true;
            GLuint bit = 1u << used;
            glEnable(GL_STENCIL_TEST);
            // Only this level's bit: the enclosing levels' bits stay as their stencils left them.
            glStencilMask(bit);
            clearStencilBit(target, used);
            // Every fragment of the stencil fails the test and so sets the bit; nothing reaches colour.
            glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
            glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
        }
        // The stencil itself is never seen, even when it clips nothing.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
    }
    level.marking = true;
    target.levels.push_back(level);
}

void ClipStack::beginStencilContent()
{
    settle();
    State& s = state();
    Target& target = s.targets.back();
    if (target.levels.empty()) {
        log("ClipStack::beginStencilContent: no stencil level was begun");
        return;
    }
    target.levels.back().marking = false;
    if (!hasContext()) return;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    applyStencilTest(target);
}

void ClipStack::endStencil()
{
    settle();
    State& s = state();
    Target& target = s.targets.back();
    if (target.levels.empty()) {
        log("ClipStack::endStencil: no stencil level was begun");
        return;
    }
    target.levels.pop_back();
    if (hasContext()) applyStencilTest(target);
}

void ClipStack::addStencilMarkedBox(int x0, int y0, int x1, int y1)
{
    Target& target = state().targets.back();
    const int bit = markedBit(target);
    if (bit >= 0) target.stencilSet[bit].add(x0, y0, x1, y1);
}

void ClipStack::noteStencilCleared()
{
    for (StencilBox& box : state().targets.back().stencilSet) box = StencilBox::empty();
}

void ClipStack::noteStencilUnknown()
{
    for (StencilBox& box : state().targets.back().stencilSet) box = StencilBox();
}

bool ClipStack::getStencilSetBox(int box[4])
{
    if (!gStencilClearsTrimmed) return false;
    StencilBox all = StencilBox::empty();
    for (const StencilBox& set : state().targets.back().stencilSet) {
        if (set.whole) return false;
        if (!set.isEmpty()) all.add(set.x0, set.y0, set.x1, set.y1);
    }
    if (all.isEmpty()) all.x0 = all.y0 = all.x1 = all.y1 = 0;
    box[0] = all.x0, box[1] = all.y0, box[2] = all.x1, box[3] = all.y1;
    return true;
}

bool ClipStack::isMarkingStencil()
{
    return markedBit(state().targets.back()) >= 0;
}

void ClipStack::setStencilClearsTrimmed(bool trimmed)
{
    gStencilClearsTrimmed = trimmed;
}

uint64_t ClipStack::getStencilClearCount()
{
    return gStencilClears;
}

uint64_t ClipStack::getSkippedStencilClearCount()
{
    return gSkippedStencilClears;
}

double ClipStack::getStencilClearedPixelCount()
{
    return gStencilClearedPixels;
}

int ClipStack::getStencilDepth()
{
    return static_cast<int>(state().targets.back().levels.size());
}

uint64_t ClipStack::getLentFilterSwitchCount()
{
    return gFilterSwitches;
}

uint64_t ClipStack::getFramebufferBindCount()
{
    return gFramebufferBinds;
}

int ClipStack::getRenderTargetDepth()
{
    return static_cast<int>(state().targets.size()) - 1;
}

Texture2D* ClipStack::getTargetTexture()
{
    return state().targets.back().texture;
}

void ClipStack::reset()
{
    State& s = state();
    for (Target& target : s.targets) safeRelease(target.texture);
    s.targets.clear();
    s.targets.emplace_back();
    s.scissors.clear();
    s.restorePending = false;
    // Their GL names went with the context.
    for (State::Lent& entry : s.lent) entry.texture->release();
    s.lent.clear();
}

} // namespace engine
