#pragma once
// The renderer: a queue of draw commands the draw traversal fills and the end of the frame executes.
//
// Commands run in the order of their global z, then in the order they were added. The renderer itself
// calls GL only in clear(), and only with a current context, so scenes can be visited without one
// (the director's tests do); a command that calls GL checks isContextCurrent() for the same reason.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears colour, depth and stencil of the bound framebuffer now; nothing without a current context.
    void clear(const Color4F& color);

    // Queues a function run when the queue is executed; globalZ orders it among the frame's commands.
    void addCommand(std::function<void()> command, float globalZ = 0.0f);
    // Commands waiting in the queue.
    size_t getQueuedCommandCount() const { return _queue.size(); }

    // Runs the queued commands in order and empties the queue. Nothing is flushed or finished: GL's own
    // command order already makes each draw visible to the next, and a read-back waits for all of them.
    // Commands added while they run wait for the next execution.
    void executeQueuedCommands();
    // The end of the frame: executes what is queued.
    void render();

    // Commands executed since construction (draw statistics and tests).
    uint64_t getExecutedCommandCount() const { return _executedCount; }

    // Whether a GL ES context is current on this thread (asked of EGL: the desktop window makes its context
    // through EGL too).
    static bool isContextCurrent();

private:
    struct Command {
        float globalZ;
        std::function<void()> run;
    };

    std::vector<Command> _queue;
    uint64_t _executedCount = 0;
};

} // namespace engine
