#pragma once
// Every engine log line while it lives, for tests that check what was logged. Lines may come from the
// Java side's threads too, so the record is locked and read as a copy.

#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // Whether some line contains the text.
    bool contains(const std::string& text) const;
    // How many lines contain the text.
    int count(const std::string& text) const;
    // The lines of the Android error log under "from jni", without that prefix.
    std::vector<std::string> jniErrors() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

} // namespace testing_support
