#pragma once
// Files and directories of the device and of the application's asset folder.

#include <cstddef>
#include <string>
#include <vector>

class FileUtility {
public:
    // Size of the buffers that built paths are held in; a built path keeps within kPathBufferSize - 1.
    static constexpr size_t kPathBufferSize = 4096;

    // Makes the directory with mode 0777 under a zero creation mask; true when it exists afterwards
    // as a directory made now or before.
    static bool createDirectory(const std::string& path);
    // The text before the last "/" when that stands at position 2 or later; else the path as given.
    static std::string getFileDirectory(const std::string& path);
    // Whether the file can be opened for reading; false for "".
    static bool isFileExist(const std::string& path);
    // Creates the file, or empties an existing one; false for "" or when it cannot be opened.
    static bool createFile(const std::string& path);
    // The device's external storage ("" while the Java side is missing).
    static std::string getStoragePath();
    // Writes directory + "/" (unless it ends with one) + name into output. False, with output
    // emptied, when that would not fit in outputSize bytes with its terminator.
    static bool getFilePath(const std::string& directory, const std::string& name, char* output,
                            size_t outputSize = kPathBufferSize);
    // The path's own status, links not followed.
    static bool isDir(const std::string& path);
    static bool isFile(const std::string& path);
    // Deletes a regular file; empties a directory (which itself stays); leaves anything else alone.
    // False only when a directory cannot be opened.
    static bool removeDir(const std::string& path);
    // The number of files in that directory of the application's assets, which is found through the
    // search paths (else named from the asset root).
    static int getImgFileCount(const std::string& assetDirectory);
    // directory + "/" + name of every ".mp3" regular file directly inside the directory, which is
    // found through the search paths; sorted by name.
    static std::vector<std::string> getSoundFileName(const std::string& directory);
};
