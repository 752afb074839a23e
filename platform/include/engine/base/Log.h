#pragma once
// The engine's log with printf formats, and the assertion that logs and carries on.

#include <functional>
#include <string>

namespace engine {

// Writes one line to standard error and to the log file, when one is set.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes one already formatted line.
void logLine(const std::string& line);

// Appends every later line to this file ("" stops writing to a file).
void setLogFile(const std::string& path);
// Sees every line logged from now on (tests use it); pass an empty function to stop.
void setLogObserver(std::function<void(const std::string&)> observer);

// Logs "Assert failed: %s" with the message, then "%s function:%s line:%d"; execution continues.
void reportAssert(const char* message, const char* file, const char* function, int line);

} // namespace engine

#define ENGINE_ASSERT(cond, msg)                                                      \
    do {                                                                              \
        if (!(cond)) ::engine::reportAssert((msg), __FILE__, __FUNCTION__, __LINE__); \
    } while (0)
