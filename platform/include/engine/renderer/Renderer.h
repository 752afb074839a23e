#pragma once
// The renderer: a queue of draw commands the draw traversal fills and the end of the frame executes.
//
// Commands run in the order of their global z, then in the order they were added. The renderer itself
// calls GL only in clear() and while executing, and only with a current context, so scenes can be visited
// without one (the director's tests do); a command that calls GL checks isContextCurrent() for the same
// reason.
//
// Textured triangles (sprites, labels, particles, colour layers, lines, render textures' display) go
// through drawQuads / drawTriangles: the vertices are copied into the queue and consecutive commands with
// the same texture, program state, blend function and projection are drawn with one GL draw call, also when
// they differ in the state's per-stamp values (ProgramState::setUniformPerStamp), taken when queued.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/TexturedQuad.h"

namespace engine {

class GLProgram;
class ProgramState;
class Texture2D;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears colour, depth and stencil of the bound framebuffer now (depth and stencil only where a clip may
    // have set the stencil, while the depth test is off); nothing without a current context.
    void clear(const Color4F& color);

    // Queues a function run when the queue is executed; globalZ orders it among the frame's commands.
    void addCommand(std::function<void()> command, float globalZ = 0.0f);
    // The same for a render texture's begin or end: a command that switches the framebuffer itself,
    // so the renderer does not first put back a framebuffer left bound (ClipStack::settle) for it.
    void addRenderTargetCommand(std::function<void()> command, float globalZ);
    // The same for a command that changes no pixel (texture parameters, a uniform): a framebuffer left
    // bound stays bound for it, and a render texture being drawn into is not taken to have changed.
    void addStateCommand(std::function<void()> command, float globalZ);
    // Commands waiting in the queue.
    size_t getQueuedCommandCount() const { return _queue.size(); }

    // Queues quads drawn with the program state (its program and uniforms at execution time), the texture
    // on unit 0 (null: a white texel, so untextured programs and plain colours work too) and the blend.
    // The projection is the one in force now (getProjection()). Texture and state are retained until the
    // command has run; a null state or no quads queues nothing.
    void drawQuads(Texture2D* texture, ProgramState* state, const BlendFunc& blend, const TexturedQuad* quads,
                   size_t quadCount, float globalZ = 0.0f);
    // The same for indexed triangles (three indices each, into vertices).
    void drawTriangles(Texture2D* texture, ProgramState* state, const BlendFunc& blend, const TexturedVertex* vertices,
                       size_t vertexCount, const uint16_t* indices, size_t indexCount, float globalZ = 0.0f);

    // The projection queued draws are given: the top of the renderer's stack, or the base projection
    // when the stack is empty. Render textures push their own while they are drawn into.
    void pushProjection(const Mat4& projection);
    void popProjection();
    Mat4 getProjection() const;
    // The projection of the screen (identity until set): the director hands its own over whenever it
    // changes.
    void setBaseProjection(const Mat4& projection) { _baseProjection = projection; }

    // Runs the queued commands in order and empties the queue. Nothing is flushed or finished: GL's own
    // command order already makes each draw visible to the next, and a read-back waits for all of them.
    // Commands added while they run wait for the next execution.
    void executeQueuedCommands();
    // The end of the frame: executes what is queued.
    void render();

    // Frames rendered so far: draws queued now belong to frame getRenderedFrameCount() + 1, which is what
    // their textures note (Texture2D::getLastQueuedFrame).
    uint64_t getRenderedFrameCount() const { return _renderedFrames; }
    // Commands executed since construction (draw statistics and tests).
    uint64_t getExecutedCommandCount() const { return _executedCount; }
    // GL draw calls the batched draws issued since construction (one per batch).
    uint64_t getDrawCallCount() const { return _drawCallCount; }
    // Triangles those draw calls drew (a quad is two).
    uint64_t getDrawnTriangleCount() const { return _drawnTriangleCount; }

    // Draws that cannot change a pixel are left out (a fully transparent texture, or vertex colours of
    // nothing, under a blend that keeps what is there, with colour writes on), and an opaque texture (or
    // a colour program) under the default blend with vertex alpha 255 is drawn without blending: the same
    // pixels either way. Only the built-in texture-times-colour and colour programs qualify. On by
    // default; off for tests and benchmarks that compare.
    void setDrawShortcuts(bool enabled) { _drawShortcuts = enabled; }
    bool getDrawShortcuts() const { return _drawShortcuts; }
    // A texture that holds nothing outside its visible box (Texture2D::getVisibleBox) is drawn, under a blend
    // that keeps what is there, only over the window pixels that box can reach (a scissor): the rest of its
    // triangles would have read nothing and changed nothing.
    // Runs of batches left out, draw calls issued without blending and draw calls trimmed so, since
    // construction.
    uint64_t getSkippedDrawCount() const { return _skippedDrawCount; }
    uint64_t getUnblendedDrawCallCount() const { return _unblendedDrawCallCount; }
    uint64_t getTrimmedDrawCallCount() const { return _trimmedDrawCallCount; }
    // A linearly filtered texture whose texels land 1:1 on window pixels, centre on centre, is point sampled
    // for the draw: each lookup reads one texel either way, and a point lookup costs a fraction. Draw
    // calls so, since construction.
    uint64_t getPointSampledDrawCallCount() const { return _pointSampledDrawCallCount; }
    // The built-in texture-times-colour program with every vertex colour opaque white is drawn by a program
    // that reads the texture alone: the same pixels, shaded for less. Draw calls so, since construction.
    uint64_t getTextureOnlyDrawCallCount() const { return _textureOnlyDrawCallCount; }
    // Pixels whose depth and stencil clear() cleared, since construction (the whole framebuffer counted as
    // the viewport's pixels): only where a clip may have set the stencil (ClipStack::getStencilSetBox).
    double getDepthStencilClearedPixelCount() const { return _depthStencilClearedPixels; }
    // Pixels the draw calls covered with and without blending (their triangles' area in the viewport).
    double getBlendedPixelCount() const { return _blendedPixels; }
    double getUnblendedPixelCount() const { return _unblendedPixels; }

    // Whether a GL ES context is current on this thread (asked of EGL: the desktop window makes its context
    // through EGL too). Asked again only after noteCurrentContextChanged().
    static bool isContextCurrent();
    // Called right after any code makes a context current or releases one (the EGL context, the window
    // view): isContextCurrent() asks EGL again then.
    static void noteCurrentContextChanged();
    // While one lives on this thread (a frame's visit and render, a queue's execution, a canvas's stamps),
    // a context current at its start is taken to stay current: EGL is asked once (a system call), not on
    // every call. Nothing inside may make another context current or destroy this one.
    class ContextScope {
    public:
        ContextScope();
        ~ContextScope();
        ContextScope(const ContextScope&) = delete;
        ContextScope& operator=(const ContextScope&) = delete;

    private:
        bool _held = false;
    };

    // GL objects belong to a context: the context calls notifyContextWillBeDestroyed() while still current,
    // the generation moves on and every listener drops its GL objects. Textures and programs keep the
    // generation they were made in and never delete a name of another context.
    static uint64_t getContextGeneration();
    static void notifyContextWillBeDestroyed();
    // Listeners are keyed by an owner pointer; adding again under an owner replaces its listener.
    static void addContextLossListener(const void* owner, std::function<void()> listener);
    static void removeContextLossListener(const void* owner);

private:
    struct Batch;
    // What a run of batches does to the pixels under it.
    enum class Seen {
        Drawn,
        Never,
        Covering
    };
    Seen seenOf(GLProgram* program, Batch* const* batches, size_t count) const;
    // Whether every vertex of the batches is opaque white, a colour that leaves a texel as it is.
    static bool allOpaqueWhite(Batch* const* batches, size_t count);
    // Adds the triangles' area in the viewport (within the scissor box x0, y0, x1, y1, when given) to the
    // pixel counts; places, when given, are the vertices' window places (x, y pairs) worked out already.
    void countPixels(const TexturedVertex* vertices, const uint16_t* indices, size_t indexCount, const Mat4& projection,
                     const int viewport[4], bool blended, const int* scissor, const float* places = nullptr);
    struct Command {
        float globalZ;
        std::function<void()> run;
        // Set for batched draws (run is empty then).
        Batch* batch = nullptr;
        bool switchesTarget = false;
        bool drawsNothing = false;
    };
    // A batch to fill (a spent one when there is one), then queued with what it is drawn with.
    Batch* takeBatch();
    void queueBatch(Batch* batch, Texture2D* texture, ProgramState* state, const BlendFunc& blend,
                    const Mat4& projection, float globalZ);
    // Draws a run of batches that share texture, state, blend and projection with one call.
    void drawBatches(Batch* const* batches, size_t count);
    // The draw of a run through a per-stamp variant (current, uniforms and vertex arrays set).
    void drawWithStampStream(Batch* const* batches, size_t count, int stampValues, const uint16_t* indices,
                             size_t indexCount);
    // One GL draw of indexed triangles from the arrays set, counted.
    void drawElements(const uint16_t* indices, size_t indexCount);
    // Drops what the batch holds and keeps it for a later draw.
    void releaseBatch(Batch* batch);
    unsigned int whiteTexture();

    std::vector<Command> _queue;
    std::vector<Mat4> _projectionStack;
    Mat4 _baseProjection;
    uint64_t _executedCount = 0;
    uint64_t _renderedFrames = 0;
    uint64_t _drawCallCount = 0;
    uint64_t _drawnTriangleCount = 0;
    bool _drawShortcuts = true;
    uint64_t _skippedDrawCount = 0;
    uint64_t _unblendedDrawCallCount = 0;
    uint64_t _trimmedDrawCallCount = 0;
    uint64_t _pointSampledDrawCallCount = 0;
    uint64_t _textureOnlyDrawCallCount = 0;
    double _depthStencilClearedPixels = 0;
    double _blendedPixels = 0;
    double _unblendedPixels = 0;
    std::vector<TexturedVertex> _mergedVertices;
    std::vector<uint16_t> _mergedIndices;
    std::vector<float> _mergedStamps;
    std::vector<Batch*> _spentBatches;
    std::vector<Batch*> _spareRun;
    std::vector<float> _windowPlaces;
    unsigned int _whiteTexture = 0;
    uint64_t _whiteTextureGeneration = 0;
};

} // namespace engine
