/*
 * Puts the engine's GL view on an SDL window and translates SDL's events into the engine's input.
 * initWithWindow opens the window, makes an OpenGL ES 2.0 context current and reports the
 * drawable's size in pixels as the frame size. handleEvent then turns mouse, finger and key events
 * into touches and back presses in those same pixels, and minimising or restoring the window into
 * pause and resume. end undoes the set-up, and the destructor calls it too.
 */
#include "WindowGLView.h"

#include <GLES2/gl2.h>

#include <cstdint>

#include "android/Startup.h"
#include "engine/base/Log.h"
#include "engine/events/TouchInput.h"
#include "engine/renderer/GLContextAttrs.h"
#include "engine/renderer/Renderer.h"

namespace {

// The mouse is finger 0; screen fingers follow from 1 so the two never share an id.
constexpr intptr_t kMouseTouchId = 0;

intptr_t fingerTouchId(SDL_FingerID finger)
{
    // SDL finger 0 becomes touch 1, leaving 0 to the mouse.
    return static_cast<intptr_t>(finger) + 1;
}

} // namespace

WindowGLView* WindowGLView::create(const std::string& title, int width, int height)
{
    return engine::createWith(new WindowGLView(), &WindowGLView::initWithWindow, title, width, height);
}

bool WindowGLView::initWithWindow(const std::string& title, int width, int height)
{
    if (!GLView::initWithName(title)) return false;
    const engine::GLContextAttrs& attrs = engine::getGLContextAttrs();
    // SDL reads these attributes when it creates the window and the context, so they must all be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // A phone's frame does not change size while the game runs: the window keeps its size too.
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!_window) {
        engine::log("WindowGLView: no window: %s", SDL_GetError());
        // A failure here or below leaves what was already made in the members, and end releases
        // whichever of the two exist.
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        engine::log("WindowGLView: no GL ES 2.0 context: %s", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    // Follows every change of the current context in this class, here as in makeCurrent and end,
    // so that the renderer learns of each one.
    engine::Renderer::noteCurrentContextChanged();
    // The frame loop keeps the director's interval itself.
    SDL_GL_SetSwapInterval(0);
    int pixelsWide = 0, pixelsHigh = 0;
    // On a high-density screen the drawable has more pixels than the window has units, so the size
    // asked for at creation cannot serve as the frame size.
    SDL_GL_GetDrawableSize(_window, &pixelsWide, &pixelsHigh);
    GLView::setFrameSize(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    engine::log("WindowGLView: %d x %d pixels, %s", pixelsWide, pixelsHigh,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

WindowGLView::~WindowGLView()
{
    end();
}

void WindowGLView::makeCurrent()
{
    if (!_context) return;
    SDL_GL_MakeCurrent(_window, _context);
    engine::Renderer::noteCurrentContextChanged();
    // Framebuffer 0 is the window's own, so drawing after this call goes to the screen and not to
    // an offscreen target left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void WindowGLView::swapBuffers()
{
    if (_context) SDL_GL_SwapWindow(_window);
}

// The context is released before it is deleted, and deleted before its window goes. Nulling both
// members makes a second call, such as the destructor's, do nothing.
void WindowGLView::end()
{
    if (_context) {
        SDL_GL_MakeCurrent(_window, nullptr);
        engine::Renderer::noteCurrentContextChanged();
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
}

// Mouse positions come in window units: with a window 960 wide and a drawable of 1920, x = 100
// becomes 200. The window is asked each time, and a zero width passes x through instead of
// dividing by it.
float WindowGLView::toPixelsX(float x) const
{
    int windowWide = 0, windowHigh = 0;
    SDL_GetWindowSize(_window, &windowWide, &windowHigh);
    return windowWide > 0 ? x * _frameSize.width / windowWide : x;
}

float WindowGLView::toPixelsY(float y) const
{
    int windowWide = 0, windowHigh = 0;
    SDL_GetWindowSize(_window, &windowWide, &windowHigh);
    return windowHigh > 0 ? y * _frameSize.height / windowHigh : y;
}

// Returns false only for SDL_QUIT, the sign for the caller to stop; ignored events return true as
// well.
bool WindowGLView::handleEvent(const SDL_Event& event)
{
    intptr_t id = kMouseTouchId;
    float x = 0, y = 0;
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A touch screen's fingers arrive as finger events too: skip SDL's mouse copy of them.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
        x = toPixelsX(static_cast<float>(event.button.x));
        y = toPixelsY(static_cast<float>(event.button.y));
        // _mouseDown pairs each end with a begin. A release with no recorded press, as after
        // minimising with the button held, is dropped, because that touch was already cancelled.
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            _mouseDown = true;
            handleTouchesBegin(1, &id, &x, &y);
        } else if (_mouseDown) {
            _mouseDown = false;
            handleTouchesEnd(1, &id, &x, &y);
        }
        return true;
    case SDL_MOUSEMOTION:
        // Moving the mouse without the button has no counterpart on a touch screen, so it is not
        // passed on.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return true;
        x = toPixelsX(static_cast<float>(event.motion.x));
        y = toPixelsY(static_cast<float>(event.motion.y));
        handleTouchesMove(1, &id, &x, &y);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // Finger positions come normalised to the window: 0-1 on each axis.
        id = fingerTouchId(event.tfinger.fingerId);
        // Scaled straight to the frame, without toPixelsX: 0.25 across a frame of 1920 is 480.
        x = event.tfinger.x * _frameSize.width;
        y = event.tfinger.y * _frameSize.height;
        if (event.type == SDL_FINGERDOWN)
            handleTouchesBegin(1, &id, &x, &y);
        else if (event.type == SDL_FINGERMOTION)
            handleTouchesMove(1, &id, &x, &y);
        else
            handleTouchesEnd(1, &id, &x, &y);
        return true;
    case SDL_KEYDOWN:
        // A held key sends repeated key-down events; only the first counts, so one press goes back
        // one step.
        if (event.key.repeat) return true;
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
            event.key.keysym.sym == SDLK_AC_BACK) {
            handleBackKey();
        }
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            // A finger held while the window goes away never comes up.
            _mouseDown = false;
            // Touches are cancelled before the pause, so none is still in progress when the game
            // resumes.
            engine::TouchInput::getInstance().cancelAllTouches();
            android::onPause();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            android::onResume();
            break;
        default:
            break;
        }
        return true;
    default:
        return true;
    }
}
