#include "support/LogCapture.h"

#include "engine/base/Log.h"

namespace testing_support {

LogCapture::LogCapture()
{
    engine::setLogObserver([this](const std::string& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture()
{
    engine::setLogObserver({});
}

bool LogCapture::contains(const std::string& text) const
{
    return count(text) > 0;
}

int LogCapture::count(const std::string& text) const
{
    int found = 0;
    for (const std::string& line : _lines) {
        if (line.find(text) != std::string::npos) ++found;
    }
    return found;
}

} // namespace testing_support
