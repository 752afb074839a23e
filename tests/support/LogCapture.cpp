/*
 * Registers a log observer that appends each line under the mutex; the queries search the copy
 * lines() returns, so the lock is not held while they search.
 */
#include "support/LogCapture.h"

#include "engine/base/Log.h"

namespace testing_support {

LogCapture::LogCapture()
{
    engine::setLogObserver([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.push_back(line);
    });
}

LogCapture::~LogCapture()
{
    // The observer captured this object, so it must go before the members it writes to.
    engine::setLogObserver({});
}

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines;
}

bool LogCapture::contains(const std::string& text) const
{
    return count(text) > 0;
}

int LogCapture::count(const std::string& text) const
{
    int found = 0;
    for (const std::string& line : lines()) {
        if (line.find(text) != std::string::npos) ++found;
    }
    return found;
}

std::vector<std::string> LogCapture::jniErrors() const
{
    const std::string prefix = "E/from jni: ";
    std::vector<std::string> errors;
    for (const std::string& line : lines()) {
        // Matches only at the start of a line: "E/from jni: boom" yields "boom".
        if (line.rfind(prefix, 0) == 0) errors.push_back(line.substr(prefix.size()));
    }
    return errors;
}

} // namespace testing_support
