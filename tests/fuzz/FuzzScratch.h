#pragma once
// What the fuzz targets share: the check that stops a run, the input as text, and for readers that
// take a path a memory file ("/proc/self/fd/N") for each input, so that a fuzz run leaves nothing in
// the temporary folder, even when it stops on a crash or a timeout.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/files/FileUtils.h"

// A broken promise of the code under test stops the run, as a crash would.
inline void check(bool condition)
{
    if (!condition) std::abort();
}

// The input's bytes as text, for readers that take a string.
inline std::string fuzzText(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

class FuzzScratch {
public:
    explicit FuzzScratch(const char* name) : _fd(memfd_create(name, MFD_CLOEXEC))
    {
        if (_fd < 0) std::abort();
        _path = "/proc/self/fd/" + std::to_string(_fd);
        // Named by absolute path, which the file utilities read only in folders made readable.
        engine::FileUtils::getInstance()->addReadableFolder("/proc/self/fd");
    }
    ~FuzzScratch() { close(_fd); }
    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;

    // Replaces the file's bytes with the input; the path to hand the reader.
    const std::string& hold(const uint8_t* data, size_t size)
    {
        if (ftruncate(_fd, 0) != 0) std::abort();
        size_t done = 0;
        while (done < size) {
            ssize_t wrote = pwrite(_fd, data + done, size - done, static_cast<off_t>(done));
            if (wrote <= 0) std::abort();
            done += static_cast<size_t>(wrote);
        }
        return _path;
    }

private:
    int _fd;
    std::string _path;
};
