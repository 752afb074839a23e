// The log's levels: standard error shows the lines at or above the terminal's level, the log file every
// line; an assertion names its source file without the folders of the build machine.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "android/AndroidLog.h"
#include "engine/base/Log.h"
#include "support/TempDir.h"

namespace {

// Returns the whole file as one string, line ends included, so that tests can compare the exact
// output.
std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the body wrote to standard error.
template <class Body>
std::string standardError(const std::string& file, Body body)
{
    // Text buffered earlier has to leave before the switch, or it would end up in the captured
    // file.
    std::fflush(stderr);
    const int saved = dup(2);
    std::FILE* out = std::fopen(file.c_str(), "w");
    // Redirecting the descriptor, not the stream object, also catches output that bypasses stdio.
    // The duplicate taken above is what lets the terminal be put back afterwards.
    dup2(fileno(out), 2);
    body();
    // Flushed while descriptor 2 still points at the file; later, the text would go to the
    // restored terminal.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(out);
    return readText(file);
}

TEST(LogLevels, TheTerminalShowsWarningsAndErrorsOnlyWhileTheFileKeepsEveryLine)
{
    testing_support::TempDir folder;
    engine::setLogFile(folder.file("log.txt"));
    engine::setTerminalLevel(engine::LogLevel::Warning);
    const std::string shown = standardError(folder.file("err.txt"), [] {
        engine::log("plain line");
        engine::logAt(engine::LogLevel::Debug, "tool at %d", 3);
        engine::logAt(engine::LogLevel::Warning, "warned");
        // Android log calls go through the same level filter, and their lines gain a level letter
        // and tag, as in "D/main: started". Debug and info lines therefore reach only the file.
        __android_log_print(ANDROID_LOG_DEBUG, "main", "started");
        __android_log_print(ANDROID_LOG_INFO, "alert", "saved");
        __android_log_print(ANDROID_LOG_WARN, "JavaSide", "no native side");
        __android_log_print(ANDROID_LOG_ERROR, "from jni", "failed!");
        // A failed assertion passes the Warning level and is written as two lines, with the source
        // path cut down to "Thing.cpp".
        engine::reportAssert("bad", "/home/builder/src/Classes/Thing.cpp", "doIt", 12);
    });
    // The level is shared by the whole process, and the next test expects every line to be shown.
    engine::setTerminalLevel(engine::LogLevel::Debug);
    engine::setLogFile("");
    EXPECT_EQ(shown,
              "warned\nW/JavaSide: no native side\nE/from jni: failed!\nAssert failed: bad\n"
              "Thing.cpp function:doIt line:12\n");
    EXPECT_EQ(readText(folder.file("log.txt")),
              "plain line\ntool at 3\nwarned\nD/main: started\nI/alert: saved\nW/JavaSide: no native side\n"
              "E/from jni: failed!\nAssert failed: bad\nThing.cpp function:doIt line:12\n");
}

// Holds both when this test runs alone, with the level never set, and after the test above, which
// puts the level back to Debug.
TEST(LogLevels, UntilSetTheTerminalShowsEveryLine)
{
    testing_support::TempDir folder;
    const std::string shown = standardError(folder.file("err.txt"), [] {
        engine::logAt(engine::LogLevel::Debug, "debug");
        engine::log("info");
    });
    EXPECT_EQ(shown, "debug\ninfo\n");
}

} // namespace
