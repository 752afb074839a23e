/*
 * Keeps one process-wide copy of the requested context attributes, default-built until a caller
 * stores its own over it.
 */
#include "engine/renderer/GLContextAttrs.h"

namespace engine {

namespace {

GLContextAttrs& requestedAttrs()
{
    static GLContextAttrs attrs;
    return attrs;
}

} // namespace

void setGLContextAttrs(const GLContextAttrs& attrs)
{
    requestedAttrs() = attrs;
}

const GLContextAttrs& getGLContextAttrs()
{
    return requestedAttrs();
}

} // namespace engine
