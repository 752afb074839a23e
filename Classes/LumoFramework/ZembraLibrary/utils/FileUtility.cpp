/*
 * Makes, tests, lists and empties files and directories through POSIX and C file calls. Device
 * paths are used as given, while the two asset lookups first resolve their folder through the
 * engine's search paths. Emptying a directory and finding sounds share one path: list the sorted
 * names, join each to its directory in a fixed buffer, then check its type before acting on it.
 * Nothing is stored between calls.
 */
#include "LumoFramework/ZembraLibrary/utils/FileUtility.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace {

// The names of a directory's entries without "." and "..", sorted; false when it cannot be opened.
bool listEntries(const std::string& path, std::vector<std::string>& names)
{
    // The whole list is read and the handle closed before a caller acts on it, so deleting entries
    // cannot disturb the walk and recursion holds no directory open.
    DIR* dir = opendir(path.c_str());
    if (!dir) return false;
    while (dirent* entry = readdir(dir)) {
        // These two name the directory itself and its parent; removeDir would otherwise recurse
        // into them.
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

bool endsWith(const std::string& text, const char* suffix)
{
    // The length check comes first because the unsigned subtraction would wrap for a text shorter
    // than the suffix. Case counts: ".MP3" does not match ".mp3".
    size_t length = std::strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

} // namespace

bool FileUtility::createDirectory(const std::string& path)
{
    // The mask would take bits away from 0777. It belongs to the whole process, so it is put back
    // right after mkdir, and errno is copied before another call can change it. Only the last
    // level is made: a missing parent gives false.
    mode_t previous = umask(0);
    int result = mkdir(path.c_str(), 0777);
    int error = errno;
    umask(previous);
    if (result == 0) return true;
    // Something else of that name is no directory of ours.
    return error == EEXIST && isDir(path);
}

std::string FileUtility::getFileDirectory(const std::string& path)
{
    if (path.empty()) return path;
    size_t slash = path.rfind('/');
    // "/sdcard/a.png" gives "/sdcard", while "/a" and "a/b", with the slash at 0 and 1, come back
    // whole.
    if (slash != std::string::npos && slash >= 2) return path.substr(0, slash);
    return path;
}

bool FileUtility::isFileExist(const std::string& path)
{
    if (path.empty()) return false;
    // Opening the file, not just looking it up, makes one without read permission count as absent.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool FileUtility::createFile(const std::string& path)
{
    if (path.empty()) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

std::string FileUtility::getStoragePath()
{
    return RVSystemFunction().getSDCardPath();
}

bool FileUtility::getFilePath(const std::string& directory, const std::string& name, char* output, size_t outputSize)
{
    if (!output || outputSize == 0) return false;
    const char* separator = (!directory.empty() && directory.back() == '/') ? "" : "/";
    int written = std::snprintf(output, outputSize, "%s%s%s", directory.c_str(), separator, name.c_str());
    // snprintf returns the length it needed without the terminator, so an 8-character path does
    // not fit in 8 bytes. Emptying the output keeps a cut-off path, which could name another file,
    // from being used.
    if (written < 0 || static_cast<size_t>(written) >= outputSize) {
        output[0] = '\0';
        return false;
    }
    return true;
}

bool FileUtility::isDir(const std::string& path)
{
    struct stat status;
    // With lstat a symbolic link is neither directory nor file, so removeDir does not follow links
    // out of the tree.
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool FileUtility::isFile(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool FileUtility::removeDir(const std::string& path)
{
    // The result of unlink is not looked at, so true does not prove that the file is gone.
    if (isFile(path)) {
        unlink(path.c_str());
        return true;
    }
    if (!isDir(path)) return true;

    std::vector<std::string> names;
    if (!listEntries(path, names)) return false;
    char entryPath[kPathBufferSize];
    for (const std::string& name : names) {
        if (!getFilePath(path, name, entryPath)) {
            engine::log("FileUtility: path too long, left alone: %s/%s", path.c_str(), name.c_str());
            continue;
        }
        if (isDir(entryPath)) {
            removeDir(entryPath);
            // The recursive call empties the subdirectory but keeps it, so it is removed here. If
            // a link or other special entry was left inside, rmdir fails and the subdirectory
            // stays.
            rmdir(entryPath);
        } else if (isFile(entryPath)) {
            unlink(entryPath);
        }
    }
    return true;
}

int FileUtility::getImgFileCount(const std::string& assetDirectory)
{
    // The Java side counts from the pack root; the game names folders as its other files, found
    // through the search paths (the language folder first), so hand Java the folder they find.
    std::string folder = assetDirectory;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->isDirectoryExist(assetDirectory)) {
        const std::string found = files->fullPathForFilename(assetDirectory);
        const std::string root = files->getAssetRoot();
        // A folder outside the pack (an absolute search path) is no asset: Java gets the name as given.
        if (found.size() > root.size() && found.compare(0, root.size(), root) == 0) folder = found.substr(root.size());
    }
    return RVSystemFunction().listAssetFiles(folder);
}

std::vector<std::string> FileUtility::getSoundFileName(const std::string& directory)
{
    std::vector<std::string> sounds;
    std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(directory);
    if (!isDir(fullPath)) return sounds;

    std::vector<std::string> names;
    if (!listEntries(fullPath, names)) {
        engine::log("invalid path");
        return sounds;
    }
    char entryPath[kPathBufferSize];
    for (const std::string& name : names) {
        if (!getFilePath(fullPath, name, entryPath)) continue;
        if (!isDir(entryPath) && isFile(entryPath) && endsWith(entryPath, ".mp3")) {
            std::string entry(entryPath);
            // Puts the caller's directory name back in place of the resolved one: "sound" found at
            // "/data/en/sound" yields "sound/a.mp3".
            sounds.push_back(directory + entry.substr(entry.rfind('/')));
        }
    }
    return sounds;
}
