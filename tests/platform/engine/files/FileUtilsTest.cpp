/*
 * Exercises FileUtils against real files in temporary folders. The fixture lays out an asset root,
 * an extra search folder and a writable folder, points the FileUtils singleton at them, and
 * captures the log. Reads resolve relative names through the search paths and then the asset root,
 * while writes, renames and removals take relative names inside the writable folder. The tests
 * check results and log lines together, since a refused or failed call reports itself by an empty,
 * false or -1 result plus, in many cases, a message. The last two tests do without the fixture and
 * set up their own writable folder.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Makes missing parent folders first, as ofstream does not create them. The temporary stream is
// closed at the end of its statement, so the bytes can be read back once this returns. Using the
// standard library keeps the test data independent of the code under test.
void writeFile(const std::string& path, const std::string& content)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Reads past FileUtils, straight from disk. A file that cannot be opened gives an empty string, so
// comparing with non-empty content also proves that the file exists.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An asset root laid out like the game's, a second folder used as an absolute search path,
// and a fresh writable folder; the asset root and search paths are put back afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _files = FileUtils::getInstance();
        // Saved before anything is changed, because the singleton is shared with other tests in
        // the same process.
        _savedRoot = _files->getAssetRoot();
        _savedPaths = _files->getSearchPaths();

        // The two a.png files differ in content, so the text read back tells which search path
        // answered.
        writeFile(_assets.file("res-normal-zh/a.png"), "zh-a");
        writeFile(_assets.file("res-normal/a.png"), "normal-a");
        writeFile(_assets.file("res-normal/b.png"), "normal-b");
        writeFile(_assets.file("res-normal/csbFile/x.csb"), "layout");
        writeFile(_assets.file("fonts/f.ttf"), "font");
        writeFile(_assets.file("top.txt"), "top");
        writeFile(_extra.file("c.png"), "extra-c");

        _files->setAssetRoot(_assets.path());
        // Mixes the accepted forms: relative to the asset root, with and without a trailing slash,
        // and one absolute folder.
        _files->setSearchPaths({"res-normal-zh", "res-normal/", "fonts", _extra.path()});
        _files->setWritablePath(_writable.path());
        // Made after the set-up calls, so the counts in a test reflect what its own body logged.
        _log = std::make_unique<LogCapture>();
    }

    void TearDown() override
    {
        _log.reset();
        // Tests install lambdas that refer to their local variables; these are gone by now, so the
        // hook and observer must not stay in the singleton.
        _files->setReplaceHook(nullptr);
        _files->setReadObserver(nullptr);
        _files->setAssetRoot(_savedRoot);
        _files->setSearchPaths(_savedPaths);
    }

    int countLogged(const std::string& fragment) const { return _log->count(fragment); }

    // Bare entry names, files and folders alike, in the unspecified order of directory_iterator;
    // sort them before comparing more than one.
    std::vector<std::string> entriesOf(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    FileUtils* _files = nullptr;
    TempDir _assets;
    TempDir _extra;
    TempDir _writable;
    // Held by pointer so that capture starts in SetUp and ends in TearDown instead of lasting as
    // long as the fixture object.
    std::unique_ptr<LogCapture> _log;

private:
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
};

} // namespace

TEST_F(FileUtilsTest, RelativeNamesResolveThroughSearchPathsInOrderThenTheAssetRoot)
{
    struct Case {
        const char* name;
        std::string expected;
    };
    // "res-normal/a.png" exists under none of the search paths, so the asset root, tried last,
    // supplies it. An empty name gives an empty result, not the asset root itself.
    const Case cases[] = {
        {"a.png", _assets.file("res-normal-zh/a.png")}, // the first search path wins
        {"b.png", _assets.file("res-normal/b.png")}, // falls through to the second
        {"f.ttf", _assets.file("fonts/f.ttf")},
        {"c.png", _extra.file("c.png")}, // an absolute search path
        {"csbFile/x.csb", _assets.file("res-normal/csbFile/x.csb")},
        {"res-normal/a.png", _assets.file("res-normal/a.png")}, // a path from the asset root
        {"top.txt", _assets.file("top.txt")},
        {"csbFile", _assets.file("res-normal/csbFile")}, // folders resolve too
        {"missing.png", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(_files->fullPathForFilename(c.name), c.expected);
    }
}

TEST_F(FileUtilsTest, ChangingSearchPathsDropsRememberedResolutions)
{
    // This first read matters: it resolves a.png once, so a stale remembered path would show up as
    // "zh-a" after the order is reversed.
    EXPECT_EQ(_files->getStringFromFile("a.png"), "zh-a");
    _files->setSearchPaths({"res-normal", "res-normal-zh"});
    EXPECT_EQ(_files->getStringFromFile("a.png"), "normal-a");
    // With true the path goes to the front. It is already in the list and the older entry stays,
    // so the list then holds it twice.
    _files->addSearchPath("res-normal-zh", true);
    EXPECT_EQ(_files->getStringFromFile("a.png"), "zh-a");
    EXPECT_EQ(_files->getSearchPaths(), (std::vector<std::string>{"res-normal-zh", "res-normal", "res-normal-zh"}));
    _files->clearSearchPaths();
    EXPECT_TRUE(_files->getSearchPaths().empty());
    // Without search paths just the asset root is left: a.png lies in its subfolders and is not
    // found, while top.txt lies directly in it.
    EXPECT_EQ(_files->fullPathForFilename("a.png"), "");
    EXPECT_EQ(_files->fullPathForFilename("top.txt"), _assets.file("top.txt"));
    _files->setAssetRoot(_extra.path());
    EXPECT_EQ(_files->getStringFromFile("c.png"), "extra-c");
}

TEST_F(FileUtilsTest, AbsolutePathsPassThroughOnlyWhenTheyExist)
{
    EXPECT_EQ(_files->fullPathForFilename(_extra.file("c.png")), _extra.file("c.png"));
    EXPECT_EQ(_files->getStringFromFile(_extra.file("c.png")), "extra-c");
    EXPECT_EQ(_files->fullPathForFilename(_extra.file("gone.png")), "");
    // A file made after a miss is found at once: absolute answers are not remembered.
    writeFile(_extra.file("gone.png"), "late");
    EXPECT_EQ(_files->getStringFromFile(_extra.file("gone.png")), "late");
}

TEST_F(FileUtilsTest, NamesOutsideTheAssetAndWritableFoldersAreRefusedAndLogged)
{
    writeFile(_writable.file("saved.png"), "saved");
    // The extra folder seen from the asset root: a sibling, reachable only by climbing.
    const std::string sibling = std::filesystem::path(_extra.path()).parent_path().filename().string();
    // The third name begins with the asset root's own path, so comparing prefixes without
    // resolving ".." would let it through. The two names with the sibling folder point at a c.png
    // that exists, so their refusal cannot come from a missing file.
    const std::string refused[] = {
        "/etc/passwd",
        "/etc/../etc/passwd",
        _assets.file("../../../../../../etc/passwd"),
        "../" + sibling + "/c.png",
        "res-normal/../../" + sibling + "/c.png",
        "fonts/../../../../../../etc/passwd",
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(_files->fullPathForFilename(name), "");
        EXPECT_FALSE(_files->isFileExist(name));
        EXPECT_TRUE(_files->getDataFromFile(name).empty());
        // Three calls asked for this name above, yet it is logged a single time.
        EXPECT_EQ(countLogged(name + " is outside the asset and writable folders; not read"), 1) << "once";
    }
    // Inside, however they are spelled: the asset root, the writable folder, an absolute search path.
    EXPECT_EQ(_files->getStringFromFile(_writable.file("saved.png")), "saved");
    EXPECT_EQ(_files->getStringFromFile(_assets.file("top.txt")), "top");
    EXPECT_EQ(_files->getStringFromFile("res-normal/../top.txt"), "top");
    EXPECT_EQ(_files->getStringFromFile(_extra.file("c.png")), "extra-c");
    // Six refused names, one line each; the four reads just above add none.
    EXPECT_EQ(countLogged("is outside"), 6);
}

TEST_F(FileUtilsTest, AMissingNameIsLoggedOnce)
{
    EXPECT_EQ(_files->fullPathForFilename("missing.png"), "");
    EXPECT_TRUE(_files->getDataFromFile("missing.png").empty());
    EXPECT_FALSE(_files->isFileExist("missing.png"));
    // Resolving, reading and testing for existence each miss the same name, but one line is
    // written for all three.
    EXPECT_EQ(countLogged("missing.png"), 1);
}

TEST_F(FileUtilsTest, FoldersReadAsEmptyAndAreToldApartFromFiles)
{
    EXPECT_TRUE(_files->getDataFromFile("res-normal").empty());
    EXPECT_EQ(_files->getStringFromFile("csbFile"), "");
    // One line for each of the two folder reads above; the value map is asked for after this
    // count.
    EXPECT_EQ(countLogged("is a folder"), 2);
    EXPECT_TRUE(_files->getValueMapFromFile("csbFile").empty());

    EXPECT_TRUE(_files->isDirectoryExist("csbFile"));
    EXPECT_FALSE(_files->isFileExist("csbFile"));
    EXPECT_TRUE(_files->isFileExist("csbFile/x.csb"));
    EXPECT_FALSE(_files->isDirectoryExist("csbFile/x.csb"));
    // "normal-b" is 8 bytes long. Folders and missing files give -1, which keeps them apart from
    // an empty file of size 0.
    EXPECT_EQ(_files->getFileSize("b.png"), 8);
    EXPECT_EQ(_files->getFileSize("csbFile"), -1);
    EXPECT_EQ(_files->getFileSize("missing.png"), -1);
}

TEST_F(FileUtilsTest, DevicesAndPipesAreNotFiles)
{
    // Reading either would never end: a name from game data must not reach them.
    std::string pipe = _writable.file("pipe");
    // Mode 0600 lets the owner read the pipe, and it lies inside the writable folder, so neither
    // permissions nor place explain a refusal: its type has to.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), pipe}) {
        EXPECT_FALSE(_files->isFileExist(path)) << path;
        EXPECT_TRUE(_files->getDataFromFile(path).empty()) << path;
    }
}

TEST_F(FileUtilsTest, BytesComeBackExactly)
{
    // Zero bytes would end a C string, and the 0x0D 0x0A pair could be rewritten by text-mode file
    // access.
    std::vector<uint8_t> bytes = {0x00, 0xFF, 0x0D, 0x0A, 0x1A, 0x00, 0x80};
    ASSERT_TRUE(_files->writeDataToFile(bytes, "blob.bin"));
    // Read by full path, because the writable folder is not one of the search paths set here.
    EXPECT_EQ(_files->getDataFromFile(_writable.file("blob.bin")), bytes);
    // The length is given because a plain C string would stop at the zero byte: two characters of
    // 3 bytes in UTF-8, the zero and "tail" make 6 + 1 + 4 = 11.
    std::string text("中文\0tail", 11);
    ASSERT_TRUE(_files->writeStringToFile(text, _writable.file("text.txt")));
    EXPECT_EQ(_files->getStringFromFile(_writable.file("text.txt")), text);
}

TEST_F(FileUtilsTest, TheReadObserverSeesEveryWholeFileReadByItsFullPath)
{
    std::vector<std::string> seen;
    // The observer holds a reference to the local list and gets the resolved path, not the name
    // that was asked for.
    _files->setReadObserver([&](const std::string& path) { seen.push_back(path); });
    EXPECT_EQ(_files->getStringFromFile("a.png"), "zh-a");
    _files->getDataFromFile("c.png");
    // A miss reads nothing.
    _files->getDataFromFile("none.png");
    EXPECT_EQ(seen, (std::vector<std::string>{_assets.file("res-normal-zh/a.png"), _extra.file("c.png")}));
    _files->setReadObserver(nullptr);
    _files->getDataFromFile("a.png");
    // Still two entries: the read after the observer was removed is not reported.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(FileUtilsTest, WritesReplaceTheFileAndLeaveNoTemporaryBehind)
{
    ASSERT_TRUE(_files->writeStringToFile("first", "save.txt"));
    ASSERT_TRUE(_files->writeStringToFile("second, longer", "save.txt"));
    EXPECT_EQ(readFile(_writable.file("save.txt")), "second, longer");
    // A single entry shows that the temporaries of both writes are gone.
    EXPECT_EQ(entriesOf(_writable.path()), std::vector<std::string>{"save.txt"});
}

TEST_F(FileUtilsTest, OnlyTheTemporariesOfTheNamedFileAreRemoved)
{
    // A temporary is the target's name, ".tmp-" and six characters. The first two names fit;
    // "short" has five and "toolong1" eight, and the others belong to another file or are the
    // saved file itself.
    for (const char* name : {"save.txt.tmp-a1B2c3", "save.txt.tmp-ZZZZZZ", "save.txt.tmp-short",
                             "save.txt.tmp-toolong1", "other.txt.tmp-a1B2c3", "save.txt"}) {
        writeFile(_writable.file(name), name);
    }
    // "folder" has six letters too, so this name fits the pattern and is kept because it is a
    // directory.
    std::filesystem::create_directory(_writable.file("save.txt.tmp-folder"));
    EXPECT_EQ(_files->removeStaleTemporaries("save.txt"), 2);
    std::vector<std::string> left = entriesOf(_writable.path());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"other.txt.tmp-a1B2c3", "save.txt", "save.txt.tmp-folder",
                                              "save.txt.tmp-short", "save.txt.tmp-toolong1"}));
    EXPECT_EQ(countLogged("removed 2 unfinished temporary files"), 1);
    // A second pass finds nothing more to remove and returns 0.
    EXPECT_EQ(_files->removeStaleTemporaries("save.txt"), 0);
}

TEST_F(FileUtilsTest, AWriteStoppedBeforeTheRenameLeavesTheOldFile)
{
    ASSERT_TRUE(_files->writeStringToFile("old", "save.txt"));
    std::string seenTemp;
    std::string seenContent;
    // Called when the temporary is written and the rename is next; returning false stops the write
    // at that point.
    _files->setReplaceHook([&](const std::string& temp, const std::string& target) {
        seenTemp = temp;
        // Read inside the hook, while the temporary is known to exist; the test makes no use of
        // the file after the write has returned.
        seenContent = readFile(temp);
        EXPECT_EQ(target, _writable.file("save.txt"));
        return false;
    });
    EXPECT_FALSE(_files->writeStringToFile("new", "save.txt"));
    EXPECT_EQ(readFile(_writable.file("save.txt")), "old");
    // The new bytes were complete and beside the target before the rename was due.
    EXPECT_EQ(seenContent, "new");
    // The same folder means the same file system, which rename needs in order to replace the
    // target in one step.
    EXPECT_EQ(std::filesystem::path(seenTemp).parent_path(),
              std::filesystem::path(_writable.file("save.txt")).parent_path());
    EXPECT_EQ(countLogged("stopped before the rename"), 1);
}

TEST_F(FileUtilsTest, FailedWritesAreLoggedAndChangeNothing)
{
    // Three ways to fail: a parent folder that does not exist and is not created, an empty name,
    // and a target that is a folder.
    EXPECT_FALSE(_files->writeStringToFile("x", "no-such-folder/save.txt"));
    EXPECT_FALSE(_files->writeStringToFile("x", ""));
    std::filesystem::create_directories(_writable.file("folder/inner"));
    EXPECT_FALSE(_files->writeStringToFile("x", "folder"));
    EXPECT_TRUE(std::filesystem::is_directory(_writable.file("folder/inner")));
    // Just the folder made by the test is left, so the failed writes dropped no temporary here.
    EXPECT_EQ(entriesOf(_writable.path()), std::vector<std::string>{"folder"});
    // At least one line for each of the three failures; more are allowed.
    EXPECT_GE(countLogged("cannot"), 3);
}

TEST_F(FileUtilsTest, FoldersAreMadeListedRenamedAndRemoved)
{
    ASSERT_TRUE(_files->createDirectory("x/y/z"));
    EXPECT_TRUE(std::filesystem::is_directory(_writable.file("x/y/z")));
    // A folder that already exists counts as success, so callers need not check first.
    EXPECT_TRUE(_files->createDirectory("x/y/z"));
    ASSERT_TRUE(_files->writeStringToFile("b", "x/b.txt"));
    ASSERT_TRUE(_files->writeStringToFile("a", "x/a.txt"));
    // The list holds full paths, with a slash after folders. b.txt was written before a.txt, so
    // the expected order is by name and not by creation.
    EXPECT_EQ(_files->listFiles(_writable.file("x")),
              (std::vector<std::string>{_writable.file("x/a.txt"), _writable.file("x/b.txt"), _writable.file("x/y/")}));
    // A relative folder resolves as it does for reads, so this lists the asset root's folder and
    // not one in the writable folder.
    EXPECT_EQ(_files->listFiles("res-normal"),
              (std::vector<std::string>{_assets.file("res-normal/a.png"), _assets.file("res-normal/b.png"),
                                        _assets.file("res-normal/csbFile/")}));

    EXPECT_TRUE(_files->renameFile("x/a.txt", "x/c.txt"));
    EXPECT_EQ(readFile(_writable.file("x/c.txt")), "a");
    EXPECT_TRUE(_files->removeFile("x/c.txt"));
    // The file is already gone: removing or renaming a missing file reports false.
    EXPECT_FALSE(_files->removeFile("x/c.txt"));
    EXPECT_FALSE(_files->renameFile("x/c.txt", "x/d.txt"));

    // Takes the contents along: b.txt and the nested y/z are still inside at this point.
    EXPECT_TRUE(_files->removeDirectory("x"));
    EXPECT_FALSE(std::filesystem::exists(_writable.file("x")));
    EXPECT_FALSE(_files->removeDirectory("x"));
    EXPECT_TRUE(_files->listFiles("no-such-folder").empty());
}

TEST_F(FileUtilsTest, NamesWithShellCharactersAreOnlyFileNames)
{
    // If the name were ever passed to a shell, the embedded touch commands would run and create
    // files; the checks below look for one in the working folder and in the writable folder.
    const std::string name = "a b;$(touch pwned)`touch pwned2`'\"|&.txt";
    ASSERT_TRUE(_files->writeStringToFile("safe", name));
    EXPECT_EQ(_files->getStringFromFile(_writable.file(name)), "safe");
    EXPECT_TRUE(_files->removeFile(name));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(_writable.file("pwned")));
    // The one file was removed under its full odd name, and nothing else was created beside it.
    EXPECT_TRUE(entriesOf(_writable.path()).empty());
}

TEST_F(FileUtilsTest, TheWritableFolderEndsWithASlashAndIsMadeOnFirstUse)
{
    _files->setWritablePath(_writable.file("nested/later"));
    // Setting the path creates nothing; getWritablePath makes the missing levels and appends the
    // slash.
    EXPECT_FALSE(std::filesystem::exists(_writable.file("nested")));
    EXPECT_EQ(_files->getWritablePath(), _writable.file("nested/later/"));
    EXPECT_TRUE(std::filesystem::is_directory(_writable.file("nested/later")));
}

// Names read from saved files: only bare file names become paths in the writable folder.
TEST(FileUtilsSavedNames, OnlyBareFileNamesBecomePathsInTheWritableFolder)
{
    TempDir writable;
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(writable.path());
    // "pics/../x.png" would end up inside the folder, yet it is refused because it is a path and
    // not a bare name. The last entry is 5 + 1 + 4 = 10 bytes with a zero in the middle; a C file
    // call would see just "x.png".
    const std::string refused[] = {"",        ".",           "..",     "../victim.png", "/etc/passwd",
                                   "a/b.png", "pics/../x.png", "x.png/", std::string("x.png\0.txt", 10)};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        // A new capture for each name, so the count of 1 belongs to this name alone.
        LogCapture log;
        EXPECT_EQ(files->getWritablePathOfName(name), "");
        EXPECT_EQ(log.count("no file name of the writable folder"), 1);
    }
    // Unusual but valid bare names: leading dots that are not "..", a space, and a backslash,
    // which is an ordinary character in POSIX file names.
    for (const std::string name : {"1_cakePic_1700000000000.png", "..x.png", "a b.png", "x\\y.png"}) {
        LogCapture log;
        EXPECT_EQ(files->getWritablePathOfName(name), writable.file(name));
        EXPECT_TRUE(log.lines().empty()) << name;
    }
}

// Whatever path reaches removeFile, only a file inside the writable folder goes.
TEST(FileUtilsSavedNames, RemoveFileRefusesEveryPathOutsideTheWritableFolder)
{
    TempDir root;
    // The writable folder is one level below the temporary root, so the files to be protected can
    // sit right beside it.
    const std::string writable = root.file("writable/");
    writeFile(root.file("victim.png"), "victim");
    writeFile(root.file("outside/inner.png"), "inner");
    writeFile(writable + "own.png", "own");
    // Paths through this link look as if they lie in the writable folder while the file they reach
    // does not.
    std::filesystem::create_directory_symlink(root.file("outside"), writable + "link");
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(writable);

    // Covers climbing out, a plain outside path, going through the link, and the writable folder
    // itself under two spellings. Relative names are taken from the writable folder, so
    // "../victim.png" means the file beside it.
    const std::string outside[] = {writable + "../victim.png", "../victim.png", root.file("victim.png"),
                                   writable + "link/inner.png", "link/inner.png", writable, writable + "."};
    for (const std::string& path : outside) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(files->removeFile(path));
        EXPECT_EQ(log.count("outside the writable folder; not removed"), 1);
    }
    // The false results alone would not prove that nothing was deleted, so the files are read
    // again from disk.
    EXPECT_EQ(readFile(root.file("victim.png")), "victim");
    EXPECT_EQ(readFile(root.file("outside/inner.png")), "inner");
    EXPECT_TRUE(std::filesystem::is_directory(writable));

    EXPECT_TRUE(files->removeFile(writable + "own.png"));
    EXPECT_FALSE(std::filesystem::exists(writable + "own.png"));
    // What counts is where the entry itself lies: the parent of "link" is the writable folder,
    // while the parent of "link/inner.png" resolves to the outside folder. The link goes and its
    // target stays, as the next check shows.
    EXPECT_TRUE(files->removeFile("link")) << "the link itself lies in the writable folder";
    EXPECT_EQ(readFile(root.file("outside/inner.png")), "inner");
}
