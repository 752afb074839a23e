#pragma once
// The engine's log with printf formats, and the assertion that logs and carries on.

#include <functional>
#include <string>

namespace engine {

// How much a line matters: standard error shows the lines at or above its level (setTerminalLevel);
// the log file and the observer get every line.
enum class LogLevel {
    Debug,
    Info,
    Warning,
    Error
};

// Writes one line, at the info level, to standard error and to the log file, when one is set.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same at a level of its own (debug for the chatter of every frame, move or item).
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Writes one already formatted line.
void logLine(const std::string& line, LogLevel level = LogLevel::Info);

// The lowest level standard error shows (debug, everything, until set); the desktop program sets
// warning unless asked to be verbose.
void setTerminalLevel(LogLevel level);

// Appends every later line to this file ("" stops writing to a file).
void setLogFile(const std::string& path);
// Sees every line logged from now on (tests use it); pass an empty function to stop.
void setLogObserver(std::function<void(const std::string&)> observer);

// Logs "Assert failed: %s" with the message, then "%s function:%s line:%d" with the source file's
// name (not its folders: no path of the build machine), at the error level; execution continues.
void reportAssert(const char* message, const char* file, const char* function, int line);

} // namespace engine

#define ENGINE_ASSERT(cond, msg)                                                      \
    do {                                                                              \
        if (!(cond)) ::engine::reportAssert((msg), __FILE__, __FUNCTION__, __LINE__); \
    } while (0)
