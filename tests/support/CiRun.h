#pragma once
// Skips are for a developer's machine: a test that cannot run there (no EGL display, no JVM) skips with
// its reason. In a CI run (the CI environment variable set, as `.ci/run` is run) nothing may pass
// without having been tested, so the first skip ends the program with an error instead.

#include <gtest/gtest.h>

namespace testing_support {

// True when CI is set to anything but "", "0" or "false".
bool isCiRun();

// The listener every test program installs (TestMain): in a CI run it turns a skip into a failed run.
::testing::TestEventListener* newSkipsFailInCiListener();

} // namespace testing_support
