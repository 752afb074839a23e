// A program saving in a loop, killed at random moments: shared by the saved-record and nail-store tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>

#include "support/ChildProcess.h"

namespace saved_files_test {

// Starts `saving` (a child that never returns) and kills it after a random delay between minMicros and
// maxMicros, `kills` times. After each kill the program starts again (`restart`) and `leftBehind` (the
// names of what nobody needs in the writable folder, "" when nothing) must be empty; at least one kill
// must have landed inside a save, so that the files were left for the start to tidy.
inline void expectAKilledSaveLeavesNothingBehind(unsigned seed, int minMicros, int maxMicros, int kills,
                                                 const std::function<void()>& saving,
                                                 const std::function<std::string()>& leftBehind,
                                                 const std::function<void()>& restart)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(minMicros, maxMicros);
    int leftBeforeStart = 0;
    for (int kill = 0; kill < kills; ++kill) {
        pid_t child = testing_support::startChild(saving);
        ASSERT_GT(child, 0);
        usleep(static_cast<useconds_t>(delayMicros(random)));
        ASSERT_TRUE(testing_support::killChild(child));
        if (!leftBehind().empty()) ++leftBeforeStart;
        restart();
        EXPECT_EQ(leftBehind(), "") << "kill " << kill;
    }
    EXPECT_GT(leftBeforeStart, 0) << "no kill landed inside a save";
}

} // namespace saved_files_test
