/*
 * Finds, reads, writes and removes files for the engine. Reads go through resolve, which checks a
 * name against the permitted roots, tries the search paths in order and then the asset root, and
 * remembers where relative names were found. Writes go through pathForWriting, which puts relative
 * names below the writable folder, and replace a file by renaming a finished temporary over it.
 * _mutex guards the roots, caches and hooks; it is not recursive, so methods ending in Locked
 * expect it held, while logging and callbacks run after it is released.
 */
#include "engine/files/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/files/PropertyList.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Together with the tail it forms a temporary's name: save.plist is first written as
// save.plist.tmp- plus six characters. removeTemporariesIn recognises leftovers by this form, so
// both must change together.
const char* const kTemporaryInfix = ".tmp-";
// mkstemp's "XXXXXX".
constexpr size_t kTemporaryTail = 6;
const char* const kCorruptSuffix = ".corrupt";

// An empty path stays empty: a slash there would turn "no folder" into the file system's root.
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// An unset variable and an empty one both give an empty string, so callers fall through to their
// next choice.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string defaultAssetRoot()
{
    std::string fromEnvironment = environment("SALON_ASSET_ROOT");
    if (!fromEnvironment.empty()) return withSlash(fromEnvironment);
    std::error_code ec;
    // The link names the running program: /opt/game/salon gives /opt/game/assets/, whatever the
    // current folder is. If it cannot be read, the root is relative to the current folder.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets/";
    return withSlash(exe.parent_path().string() + "/assets");
}

std::string defaultWritablePath()
{
    std::string fromEnvironment = environment("SALON_WRITABLE_PATH");
    if (!fromEnvironment.empty()) return withSlash(fromEnvironment);
    std::string dataHome = environment("XDG_DATA_HOME");
    if (!dataHome.empty()) return withSlash(dataHome) + "beauty-salon/";
    std::string home = environment("HOME");
    if (!home.empty()) return withSlash(home) + ".local/share/beauty-salon/";
    return "/tmp/beauty-salon/";
}

// Fixes a relative path to the folder that is current now, so a later change of folder does not
// move it. On failure the path comes back as it was.
std::string absolutePath(const std::string& path)
{
    if (path.empty() || path.front() == '/') return path;
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    return ec ? path : full.string();
}

// Gives "/a" for "/a/b", "/" for "/a" and "." for a bare name, so the result can always be opened
// as a folder.
std::string parentFolder(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the remaining
// 6. An interrupted call is repeated; any other error ends it.
bool writeAll(int fd, const uint8_t* bytes, size_t size)
{
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; a failure here leaves a correct file, so it is not reported.
void syncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// An empty result stands for an empty file as well as for a failure; just the failure is logged.
std::vector<uint8_t> readWholeFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        log("FileUtils: cannot open %s: %s", path.c_str(), std::strerror(errno));
        return bytes;
    }
    uint8_t buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    if (std::ferror(file)) {
        log("FileUtils: error while reading %s", path.c_str());
        // Drops what was read so far, so a caller never takes a partial file for a whole one.
        bytes.clear();
    }
    std::fclose(file);
    return bytes;
}

} // namespace

FileUtils* FileUtils::getInstance()
{
    // Not deleted, so it stays usable from static destructors.
    static FileUtils* instance = new FileUtils();
    return instance;
}

// Works out the paths without creating anything; the writable folder is made by the first
// getWritablePath.
FileUtils::FileUtils() : _assetRoot(defaultAssetRoot()), _writablePath(absolutePath(defaultWritablePath())) {}

std::string FileUtils::getAssetRoot() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _assetRoot;
}

void FileUtils::setAssetRoot(const std::string& path)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _assetRoot = withSlash(absolutePath(path));
    // The remembered paths were built from the old root.
    dropCacheLocked();
}

// Creates the folder on first use and tries again on each call until it exists. It takes _mutex,
// so neither it nor pathForWriting may be called with the lock held. The path is returned even if
// the folder could not be made.
std::string FileUtils::getWritablePath()
{
    std::string path;
    std::error_code ec;
    bool failed = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_writableReady) {
            fs::create_directories(_writablePath, ec);
            std::error_code ignored;
            // Success is judged by the folder being there, as create_directories also returns
            // false for one that already exists. The separate error code keeps the reason of the
            // creation for the log.
            _writableReady = fs::is_directory(_writablePath, ignored);
            failed = !_writableReady;
        }
        path = _writablePath;
    }
    if (failed) log("FileUtils: cannot create the writable folder %s: %s", path.c_str(), ec.message().c_str());
    return path;
}

void FileUtils::setWritablePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = withSlash(absolutePath(path));
    // Makes the next getWritablePath create the new folder.
    _writableReady = false;
}

std::string FileUtils::getWritablePathOfName(const std::string& name)
{
    // The name must be a single path component: a slash or ".." could leave the folder, and a zero
    // byte would cut the name short in the C calls.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        log("FileUtils: \"%s\" is no file name of the writable folder; refused", name.c_str());
        return std::string();
    }
    return getWritablePath() + name;
}

// True for paths strictly below the writable folder, not for the folder itself. The file need not
// exist.
bool FileUtils::isInsideWritablePath(const std::string& path)
{
    std::string target = pathForWriting(path);
    if (target.empty() || target.find('\0') != std::string::npos) return false;
    const fs::path base = fs::path(getWritablePath()).lexically_normal();
    const fs::path normal = fs::path(target).lexically_normal();
    // An empty relative path means the two have nothing in common, a leading ".." that inner lies
    // elsewhere, and "." that they are the same. With /w/ as outer, /w/a/b gives a/b and passes,
    // while /x gives ../x and fails.
    auto below = [](const fs::path& inner, const fs::path& outer, bool orSame) {
        fs::path relative = inner.lexically_relative(outer);
        if (relative.empty() || *relative.begin() == "..") return false;
        return orSame || relative != ".";
    };
    // By name first, then by the folders it really lies in: a link in the way may not lead out.
    if (!below(normal, base, false)) return false;
    std::error_code ec;
    const fs::path realBase = fs::weakly_canonical(base, ec);
    if (ec) return false;
    // Just the parent is resolved, so a link as the last component is judged by where the link
    // itself lies, which is what unlink removes. The parent may equal the base, as it does for a
    // file directly in the folder.
    const fs::path realParent = fs::weakly_canonical(normal.parent_path(), ec);
    return !ec && below(realParent, realBase, true);
}

void FileUtils::addReadableFolder(const std::string& folder)
{
    // Relative folders are ignored, since isInsideLocked compares these roots with absolute names.
    if (!isAbsolutePath(folder)) return;
    std::lock_guard<std::mutex> lock(_mutex);
    _readableFolders.push_back(withSlash(folder));
    dropCacheLocked();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths = paths;
    dropCacheLocked();
}

std::vector<std::string> FileUtils::getSearchPaths() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

// The first search path that has a file wins, so front lets a folder override the others. The
// cache must go, as a new path can change where a known name is found.
void FileUtils::addSearchPath(const std::string& path, bool front)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), path);
    } else {
        _searchPaths.push_back(path);
    }
    dropCacheLocked();
}

void FileUtils::clearSearchPaths()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.clear();
    dropCacheLocked();
}

void FileUtils::purgeCachedEntries()
{
    std::lock_guard<std::mutex> lock(_mutex);
    dropCacheLocked();
}

// The caller must hold _mutex. Clearing the two report sets lets a name that is still missing or
// refused be logged again under the new settings.
void FileUtils::dropCacheLocked()
{
    _resolved.clear();
    _reportedMissing.clear();
    _reportedRefused.clear();
}

bool FileUtils::isAbsolutePath(const std::string& path) const
{
    return !path.empty() && path.front() == '/';
}

// An empty search path stands for the asset root itself, because withSlash leaves it empty. It
// reads _assetRoot without locking, so the caller holds _mutex.
std::string FileUtils::searchRoot(const std::string& searchPath) const
{
    if (isAbsolutePath(searchPath)) return withSlash(searchPath);
    return _assetRoot + withSlash(searchPath);
}

// Decides whether a name may be read at all; the caller holds _mutex. Relative names are judged
// after normalising: a/../b becomes b and passes, a/../../b becomes ../b and is refused.
bool FileUtils::isInsideLocked(const std::string& name) const
{
    fs::path normal = fs::path(name).lexically_normal();
    if (!isAbsolutePath(name)) {
        // A relative name is read below its base: it may not climb out of it.
        return normal.empty() || *normal.begin() != "..";
    }
    std::vector<std::string> roots{_assetRoot, _writablePath};
    roots.insert(roots.end(), _readableFolders.begin(), _readableFolders.end());
    for (const std::string& searchPath : _searchPaths) {
        // Relative search paths need no entry here: absolute names are matched against full paths,
        // and searchRoot joins relative ones to the asset root.
        if (isAbsolutePath(searchPath)) roots.push_back(withSlash(searchPath));
    }
    const std::string path = normal.string();
    for (const std::string& root : roots) {
        // The closing slash keeps /data/save/ from matching /data/saves/x. It also means that a
        // root named without its slash is not inside itself.
        std::string base = withSlash(fs::path(root).lexically_normal().string());
        if (!base.empty() && path.compare(0, base.size(), base) == 0) return true;
    }
    return false;
}

// Gives the full path of a name that exists as the wanted kind, or an empty string. With report
// set, a miss is logged once per name; a refusal is logged whatever report says.
std::string FileUtils::resolve(const std::string& name, Kind kind, bool report)
{
    if (name.empty()) return std::string();
    auto matches = [kind](const std::string& candidate) {
        std::error_code ec;
        // Follows links, so a link counts as the kind of what it points to. An error, such as a
        // folder that may not be entered, counts as no match.
        fs::file_status status = fs::status(candidate, ec);
        if (ec || !fs::exists(status)) return false;
        // Only regular files: a device or a pipe named by game data would be read forever.
        if (kind == Kind::File) return fs::is_regular_file(status);
        if (kind == Kind::Directory) return fs::is_directory(status);
        return true;
    };

    std::string found;
    // Decided under the lock but acted on after it, so that log never runs with _mutex held.
    bool logMissing = false;
    bool refused = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The kind goes in front of the name, since the same name can be a file below one search
        // path and a folder below another.
        std::string key = std::string(1, static_cast<char>('0' + static_cast<int>(kind))) + name;
        auto cached = _resolved.find(key);
        // A remembered hit is returned without looking at the disk again; it holds until the cache
        // is dropped. Misses are not remembered, so a file that appears later is found.
        if (cached != _resolved.end()) return cached->second;
        if (!isInsideLocked(name)) {
            // insert tells whether the name is new in the set, which limits the log to the first
            // refusal.
            refused = _reportedRefused.insert(name).second;
        } else if (isAbsolutePath(name)) {
            if (matches(name)) found = name;
        } else {
            for (const std::string& searchPath : _searchPaths) {
                std::string candidate = searchRoot(searchPath) + name;
                if (matches(candidate)) {
                    found = candidate;
                    break;
                }
            }
            // Names the game gives from the asset root ("res-normal/...") resolve there.
            if (found.empty() && matches(_assetRoot + name)) found = _assetRoot + name;
        }
        if (!found.empty()) {
            // Absolute paths are not remembered: writable files come and go.
            if (!isAbsolutePath(name)) _resolved[key] = found;
        } else if (report && !refused) {
            logMissing = _reportedMissing.insert(name).second;
        }
    }
    if (refused) log("FileUtils: %s is outside the asset and writable folders; not read", name.c_str());
    if (logMissing) log("FileUtils: cannot find %s", name.c_str());
    return found;
}

std::string FileUtils::fullPathForFilename(const std::string& name)
{
    return resolve(name, Kind::Any, true);
}

// Silent when the file is missing, so it suits probing for optional files. A folder of that name
// gives false.
bool FileUtils::isFileExist(const std::string& name)
{
    return !resolve(name, Kind::File, false).empty();
}

bool FileUtils::isDirectoryExist(const std::string& name)
{
    return !resolve(name, Kind::Directory, false).empty();
}

// Returns -1 if there is no such file or its size cannot be read, which keeps an empty file's 0
// distinct.
long long FileUtils::getFileSize(const std::string& name)
{
    std::string path = resolve(name, Kind::File, false);
    if (path.empty()) return -1;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

// Looks for a file silently first, then for a folder, so that a folder gets a message of its own
// instead of being called missing.
std::string FileUtils::pathForReading(const std::string& name)
{
    std::string path = resolve(name, Kind::File, false);
    if (!path.empty()) return path;
    if (!resolve(name, Kind::Directory, false).empty()) {
        log("FileUtils: %s is a folder, read as empty", name.c_str());
    } else {
        // Called just for its log entry; the result is not used.
        resolve(name, Kind::Any, true);
    }
    return std::string();
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name)
{
    std::string path = pathForReading(name);
    if (path.empty()) return std::vector<uint8_t>();
    ReadObserver observer;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Copied under the lock and called outside it, so the observer may call back into
        // FileUtils.
        observer = _readObserver;
    }
    if (observer) observer(path);
    return readWholeFile(path);
}

// Copies by length, so zero bytes within the file are kept. A failed read gives an empty string.
std::string FileUtils::getStringFromFile(const std::string& name)
{
    std::vector<uint8_t> bytes = getDataFromFile(name);
    return std::string(bytes.begin(), bytes.end());
}

// An empty result means "no name", which callers must check for. Absolute paths pass unchanged.
std::string FileUtils::pathForWriting(const std::string& path)
{
    if (path.empty()) return std::string();
    if (isAbsolutePath(path)) return path;
    return getWritablePath() + path;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path)
{
    return writeDataToFile(text.data(), text.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path)
{
    return writeDataToFile(data.data(), data.size(), path);
}

// Replaces the target as a whole: readers see either the old file or the complete new one. The
// order is write, fsync, close, rename, then sync of the folder; a failure in writing or renaming
// removes the temporary and leaves the old file in place. The target's folder must already exist.
bool FileUtils::writeDataToFile(const void* data, size_t size, const std::string& path)
{
    std::string target = pathForWriting(path);
    if (target.empty()) {
        log("FileUtils: cannot write a file with no name");
        return false;
    }
    // The temporary file sits beside the target so that the rename stays on one file system.
    std::string pattern = target + kTemporaryInfix + "XXXXXX";
    // mkstemp writes the name it chose into its argument, so it needs a writable buffer that ends
    // in a zero byte.
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        log("FileUtils: cannot write %s: %s", target.c_str(), std::strerror(errno));
        return false;
    }
    // The buffer now holds the real name. mkstemp creates the file for its owner alone, so fchmod
    // sets the mode that the target will have after the rename.
    std::string tempPath(temp.data());
    ::fchmod(fd, 0644);
    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size);
    // The data must be on disk before the rename makes it the file: else a crash can leave an empty file.
    ok = ok && ::fsync(fd) == 0;
    // Taken before close and unlink, which may overwrite errno.
    int savedErrno = errno;
    // close stands first in the condition so that the descriptor is closed even when the write has
    // failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(tempPath.c_str());
        log("FileUtils: cannot write %s: %s", target.c_str(), std::strerror(savedErrno));
        return false;
    }

    // Called with the temporary's path and the target once the data is on disk. If it returns
    // false the write fails and the temporary stays, in the form removeStaleTemporaries looks for.
    ReplaceHook hook;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        hook = _replaceHook;
    }
    if (hook && !hook(tempPath, target)) {
        log("FileUtils: writing %s stopped before the rename", target.c_str());
        return false;
    }
    // rename replaces an existing target in one step, so there is no moment without a file.
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        savedErrno = errno;
        ::unlink(tempPath.c_str());
        log("FileUtils: cannot replace %s: %s", target.c_str(), std::strerror(savedErrno));
        return false;
    }
    syncFolder(parentFolder(target));
    return true;
}

namespace {

// Removes the files of the folder named as writeDataToFile names its temporaries (a target's name,
// ".tmp-" and six characters) whose target's name isOurs accepts.
int removeTemporariesIn(const fs::path& folder, const std::function<bool(const std::string&)>& isOurs)
{
    const std::string infix = kTemporaryInfix;
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        // At least one character must remain for the target's name: the infix has 5 and the tail
        // 6, so names of 11 or fewer are passed over.
        if (name.size() <= infix.size() + kTemporaryTail) continue;
        // For save.plist.tmp-a1B2c3, 21 characters long, this is 21 - 6 - 5 = 10; the infix starts
        // there and the first 10 characters are the target's name.
        const size_t at = name.size() - kTemporaryTail - infix.size();
        if (name.compare(at, infix.size(), infix) != 0 || !isOurs(name.substr(0, at))) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

} // namespace

// Clears what interrupted writes of this one file left behind. It must not run while the same file
// is being written, as the temporary in use has the same form and would be removed.
int FileUtils::removeStaleTemporaries(const std::string& path)
{
    std::string target = pathForWriting(path);
    if (target.empty()) return 0;
    fs::path file(target);
    const std::string own = file.filename().string();
    int removed = removeTemporariesIn(file.parent_path(), [&own](const std::string& name) { return name == own; });
    if (removed > 0) log("FileUtils: removed %d unfinished temporary files of %s", removed, target.c_str());
    return removed;
}

// isOurs gets the target's name, without infix and tail. Subfolders are not entered, and the same
// caution about writes in progress applies.
int FileUtils::removeStaleTemporaries(const std::function<bool(const std::string& name)>& isOurs)
{
    std::string folder = getWritablePath();
    int removed = removeTemporariesIn(folder, isOurs);
    if (removed > 0) log("FileUtils: removed %d unfinished temporary files in %s", removed, folder.c_str());
    return removed;
}

bool FileUtils::removeFile(const std::string& path)
{
    std::string target = pathForWriting(path);
    // An empty target skips this check so that it is reported below as having no name.
    if (!target.empty() && !isInsideWritablePath(target)) {
        log("FileUtils: %s is outside the writable folder; not removed", path.c_str());
        return false;
    }
    if (target.empty() || ::unlink(target.c_str()) != 0) {
        log("FileUtils: cannot remove %s: %s", path.c_str(), target.empty() ? "no name" : std::strerror(errno));
        return false;
    }
    return true;
}

// Relative names on both sides lie below the writable folder. An existing file at newPath is
// replaced.
bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath)
{
    std::string from = pathForWriting(oldPath);
    std::string to = pathForWriting(newPath);
    if (from.empty() || to.empty() || ::rename(from.c_str(), to.c_str()) != 0) {
        log("FileUtils: cannot rename %s to %s: %s", oldPath.c_str(), newPath.c_str(),
            from.empty() || to.empty() ? "no name" : std::strerror(errno));
        return false;
    }
    return true;
}

// Creates missing parents as well. A folder that already exists counts as success.
bool FileUtils::createDirectory(const std::string& path)
{
    std::string target = pathForWriting(path);
    if (target.empty()) return false;
    std::error_code ec;
    fs::create_directories(target, ec);
    if (fs::is_directory(target)) return true;
    log("FileUtils: cannot create the folder %s: %s", target.c_str(), ec.message().c_str());
    return false;
}

bool FileUtils::removeDirectory(const std::string& path)
{
    std::string target = pathForWriting(path);
    std::error_code ec;
    // Never the whole file system, whatever the game data says.
    if (target.empty() || fs::equivalent(target, "/", ec) || !fs::is_directory(target, ec)) {
        log("FileUtils: %s is no folder to remove", path.c_str());
        return false;
    }
    // Removes the contents with the folder. If it fails midway, part of them may already be gone.
    fs::remove_all(target, ec);
    if (ec) {
        log("FileUtils: cannot remove the folder %s: %s", target.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Lists one level, as full paths; folders end in a slash so that callers can tell them apart. If
// an error stops the walk, the entries found up to then are returned.
std::vector<std::string> FileUtils::listFiles(const std::string& dir)
{
    std::vector<std::string> entries;
    std::string folder = resolve(dir, Kind::Directory, false);
    if (folder.empty()) {
        log("FileUtils: cannot list %s: no such folder", dir.c_str());
        return entries;
    }
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string entry = withSlash(folder) + it->path().filename().string();
        std::error_code typeError;
        if (it->is_directory(typeError)) entry += '/';
        entries.push_back(entry);
    }
    if (ec) log("FileUtils: error while listing %s: %s", folder.c_str(), ec.message().c_str());
    // The directory iterator gives no fixed order; sorting makes the result repeatable.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Returns an empty map when the file is missing, unreadable or not a dict, so just the log tells
// these from an empty dict.
ValueMap FileUtils::getValueMapFromFile(const std::string& name)
{
    std::string path = pathForReading(name);
    if (path.empty()) return ValueMap();
    std::vector<uint8_t> bytes = readWholeFile(path);
    std::string error;
    ValueMap map = PropertyList::parseValueMap(bytes.data(), bytes.size(), &error);
    if (!error.empty()) log("FileUtils: %s is no property list of a dict (%s)", path.c_str(), error.c_str());
    return map;
}

// For files the program wrote itself: it takes the path from pathForWriting, without search paths
// or cache. A missing file is a normal first start and gives an empty map with damaged false. A
// file that does not parse to a dict, an empty one included, is set aside and reported through
// damaged.
ValueMap FileUtils::getValueMapFromSavedFile(const std::string& path, bool* damaged)
{
    if (damaged) *damaged = false;
    std::string target = pathForWriting(path);
    std::error_code ec;
    if (target.empty() || !fs::is_regular_file(target, ec)) return ValueMap();
    std::vector<uint8_t> bytes = readWholeFile(target);
    std::string error;
    Value root;
    if (PropertyList::parse(bytes.data(), bytes.size(), root, &error) && root.getType() == Value::Type::Map)
        return std::move(root.asValueMap());
    // parse succeeded but gave another type, so it left no reason.
    if (error.empty()) error = "the root is not a dict";
    const std::string kept = target + kCorruptSuffix;
    // save.plist becomes save.plist.corrupt, so the next save does not overwrite the damaged data.
    // An earlier copy of that name is replaced.
    const bool moved = ::rename(target.c_str(), kept.c_str()) == 0;
    log("FileUtils: %s is unreadable (%s); %s%s, read as empty", target.c_str(), error.c_str(),
        moved ? "kept as " : "could not be kept: ", moved ? kept.c_str() : std::strerror(errno));
    if (damaged) *damaged = true;
    return ValueMap();
}

ValueMap FileUtils::getValueMapFromData(const char* data, size_t size)
{
    std::string error;
    ValueMap map = PropertyList::parseValueMap(data, size, &error);
    if (!error.empty()) log("FileUtils: the bytes are no property list of a dict (%s)", error.c_str());
    return map;
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name)
{
    std::string path = pathForReading(name);
    if (path.empty()) return ValueVector();
    std::vector<uint8_t> bytes = readWholeFile(path);
    std::string error;
    ValueVector vector = PropertyList::parseValueVector(bytes.data(), bytes.size(), &error);
    if (!error.empty()) log("FileUtils: %s is no property list of an array (%s)", path.c_str(), error.c_str());
    return vector;
}

// Inherits the replacement by rename from writeDataToFile, so a failed save keeps the previous
// file.
bool FileUtils::writeToFile(const ValueMap& map, const std::string& path)
{
    return writeStringToFile(PropertyList::serialize(map), path);
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path)
{
    return writeToFile(map, path);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vector, const std::string& path)
{
    return writeStringToFile(PropertyList::serialize(vector), path);
}

// An empty hook turns it off. A write that has already copied the old hook still calls that one.
void FileUtils::setReplaceHook(ReplaceHook hook)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _replaceHook = std::move(hook);
}

// getDataFromFile calls it on the reading thread with the resolved path, before the file is
// opened.
void FileUtils::setReadObserver(ReadObserver observer)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _readObserver = std::move(observer);
}

} // namespace engine
