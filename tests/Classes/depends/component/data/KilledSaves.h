// A program saving in a loop, killed at random moments: shared by the saved-record and nail-store tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>

#include "support/ChildProcess.h"

namespace saved_files_test {

// The write end of the pipe through which a saving child says it has begun (-1 outside such a child).
inline int& savingPipe()
{
    static int fd = -1;
    return fd;
}

// Called by the saving child once, as its saving loop begins: the kill's delay counts from here, so a
// child that starts slowly (a sanitizer build, a busy machine) is not always killed before it saves.
inline void savingStarts()
{
    const char go = 1;
    if (savingPipe() >= 0 && ::write(savingPipe(), &go, 1) != 1) _exit(1);
}

// Starts `saving` (a child that never returns, calling savingStarts() as its loop begins) and kills it a
// random delay between minMicros and maxMicros after that, `kills` times. After each kill the program starts again (`restart`) and `leftBehind` (the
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
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        savingPipe() = started[1];
        pid_t child = testing_support::startChild(saving);
        savingPipe() = -1;
        close(started[1]);
        ASSERT_GT(child, 0);
        char go = 0;
        const bool began = ::read(started[0], &go, 1) == 1;
        close(started[0]);
        if (!began) testing_support::killChild(child);
        ASSERT_TRUE(began) << "kill " << kill << ": the child ended before it began saving";
        usleep(static_cast<useconds_t>(delayMicros(random)));
        ASSERT_TRUE(testing_support::killChild(child));
        if (!leftBehind().empty()) ++leftBeforeStart;
        restart();
        EXPECT_EQ(leftBehind(), "") << "kill " << kill;
    }
    EXPECT_GT(leftBeforeStart, 0) << "no kill landed inside a save";
}

} // namespace saved_files_test
