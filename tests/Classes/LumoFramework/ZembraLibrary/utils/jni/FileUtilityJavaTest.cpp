// The two file utilities that ask the Java side: the external storage path and the number of files
// in a folder of the application's assets.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/FileUtility.h"
#include "engine/files/FileUtils.h"
#include "platform/android/JavaTestSupport.h"

namespace {

using testing_support::callStatic;
using testing_support::drainJavaCalls;
using testing_support::JavaString;
using testing_support::TempDir;

// Java class whose static setSdCardPath sets the path that the storage query answers.
const char* const kSystem = "com/lumo/salon/systemfunction/RVSystemFunction";

TEST(FileUtilityJava, TheStoragePathIsTheOneJavaGives)
{
    TempDir card;
    // A path that differs from the usual one, so a fixed or remembered answer would not pass.
    JavaString path(card.path() + "card");
    callStatic(kSystem, "setSdCardPath", "(Ljava/lang/String;)V", static_cast<jstring>(path));
    // Empties the record, so that the one call expected below can only come from getStoragePath().
    drainJavaCalls();
    EXPECT_EQ(FileUtility::getStoragePath(), card.path() + "card");
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{"getSdCardPath()"});
    // Back to the card in the writable folder.
    callStatic(kSystem, "setSdCardPath", "(Ljava/lang/String;)V", static_cast<jstring>(nullptr));
}

TEST(FileUtilityJava, ImageFilesAreCountedInTheAssetFolderAsJavaListsThem)
{
    TempDir assets;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Creates the icon folder together with a folder inside it, which the count must leave out.
    files->createDirectory(assets.file("content/nail/icon/deeper"));
    for (const char* name : {"1.png", "2.png", "3.png", "4.png", "5.png"}) {
        std::ofstream(assets.file("content/nail/icon/") + name) << "x";
    }
    // FileUtils is shared by the process, so the asset root is saved here and put back at the end
    // for the tests that follow.
    const std::string previous = files->getAssetRoot();
    files->setAssetRoot(assets.path());

    drainJavaCalls();
    EXPECT_EQ(FileUtility::getImgFileCount("content/nail/icon"), 5) << "files only, not the folder inside";
    // The folder is passed to Java under the name given, and one count costs one Java call.
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{"listAssetFiles(content/nail/icon)"});
    EXPECT_EQ(FileUtility::getImgFileCount("content/nail/icon/deeper"), 0);
    EXPECT_EQ(FileUtility::getImgFileCount("content/cake/icon"), 0) << "a missing folder";
    EXPECT_EQ(FileUtility::getImgFileCount("../"), 0) << "nothing outside the assets";

    files->setAssetRoot(previous);
}

// Java lists real asset folders and knows nothing of search paths, so the native side must first
// turn the folder into the one a search path holds. The recorded argument shows which folder was
// chosen.
TEST(FileUtilityJava, TheCountedFolderIsTheOneTheSearchPathsFind)
{
    TempDir assets;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Fills a folder with count one-byte files named 1.png, 2.png and so on.
    auto addImages = [&](const std::string& folder, int count) {
        files->createDirectory(assets.file(folder));
        for (int i = 1; i <= count; ++i) {
            std::ofstream(assets.file(folder + "/" + std::to_string(i) + ".png")) << "x";
        }
    };
    addImages("res-normal/content/makeup/eye_shadow/icon", 4);
    // The same folder exists under both search paths with different counts, 3 and 2, so the count
    // alone tells which one was used.
    addImages("res-normal/content/makeup/lip/icon", 3);
    addImages("res-normal-en/content/makeup/lip/icon", 2);
    const std::string previous = files->getAssetRoot();
    const std::vector<std::string> previousPaths = files->getSearchPaths();
    files->setAssetRoot(assets.path());
    // The order decides: the first path that has the folder wins, so lip/icon gives 2 from
    // res-normal-en, while eye_shadow/icon, absent there, falls through to res-normal and gives 4.
    files->setSearchPaths({"res-normal-en", "res-normal"});

    struct Case {
        const char* folder;
        int count;
        const char* asked;
    };
    // A name that already includes res-normal is found as it stands and gives 3. When no search
    // path has the folder, the name goes to Java unchanged and the count is 0.
    const Case cases[] = {
        {"content/makeup/eye_shadow/icon", 4, "listAssetFiles(res-normal/content/makeup/eye_shadow/icon)"},
        {"content/makeup/lip/icon", 2, "listAssetFiles(res-normal-en/content/makeup/lip/icon)"},
        {"res-normal/content/makeup/lip/icon", 3, "listAssetFiles(res-normal/content/makeup/lip/icon)"},
        {"content/makeup/blush/icon", 0, "listAssetFiles(content/makeup/blush/icon)"},
        {"../content/makeup/lip/icon", 0, "listAssetFiles(../content/makeup/lip/icon)"},
    };
    for (const Case& item : cases) {
        // Drained in each round so that a case sees only its own call.
        drainJavaCalls();
        EXPECT_EQ(FileUtility::getImgFileCount(item.folder), item.count) << item.folder;
        EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{item.asked}) << item.folder;
    }

    // Both settings outlive the test, so both are put back.
    files->setSearchPaths(previousPaths);
    files->setAssetRoot(previous);
}

} // namespace
