#include "engine/renderer/Renderer.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <utility>

namespace engine {

Renderer::Renderer() = default;

Renderer::~Renderer() = default;

bool Renderer::isContextCurrent()
{
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

void Renderer::clear(const Color4F& color)
{
    if (!isContextCurrent()) return;
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepthf(1.0f);
    glClearStencil(0);
    // A mask left off by the last draw would keep a buffer from being cleared.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::addCommand(std::function<void()> command, float globalZ)
{
    if (!command) return;
    _queue.push_back(Command{globalZ, std::move(command)});
}

void Renderer::executeQueuedCommands()
{
    if (_queue.empty()) return;
    // Taken out first: a command may queue more (a render texture drawing into itself) or execute again.
    std::vector<Command> commands;
    commands.swap(_queue);
    // Stable: equal z keeps the order of addition.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
    for (Command& c : commands) {
        ++_executedCount;
        c.run();
    }
}

void Renderer::render()
{
    executeQueuedCommands();
}

} // namespace engine
