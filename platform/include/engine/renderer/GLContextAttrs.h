#pragma once
// The bits a GL context is asked for: colour channels, depth and stencil. The application sets them
// in its initGLContextAttrs() before a view exists; views read them when they create their context.

namespace engine {

struct GLContextAttrs {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
};

// The attributes later contexts are created with.
void setGLContextAttrs(const GLContextAttrs& attrs);
const GLContextAttrs& getGLContextAttrs();

} // namespace engine
