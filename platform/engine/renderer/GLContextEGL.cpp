/*
 * Runs an OpenGL ES 2 context without a window surface on EGL and draws into a framebuffer object
 * of its own, whose pixels can be read back. init() opens the process's display, then creates the
 * context and the framebuffer; a failed step goes through fail(), which keeps the reason and tears
 * down what exists. resize() keeps the framebuffer it leaves as a spare, so going back to the
 * previous size allocates nothing. endFrame() puts a fence behind each frame and waits when too
 * many are unfinished. The display outlives the contexts and ends only in endDisplayIfIdle().
 */
#include "engine/renderer/GLContextEGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/ClipStack.h"
#include "engine/renderer/Renderer.h"

namespace engine {

namespace {

// Matches whole names in a space-separated list. Looking for EGL_KHR_fence in "EGL_KHR_fence_sync"
// finds the text, but the character after it is '_', so the search goes on behind it. A null list,
// as a failed query gives, holds nothing.
bool hasExtension(const char* list, const char* name)
{
    if (!list) return false;
    size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        bool starts = p == list || p[-1] == ' ';
        bool ends = p[length] == ' ' || p[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

EGLDisplay openDisplay()
{
    // Asked without a display, EGL lists its client extensions, or gives null where it has no such
    // list, which counts as none.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY) return display;
        }
    }
    // Another EGL: its default display may still offer surfaceless contexts.
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// One display for the process: eglTerminate would end it under every other context, and Mesa unloads
// its driver with it, only to load it again for the next stage. Ended only when no context is alive.
EGLDisplay processDisplay()
{
    // Opened by the first call and kept. The handle stays valid after eglTerminate, so a later
    // init() can initialize the same display again.
    static EGLDisplay display = openDisplay();
    return display;
}

// Raised by init() once a context exists and lowered by destroy(); above 0 it keeps
// endDisplayIfIdle() from ending the display.
int liveContexts = 0;
bool displayInitialized = false;

// Keeps Mesa's driver libraries mapped when the display ends: the threads that a fork cannot copy end
// with the display, while the driver's per-process allocations stay where leak checkers know them.
void pinDriverLibraries()
{
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libgallium") ||
                         std::strstr(name, "libEGL_mesa") || std::strstr(name, "libLLVM"))) {
                static_cast<std::vector<std::string>*>(found)->push_back(name);
            }
            // Zero goes on to the next loaded object; anything else would end the walk.
            return 0;
        },
        &paths);
    // RTLD_NOLOAD touches only what is loaded already, and RTLD_NODELETE keeps it mapped whatever
    // is closed later, so the returned handles need no keeping.
    for (const std::string& path : paths) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// EGL_KHR_fence_sync's calls, looked up once; all null where the driver lacks them.
struct FenceSync {
    PFNEGLCREATESYNCKHRPROC create = nullptr;
    PFNEGLDESTROYSYNCKHRPROC destroy = nullptr;
    PFNEGLCLIENTWAITSYNCKHRPROC wait = nullptr;
    PFNEGLGETSYNCATTRIBKHRPROC getAttrib = nullptr;
    bool isComplete() const { return create && destroy && wait && getAttrib; }
};

const FenceSync& fenceSync()
{
    static const FenceSync calls = [] {
        FenceSync found;
        found.create = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
        found.destroy = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
        found.wait = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
        found.getAttrib = reinterpret_cast<PFNEGLGETSYNCATTRIBKHRPROC>(eglGetProcAddress("eglGetSyncAttribKHR"));
        return found;
    }();
    return calls;
}

// eglGetError reports this thread's last EGL call and resets the error, so build the text before
// any other EGL call.
std::string eglErrorText(const char* call)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", call, static_cast<unsigned>(eglGetError()));
    return text;
}

// Deletes a framebuffer with its attachments and forgets it.
void deleteFramebuffer(unsigned int& framebuffer, unsigned int& depthStencil, unsigned int& colorTexture, int& width,
                       int& height)
{
    // Names that are 0 are skipped and everything is 0 afterwards, so a second call deletes
    // nothing. The context that owns the objects must be current.
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
    if (colorTexture) glDeleteTextures(1, &colorTexture);
    framebuffer = depthStencil = colorTexture = 0;
    width = height = 0;
}

} // namespace

GLContextEGL::GLContextEGL() = default;

GLContextEGL::~GLContextEGL()
{
    destroy();
}

// Returns false so that callers can end with it. The reason survives destroy(), but the context
// does not: after a failure the object has to be initialized again.
bool GLContextEGL::fail(const std::string& reason)
{
    _failureReason = reason;
    engine::log("GLContextEGL: %s", reason.c_str());
    destroy();
    return false;
}

bool GLContextEGL::init(int width, int height, const GLContextAttrs& attrs)
{
    destroy();
    _failureReason.clear();
    if (width <= 0 || height <= 0) return fail("frame size must be positive");

    EGLDisplay display = processDisplay();
    if (display == EGL_NO_DISPLAY) return fail("no EGL display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return fail(eglErrorText("eglInitialize"));
    displayInitialized = true;
    // Set before the context exists, because makeCurrent() and destroy() work through it.
    _display = display;

    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!hasExtension(extensions, "EGL_KHR_surfaceless_context"))
        return fail("EGL has no surfaceless contexts (EGL_KHR_surfaceless_context)");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(eglErrorText("eglBindAPI"));

    // Attribute and value pairs, running on across the line breaks. The sizes are minimums and
    // concern only the context's config: frames go to createFramebuffer()'s RGBA texture with 24
    // bits of depth and 8 of stencil, whatever is requested here.
    const EGLint configAttribs[] = {
        EGL_RED_SIZE,     attrs.red,      EGL_GREEN_SIZE,      attrs.green,        EGL_BLUE_SIZE,
        attrs.blue,       EGL_ALPHA_SIZE, attrs.alpha,         EGL_DEPTH_SIZE,     attrs.depth,
        EGL_STENCIL_SIZE, attrs.stencil,  EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE,
    };
    EGLConfig config = EGL_NO_CONFIG_KHR;
    EGLint count = 0;
    // The call also succeeds when nothing matches and then reports a count of 0, so both are
    // tested.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
        // Drawing goes to our framebuffer object, so a context without a config does as well.
        if (!hasExtension(extensions, "EGL_KHR_no_config_context"))
            return fail("no EGL config for GL ES 2.0 with the requested bits");
        config = EGL_NO_CONFIG_KHR;
    }

    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) return fail(eglErrorText("eglCreateContext"));
    _context = context;
    // Counted before anything below can fail, since destroy() lowers the count for every context
    // it ends.
    ++liveContexts;
    if (!makeCurrent()) return fail(eglErrorText("eglMakeCurrent"));

    // eglGetProcAddress may return a pointer even for a call the display does not support, so the
    // extension has to be listed too.
    _hasFenceSync = hasExtension(extensions, "EGL_KHR_fence_sync") && fenceSync().isComplete();
    if (!createFramebuffer(width, height)) return false;
    engine::log("GLContextEGL: EGL %d.%d, %s, %d x %d", major, minor, getRendererString().c_str(), width, height);
    return true;
}

// The renderer is told after every attempt, even if it failed or this context was current already.
bool GLContextEGL::makeCurrent()
{
    if (!_context) return false;
    const bool made = eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context) == EGL_TRUE;
    Renderer::noteCurrentContextChanged();
    return made;
}

bool GLContextEGL::isCurrent() const
{
    return _context != nullptr && eglGetCurrentContext() == _context;
}

void GLContextEGL::releaseCurrent()
{
    // Another context current on this thread is left alone.
    if (!isCurrent()) return;
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    Renderer::noteCurrentContextChanged();
}

// Needs the context current and the framebuffer members empty: they are overwritten here, not
// deleted.
bool GLContextEGL::createFramebuffer(int width, int height)
{
    const char* glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!hasExtension(glExtensions, "GL_OES_packed_depth_stencil"))
        return fail("GL ES has no packed depth and stencil (GL_OES_packed_depth_stencil)");

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) return fail("frame larger than GL_MAX_RENDERBUFFER_SIZE");

    GLuint texture = 0, depthStencil = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The texture has no mipmaps, so the default minifying filter would leave it incomplete for
    // sampling. ES 2.0 also samples sizes that are not powers of two, such as 1280 x 720, only
    // with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // ES 2.0 has no combined attachment point, so the one packed renderbuffer is attached twice.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    // Stored before the status check, so that fail() finds the objects and deletes them.
    _colorTexture = texture;
    _depthStencil = depthStencil;
    _framebuffer = framebuffer;
    _width = width;
    _height = height;

    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char text[64];
        std::snprintf(text, sizeof text, "framebuffer incomplete (0x%04x)", static_cast<unsigned>(status));
        return fail(text);
    }
    bindFramebuffer();
    // New storage starts with undefined contents. The clear colour stays opaque black in the
    // context afterwards.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

void GLContextEGL::bindFramebuffer()
{
    if (!isReady() || !makeCurrent()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // The viewport belongs to the context, not the framebuffer, so it has to be set again whenever
    // the size changes.
    glViewport(0, 0, _width, _height);
}

bool GLContextEGL::resize(int width, int height)
{
    if (!_context || width <= 0 || height <= 0) return false;
    if (width == _width && height == _height) return true;
    if (!makeCurrent()) return false;
    // The stencil of the framebuffer bound next is not the one the clips' bookkeeping knows: a kept one
    // still holds the bits of its last frame, a new one holds anything.
    ClipStack::noteStencilUnknown();
    // From 800 x 600 to 600 x 800 and back: the first call finds no fitting spare, puts the 800 x
    // 600 one aside and creates another; the second only swaps the two. A third size drops the
    // spare first, so no more than two exist.
    const bool spareFits = _spareFramebuffer != 0 && _spareWidth == width && _spareHeight == height;
    if (!spareFits) {
        destroySpareFramebuffer();
        // With the spare just zeroed, the swap leaves the current members empty, as
        // createFramebuffer() needs them. If that then fails, the context and the framebuffer put
        // aside go too.
        swapWithSpare();
        return createFramebuffer(width, height);
    }
    swapWithSpare();
    bindFramebuffer();
    return true;
}

void GLContextEGL::swapWithSpare()
{
    std::swap(_framebuffer, _spareFramebuffer);
    std::swap(_colorTexture, _spareColorTexture);
    std::swap(_depthStencil, _spareDepthStencil);
    std::swap(_width, _spareWidth);
    std::swap(_height, _spareHeight);
}

void GLContextEGL::destroySpareFramebuffer()
{
    deleteFramebuffer(_spareFramebuffer, _spareDepthStencil, _spareColorTexture, _spareWidth, _spareHeight);
}

// Gives RGBA bytes, top row first, or an empty vector when there is nothing to read.
std::vector<uint8_t> GLContextEGL::readPixels()
{
    std::vector<uint8_t> pixels;
    if (!isReady() || !makeCurrent()) return pixels;
    const size_t rowBytes = static_cast<size_t>(_width) * 4;
    pixels.resize(rowBytes * static_cast<size_t>(_height));
    GLint previous = 0;
    // Put back after the read, so that a read in the middle of drawing does not redirect the draws
    // that follow.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // A larger alignment set elsewhere would pad the rows: at 8, a width of 3 takes 16 bytes a row
    // instead of 12 and runs past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // GL gives the bottom row first.
    std::vector<uint8_t> row(rowBytes);
    // Swaps rows from the outside in. With a height of 3, rows 0 and 2 change places and the
    // middle one stays.
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels.data() + rowBytes * top;
        uint8_t* b = pixels.data() + rowBytes * bottom;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return pixels;
}

std::string GLContextEGL::getRendererString()
{
    // Makes this context current as a side effect, and leaves it so.
    if (!_context || !makeCurrent()) return "";
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer ? renderer : "";
}

void GLContextEGL::destroyFramebuffer()
{
    deleteFramebuffer(_framebuffer, _depthStencil, _colorTexture, _width, _height);
}

void GLContextEGL::endFrame()
{
    if (!isReady()) return;
    EGLSyncKHR fence = _hasFenceSync ? fenceSync().create(_display, EGL_SYNC_FENCE_KHR, nullptr) : EGL_NO_SYNC_KHR;
    // Without fences, or when one cannot be created, the frame is only flushed and not counted, so
    // nothing is waited for.
    if (fence == EGL_NO_SYNC_KHR) {
        glFlush();
        return;
    }
    // The fence's flush hands the frame over; a frame older than the last few is waited for.
    _frameFences.push_back(fence);
    dropFinishedFrames();
    while (unfinishedFrames() > kMaxFramesInFlight) {
        // Flushed on the wait too: a fence never handed to the driver would never be signalled.
        void* oldest = _frameFences[_frameFences.size() - static_cast<size_t>(unfinishedFrames())];
        fenceSync().wait(_display, oldest, EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, EGL_FOREVER_KHR);
        dropFinishedFrames();
    }
}

int GLContextEGL::getFramesInFlight()
{
    // Polls without waiting, so the count can fall between two calls.
    dropFinishedFrames();
    return unfinishedFrames();
}

int GLContextEGL::unfinishedFrames() const
{
    // The front entry may be a finished fence that dropFinishedFrames() kept; it is no frame in
    // flight.
    return static_cast<int>(_frameFences.size()) - (_newestFinishedKept ? 1 : 0);
}

void GLContextEGL::dropFinishedFrames()
{
    // Frames finish in the order they were handed over: the newest finished one is kept, the older go.
    size_t finished = 0;
    // Searches from the newest back and stops at the first signalled fence. For A, B, C, D with C
    // signalled and D not, finished becomes 3: A and B are destroyed, C stays at the front and one
    // frame counts as unfinished. finished is an index plus one, so 0 means that none has
    // signalled.
    for (size_t i = _frameFences.size(); i > 0 && finished == 0; --i) {
        EGLint status = EGL_UNSIGNALED_KHR;
        fenceSync().getAttrib(_display, _frameFences[i - 1], EGL_SYNC_STATUS_KHR, &status);
        if (status == EGL_SIGNALED_KHR) finished = i;
    }
    if (finished == 0) return;
    for (size_t i = 0; i + 1 < finished; ++i) fenceSync().destroy(_display, _frameFences[i]);
    _frameFences.erase(_frameFences.begin(), _frameFences.begin() + static_cast<std::ptrdiff_t>(finished - 1));
    _newestFinishedKept = true;
}

void GLContextEGL::destroyFrameFences()
{
    // The newest frame finished: every rasteriser thread is past the older fences' signals.
    if (!_frameFences.empty())
        fenceSync().wait(_display, _frameFences.back(), EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, EGL_FOREVER_KHR);
    for (void* fence : _frameFences) fenceSync().destroy(_display, fence);
    _frameFences.clear();
    _newestFinishedKept = false;
}

void GLContextEGL::destroy()
{
    // The fences need _display, so they go before it is cleared below. With none stored, no EGL
    // call is made.
    destroyFrameFences();
    if (_context) {
        // GL objects are deleted with their context current; caches drop theirs first.
        if (makeCurrent()) {
            Renderer::notifyContextWillBeDestroyed();
            destroyFramebuffer();
            destroySpareFramebuffer();
        }
        // EGL puts off destroying a context that is still current, so it is released first.
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        Renderer::noteCurrentContextChanged();
        eglDestroyContext(_display, _context);
        _context = nullptr;
        --liveContexts;
    }
    // Needed where the context could not be made current: the GL deletes were skipped, the objects
    // went with the context, and the old names must not be used again.
    _framebuffer = _depthStencil = _colorTexture = 0;
    _width = _height = 0;
    _spareFramebuffer = _spareDepthStencil = _spareColorTexture = 0;
    _spareWidth = _spareHeight = 0;
    _display = nullptr;
}

// Returns whether the display is down afterwards, so also true when it was never initialized or
// has already ended.
bool GLContextEGL::endDisplayIfIdle()
{
    if (liveContexts > 0) return false;
    if (!displayInitialized) return true;
    // Has to come before eglTerminate, which may unload the libraries.
    pinDriverLibraries();
    // Also lets this thread's EGL state go, so nothing of the old driver is left for a forked child.
    eglTerminate(processDisplay());
    eglReleaseThread();
    // Keeps a repeated call from terminating again; the next init() sets it back.
    displayInitialized = false;
    return true;
}

} // namespace engine
