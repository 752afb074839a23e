// The main of every test program: GoogleTest, plus a drain of the autorelease pool after each test,
// as the director does after each frame, so objects a test made without running a frame are freed,
// and in a CI run a skipped test fails the program.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "support/CiRun.h"

namespace {

class DrainPoolAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::getInstance().drain(); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    ::testing::UnitTest::GetInstance()->listeners().Append(testing_support::newSkipsFailInCiListener());
    return RUN_ALL_TESTS();
}
