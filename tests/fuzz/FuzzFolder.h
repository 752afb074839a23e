#pragma once
// For readers of a fixed name in the writable folder: one folder per process, made when first asked
// for and removed with what is in it when the process exits.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/files/FileUtils.h"

inline const std::string& fuzzWritableFolder()
{
    // Removed by its destructor: a handler given to atexit here would run after the path is gone.
    struct Folder {
        Folder()
        {
            char name[] = "/tmp/salon-fuzz-XXXXXX";
            if (!mkdtemp(name)) std::abort();
            path = std::string(name) + "/";
            engine::FileUtils::getInstance()->setWritablePath(path);
        }
        ~Folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::string path;
    };
    static const Folder folder;
    return folder.path;
}

// Writes the input as the file of that name in the folder; removeFuzzFile takes it away again, so
// that a stop between inputs leaves at most the folder.
inline void writeFuzzFile(const std::string& name, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen((fuzzWritableFolder() + name).c_str(), "wb");
    if (!file) std::abort();
    if (size && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

inline void removeFuzzFile(const std::string& name)
{
    std::remove((fuzzWritableFolder() + name).c_str());
}
