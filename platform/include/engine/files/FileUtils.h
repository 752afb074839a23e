#pragma once
// The file utilities: where assets are found (asset root and search paths), the writable folder,
// whole-file reads and atomic writes, and property-list value maps.
//
// Reading: a relative name is tried under each search path in order, then under the asset root.
// Names come from game data: a relative name that climbs out of its base with "..", or an absolute
// one outside the asset root, the writable folder and the absolute search paths, is refused (logged
// once) and reads as missing (addReadableFolder names more folders).
// Writing: an absolute path, or a path relative to the writable folder. Paths come from game data
// and are only ever handed to the file system, never to a shell.

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

class FileUtils {
public:
    // The one instance, made on first use and never freed.
    static FileUtils* getInstance();

    // The folder that relative search paths and asset names start from, ending with "/".
    // Default: $SALON_ASSET_ROOT, else the executable's folder + "/assets".
    std::string getAssetRoot() const;
    void setAssetRoot(const std::string& path);

    // The folder for saved state, ending with "/", created on first use. Default:
    // $SALON_WRITABLE_PATH, else $XDG_DATA_HOME/beauty-salon/, else ~/.local/share/beauty-salon/.
    std::string getWritablePath();
    void setWritablePath(const std::string& path);
    // The path in the writable folder of a file name read from a saved file. Saved files name bare
    // file names only: an empty name, ".", "..", or one with a "/" or a NUL would reach elsewhere and
    // gives "" (logged).
    std::string getWritablePathOfName(const std::string& name);
    // Whether the path (absolute, or relative to the writable folder) lies inside the writable folder.
    bool isInsideWritablePath(const std::string& path);

    // One more absolute folder whose files may be named by absolute path (the program's own, never
    // one game data names: tests' data folders).
    void addReadableFolder(const std::string& folder);

    // Search paths as given (relative to the asset root unless absolute), in priority order.
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;
    void addSearchPath(const std::string& path, bool front = false);
    void clearSearchPaths();
    // Forgets remembered resolutions (they are also dropped whenever the paths or root change).
    void purgeCachedEntries();

    // The full path of a file or folder, or "" when it is nowhere (logged once per name).
    std::string fullPathForFilename(const std::string& name);
    bool isAbsolutePath(const std::string& path) const;
    // Whether a regular file (a folder) of that name is found through the search paths.
    bool isFileExist(const std::string& name);
    bool isDirectoryExist(const std::string& name);
    // Size in bytes of the file found for the name, or -1.
    long long getFileSize(const std::string& name);

    // The whole file found for the name; a folder or a missing file reads as empty.
    std::vector<uint8_t> getDataFromFile(const std::string& name);
    std::string getStringFromFile(const std::string& name);

    // Replace the file at path atomically: a temporary file beside it, synced, renamed over it.
    bool writeStringToFile(const std::string& text, const std::string& path);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path);
    bool writeDataToFile(const void* data, size_t size, const std::string& path);

    // Removes the temporary files that writes of path left when the process died before their rename;
    // the number removed (logged when not 0). Called when a file is first read after a start.
    int removeStaleTemporaries(const std::string& path);
    // The same for every file of the writable folder whose name isOurs accepts (the names of a
    // program's own pictures).
    int removeStaleTemporaries(const std::function<bool(const std::string& name)>& isOurs);
    // Only files inside the writable folder are removed: any other path is refused (logged).
    bool removeFile(const std::string& path);
    bool renameFile(const std::string& oldPath, const std::string& newPath);
    // Creates the folder and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path);
    // Removes the folder with everything in it.
    bool removeDirectory(const std::string& path);
    // Full paths of the entries of a folder found through the search paths, sorted by name;
    // folders end with "/".
    std::vector<std::string> listFiles(const std::string& dir);

    // Property lists (see PropertyList.h); a file that cannot be read or parsed gives an empty
    // container, logged. Writes are atomic.
    ValueMap getValueMapFromFile(const std::string& name);
    ValueMap getValueMapFromData(const char* data, size_t size);
    ValueVector getValueVectorFromFile(const std::string& name);
    bool writeToFile(const ValueMap& map, const std::string& path);
    bool writeValueMapToFile(const ValueMap& map, const std::string& path);
    bool writeValueVectorToFile(const ValueVector& vector, const std::string& path);
    // A dict property list the program saved itself. A missing file reads as an empty map; one that
    // does not parse as a dict is renamed to path + ".corrupt" (replacing an older one), so that the
    // next save cannot overwrite it, logged, and reads as an empty map with *damaged set.
    ValueMap getValueMapFromSavedFile(const std::string& path, bool* damaged = nullptr);

    // Test seam: called after the temporary file is written and synced, before the rename, with
    // the temporary and the final path. Returning false abandons the write there, as a crash
    // would: the temporary file stays, the old file is untouched and the write reports failure.
    using ReplaceHook = std::function<bool(const std::string& tempPath, const std::string& finalPath)>;
    void setReplaceHook(ReplaceHook hook);
    // Test seam: sees the full path of every file read whole (getDataFromFile, getStringFromFile),
    // before it is read; an empty function stops.
    using ReadObserver = std::function<void(const std::string& fullPath)>;
    void setReadObserver(ReadObserver observer);

private:
    FileUtils();

    enum class Kind {
        Any,
        File,
        Directory
    };
    // The full path of the first match, or ""; report logs a miss once per name.
    std::string resolve(const std::string& name, Kind kind, bool report);
    // The file to read for a name; a folder or a miss is logged and gives "".
    std::string pathForReading(const std::string& name);
    std::string pathForWriting(const std::string& path);
    std::string searchRoot(const std::string& searchPath) const;
    bool isInsideLocked(const std::string& name) const;
    void dropCacheLocked();

    mutable std::mutex _mutex;
    std::string _assetRoot;
    std::string _writablePath;
    bool _writableReady = false;
    std::vector<std::string> _searchPaths;
    std::unordered_map<std::string, std::string> _resolved;
    std::set<std::string> _reportedMissing;
    std::set<std::string> _reportedRefused;
    std::vector<std::string> _readableFolders;
    ReplaceHook _replaceHook;
    ReadObserver _readObserver;
};

} // namespace engine
