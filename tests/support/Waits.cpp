/*
 * Alternates a check, a step and a short sleep until the check holds or the guard time has passed.
 */
#include "support/Waits.h"

#include <chrono>
#include <thread>

namespace testing_support {

namespace {
constexpr std::chrono::seconds kHangGuard(120);
}

bool stepUntil(const std::function<bool()>& done, const std::function<void()>& step)
{
    const auto guard = std::chrono::steady_clock::now() + kHangGuard;
    while (!done()) {
        // One last check, as the condition may have come true since the loop tested it.
        if (std::chrono::steady_clock::now() > guard) return done();
        step();
        // The other thread gets the core between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testing_support
