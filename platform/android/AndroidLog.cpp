#include "android/AndroidLog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

char priorityLetter(int prio)
{
    static const char kLetters[] = "VDIWEF";
    if (prio >= ANDROID_LOG_VERBOSE && prio <= ANDROID_LOG_FATAL) return kLetters[prio - ANDROID_LOG_VERBOSE];
    // The device's log treats the default priority as debug; anything else is unknown.
    return prio == ANDROID_LOG_DEFAULT ? 'D' : '?';
}

// Verbose and debug lines are the terminal's debug level; info its info; warnings and worse its own.
engine::LogLevel levelOf(int prio)
{
    if (prio >= ANDROID_LOG_ERROR) return engine::LogLevel::Error;
    if (prio == ANDROID_LOG_WARN) return engine::LogLevel::Warning;
    if (prio == ANDROID_LOG_INFO) return engine::LogLevel::Info;
    return engine::LogLevel::Debug;
}

} // namespace

extern "C" int __android_log_write(int prio, const char* tag, const char* text)
{
    if (prio == ANDROID_LOG_SILENT) return 0;
    if (!text) text = "(null)";
    std::string prefix;
    prefix += priorityLetter(prio);
    prefix += '/';
    prefix += tag ? tag : "";
    prefix += ": ";
    // One prefixed line per line of the message, as logcat shows it; a last newline adds no empty line.
    const char* line = text;
    do {
        const char* end = std::strchr(line, '\n');
        size_t length = end ? static_cast<size_t>(end - line) : std::strlen(line);
        engine::logLine(prefix + std::string(line, length), levelOf(prio));
        line = end ? end + 1 : nullptr;
    } while (line && *line);
    return static_cast<int>(std::strlen(text));
}

extern "C" int __android_log_vprint(int prio, const char* tag, const char* fmt, va_list args)
{
    if (!fmt) return __android_log_write(prio, tag, nullptr);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (length < 0) return __android_log_write(prio, tag, fmt);
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
    return __android_log_write(prio, tag, buffer.data());
}

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int result = __android_log_vprint(prio, tag, fmt, args);
    va_end(args);
    return result;
}
