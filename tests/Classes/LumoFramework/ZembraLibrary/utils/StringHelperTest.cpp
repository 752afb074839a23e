/*
 * Checks the two ways of cutting a text into pieces: split() at each separator, and
 * splitWithForm(), which reads the list inside the first pair of marks. Tables of cases drive the
 * parameterised tests, and each case compares the whole output list, so a missing or surplus empty
 * piece fails too.
 */
#include "LumoFramework/ZembraLibrary/utils/StringHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Pieces = std::vector<std::string>;

namespace {

struct SplitCase {
    std::string text;
    std::string separator;
    Pieces pieces;
};

class StringHelperSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(StringHelperSplit, CutsAtEverySeparator)
{
    const SplitCase& c = GetParam();
    Pieces out;
    StringHelper::split(c.text, c.separator, out);
    EXPECT_EQ(out, c.pieces);
}

// The result has one piece more than there are separators, so "1,2," ends with an empty piece and
// an empty text still gives one empty piece.
INSTANTIATE_TEST_SUITE_P(
    Texts, StringHelperSplit,
    ::testing::Values(SplitCase{"1,2,3", ",", {"1", "2", "3"}}, SplitCase{"1,,3", ",", {"1", "", "3"}},
                      SplitCase{"1,2,", ",", {"1", "2", ""}}, SplitCase{"", ",", {""}},
                      SplitCase{"none", ",", {"none"}}, SplitCase{"a::b::", "::", {"a", "b", ""}},
                      // An empty separator never advances: the text is taken whole rather than looping.
                      SplitCase{"abc", "", {"abc"}}));

TEST(StringHelper, SplitAppendsToWhatTheListHolds)
{
    Pieces out{"kept"};
    // The output list is not cleared first, so a caller that reuses a list must clear it.
    StringHelper::split("a;b", ";", out);
    EXPECT_EQ(out, (Pieces{"kept", "a", "b"}));
}

struct FormCase {
    std::string text;
    bool accepted;
    Pieces parts;
};

class StringHelperForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(StringHelperForm, ReadsOnlyAWellFormedFirstGroup)
{
    const FormCase& c = GetParam();
    Pieces out;
    EXPECT_EQ(StringHelper::splitWithForm(c.text, out), c.accepted) << c.text;
    EXPECT_EQ(out, c.parts) << c.text;
}

// Only the first group counts: "{1,2}{3,4}" gives 1 and 2. Text around the group is ignored, while
// an empty group, a second opening mark before the closing one, or marks missing or reversed are
// refused with the list left empty.
INSTANTIATE_TEST_SUITE_P(Texts, StringHelperForm,
                         ::testing::Values(FormCase{"{12,34}", true, {"12", "34"}},
                                           FormCase{"pos{1.5,-2}tail", true, {"1.5", "-2"}},
                                           FormCase{"{1,2}{3,4}", true, {"1", "2"}}, FormCase{"{7}", true, {"7"}},
                                           FormCase{"}1,2{", false, {}}, FormCase{"{}", false, {}},
                                           FormCase{"{1,{2}", false, {}}, FormCase{"", false, {}},
                                           FormCase{"1,2", false, {}}, FormCase{"{1,2", false, {}}));

TEST(StringHelper, SplitWithFormTakesOtherMarks)
{
    Pieces out;
    EXPECT_TRUE(StringHelper::splitWithForm("(3,4)", "(", ")", out));
    EXPECT_EQ(out, (Pieces{"3", "4"}));
    // Cleared so that the emptiness check below speaks only of the refused call.
    out.clear();
    EXPECT_FALSE(StringHelper::splitWithForm("{3,4}", "(", ")", out));
    EXPECT_TRUE(out.empty());
}

} // namespace
