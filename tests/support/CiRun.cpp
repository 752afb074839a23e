#include "support/CiRun.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace testing_support {

bool isCiRun()
{
    const char* ci = std::getenv("CI");
    return ci && *ci && std::strcmp(ci, "0") != 0 && std::strcmp(ci, "false") != 0;
}

namespace {

class SkipsFailInCi : public ::testing::EmptyTestEventListener {
    // Kept here: GoogleTest holds its own lock while it reports a result, so it cannot be asked then.
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        _current = std::string(test.test_suite_name()) + "." + test.name();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { _current.clear(); }

    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (!result.skipped()) return;
        if (!isCiRun()) {
            if (_current.empty()) _environmentSkip = result.message();
            return;
        }
        std::string what =
            _current.empty() ? "the set-up skipped every test of this program" : _current + " was skipped";
        std::fprintf(stderr,
                     "\nCI run: %s: %s\n"
                     "In CI (CI=%s) every test must run: a missing EGL display or JVM is an error, not a skip.\n",
                     what.c_str(), result.message(), std::getenv("CI"));
        std::fflush(stdout);
        std::fflush(stderr);
        // Before GoogleTest prints the test as skipped, which CTest would count as not failed; and without
        // unwinding a test half run.
        std::_Exit(1);
    }

    // A skip in a global environment's set-up runs no test, yet GoogleTest reports them passed: say it the
    // way CTest recognises a skip.
    void OnTestProgramEnd(const ::testing::UnitTest&) override
    {
        if (_environmentSkip.empty()) return;
        std::printf("[  SKIPPED ] every test of this program: %s\n", _environmentSkip.c_str());
        std::fflush(stdout);
    }

    std::string _current;
    std::string _environmentSkip;
};

} // namespace

::testing::TestEventListener* newSkipsFailInCiListener()
{
    return new SkipsFailInCi;
}

} // namespace testing_support
