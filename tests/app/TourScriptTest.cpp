/*
 * Feeds tour texts to parseTour and checks the steps, or the error message, that come back. One
 * text is accepted and mixes the step words with comments and blank lines, a table holds texts
 * that must be refused with an exact message, and the last test parses the launch tour from the
 * source tree. All three rely on the same contract: a true result fills the steps, a false one
 * fills the error and leaves the steps empty.
 */
#include "TourScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Kind = TourStep::Kind;

TEST(TourScript, ReadsEveryKindOfStepWithCommentsAndBlankLines)
{
    std::vector<TourStep> steps;
    std::string error;
    // The indented tap, the "\r" after back and the negative coordinate are deliberate: each must
    // parse like a plain line.
    ASSERT_TRUE(parseTour(
        "# a tour\n\nwait 0.5   # the fade\n  tap 320 480\ndown 1 2\nmove -3 4.5\nup 5 6\nback\r\nenter MapScene\npopup GiftCenterLayer\nseed 29\n"
        "later 25.5\n",
        &steps, &error))
        << error;
    // Twelve lines less one comment and one blank make ten steps; the assert stops the test before
    // the indexing below could run past the end.
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[0].kind, Kind::Wait);
    EXPECT_FLOAT_EQ(steps[0].seconds, 0.5f);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].comment, "the fade");
    EXPECT_EQ(steps[1].comment, "");
    EXPECT_EQ(steps[1].kind, Kind::Tap);
    EXPECT_EQ(steps[1].point, engine::Vec2(320, 480));
    EXPECT_EQ(steps[2].kind, Kind::Down);
    EXPECT_EQ(steps[3].kind, Kind::Move);
    EXPECT_EQ(steps[3].point, engine::Vec2(-3, 4.5f));
    EXPECT_EQ(steps[4].kind, Kind::Up);
    EXPECT_EQ(steps[5].kind, Kind::Back);
    EXPECT_STREQ(steps[5].word(), "back");
    EXPECT_EQ(steps[5].line, 8);
    EXPECT_EQ(steps[6].kind, Kind::Enter);
    EXPECT_EQ(steps[6].scene, "MapScene");
    EXPECT_EQ(steps[7].kind, Kind::Popup);
    EXPECT_EQ(steps[7].popup, "GiftCenterLayer");
    EXPECT_STREQ(steps[7].word(), "popup");
    EXPECT_EQ(steps[8].kind, Kind::Seed);
    EXPECT_EQ(steps[8].seed, 29);
    EXPECT_STREQ(steps[8].word(), "seed");
    EXPECT_EQ(steps[9].kind, Kind::Later);
    EXPECT_FLOAT_EQ(steps[9].hours, 25.5f);
    EXPECT_STREQ(steps[9].word(), "later");
}

TEST(TourScript, RefusesWhatIsNotAStepNamingTheLine)
{
    // The text is a std::string so that a NUL inside it survives: with the length 14, "seed
    // 7\0garbage" arrives whole, while a plain literal would end at "seed 7" and be accepted.
    struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"jump 1 2", "line 1: unknown step \"jump\""},
        {"wait", "line 1: wait takes seconds"},
        {"wait soon", "line 1: wait takes seconds"},
        {"wait -1", "line 1: wait out of range"},
        {"wait nan", "line 1: wait takes seconds"},
        {"wait 1e9", "line 1: wait out of range"},
        {"\ntap 3", "line 2: tap takes a point: x y"},
        {"tap 1 2 3", "line 1: tap takes a point: x y"},
        {"move 1e30 0", "line 1: move point out of range"},
        {"back now", "line 1: back takes nothing"},
        {"enter", "line 1: enter takes a scene name"},
        {"enter MapScene now", "line 1: enter takes a scene name"},
        {"popup", "line 1: popup takes a popup's class name"},
        {"popup GiftCenterLayer now", "line 1: popup takes a popup's class name"},
        {"seed", "line 1: seed takes a whole number from 0"},
        {"seed 1.5", "line 1: seed takes a whole number from 0"},
        {"seed -3", "line 1: seed takes a whole number from 0"},
        {"seed 3 4", "line 1: seed takes a whole number from 0"},
        {"seed 99999999999999999999999", "line 1: seed out of range"},
        {"seed 0x10", "line 1: seed takes a whole number from 0"},
        {std::string("seed 7\0garbage", 14), "line 1: seed takes a whole number from 0"},
        {std::string("wait 1.0\0garbage", 16), "line 1: wait takes seconds"},
        {"wait 0x10", "line 1: wait takes seconds"},
        {"wait inf", "line 1: wait takes seconds"},
        {"tap 0x10 5", "line 1: tap takes a point: x y"},
        {"later", "line 1: later takes hours"},
        {"later -1", "line 1: later out of range"},
        {"later 9000", "line 1: later out of range"},
        {"", "the tour is empty"},
        {"# later\n\n", "the tour holds no steps"},
        {"wait 1\n\x1b[31m\\go", "line 2: unknown step \"\\x1b[31m\\x5cgo\""},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so neither steps nor a message can carry over from the one before.
        std::vector<TourStep> steps;
        std::string error;
        EXPECT_FALSE(parseTour(c.text, &steps, &error)) << printable(c.text);
        EXPECT_EQ(error, c.error) << printable(c.text);
        // Matters most for the last case, whose first line is a valid wait: no partial tour may be
        // handed back.
        EXPECT_TRUE(steps.empty()) << printable(c.text);
    }
}

TEST(TourScript, DefaultTourWaitsThroughTheSplashFirst)
{
    // If the file cannot be opened the text stays empty, and the parse below fails with "the tour
    // is empty".
    std::ifstream in(SALON_SOURCE_DIR "/app/tour/launch.tour");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<TourStep> steps;
    std::string error;
    ASSERT_TRUE(parseTour(text.str(), &steps, &error)) << error;
    ASSERT_GE(steps.size(), 2u);
    // The splash hands over after 1.95 s: the first shot falls inside it, the second after it.
    EXPECT_EQ(steps[0].kind, Kind::Wait);
    EXPECT_LT(steps[0].seconds, 1.9f);
    EXPECT_EQ(steps[1].kind, Kind::Wait);
    // Waits of 1.0 and 1.5 would pass: 1.0 is under 1.9, and their sum of 2.5 is past 2.1. The
    // limits leave 0.05 s before the handover and 0.15 s after it.
    EXPECT_GT(steps[0].seconds + steps[1].seconds, 2.1f);
}

} // namespace
