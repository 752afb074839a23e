/*
 * Makes a uniquely named folder with mkdtemp and keeps its path with a trailing slash.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace testing_support {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "salon-test-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    _path = std::string(made ? made : "/tmp") + "/";
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

} // namespace testing_support
