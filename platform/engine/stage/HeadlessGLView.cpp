#include "engine/stage/HeadlessGLView.h"

#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/Log.h"
#include "engine/renderer/GLContextAttrs.h"

namespace engine {

namespace {

std::string& lastFailure()
{
    static std::string reason;
    return reason;
}

// Mesa's software renderer builds each pass of drawing (every state change of every draw, some 30 KB a
// stamp) in heap blocks it frees once the pass is rasterised. Past glibc's default trim threshold of
// 128 KB the freed top of the heap goes back to the kernel and every next pass pays for it again in page
// faults: most of a small stamp's cost. The heap keeps up to this much free memory instead.
constexpr int kSoftwareGLTrimThreshold = 128 << 20;

void keepFreedHeapForSoftwareGL(const std::string& renderer)
{
#if defined(__GLIBC__)
    static bool kept = false;
    if (kept) return;
    if (renderer.find("llvmpipe") == std::string::npos && renderer.find("softpipe") == std::string::npos) return;
    kept = true;
    mallopt(M_TRIM_THRESHOLD, kSoftwareGLTrimThreshold);
#else
    (void)renderer;
#endif
}

} // namespace

HeadlessGLView::HeadlessGLView() = default;

HeadlessGLView::~HeadlessGLView() = default;

HeadlessGLView* HeadlessGLView::create(const std::string& name, int width, int height)
{
    return engine::createWith(new HeadlessGLView(), &HeadlessGLView::initWithSize, name, width, height);
}

const std::string& HeadlessGLView::getLastFailure()
{
    return lastFailure();
}

bool HeadlessGLView::initWithSize(const std::string& name, int width, int height)
{
    if (!GLView::initWithName(name)) return false;
    if (!_context.init(width, height, getGLContextAttrs())) {
        lastFailure() = _context.getFailureReason();
        return false;
    }
    lastFailure().clear();
    keepFreedHeapForSoftwareGL(_context.getRendererString());
    GLView::setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return true;
}

void HeadlessGLView::swapBuffers()
{
    _context.endFrame();
}

void HeadlessGLView::setFrameSize(float width, float height)
{
    int w = static_cast<int>(std::lround(width));
    int h = static_cast<int>(std::lround(height));
    if (w <= 0 || h <= 0) {
        log("HeadlessGLView::setFrameSize: %g x %g ignored", width, height);
        return;
    }
    if (_context.isReady() && !_context.resize(w, h)) return;
    GLView::setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

void HeadlessGLView::makeCurrent()
{
    // The director sets the design's viewport next (applyViewport).
    _context.bindFramebuffer();
}

void HeadlessGLView::end()
{
    _context.destroy();
}

std::vector<uint8_t> HeadlessGLView::readPixels()
{
    return _context.readPixels();
}

std::string HeadlessGLView::getRendererString()
{
    return _context.getRendererString();
}

} // namespace engine
