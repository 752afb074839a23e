#pragma once
// A GL ES 2.0 context on EGL with no window: Mesa's surfaceless platform, drawn into a framebuffer
// object of the frame size (RGBA8 colour, 24-bit depth with 8-bit stencil) and read back with glReadPixels.
// Needs no display, so tests and the headless tour run anywhere Mesa's software renderer does.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/renderer/GLContextAttrs.h"

namespace engine {

class GLContextEGL {
public:
    GLContextEGL();
    // Destroys the framebuffer and the context (the display stays for the next context).
    ~GLContextEGL();
    GLContextEGL(const GLContextEGL&) = delete;
    GLContextEGL& operator=(const GLContextEGL&) = delete;

    // Creates the context, makes it current and builds a width x height framebuffer bound as the
    // target. False (logged, reason kept) when EGL, GL ES 2.0 or the framebuffer is unavailable.
    bool init(int width, int height, const GLContextAttrs& attrs = GLContextAttrs());
    bool isReady() const { return _context != nullptr && _framebuffer != 0; }
    // Why init() failed ("" after success).
    const std::string& getFailureReason() const { return _failureReason; }

    // Makes this context current on the calling thread; false when it is not ready.
    bool makeCurrent();
    bool isCurrent() const;
    // Leaves no context current on the calling thread (when this one was).
    void releaseCurrent();

    // The framebuffer standing in for a window's; frame-sized.
    unsigned int getFramebuffer() const { return _framebuffer; }
    // Binds the framebuffer and sets the viewport to the whole frame.
    void bindFramebuffer();
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // Gives the frame a new size (its content is then undefined). The framebuffer of the size before is
    // kept aside, so a frame that goes back and forth between two sizes (the tour's small frames of a
    // wait and its full ones) builds neither again: a rebuilt one lived beside the old one in the driver.
    bool resize(int width, int height);

    // Hands the frame drawn so far to the driver, as a window's present does, and waits while more than
    // kMaxFramesInFlight frames are still being drawn: a software driver that falls behind would otherwise
    // queue every frame's commands (and keep the textures they use) until the next read-back.
    void endFrame();
    // Frames handed to the driver by endFrame() that it has not finished drawing.
    int getFramesInFlight();
    // The fences endFrame() holds: one per frame in flight, and the newest finished frame's (see below).
    int getFrameFenceCount() const { return static_cast<int>(_frameFences.size()); }
    static constexpr int kMaxFramesInFlight = 2;

    // The framebuffer's pixels, RGBA, top row first; empty when not ready. Waits for queued drawing.
    std::vector<uint8_t> readPixels();

    // Destroys the framebuffer and the context now; init() may build them again.
    void destroy();

    // glGetString(GL_RENDERER), e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"; "" when not ready.
    std::string getRendererString();

    // Ends the process's EGL display when no context is alive, so the driver's threads end with it: they
    // do not survive fork, and a forked child that draws must start the driver afresh. The next init()
    // starts it again. False (nothing ended) while a context is alive.
    static bool endDisplayIfIdle();

private:
    bool fail(const std::string& reason);
    bool createFramebuffer(int width, int height);
    void destroyFramebuffer();
    void destroySpareFramebuffer();
    void swapWithSpare();
    void dropFinishedFrames();
    int unfinishedFrames() const;
    void destroyFrameFences();

    void* _display = nullptr;
    void* _context = nullptr;
    unsigned int _framebuffer = 0;
    unsigned int _colorTexture = 0;
    unsigned int _depthStencil = 0;
    int _width = 0;
    int _height = 0;
    // The framebuffer of the size before the last resize; 0 when none is kept.
    unsigned int _spareFramebuffer = 0;
    unsigned int _spareColorTexture = 0;
    unsigned int _spareDepthStencil = 0;
    int _spareWidth = 0;
    int _spareHeight = 0;
    std::string _failureReason;
    // One EGL fence per frame in flight, oldest first, behind the fence of the newest finished frame
    // (_newestFinishedKept); empty where EGL_KHR_fence_sync is missing. llvmpipe's rasteriser threads
    // may still be inside a fence's signal (its lock and broadcast) when it already reads finished, and
    // destroying ours could free it under them: a fence goes only once a later one has finished, which
    // every rasteriser thread reaches after it is done with the earlier one.
    std::deque<void*> _frameFences;
    bool _newestFinishedKept = false;
    bool _hasFenceSync = false;
};

} // namespace engine
