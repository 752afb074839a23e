/*
 * Pins down how split and trim treat the string passed in as well as what they return. Both change
 * their argument: trim strips blanks at the ends, and split trims, then leaves one delimiter
 * appended to the text.
 */
#include "Component/helper/GameUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DrawingStage.h"

namespace {

struct SplitCase {
    std::string text;
    std::string delimiter;
    std::vector<std::string> pieces;
    // The text as split leaves it.
    std::string after;
};

TEST(GameUtils, SplitTrimsTheWholeTextButNotThePieces)
{
    // The appended delimiter closes the last piece: "1,2," becomes "1,2,,", which gives "1", "2"
    // and an empty piece. Blank text becomes "," and so gives one empty piece, not none.
    const SplitCase cases[] = {
        // A mission cell: the blank after the comma stays with the second number.
        {" \t12, 34 \r\n", ",", {"12", " 34"}, "12, 34,"},
        {"7", ",", {"7"}, "7,"},
        {"1,2,", ",", {"1", "2", ""}, "1,2,,"},
        {"1,,2", ",", {"1", "", "2"}, "1,,2,"},
        {"", ",", {""}, ","},
        {"   ", ",", {""}, ","},
        {"a--b--c", "--", {"a", "b", "c"}, "a--b--c--"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        // Split changes its argument, so it works on a copy of the const case.
        std::string text = c.text;
        EXPECT_EQ(GameUtils::split(text, c.delimiter), c.pieces);
        EXPECT_EQ(text, c.after);
    }
}

TEST(GameUtils, SplitAtAnEmptyDelimiterGivesTheTrimmedTextAndSaysSo)
{
    testing_support::LogCapture log;
    std::string text = "  12,34  ";
    EXPECT_EQ(GameUtils::split(text, ""), std::vector<std::string>{"12,34"});
    EXPECT_EQ(text, "12,34");
    EXPECT_TRUE(log.contains("empty delimiter"));
}

TEST(GameUtils, TrimWorksInPlaceAndReturnsTheResult)
{
    std::string text = "\n\v\f x y \t";
    EXPECT_EQ(GameUtils::trim(text), "x y");
    EXPECT_EQ(text, "x y");
    std::string blank = " \t ";
    EXPECT_EQ(GameUtils::trim(blank), "");
    EXPECT_EQ(blank, "");
}

} // namespace
