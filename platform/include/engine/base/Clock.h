#pragma once
// Wall-clock time and the C library's random numbers, behind one seam that tests can set.

#include <cstdint>

namespace engine {

// Wall-clock milliseconds since the epoch (a test override when one is set).
int64_t currentTimeMillis();
// Wall-clock whole seconds since the epoch, as time(NULL) gives them.
int64_t currentTimeSeconds();
// Makes the clock answer a fixed time until cleared; a negative value clears it.
void setTimeOverrideMillis(int64_t millis);

// The 48-bit generator of the C library: seed, and a non-negative 31-bit draw.
void seedRandom48(long seed);
long random48();
// The plain generator of the C library: seed, and a draw from 0 to RAND_MAX.
void seedRandom(unsigned int seed);
int randomInt();

} // namespace engine
