#pragma once
// A GL view with no window: an EGL surfaceless context drawing into a framebuffer object of the frame
// size, which stands in for the screen. The headless stage and the desktop program's tour use it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/director/GLView.h"
#include "engine/renderer/GLContextEGL.h"

namespace engine {

class HeadlessGLView : public GLView {
public:
    // An autoreleased view of width x height pixels with its context current, or null (logged) when EGL
    // or the framebuffer is unavailable; getLastFailure() tells why.
    static HeadlessGLView* create(const std::string& name, int width, int height);
    bool initWithSize(const std::string& name, int width, int height);
    static const std::string& getLastFailure();

    // Resizes the framebuffer with the frame (whole pixels).
    void setFrameSize(float width, float height) override;

    bool isOpenGLReady() const override { return _context.isReady(); }
    // Makes the context current and binds the framebuffer (the viewport covers the whole frame).
    void makeCurrent() override;
    // No surface to present: the framebuffer keeps the frame until it is read. The frame's drawing is
    // still handed to the driver, and at most a few frames are in flight, as with a window's present:
    // else a software driver holds every frame's commands (and the textures they use) until it catches
    // up, hundreds of megabytes over a few seconds of frames.
    void swapBuffers() override;
    // Destroys the context; the view draws nothing afterwards.
    void end() override;
    unsigned int getDefaultFramebuffer() const override { return _context.getFramebuffer(); }

    // The frame's pixels, RGBA, top row first; empty when not ready.
    std::vector<uint8_t> readPixels();
    std::string getRendererString();
    GLContextEGL& getContext() { return _context; }

protected:
    HeadlessGLView();
    ~HeadlessGLView() override;

private:
    GLContextEGL _context;
};

} // namespace engine
