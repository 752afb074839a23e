#include "support/ChildProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "engine/stage/HeadlessStage.h"

namespace testing_support {

namespace {

// Mesa's software renderer keeps threads that do not survive fork: a child drawing on a display an
// earlier test started would wait on them forever. With no stage alive the display ends here, and a
// child that draws starts the driver afresh.
void flushBeforeFork()
{
    engine::HeadlessStage::endDriverIfIdle();
    std::fflush(stdout);
    std::fflush(stderr);
}

[[noreturn]] void runAndExit(const std::function<void()>& body)
{
    body();
    std::fflush(stdout);
    std::fflush(stderr);
    // _exit: the parent's static objects and sanitizer exit checks are not the child's to run.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
}

} // namespace

int runInChild(const std::function<void()>& body)
{
    flushBeforeFork();
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) runAndExit(body);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

pid_t startChild(const std::function<void()>& body)
{
    flushBeforeFork();
    pid_t pid = fork();
    if (pid == 0) runAndExit(body);
    return pid;
}

bool killChild(pid_t pid)
{
    if (pid <= 0) return false;
    kill(pid, SIGKILL);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace testing_support
