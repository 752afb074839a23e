#pragma once
// The desktop program's GL view: an SDL2 window with a GL ES 2.0 context, turning mouse and touch-screen
// input into touches (screen pixels, origin top-left) and Escape or Backspace into the back key.

#include <SDL.h>

#include <string>

#include "engine/director/GLView.h"

class WindowGLView : public engine::GLView {
public:
    // An autoreleased view with a window of width x height pixels and its context current, or null (logged).
    // The context gets the bits of engine::getGLContextAttrs().
    static WindowGLView* create(const std::string& title, int width, int height);
    bool initWithWindow(const std::string& title, int width, int height);

    bool isOpenGLReady() const override { return _context != nullptr; }
    void makeCurrent() override;
    void swapBuffers() override;
    // Closes the window; the frame loop stops.
    void end() override;

    // Hands one SDL event to the engine; false once the program should quit.
    bool handleEvent(const SDL_Event& event);

protected:
    WindowGLView() = default;
    ~WindowGLView() override;

private:
    // Window coordinates (points on a HiDPI screen) to drawable pixels.
    float toPixelsX(float x) const;
    float toPixelsY(float y) const;

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _mouseDown = false;
};
