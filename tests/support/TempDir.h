#pragma once
// A fresh folder under /tmp for one test, removed with everything in it when the test ends.

#include <string>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path, ending with "/".
    const std::string& path() const { return _path; }
    // path() + name.
    std::string file(const std::string& name) const { return _path + name; }

private:
    std::string _path;
};

} // namespace testing_support
