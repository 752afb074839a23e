/*
 * Sends log lines to stderr, an optional file and an optional observer. The formatting functions
 * build the whole text first and pass it to logLine, which writes it under the one mutex that also
 * guards the settings.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct LogSink {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::function<void(const std::string&)> observer;
    LogLevel terminal = LogLevel::Debug;
};

LogSink& sink()
{
    // Built on first use, so logging works even from the constructors of other static objects.
    static LogSink s;
    return s;
}

} // namespace

void logLine(const std::string& line, LogLevel level)
{
    LogSink& s = sink();
    // Other threads (the JVM's, the loaders') log too: one line at a time.
    std::lock_guard<std::mutex> lock(s.mutex);
    // The level filters the terminal only; the file and the observer get every line.
    if (level >= s.terminal) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        // Flushed per line so that the lines so far are out of the process if it crashes.
        std::fflush(s.file);
    }
    // Runs with the mutex held, so an observer must not log or change the log settings itself.
    if (s.observer) s.observer(line);
}

namespace {

std::string formatted(const char* format, va_list args)
{
    va_list copy;
    // Measuring uses up an argument list, so the first pass works on a copy and the second on the
    // original.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    return line;
}

} // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = formatted(format, args);
    va_end(args);
    logLine(line);
}

void logAt(LogLevel level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = formatted(format, args);
    va_end(args);
    logLine(line, level);
}

void setTerminalLevel(LogLevel level)
{
    LogSink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.terminal = level;
}

void setLogFile(const std::string& path)
{
    LogSink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Appends to an existing file. An empty path, or one that cannot be opened, leaves file
    // logging off.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void setLogObserver(std::function<void(const std::string&)> observer)
{
    LogSink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.observer = std::move(observer);
}

void reportAssert(const char* message, const char* file, const char* function, int line)
{
    const char* name = file ? std::strrchr(file, '/') : nullptr;
    // Keeps what follows the last slash, or the whole text when there is none.
    name = name ? name + 1 : (file ? file : "");
    logAt(LogLevel::Error, "Assert failed: %s", message ? message : "");
    logAt(LogLevel::Error, "%s function:%s line:%d", name, function ? function : "", line);
}

} // namespace engine
