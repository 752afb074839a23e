/*
 * Feeds text-format bitmap font descriptions to the parser and checks the glyphs, metrics, page
 * paths and kernings it gives back. One test reads a sample file from the test data folder, and
 * the others mostly pass strings built in place. Bad input has to fail as a whole: the font ends
 * up empty, even if it held glyphs before, and one line saying why is logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/text/BitmapFont.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

const std::string kFonts = std::string(SALON_TEST_DATA_DIR) + "/fonts/";

using testing_support::LogCapture;

// The smallest description used here that loads: a common line, one page and one glyph. The
// failure cases load it first to have something to lose.
const char* const kMinimal =
    "common lineHeight=10 base=8 pages=1\n"
    "page id=0 file=\"p.png\"\n"
    "char id=65 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=6 page=0\n";

} // namespace

TEST(BitmapFont, ReadsGlyphsPagesMetricsAndKernings)
{
    BitmapFont* font = BitmapFont::create(kFonts + "sample.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getLineHeight(), 24);
    EXPECT_EQ(font->getBase(), 19);
    EXPECT_EQ(font->getFontSize(), 20);
    EXPECT_EQ(font->getPageWidth(), 128);
    EXPECT_EQ(font->getPageHeight(), 64);
    // Page names are joined to the folder of the .fnt file, and a quoted name keeps its space.
    EXPECT_EQ(font->getPageFiles(), (std::vector<std::string>{kFonts + "sample_0.png", kFonts + "sample 1.png"}));

    struct Expected {
        uint32_t id;
        int x, y, width, height, xOffset, yOffset, xAdvance, page;
    };
    const std::vector<Expected> glyphs = {
        {32, 0, 0, 0, 0, 0, 19, 6, 0},    {65, 10, 2, 14, 15, -1, 4, 13, 0},    {86, 30, 2, 14, 15, 0, 4, 13, 0},
        {103, 50, 2, 9, 16, 1, 8, 11, 1}, {20320, 64, 20, 20, 20, 0, 2, 21, 1},
    };
    // Comparing the count as well catches glyphs that the table does not list.
    EXPECT_EQ(font->getGlyphs().size(), glyphs.size());
    for (const Expected& e : glyphs) {
        SCOPED_TRACE(e.id);
        const BitmapGlyph* g = font->getGlyph(e.id);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->id, e.id);
        EXPECT_EQ(g->x, e.x);
        EXPECT_EQ(g->y, e.y);
        EXPECT_EQ(g->width, e.width);
        EXPECT_EQ(g->height, e.height);
        EXPECT_EQ(g->xOffset, e.xOffset);
        EXPECT_EQ(g->yOffset, e.yOffset);
        EXPECT_EQ(g->xAdvance, e.xAdvance);
        EXPECT_EQ(g->page, e.page);
    }
    EXPECT_EQ(font->getGlyph(66), nullptr);
    EXPECT_EQ(font->getKerningCount(), 2u);
    // Kerning depends on the order of the pair: 65 then 86 gives -3, 86 then 65 gives -2. A pair
    // that is not listed gives 0.
    EXPECT_EQ(font->getKerning(65, 86), -3);
    EXPECT_EQ(font->getKerning(86, 65), -2);
    EXPECT_EQ(font->getKerning(65, 65), 0);
    AutoreleasePool::getInstance().drain();
}

TEST(BitmapFont, BadFilesAreLoggedAndLeaveNoGlyphs)
{
    struct Case {
        const char* name;
        std::string text;
        const char* logged; // a part of the logged reason
    };
    const std::string common = "common lineHeight=10 base=8 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    const std::string glyph = "char id=65 x=0 y=0 width=5 height=5 xadvance=6 page=0\n";
    const std::vector<Case> cases = {
        {"empty", "", "no common"},
        {"binary", std::string("BMF\x03\x01\x00\x00\x00", 8), "binary"},
        {"no common line", page + glyph, "no common"},
        {"no page", common + glyph, "no page"},
        {"no chars", common + page, "no char"},
        {"number with letters", common + page + "char id=65 x=1O y=0 width=5 height=5 xadvance=6\n", "line 3"},
        {"char without xadvance", common + page + "char id=65 x=0 y=0 width=5 height=5\n", "no xadvance"},
        {"key without value", common + page + "char id\n", "no value"},
        {"unclosed quote", common + "page id=0 file=\"p.png\n" + glyph, "closing quote"},
        {"zero line height", "common lineHeight=0 base=8 pages=1\n" + page + glyph, "lineHeight"},
        {"page id past the count", common + "page id=1 file=\"p.png\"\n" + glyph, "out of range"},
        {"page twice", common + page + page + glyph, "twice"},
        {"page missing from the count", "common lineHeight=10 base=8 pages=2\n" + page + glyph, "missing"},
        {"char on a page that is not there", common + page + "char id=65 x=0 y=0 width=5 height=5 xadvance=6 page=3\n",
         "not there"},
        {"negative rectangle", common + page + "char id=65 x=0 y=0 width=-5 height=5 xadvance=6\n", "negative"},
        {"number too large", common + page + "char id=99999999999 x=0 y=0 width=5 height=5 xadvance=6\n",
         "whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so the count of one line below covers this case alone.
        LogCapture log;
        BitmapFont font;
        // The font is filled first, so the checks after the failed load prove that the old glyphs,
        // metrics and pages were cleared.
        ASSERT_TRUE(font.initWithString(kMinimal, ""));
        // The last argument is the name that the log line has to mention.
        EXPECT_FALSE(font.initWithString(c.text, "", "bad.fnt"));
        EXPECT_TRUE(font.isEmpty());
        EXPECT_EQ(font.getLineHeight(), 0);
        EXPECT_TRUE(font.getPageFiles().empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("bad.fnt"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
    }

    LogCapture log;
    EXPECT_EQ(BitmapFont::create(kFonts + "no-such.fnt"), nullptr);
    EXPECT_FALSE(log.lines().empty());
}

TEST(BitmapFont, ToleratesWhatOtherToolsAdd)
{
    // Windows line ends, unknown tags and keys, blank lines, no info line and no page count.
    BitmapFont font;
    // The char line names no page and so falls on page 0. A carriage return left on a line would
    // spoil its last value, such as the 1 of alphaChnl=1.
    ASSERT_TRUE(
        font.initWithString("common lineHeight=10 base=8 packed=0 alphaChnl=1\r\n"
                            "\r\n"
                            "page id=0 file=\"a b.png\"\r\n"
                            "chars count=1\r\n"
                            "char id=65 x=0 y=0 width=5 height=5 xadvance=6 letter=\"A\"\r\n"
                            "toolversion v=3\r\n",
                            "fonts/"));
    // The folder is put in front of the page name as given, so it has to bring its own slash.
    EXPECT_EQ(font.getPageFiles(), std::vector<std::string>{"fonts/a b.png"});
    ASSERT_NE(font.getGlyph(65), nullptr);
    EXPECT_EQ(font.getGlyph(65)->xAdvance, 6);
    EXPECT_EQ(font.getGlyph(65)->page, 0);
}
