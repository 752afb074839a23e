// The asset generator run on a source folder, as the build runs it, for the generator's own tests.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#ifndef SALON_PYTHON
#error "SALON_PYTHON names the interpreter the generator runs on (cmake/SalonAssets.cmake)"
#endif

namespace assetgen_test {

struct RunResult {
    int status = -1;
    std::string output;
};

// Runs the generator on a source folder into out; its exit status and everything it printed.
inline RunResult makeAssets(const std::string& source, const std::string& out)
{
    const std::string command = std::string(SALON_PYTHON) + " -B '" + SALON_SOURCE_DIR +
                                "/tools/make_assets.py' --source '" + source + "' --out '" + out + "' --jobs 2 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
    result.status = pclose(pipe);
    return result;
}

} // namespace assetgen_test
