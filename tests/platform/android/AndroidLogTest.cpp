/*
 * Checks the Android log calls by what they leave in the engine's log. The fixture observes that
 * log for the length of a test, the tests write through __android_log_print or
 * __android_log_write, and the collected lines are compared with the "letter/tag: message" form.
 */
#include "android/AndroidLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

class AndroidLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::setLogObserver([this](const std::string& line) { lines.push_back(line); });
    }
    // The observer captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { engine::setLogObserver({}); }

    std::vector<std::string> lines;
};

TEST_F(AndroidLog, LineCarriesPriorityLetterTagAndMessage)
{
    struct Case {
        int prio;
        const char* expected;
    };
    const Case cases[] = {
        {ANDROID_LOG_VERBOSE, "V/main: hello 7"}, {ANDROID_LOG_DEBUG, "D/main: hello 7"},
        {ANDROID_LOG_INFO, "I/main: hello 7"},    {ANDROID_LOG_WARN, "W/main: hello 7"},
        {ANDROID_LOG_ERROR, "E/main: hello 7"},   {ANDROID_LOG_FATAL, "F/main: hello 7"},
        {ANDROID_LOG_DEFAULT, "D/main: hello 7"}, {ANDROID_LOG_UNKNOWN, "?/main: hello 7"},
    };
    for (const Case& c : cases) {
        lines.clear();
        // The result counts the message alone: "hello 7" is 7 characters, without the "V/main: "
        // prefix.
        EXPECT_EQ(__android_log_print(c.prio, "main", "hello %d", 7), 7);
        ASSERT_EQ(lines.size(), 1u) << "priority " << c.prio;
        EXPECT_EQ(lines[0], c.expected);
    }
}

TEST_F(AndroidLog, EachLineOfAMessageIsPrefixed)
{
    // The final newline ends the second line and must not add an empty third one.
    __android_log_print(ANDROID_LOG_INFO, "game", "one\ntwo\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"I/game: one", "I/game: two"}));
}

TEST_F(AndroidLog, SilentWritesNothing)
{
    EXPECT_EQ(__android_log_print(ANDROID_LOG_SILENT, "main", "quiet"), 0);
    EXPECT_TRUE(lines.empty());
}

TEST_F(AndroidLog, MissingTagOrTextStillLogs)
{
    // A null tag becomes empty, a null text "(null)".
    __android_log_write(ANDROID_LOG_WARN, nullptr, nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"W/: (null)"}));
}

TEST_F(AndroidLog, PercentInWrittenTextIsNotAFormat)
{
    __android_log_write(ANDROID_LOG_DEBUG, "main", "100%s done");
    EXPECT_EQ(lines, (std::vector<std::string>{"D/main: 100%s done"}));
}

} // namespace
