/*
 * Gives the time and random numbers, with an optional fixed time that both time functions obey.
 */
#include "engine/base/Clock.h"

#include <sys/time.h>
#include <atomic>
#include <cstdlib>
#include <ctime>

namespace engine {

namespace {
// Negative means no override, so 0 is a valid fixed time.
std::atomic<int64_t> g_timeOverride{-1};
}

int64_t currentTimeMillis()
{
    int64_t fixed = g_timeOverride.load();
    if (fixed >= 0) return fixed;
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

int64_t currentTimeSeconds()
{
    int64_t fixed = g_timeOverride.load();
    // Truncates to whole seconds: a fixed 1999 ms reads as 1.
    if (fixed >= 0) return fixed / 1000;
    return static_cast<int64_t>(std::time(nullptr));
}

void setTimeOverrideMillis(int64_t millis)
{
    g_timeOverride.store(millis < 0 ? -1 : millis);
}

void seedRandom48(long seed)
{
    // This generator's state is separate from the one seedRandom sets.
    srand48(seed);
}
long random48()
{
    return lrand48();
}
void seedRandom(unsigned int seed)
{
    std::srand(seed);
}
int randomInt()
{
    return std::rand();
}

} // namespace engine
