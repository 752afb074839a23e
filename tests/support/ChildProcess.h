#pragma once
// Runs test code in a forked child process: for singletons that must be built afresh (a restarted
// program) and for processes killed at random moments. The parent must not have built the singleton
// the child is meant to build, nor hold a stage while a child draws (a display no stage uses any more is
// ended before the fork, so the child's drawing starts the GL driver afresh).
//
//     EXPECT_EQ(runInChild([] { EXPECT_EQ(RoleManager::getInstance()->getLatestModel(), 1); }), 0);

#include <sys/types.h>

#include <functional>

namespace testing_support {

// Runs body in a child and waits: 0 when it ended without a failed expectation, else non-zero
// (the child's failures are printed by the child).
int runInChild(const std::function<void()>& body);
// Starts body in a child that keeps running until killed; its pid.
pid_t startChild(const std::function<void()>& body);
// Kills the child with SIGKILL and reaps it; true when it died of that signal.
bool killChild(pid_t pid);

} // namespace testing_support
