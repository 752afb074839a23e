#pragma once
// Every engine log line while it lives, for tests that check what was logged.

#include <string>
#include <vector>

namespace testing_support {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    // Whether some line contains the text.
    bool contains(const std::string& text) const;
    // How many lines contain the text.
    int count(const std::string& text) const;

private:
    std::vector<std::string> _lines;
};

} // namespace testing_support
