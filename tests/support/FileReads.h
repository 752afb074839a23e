#pragma once
// Counts, while it lives, how often FileUtils reads a file whose full path ends with the name given.

#include <atomic>
#include <string>

#include "engine/files/FileUtils.h"

namespace testing_support {

class FileReads {
public:
    explicit FileReads(std::string name) : _name(std::move(name))
    {
        engine::FileUtils::getInstance()->setReadObserver([this](const std::string& path) {
            if (path.size() >= _name.size() && path.compare(path.size() - _name.size(), _name.size(), _name) == 0)
                ++_count;
        });
    }
    ~FileReads() { engine::FileUtils::getInstance()->setReadObserver(nullptr); }
    FileReads(const FileReads&) = delete;
    FileReads& operator=(const FileReads&) = delete;

    int count() const { return _count; }

private:
    std::string _name;
    std::atomic<int> _count{0};
};

} // namespace testing_support
