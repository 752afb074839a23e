// The two file utilities that ask the Java side: the external storage path and the number of files
// in a folder of the application's assets.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "LumoFramework/ZembraLibrary/utils/FileUtility.h"
#include "engine/files/FileUtils.h"
#include "platform/android/JavaTestSupport.h"

namespace {

using testing_support::callStatic;
using testing_support::drainJavaCalls;
using testing_support::JavaString;
using testing_support::TempDir;

const char* const kSystem = "com/lumo/salon/systemfunction/RVSystemFunction";

TEST(FileUtilityJava, TheStoragePathIsTheOneJavaGives)
{
    TempDir card;
    JavaString path(card.path() + "card");
    callStatic(kSystem, "setSdCardPath", "(Ljava/lang/String;)V", static_cast<jstring>(path));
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
    files->createDirectory(assets.file("content/nail/icon/deeper"));
    for (const char* name : {"1.png", "2.png", "3.png", "4.png", "5.png"}) {
        std::ofstream(assets.file("content/nail/icon/") + name) << "x";
    }
    const std::string previous = files->getAssetRoot();
    files->setAssetRoot(assets.path());

    drainJavaCalls();
    EXPECT_EQ(FileUtility::getImgFileCount("content/nail/icon"), 5) << "files only, not the folder inside";
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{"listAssetFiles(content/nail/icon)"});
    EXPECT_EQ(FileUtility::getImgFileCount("content/nail/icon/deeper"), 0);
    EXPECT_EQ(FileUtility::getImgFileCount("content/cake/icon"), 0) << "a missing folder";
    EXPECT_EQ(FileUtility::getImgFileCount("../"), 0) << "nothing outside the assets";

    files->setAssetRoot(previous);
}

} // namespace
