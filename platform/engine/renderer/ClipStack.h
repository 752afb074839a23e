#pragma once
// What clips drawing while the renderer's commands execute: the framebuffer drawn into (render textures
// push theirs), scissor rectangles and stencil levels. GL thread only.
//
// The draw traversal never calls these directly: it queues them (queueScissorPush / queueScissorPop here,
// RenderTexture::begin and ClippingNode::visit for the rest), so they run in order with the draws.
//
// Scissors nest by intersection: a push keeps the scissor in force before it (or that there was none)
// and the pop puts it back. Stencil levels nest too, one stencil bit each, and belong to the framebuffer
// they were pushed in: a render texture begun inside a clipping node starts unclipped, with levels of its
// own, and the enclosing clip is in force again after its end.

#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {

class Renderer;
class Texture2D;

class ClipStack {
public:
    // Binds the framebuffer (width x height pixels, stencilBits of stencil, 0 for none) with a viewport
    // covering it, scissor and stencil test off. The framebuffer, viewport, scissor and stencil state in
    // force before come back with popRenderTarget.
    // The pop takes effect lazily: the popped framebuffer stays bound until settle() (which every draw,
    // clear and queued command of the renderer calls first, and every clip step here), so a push of the
    // same framebuffer right after finds it still bound and nothing switches. Code that calls GL outside
    // the renderer's commands and depends on the framebuffer, viewport, scissor or stencil calls settle().
    // The texture drawn into, when there is one, is kept while pushed and told what the renderer's draws
    // may have changed in it (Texture2D::addDrawnBox).
    static void pushRenderTarget(unsigned int framebuffer, int width, int height, int stencilBits,
                                 Texture2D* texture = nullptr);
    static void popRenderTarget();
    static void settle();
    // Point sampling on the GL side for the draws into the render target pushed now, the texture keeping its
    // own filtering (Texture2D::lendPointSampling). Given back at the first settle() that does not follow
    // a lend since the target was last pushed: the same target pushed again right after keeps it only for
    // a lender that lends it again before drawing. Nothing outside a pushed target.
    static void lendPointSampling(Texture2D* texture);
    // The texture's GL filtering was written anew: nothing to give back.
    static void forgetLent(Texture2D* texture);
    // The texture of the render target pushed last (null for the frame's own framebuffer).
    static Texture2D* getTargetTexture();

    // Limits drawing to a rectangle given in clip space (-1..1 over the viewport in force), intersected
    // with the scissor in force. The rectangle is converted to pixels of the bound framebuffer here.
    static void pushScissor(const Rect& clipSpaceRect);
    static void popScissor();

    // Queued forms for drawing nodes: rect in the space of modelView (a node's model-view transform from
    // its visit), turned into clip space with the renderer's projection now. A rotated rectangle clips to
    // its axis-aligned bounds.
    static void queueScissorPush(Renderer* renderer, const Mat4& modelView, const Rect& rect, float globalZ = 0.0f);
    static void queueScissorPop(Renderer* renderer, float globalZ = 0.0f);

    // Stencil clipping in three steps: beginStencil (colour and depth writes off; what is drawn next marks
    // this level's bit), beginStencilContent (writes back on; draws pass where the level's bit is set, or
    // clear when inverted, and where every enclosing level passes), endStencil (the enclosing levels'
    // test again, or no stencil test). Past the framebuffer's stencil bits, or without a stencil buffer, a
    // level clips nothing (logged) but still pairs its three steps.
    static void beginStencil(bool inverted);
    static void beginStencilContent();
    static void endStencil();

    // A level's bit is cleared only where it may be set (a scissor), or not at all: every bit of a
    // framebuffer is taken as set anywhere until a clear of the whole stencil to 0 (noteStencilCleared),
    // and after it only within the window boxes of the draws that marked it (addStencilMarkedBox, which
    // the renderer calls for every draw while a level is being marked). A command of the game's own may
    // write the stencil anywhere (noteStencilUnknown). The same pixels either way; on by default.
    static void setStencilClearsTrimmed(bool trimmed);
    static bool isMarkingStencil();
    static void addStencilMarkedBox(int x0, int y0, int x1, int y1);
    static void noteStencilCleared();
    static void noteStencilUnknown();
    // The window box [x0, x1) x [y0, y1) outside which every stencil bit of the framebuffer bound now is known
    // to be 0 (empty when every bit is 0 everywhere); false when that is not known (not cleared whole yet, or
    // a command of the game's own run since) and always while clears are not trimmed.
    static bool getStencilSetBox(int box[4]);
    // Levels' stencil clears issued and left out since start, and the pixels the issued ones covered.
    static uint64_t getStencilClearCount();
    static uint64_t getSkippedStencilClearCount();
    static double getStencilClearedPixelCount();

    // Stencil levels in force in the current framebuffer (tests and checks).
    static int getStencilDepth();
    // Render targets pushed and not popped.
    static int getRenderTargetDepth();
    // Framebuffer switches made by pushes and pops since start.
    static uint64_t getFramebufferBindCount();
    // Filter switches made by lending point sampling and giving it back since start.
    static uint64_t getLentFilterSwitchCount();

    // Forgets every pushed target, scissor and level (a context was destroyed; nothing of it is restored).
    static void reset();
};

} // namespace engine
