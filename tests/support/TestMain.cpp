// The main of every test program: GoogleTest, plus a drain of the autorelease pool after each test,
// as the director does after each frame, so objects a test made without running a frame are freed;
// the folders tests read by absolute path are made readable for the file utilities, and in a CI run a
// skipped test fails the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "support/CiRun.h"

namespace {

class DrainPoolAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::getInstance().drain(); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Tests name their data, the asset pack, their temporary folders and the system's fonts by absolute path.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addReadableFolder(SALON_TEST_DATA_DIR);
#ifdef SALON_ASSET_DIR
    files->addReadableFolder(SALON_ASSET_DIR);
#endif
    files->addReadableFolder(std::filesystem::temp_directory_path().string());
    files->addReadableFolder("/usr/share/fonts");
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    ::testing::UnitTest::GetInstance()->listeners().Append(testing_support::newSkipsFailInCiListener());
    return RUN_ALL_TESTS();
}
