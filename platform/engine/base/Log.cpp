#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct LogSink {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::function<void(const std::string&)> observer;
};

LogSink& sink()
{
    static LogSink s;
    return s;
}

} // namespace

void logLine(const std::string& line)
{
    LogSink& s = sink();
    // Other threads (the JVM's, the loaders') log too: one line at a time.
    std::lock_guard<std::mutex> lock(s.mutex);
    std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        std::fflush(s.file);
    }
    if (s.observer) s.observer(line);
}

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    logLine(line);
}

void setLogFile(const std::string& path)
{
    LogSink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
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
    log("Assert failed: %s", message ? message : "");
    log("%s function:%s line:%d", file, function, line);
}

} // namespace engine
