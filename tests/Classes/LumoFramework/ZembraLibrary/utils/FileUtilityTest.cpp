/*
 * Tests path cutting, file and directory creation, type checks, tree removal and sound listing
 * against real files in temporary folders. Most tests build a small tree with touchFile, call one
 * static helper and then look at the disk independently through stat or std::filesystem. Two
 * pieces of process-wide state are touched, the file creation mask and the shared
 * engine::FileUtils, and each is put back by the test that changes it.
 */
#include "LumoFramework/ZembraLibrary/utils/FileUtility.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// Parent folders are made first because an output stream does not create them. The temporary
// stream closes at the end of its statement, so the content is written before the caller goes on.
void touchFile(const std::string& path, const std::string& text = "x")
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

struct DirectoryCase {
    const char* path;
    const char* directory;
};

// A slash at index 0 or 1 is not a cut point. In "ab/c.png" it is at index 2, giving "ab", while
// "a/bc.png" and "/abc.png" come back whole, as does a name without a slash.
class FileUtilityDirectory : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(FileUtilityDirectory, CutsAtTheLastSlashFromPositionTwoOn)
{
    EXPECT_EQ(FileUtility::getFileDirectory(GetParam().path), GetParam().directory) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Paths, FileUtilityDirectory,
                         ::testing::Values(DirectoryCase{"", ""}, DirectoryCase{"ab/c.png", "ab"},
                                           DirectoryCase{"a/bc.png", "a/bc.png"}, DirectoryCase{"/abc.png", "/abc.png"},
                                           DirectoryCase{"nail/pics/1.png", "nail/pics"},
                                           DirectoryCase{"name.png", "name.png"}));

TEST(FileUtility, CreatesDirectoriesOpenToAllWhateverTheMask)
{
    TempDir dir;
    // Under mask 022 a plain mkdir with mode 0777 would yield 0755, so the check for 0777 below
    // proves the mask was set aside.
    mode_t previous = umask(022);
    EXPECT_TRUE(FileUtility::createDirectory(dir.file("made")));
    // umask can only be read by setting it, so this one call both fetches the current mask and
    // restores the one from before the test.
    mode_t after = umask(previous);
    EXPECT_EQ(after, 022u) << "the caller's mask is restored";

    struct stat status;
    ASSERT_EQ(stat(dir.file("made").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0777u);
    EXPECT_TRUE(FileUtility::createDirectory(dir.file("made"))) << "an existing directory";
    touchFile(dir.file("plain"));
    EXPECT_FALSE(FileUtility::createDirectory(dir.file("plain"))) << "a file of that name";
    // One level is created at a time: a missing parent is a failure and is not filled in.
    EXPECT_FALSE(FileUtility::createDirectory(dir.file("no/parent")));
}

TEST(FileUtility, CreatesAndFindsFiles)
{
    TempDir dir;
    EXPECT_FALSE(FileUtility::isFileExist(""));
    EXPECT_FALSE(FileUtility::createFile(""));
    EXPECT_FALSE(FileUtility::isFileExist(dir.file("a.txt")));
    EXPECT_TRUE(FileUtility::createFile(dir.file("a.txt")));
    EXPECT_TRUE(FileUtility::isFileExist(dir.file("a.txt")));

    touchFile(dir.file("full.txt"), "content");
    EXPECT_TRUE(FileUtility::createFile(dir.file("full.txt")));
    EXPECT_EQ(fs::file_size(dir.file("full.txt")), 0u) << "an existing file is emptied";
    EXPECT_FALSE(FileUtility::createFile(dir.file("missing/a.txt")));
}

TEST(FileUtility, TellsDirectoriesAndFilesWithoutFollowingLinks)
{
    TempDir dir;
    touchFile(dir.file("d/f"));
    // Both links have valid targets, so a check that followed them would answer true below.
    fs::create_symlink(dir.file("d"), dir.file("dirLink"));
    fs::create_symlink(dir.file("d/f"), dir.file("fileLink"));
    EXPECT_TRUE(FileUtility::isDir(dir.file("d")));
    EXPECT_FALSE(FileUtility::isFile(dir.file("d")));
    EXPECT_TRUE(FileUtility::isFile(dir.file("d/f")));
    EXPECT_FALSE(FileUtility::isDir(dir.file("dirLink")));
    EXPECT_FALSE(FileUtility::isFile(dir.file("fileLink")));
    EXPECT_FALSE(FileUtility::isDir(dir.file("missing")));
    EXPECT_FALSE(FileUtility::isFile(dir.file("missing")));
}

TEST(FileUtility, BuildsPathsWithOneSeparatorWithinTheBuffer)
{
    char out[FileUtility::kPathBufferSize];
    ASSERT_TRUE(FileUtility::getFilePath("dir", "a.mp3", out));
    EXPECT_STREQ(out, "dir/a.mp3");
    ASSERT_TRUE(FileUtility::getFilePath("dir/", "a.mp3", out));
    EXPECT_STREQ(out, "dir/a.mp3");

    // The buffer holds 4096 bytes. 4090 letters, one separator and "abcd" make 4095 characters,
    // and the terminator takes the last byte. One more letter leaves no room for it.
    std::string longDirectory(FileUtility::kPathBufferSize - 6, 'd');
    EXPECT_TRUE(FileUtility::getFilePath(longDirectory, "abcd", out)) << "4095 characters fit";
    EXPECT_EQ(std::string(out).size(), FileUtility::kPathBufferSize - 1);
    EXPECT_FALSE(FileUtility::getFilePath(longDirectory, "abcde", out)) << "4096 do not";
    // A path that does not fit leaves an empty string, not a shortened path.
    EXPECT_STREQ(out, "");
}

TEST(FileUtility, RemoveDirEmptiesTheTreeButKeepsItsTopAndWhatLinksPointAt)
{
    TempDir dir;
    touchFile(dir.file("tree/a.png"));
    touchFile(dir.file("tree/sub/b.png"));
    touchFile(dir.file("tree/sub/deeper/c.png"));
    touchFile(dir.file("outside/keep.png"));
    // The link leads out of the tree. Following it during removal would delete keep.png.
    fs::create_symlink(dir.file("outside"), dir.file("tree/link"));

    EXPECT_TRUE(FileUtility::removeDir(dir.file("tree")));
    EXPECT_TRUE(fs::is_directory(dir.file("tree")));
    EXPECT_FALSE(fs::exists(dir.file("tree/a.png")));
    EXPECT_FALSE(fs::exists(dir.file("tree/sub")));
    EXPECT_TRUE(fs::is_symlink(dir.file("tree/link"))) << "a link is no file or directory: left alone";
    EXPECT_TRUE(fs::exists(dir.file("outside/keep.png")));

    touchFile(dir.file("single.png"));
    // Given a plain file, removeDir deletes that file itself, unlike a directory, whose top stays.
    EXPECT_TRUE(FileUtility::removeDir(dir.file("single.png")));
    EXPECT_FALSE(fs::exists(dir.file("single.png")));
    // A path that does not exist counts as success.
    EXPECT_TRUE(FileUtility::removeDir(dir.file("missing")));
}

TEST(FileUtility, ListsOnlyLowerCaseMp3FilesThroughTheSearchPaths)
{
    TempDir assets;
    touchFile(assets.file("res-normal/sounds/ui/click.mp3"));
    touchFile(assets.file("res-normal/sounds/ui/loud.MP3"));
    touchFile(assets.file("res-normal/sounds/ui/notes.txt"));
    // A directory whose name ends in .mp3, to show that the entry's type is checked as well as its
    // ending.
    fs::create_directories(assets.file("res-normal/sounds/ui/folder.mp3"));
    touchFile(assets.file("res-normal/sounds/ui/a.mp3"));

    // This object is shared by the whole process, so its root and search paths are saved here and
    // restored at the end. The checks between are EXPECT ones, which do not leave the test early.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string savedRoot = files->getAssetRoot();
    std::vector<std::string> savedPaths = files->getSearchPaths();
    files->setAssetRoot(assets.path());
    files->setSearchPaths({"res-normal"});

    // The results keep the folder as it was asked for, without asset root or search path, and are
    // in name order although click.mp3 was created before a.mp3.
    EXPECT_EQ(FileUtility::getSoundFileName("sounds/ui"),
              (std::vector<std::string>{"sounds/ui/a.mp3", "sounds/ui/click.mp3"}));
    EXPECT_TRUE(FileUtility::getSoundFileName("sounds/missing").empty());
    EXPECT_TRUE(FileUtility::getSoundFileName("sounds/ui/click.mp3").empty()) << "a file is no directory";

    files->setAssetRoot(savedRoot);
    files->setSearchPaths(savedPaths);
}

} // namespace
