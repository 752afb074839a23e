#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/BitmapTextLayout.h"

using namespace engine;

namespace {

// The sample font: line height 24; "A" 14 x 15 at (-1, 4) advancing 13, "V" 14 x 15 at (0, 4) advancing 13,
// space advancing 6, "你" 20 x 20 at (0, 2) advancing 21; kerning A-V -3, V-A -2.
class BitmapTextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_font.initWithFile(std::string(SALON_TEST_DATA_DIR) + "/fonts/sample.fnt")); }
    BitmapFont _font;
};

std::vector<float> quadXs(const BitmapTextLayout& layout)
{
    std::vector<float> xs;
    for (const PlacedGlyph& g : layout.glyphs) xs.push_back(g.quad.origin.x);
    return xs;
}

} // namespace

TEST_F(BitmapTextLayoutTest, PlacesGlyphsWithOffsetsAndKerning)
{
    BitmapTextLayout layout = BitmapTextLayout::layout(_font, "AVA");
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.lineCount, 1);
    // Pens at 0, 13 - 3 and 10 + 13 - 2; each quad starts at its glyph's x offset from the pen.
    EXPECT_EQ(quadXs(layout), (std::vector<float>{-1, 10, 20}));
    EXPECT_EQ(layout.contentSize, Size(34, 24));
    const PlacedGlyph& v = layout.glyphs[1];
    EXPECT_EQ(v.id, 86u);
    EXPECT_EQ(v.page, 0);
    EXPECT_EQ(v.source, Rect(30, 2, 14, 15));
    // 4 below the line's top and 15 tall in a 24-tall box: 5 above its bottom.
    EXPECT_EQ(v.quad, Rect(10, 5, 14, 15));

    BitmapTextOptions spaced;
    spaced.additionalKerning = 2;
    EXPECT_EQ(quadXs(BitmapTextLayout::layout(_font, "AVA", spaced)), (std::vector<float>{-1, 12, 24}));

    // A space moves the pen and places nothing.
    BitmapTextLayout words = BitmapTextLayout::layout(_font, "A A");
    EXPECT_EQ(quadXs(words), (std::vector<float>{-1, 18}));
}

TEST_F(BitmapTextLayoutTest, WrapsAndAlignsLinesInTheBox)
{
    BitmapTextOptions options;
    options.dimensions = Size(30, 0);
    BitmapTextLayout wrapped = BitmapTextLayout::layout(_font, "AV AV", options);
    ASSERT_EQ(wrapped.glyphs.size(), 4u);
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_EQ(wrapped.contentSize, Size(30, 48));
    EXPECT_EQ(wrapped.glyphs[0].line, 0);
    EXPECT_EQ(wrapped.glyphs[2].line, 1);
    // The upper line stands one line height above the lower one, both starting at the left.
    EXPECT_EQ(wrapped.glyphs[0].quad, Rect(-1, 29, 14, 15));
    EXPECT_EQ(wrapped.glyphs[2].quad, Rect(-1, 5, 14, 15));

    // Chinese breaks between characters: 21 + 21 does not fit 30.
    BitmapTextLayout chinese = BitmapTextLayout::layout(_font, "你你", options);
    EXPECT_EQ(chinese.lineCount, 2);

    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float firstX, firstY;
    };
    // "AV" is 23 wide and 24 tall in a 50 x 60 box.
    const std::vector<Case> cases = {
        {TextHAlignment::Left, TextVAlignment::Top, -1, 60 - 4 - 15},
        {TextHAlignment::Center, TextVAlignment::Center, 13.5f - 1, 60 - 18 - 4 - 15},
        {TextHAlignment::Right, TextVAlignment::Bottom, 27 - 1, 24 - 4 - 15},
    };
    for (const Case& c : cases) {
        BitmapTextOptions boxed;
        boxed.dimensions = Size(50, 60);
        boxed.hAlignment = c.h;
        boxed.vAlignment = c.v;
        BitmapTextLayout layout = BitmapTextLayout::layout(_font, "AV", boxed);
        ASSERT_EQ(layout.glyphs.size(), 2u);
        EXPECT_EQ(layout.contentSize, Size(50, 60));
        EXPECT_FLOAT_EQ(layout.glyphs[0].quad.origin.x, c.firstX);
        EXPECT_FLOAT_EQ(layout.glyphs[0].quad.origin.y, c.firstY);
    }

    BitmapTextOptions tall;
    tall.lineHeight = 40;
    EXPECT_EQ(BitmapTextLayout::layout(_font, "A\nA", tall).contentSize, Size(13, 80));
}

TEST_F(BitmapTextLayoutTest, SkipsMissingGlyphsAndLogsThemOnce)
{
    std::vector<std::string> lines;
    setLogObserver([&lines](const std::string& line) { lines.push_back(line); });
    BitmapTextLayout first = BitmapTextLayout::layout(_font, "AZV");
    BitmapTextLayout second = BitmapTextLayout::layout(_font, "ZZ");
    setLogObserver({});
    ASSERT_EQ(first.glyphs.size(), 2u);
    // "Z" takes no room: "A" and "V" stand as if it were not there (but their kerning is not applied).
    EXPECT_EQ(quadXs(first), (std::vector<float>{-1, 13}));
    EXPECT_TRUE(second.glyphs.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("U+005A"), std::string::npos) << lines[0];

    BitmapFont empty;
    EXPECT_TRUE(BitmapTextLayout::layout(empty, "AV").glyphs.empty());
    EXPECT_TRUE(BitmapTextLayout::layout(_font, "").glyphs.empty());
}
