/*
 * Checks line breaking, box alignment and UTF-8 decoding against a made-up font whose widths can
 * be added up by hand. The breaking cases go through lineTexts, which decodes the text, breaks it
 * and encodes each line again, so a case compares plain strings. Pens and widths are lost on that
 * path, so the kerning test calls breakTextLines itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

// Every character 10 pixels wide, spaces 5.
TextMetrics fixedMetrics()
{
    TextMetrics metrics;
    metrics.advance = [](char32_t c) { return c == U' ' ? 5.0f : 10.0f; };
    return metrics;
}

std::vector<std::string> lineTexts(const std::string& text, float maxWidth)
{
    // A line's begin and end count decoded characters, not bytes, and end is exclusive. The range
    // therefore has to be cut from codes and not from the UTF-8 text.
    std::u32string codes = utf8ToUtf32(text);
    std::vector<float> penX;
    std::vector<std::string> out;
    for (const TextLine& line : breakTextLines(codes, fixedMetrics(), maxWidth, 0.0f, penX)) {
        std::u32string part = codes.substr(line.begin, line.end - line.begin);
        std::string utf8;
        for (char32_t c : part) {
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else {
                // Only the Chinese test texts reach here: all of them are three-byte characters.
                utf8 += static_cast<char>(0xE0 | (c >> 12));
                // The character's 16 bits are split 4, 6 and 6. U+4E2D gives E4, then 0x38 makes
                // B8 and 0x2D makes AD.
                utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        out.push_back(utf8);
    }
    return out;
}

} // namespace

TEST(TextLayout, BreaksBetweenWordsThenCharacters)
{
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    // A width of 0 means no limit. "hello world" measures 50 + 5 + 50 = 105, so the limit of 105
    // shows that an exact fit does not break. At 20, "你好" alone would fit, but the comma would
    // then open a line, so "好" moves down with it.
    const std::vector<Case> cases = {
        {"hello world", 0, {"hello world"}},
        {"hello world", 105, {"hello world"}},
        {"hello world", 60, {"hello", "world"}},
        {"aaaa bbbb cc", 95, {"aaaa bbbb", "cc"}},
        {"ab   cd", 25, {"ab", "cd"}},
        {"abcdefghij", 35, {"abc", "def", "ghi", "j"}},
        {"ab cdefghij", 35, {"ab", "cde", "fgh", "ij"}},
        {"line one\nline two", 0, {"line one", "line two"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        {"a\r\nb", 0, {"a", "b"}},
        {"end\n", 0, {"end", ""}},
        {"trailing   ", 0, {"trailing"}},
        {"", 50, {""}},
        // Chinese breaks between any two characters.
        {"中文字符串", 30, {"中文字", "符串"}},
        {"ab中文", 30, {"ab中", "文"}},
        // A closing mark stays with the character before it, so the break moves one back.
        {"你好，世界", 30, {"你好，", "世界"}},
        {"你好，世界", 20, {"你", "好，", "世界"}},
        // An opening mark stays with the character after it.
        {"你「好」", 30, {"你", "「好」"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " within " + std::to_string(c.maxWidth));
        EXPECT_EQ(lineTexts(c.text, c.maxWidth), c.lines);
    }
}

TEST(TextLayout, PenPositionsAddKerningAndSpacingBetweenNeighbours)
{
    TextMetrics metrics = fixedMetrics();
    // The order of the pair matters: A before V is drawn 3 closer, V before A is not.
    metrics.kerning = [](char32_t a, char32_t b) { return a == U'A' && b == U'V' ? -3.0f : 0.0f; };
    std::vector<float> penX;
    std::u32string text = U"AVA B";
    // The pens are 0, 9, 21, 33 and 40, with the space advancing 5 and then the spacing of 2. The
    // width is 40 + 10 = 50, as no spacing follows the last character.
    std::vector<TextLine> lines = breakTextLines(text, metrics, 0.0f, 2.0f, penX);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(penX[0], 0.0f);
    EXPECT_FLOAT_EQ(penX[1], 10.0f - 3.0f + 2.0f);
    EXPECT_FLOAT_EQ(penX[2], 19.0f + 2.0f);
    EXPECT_FLOAT_EQ(penX[3], 31.0f + 2.0f);
    EXPECT_FLOAT_EQ(penX[4], 38.0f + 2.0f);
    EXPECT_FLOAT_EQ(lines[0].width, 50.0f);

    // The second line starts its pens again at 0, and trailing spaces do not count in a width.
    lines = breakTextLines(U"AAA  BB", metrics, 40.0f, 0.0f, penX);
    // "AAA" and two spaces reach 40 and the next B would end at 50, so the line breaks there. Pens
    // are indexed by place in the whole text, spaces included, which makes index 5 the first B.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].width, 30.0f);
    EXPECT_FLOAT_EQ(penX[5], 0.0f);
    EXPECT_FLOAT_EQ(penX[6], 10.0f);
    EXPECT_FLOAT_EQ(lines[1].width, 20.0f);
}

TEST(TextLayout, AlignedOffsets)
{
    // The arguments are the box and then the content. The 60 left over is halved for Center and
    // used whole for Right and Bottom.
    EXPECT_FLOAT_EQ(alignedOffset(100, 40, TextHAlignment::Left), 0);
    EXPECT_FLOAT_EQ(alignedOffset(100, 40, TextHAlignment::Center), 30);
    EXPECT_FLOAT_EQ(alignedOffset(100, 40, TextHAlignment::Right), 60);
    EXPECT_FLOAT_EQ(alignedOffset(100, 40, TextVAlignment::Top), 0);
    EXPECT_FLOAT_EQ(alignedOffset(100, 40, TextVAlignment::Center), 30);
    EXPECT_FLOAT_EQ(alignedOffset(100, 40, TextVAlignment::Bottom), 60);
    // Text larger than its box overflows evenly when centred.
    EXPECT_FLOAT_EQ(alignedOffset(40, 100, TextHAlignment::Center), -30);
}

TEST(Utf8, DecodesAndMarksBrokenBytes)
{
    EXPECT_EQ(utf8ToUtf32("A\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80"), std::u32string(U"A\u00E9\u4F60\U0001F600"));
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string codes;
    };
    // Each byte that cannot be decoded becomes its own U+FFFD, so the cut three-byte sequence of
    // two bytes gives two marks, not one. The invalid lead is written as two literals because a
    // hex escape would otherwise take in the "b" as another digit.
    const std::vector<Case> cases = {
        {"lone continuation", "a\x80z", U"a\uFFFDz"},
        {"cut three-byte sequence", "\xE4\xBD", U"\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead",
         "\xFF"
         "b",
         U"\uFFFDb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8ToUtf32(c.bytes), c.codes);
    }
}
