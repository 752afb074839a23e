/*
 * Checks the UTF-8 and UTF-16 conversions on valid text and on broken input, where the replacement
 * character U+FFFD stands in for what cannot be converted.
 */
#include <gtest/gtest.h>

#include <string>

#include "android/JniString.h"

TEST(JniString, Utf8AndUtf16ConvertBothWaysAndRepairBrokenInput)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
        std::string back;
    };
    // In "\xC3(" the lead byte lacks its continuation, so it alone is replaced and "(" survives.
    // ED A0 80 spells a surrogate, and each of its three bytes is replaced.
    const Case cases[] = {
        {"", u"", ""},
        {"abc", u"abc", "abc"},
        {"美甲", u"美甲", "美甲"},
        {"\xF0\x9F\x92\x85", u"\U0001F485", "\xF0\x9F\x92\x85"},
        {"\xC3(", u"\uFFFD(", "\xEF\xBF\xBD("},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(android::utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(android::utf16ToUtf8(android::utf8ToUtf16(c.utf8)), c.back) << c.utf8;
    }
    // A lone surrogate from Java cannot become UTF-8 as it is.
    EXPECT_EQ(android::utf16ToUtf8(std::u16string(1, char16_t(0xD83D)) + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(android::utf16ToUtf8(std::u16string(1, char16_t(0xDC85))), "\xEF\xBF\xBD");
}
