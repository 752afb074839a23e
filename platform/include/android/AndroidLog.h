#pragma once
// The Android log on the desktop: each message becomes "D/main: text" (priority letter, tag, message)
// in the engine's log, which goes to standard error and the log file.

#include <cstdarg>

extern "C" {

typedef enum android_LogPriority {
    ANDROID_LOG_UNKNOWN = 0,
    ANDROID_LOG_DEFAULT = 1,
    ANDROID_LOG_VERBOSE = 2,
    ANDROID_LOG_DEBUG = 3,
    ANDROID_LOG_INFO = 4,
    ANDROID_LOG_WARN = 5,
    ANDROID_LOG_ERROR = 6,
    ANDROID_LOG_FATAL = 7,
    ANDROID_LOG_SILENT = 8,
} android_LogPriority;

// Writes the formatted message under the tag; a message of several lines gives one log line each.
// Returns the length of the message, 0 for ANDROID_LOG_SILENT.
int __android_log_print(int prio, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
int __android_log_vprint(int prio, const char* tag, const char* fmt, va_list args);
int __android_log_write(int prio, const char* tag, const char* text);

} // extern "C"
