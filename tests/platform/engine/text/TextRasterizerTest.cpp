/*
 * Renders text with an installed TrueType font and judges the result by its pixels. Most tests
 * reduce a bitmap with findInk to the rectangle and row bands of its ink, then compare renderings
 * that differ in one setting, so no stored pictures are needed. The fixture first makes sure that
 * the shared FontCache can load the font. The tests of bad input instead look for empty bitmaps
 * and count or search the captured log lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextRasterizer.h"
#include "engine/text/TrueTypeFont.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Both the English and the Chinese samples are drawn from this one font, so their results differ
// by script and not by typeface.
const char* const kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* const kEnglish = "Beauty salon";
const char* const kChinese = "美丽的沙龙";

using testing_support::LogCapture;
using testing_support::TempDir;

// The rectangle of pixels with clear ink (faint anti-aliasing left out), and the bands of ink rows.
struct Ink {
    // The rectangle starts inside out, with the minimum above any pixel and the maximum below, so
    // the first inked pixel sets all four sides. Until then width() and height() are large
    // negative numbers, so check empty() before relying on them.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int bands = 0;

    bool empty() const { return maxX < 0; }
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
    // A pixel covers the space from x to x + 1, hence the added 1: ink in columns 0 to 9 has its
    // centre at 5, not 4.5.
    float centerX() const { return (minX + maxX + 1) * 0.5f; }
    float centerY() const { return (minY + maxY + 1) * 0.5f; }
};

// Reads one pixel's coverage in either format: the single byte of Alpha8, or the fourth of four
// bytes in Rgba8. Rows follow each other without padding, and row 0 is the top of the picture.
int coverageAt(const TextBitmap& bitmap, int x, int y)
{
    size_t p = static_cast<size_t>(y) * bitmap.width + x;
    return bitmap.format == TextBitmapFormat::Alpha8 ? bitmap.pixels[p] : bitmap.pixels[p * 4 + 3];
}

Ink findInk(const TextBitmap& bitmap)
{
    Ink ink;
    bool previousRowInked = false;
    for (int y = 0; y < bitmap.height; ++y) {
        bool rowInked = false;
        for (int x = 0; x < bitmap.width; ++x) {
            // Coverage below 64 of 255, about a quarter, counts as blank. Without this, faint
            // edges could widen the rectangle or join two lines into one band.
            if (coverageAt(bitmap, x, y) < 64) continue;
            rowInked = true;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
        // A band starts where an inked row follows a blank one, so ink in rows 3 to 9 and 15 to 20
        // counts as two. A dot over a letter adds no band as long as a neighbouring letter has ink
        // in the rows between.
        if (rowInked && !previousRowInked) ++ink.bands;
        previousRowInked = rowInked;
    }
    return ink;
}

std::string describe(const Ink& ink)
{
    return "ink x " + std::to_string(ink.minX) + ".." + std::to_string(ink.maxX) + ", y " + std::to_string(ink.minY) +
           ".." + std::to_string(ink.maxY) + ", " + std::to_string(ink.bands) + " bands";
}

// Sets only the font and size and leaves the rest at the defaults, so a test shows just the
// settings it is about. The size is passed on unchecked, which lets the tests of bad sizes use it
// too.
TextDefinition definition(float size = 24.0f)
{
    TextDefinition d;
    d.fontPath = kChineseFont;
    d.fontSize = size;
    return d;
}

class TextRasterizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer from getFont without checking it again.
        ASSERT_NE(FontCache::getInstance().getFont(kChineseFont), nullptr)
            << "the Chinese font of the setup is missing: " << kChineseFont;
    }
};

} // namespace

TEST_F(TextRasterizerTest, EnglishAndChineseRenderAsInkInsideTheirSize)
{
    TrueTypeFont* font = FontCache::getInstance().getFont(kChineseFont);
    for (const char* text : {kEnglish, kChinese}) {
        SCOPED_TRACE(text);
        TextBitmap bitmap = TextRasterizer::renderText(text, definition());
        ASSERT_FALSE(bitmap.isEmpty());
        // No format is passed here, and the four bytes per pixel show that the default is Rgba8.
        EXPECT_EQ(bitmap.pixels.size(), static_cast<size_t>(bitmap.width) * bitmap.height * 4);
        EXPECT_EQ(bitmap.lineCount, 1);
        // The text's measured width may have a fraction while a bitmap has whole pixels, so it is
        // rounded up and the last glyph is not cut.
        EXPECT_EQ(bitmap.width, static_cast<int>(std::ceil(bitmap.textSize.width)));
        EXPECT_FLOAT_EQ(bitmap.contentSize.width, static_cast<float>(bitmap.width));
        EXPECT_FLOAT_EQ(bitmap.contentSize.height, static_cast<float>(bitmap.height));
        // One line is as tall as the font's line at 24 points.
        EXPECT_NEAR(bitmap.height, font->getMetrics(24).lineHeight, 1.0f);
        Ink ink = findInk(bitmap);
        SCOPED_TRACE(describe(ink));
        ASSERT_FALSE(ink.empty());
        EXPECT_EQ(ink.bands, 1);
        // The glyphs fill the text's box from side to side, not a corner of it.
        EXPECT_GT(ink.width(), bitmap.width * 8 / 10);
        EXPECT_GT(ink.height(), 24 / 2);
    }
    // Five Chinese characters advance about one em each.
    TextBitmap chinese = TextRasterizer::renderText(kChinese, definition());
    // Five characters of 24 make 120, and 115 to 125 is accepted.
    EXPECT_NEAR(chinese.textSize.width, 5 * 24, 5);
    EXPECT_TRUE(font->hasGlyph(U'美'));
    EXPECT_TRUE(font->hasGlyph(U'B'));
}

TEST_F(TextRasterizerTest, HorizontalAlignmentPlacesTheInkInTheBox)
{
    const int boxWidth = 300;
    for (const char* text : {kEnglish, kChinese}) {
        SCOPED_TRACE(text);
        TextDefinition d = definition();
        d.dimensions = Size(boxWidth, 60);
        d.hAlignment = TextHAlignment::Left;
        Ink left = findInk(TextRasterizer::renderText(text, d));
        d.hAlignment = TextHAlignment::Center;
        TextBitmap centredBitmap = TextRasterizer::renderText(text, d);
        Ink centred = findInk(centredBitmap);
        d.hAlignment = TextHAlignment::Right;
        Ink right = findInk(TextRasterizer::renderText(text, d));
        SCOPED_TRACE(describe(left) + " / " + describe(centred) + " / " + describe(right));

        EXPECT_EQ(centredBitmap.width, boxWidth);
        EXPECT_EQ(centredBitmap.height, 60);
        // A glyph may begin a little to the right of its pen, so the ink need not touch column 0.
        // The right edge gets the same allowance: the last column is 299 and ink must reach at
        // least 295.
        EXPECT_LT(left.minX, 5);
        EXPECT_GT(right.maxX, boxWidth - 6);
        EXPECT_NEAR(centred.centerX(), boxWidth / 2.0f, 4.0f);
        // Alignment moves the line; it does not change it.
        EXPECT_NEAR(left.width(), right.width(), 1);
        EXPECT_NEAR(left.width(), centred.width(), 1);
        // Horizontal alignment must leave the rows alone, so the ink starts at the same height in
        // both renderings.
        EXPECT_EQ(left.minY, right.minY);
    }
}

TEST_F(TextRasterizerTest, VerticalAlignmentPlacesTheLinesInTheBox)
{
    const int boxHeight = 200;
    for (const char* text : {kEnglish, kChinese}) {
        SCOPED_TRACE(text);
        TextDefinition d = definition();
        d.dimensions = Size(200, boxHeight);
        d.vAlignment = TextVAlignment::Top;
        Ink top = findInk(TextRasterizer::renderText(text, d));
        d.vAlignment = TextVAlignment::Center;
        Ink centred = findInk(TextRasterizer::renderText(text, d));
        d.vAlignment = TextVAlignment::Bottom;
        Ink bottom = findInk(TextRasterizer::renderText(text, d));
        SCOPED_TRACE(describe(top) + " / " + describe(centred) + " / " + describe(bottom));

        EXPECT_LT(top.minY, 12);
        EXPECT_GT(bottom.maxY, boxHeight - 12);
        // The box is tall enough that the three positions share no row, so a setting that was
        // ignored cannot pass by overlap.
        EXPECT_GT(centred.minY, top.maxY);
        EXPECT_LT(centred.maxY, bottom.minY);
        // For a line L tall the offsets are 0, (200 - L) / 2 and 200 - L. Both steps are equal
        // whatever the font's line height is, up to one pixel of rounding.
        EXPECT_NEAR(centred.minY - top.minY, bottom.minY - centred.minY, 1);
    }
}

TEST_F(TextRasterizerTest, AWidthLimitWrapsIntoMoreLines)
{
    struct Case {
        const char* text;
        float width;
    };
    const std::vector<Case> cases = {
        {"The girls come to the salon for a new look", 150},
        // No spaces: Chinese breaks between characters.
        {"女孩们来到美容院做一个漂亮的新发型", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextDefinition d = definition();
        TextBitmap oneLine = TextRasterizer::renderText(c.text, d);
        // A height of 0 leaves the height to the text, so only the width limits it and the bitmap
        // grows with its lines.
        d.dimensions = Size(c.width, 0);
        TextBitmap wrapped = TextRasterizer::renderText(c.text, d);
        Ink ink = findInk(wrapped);
        SCOPED_TRACE(describe(ink));

        EXPECT_EQ(oneLine.lineCount, 1);
        EXPECT_GE(wrapped.lineCount, 3);
        // This holds only if each line has ink and blank rows separate the lines, so overlapping
        // or lost lines would show up here.
        EXPECT_EQ(ink.bands, wrapped.lineCount);
        EXPECT_EQ(wrapped.width, static_cast<int>(c.width));
        EXPECT_GT(wrapped.height, oneLine.height * 2);
        EXPECT_LE(ink.maxX, static_cast<int>(c.width) - 1);
        // Guards the samples themselves: the unwrapped line must be more than twice the limit, or
        // asking for three lines above would not be fair.
        EXPECT_GT(oneLine.width, static_cast<int>(c.width) * 2);

        // Without wrapping the box cuts the single line instead.
        d.enableWrap = false;
        // The definition still has its width limit, so the text stays on one line and what lies
        // beyond the box is lost.
        TextBitmap cut = TextRasterizer::renderText(c.text, d);
        EXPECT_EQ(cut.lineCount, 1);
        EXPECT_EQ(findInk(cut).bands, 1);
    }
}

TEST_F(TextRasterizerTest, OutlineAndExtraKerningWidenTheInk)
{
    for (const char* text : {kEnglish, kChinese}) {
        SCOPED_TRACE(text);
        TextDefinition d = definition();
        Ink plain = findInk(TextRasterizer::renderText(text, d, TextBitmapFormat::Alpha8));

        TextDefinition outlined = d;
        outlined.outlineSize = 3;
        TextBitmap outlinedBitmap = TextRasterizer::renderText(text, outlined, TextBitmapFormat::Alpha8);
        Ink thick = findInk(outlinedBitmap);
        // An outline of 3 can add 3 pixels on each side, 6 in all. Only 4 are asked for because
        // findInk leaves out the faint outer edge.
        EXPECT_GE(thick.width(), plain.width() + 4) << describe(plain) << " / " << describe(thick);
        EXPECT_GE(thick.height(), plain.height() + 4);

        TextDefinition spaced = d;
        spaced.additionalKerning = 6;
        TextBitmap spacedBitmap = TextRasterizer::renderText(text, spaced);
        Ink wide = findInk(spacedBitmap);
        // Spacing goes between neighbours only: 12 characters, the space included, have 11 gaps
        // and 5 characters have 4. At 6 pixels a gap that is 66 and 24 more.
        int gaps = std::string(text) == kEnglish ? 11 : 4;
        EXPECT_NEAR(wide.width(), plain.width() + 6 * gaps, 2) << describe(plain) << " / " << describe(wide);
        // The text size comes from adding advances and not from looking at pixels, so it can be
        // held to a far smaller tolerance than the ink.
        EXPECT_NEAR(spacedBitmap.textSize.width, TextRasterizer::renderText(text, d).textSize.width + 6 * gaps, 0.01f);
    }
}

TEST_F(TextRasterizerTest, ColoursTheGlyphsOverTheOutline)
{
    TextDefinition d = definition(32);
    d.color = Color4B(20, 200, 40, 255);
    TextBitmap alpha = TextRasterizer::renderText("Hi", d, TextBitmapFormat::Alpha8);
    TextBitmap rgba = TextRasterizer::renderText("Hi", d, TextBitmapFormat::Rgba8);
    ASSERT_EQ(alpha.width, rgba.width);
    ASSERT_EQ(alpha.height, rgba.height);
    ASSERT_EQ(alpha.pixels.size() * 4, rgba.pixels.size());
    int inked = 0;
    for (size_t p = 0; p < alpha.pixels.size(); ++p) {
        const uint8_t* px = &rgba.pixels[p * 4];
        // The text colour is opaque here, so the alpha channel must equal the plain coverage byte
        // for byte. The equal sizes asserted above make p the same pixel in both bitmaps.
        ASSERT_EQ(px[3], alpha.pixels[p]);
        // Straight alpha: the colour is the same at every coverage.
        ASSERT_EQ(px[0], 20);
        ASSERT_EQ(px[1], 200);
        ASSERT_EQ(px[2], 40);
        // Counts fully covered pixels, so the checks in this loop cannot pass on a picture that
        // holds no glyphs.
        inked += alpha.pixels[p] == 255;
    }
    EXPECT_GT(inked, 50);

    d.color.a = 128;
    TextBitmap half = TextRasterizer::renderText("Hi", d, TextBitmapFormat::Rgba8);
    for (size_t p = 0; p < alpha.pixels.size(); ++p) {
        // The colour's alpha scales the coverage: 255 becomes 128, and 100 becomes about 50.2. The
        // tolerance of 1 accepts rounding either way.
        ASSERT_NEAR(half.pixels[p * 4 + 3], alpha.pixels[p] * 128 / 255.0, 1.0);
    }

    d.color = Color4B::WHITE;
    d.outlineSize = 3;
    d.outlineColor = Color4B(255, 0, 0, 255);
    TextBitmap outlined = TextRasterizer::renderText("Hi", d, TextBitmapFormat::Rgba8);
    int white = 0, red = 0;
    for (size_t p = 0; p < outlined.pixels.size(); p += 4) {
        const uint8_t* px = &outlined.pixels[p];
        // Partly transparent pixels are passed over, and blended ones match neither colour below,
        // so only pure glyph and pure outline pixels are counted.
        if (px[3] < 255) continue;
        if (px[0] == 255 && px[1] == 255 && px[2] == 255) ++white;
        if (px[0] == 255 && px[1] == 0 && px[2] == 0) ++red;
    }
    // Both colours have to survive. If the outline were drawn over the glyphs, the white would be
    // covered.
    EXPECT_GT(white, 50);
    EXPECT_GT(red, 50);
}

TEST_F(TextRasterizerTest, LineHeightSetsTheDistanceBetweenLines)
{
    TextDefinition d = definition();
    d.lineHeight = 30;
    TextBitmap close = TextRasterizer::renderText("A\nA", d, TextBitmapFormat::Alpha8);
    d.lineHeight = 70;
    TextBitmap apart = TextRasterizer::renderText("A\nA", d, TextBitmapFormat::Alpha8);
    EXPECT_EQ(close.lineCount, 2);
    // The height is the number of lines times the line height, 2 x 30 here and 2 x 70 below, and
    // the font's own line height plays no part.
    EXPECT_EQ(close.height, 60);
    EXPECT_EQ(apart.height, 140);
    Ink a = findInk(close);
    Ink b = findInk(apart);
    EXPECT_EQ(a.bands, 2);
    EXPECT_EQ(b.bands, 2);
    // The two "A"s stand one line height apart: 40 more pixels of span.
    EXPECT_NEAR(b.height() - a.height(), 40, 1);
}

TEST_F(TextRasterizerTest, MissingFontsBadSizesAndEmptyTextGiveEmptyBitmaps)
{
    {
        // Each block has its own capture, so the messages of one kind of failure are not counted
        // for another.
        LogCapture log;
        TextDefinition d = definition();
        d.fontPath = "/no/such/font.ttf";
        EXPECT_TRUE(TextRasterizer::renderText("text", d).isEmpty());
        EXPECT_FALSE(log.lines().empty());
    }
    {
        LogCapture log;
        TextDefinition d = definition();
        // This file exists but is a picture, so the failure comes from its content and not from a
        // missing path.
        d.fontPath = std::string(SALON_TEST_DATA_DIR) + "/images/palette.png";
        EXPECT_TRUE(TextRasterizer::renderText("text", d).isEmpty());
        EXPECT_FALSE(log.lines().empty());
    }
    {
        // FreeType opens the file itself: an empty one is refused before it is asked.
        TempDir folder;
        FileUtils::getInstance()->addReadableFolder(folder.path());
        // Opening and closing the stream without writing leaves a file of zero bytes. The capture
        // starts only after this preparation, so the first line it holds should come from the
        // rendering.
        std::ofstream(folder.file("empty.ttf")).close();
        LogCapture log;
        TextDefinition d = definition();
        d.fontPath = folder.file("empty.ttf");
        EXPECT_TRUE(TextRasterizer::renderText("text", d).isEmpty());
        ASSERT_FALSE(log.lines().empty());
        EXPECT_NE(log.lines().front().find("empty or unreadable"), std::string::npos) << log.lines().front();
    }
    {
        LogCapture log;
        EXPECT_TRUE(TextRasterizer::renderText("text", definition(0)).isEmpty());
        TextDefinition huge = definition();
        // The area is a modest 200,000 pixels, so it is the single side of 20000 that is refused.
        huge.dimensions = Size(20000, 10);
        EXPECT_TRUE(TextRasterizer::renderText("text", huge).isEmpty());
        // A text area a layout file may give: far beyond any int, refused before it is converted.
        TextDefinition absurd = definition();
        // Converting a float that does not fit into an int is undefined in C++, so the check has
        // to be made on the float values.
        absurd.dimensions = Size(1e30f, 1e30f);
        EXPECT_TRUE(TextRasterizer::renderText("text", absurd).isEmpty());
        // Each side fits, the picture does not.
        TextDefinition wide = definition();
        // 25 million pixels would take 100 million bytes at four bytes each.
        wide.dimensions = Size(5000, 5000);
        EXPECT_TRUE(TextRasterizer::renderText("text", wide).isEmpty());
        // Sizes only a damaged file gives: every glyph would be a picture of that size.
        EXPECT_TRUE(TextRasterizer::renderText("text", definition(2000)).isEmpty());
        TextDefinition outlined = definition();
        outlined.outlineSize = 3000;
        EXPECT_TRUE(TextRasterizer::renderText("text", outlined).isEmpty());
        // Six renderings were refused in this block, and each must log exactly one line.
        EXPECT_EQ(log.lines().size(), 6u);
    }
    {
        LogCapture log;
        // Empty text is a normal case and not an error: the bitmap is empty, but unlike the
        // refusals above nothing is logged.
        TextBitmap nothing = TextRasterizer::renderText("", definition());
        EXPECT_TRUE(nothing.isEmpty());
        EXPECT_EQ(nothing.width, 0);
        EXPECT_TRUE(log.lines().empty());
        // An empty text in a box is a blank box.
        TextDefinition boxed = definition();
        boxed.dimensions = Size(10, 8);
        TextBitmap blank = TextRasterizer::renderText("", boxed, TextBitmapFormat::Alpha8);
        // The box of 10 x 8 gives 80 bytes at one byte per pixel.
        ASSERT_EQ(blank.pixels.size(), 80u);
        EXPECT_TRUE(findInk(blank).empty());
    }
}

TEST_F(TextRasterizerTest, SpacingFromADamagedFileDrawsInsideItsBoxOnly)
{
    // Glyphs pushed far away by the spacing are left out; the box is drawn as given.
    for (float far : {1e30f, -1e30f, 3e9f}) {
        SCOPED_TRACE(far);
        TextDefinition spaced = definition();
        spaced.dimensions = Size(100, 40);
        // 3e9 lies just past the largest 32-bit int, 2147483647, while 1e30 is far past it. The
        // negative value pushes the glyphs off the other side.
        spaced.additionalKerning = far;
        TextBitmap kerned = TextRasterizer::renderText("AAAA", spaced, TextBitmapFormat::Alpha8);
        // 100 x 40 pixels at one byte each. Only the size is checked: the spacing must neither
        // change the box nor make the rendering fail.
        ASSERT_EQ(kerned.pixels.size(), 4000u);
        TextDefinition tall = definition();
        tall.dimensions = Size(100, 40);
        tall.lineHeight = far;
        // Three lines let the line height add up, so even 3e9 puts the later lines billions of
        // pixels away from the box.
        TextBitmap lines = TextRasterizer::renderText("A\nA\nA", tall, TextBitmapFormat::Alpha8);
        ASSERT_EQ(lines.pixels.size(), 4000u);
    }
}

TEST_F(TextRasterizerTest, FontsAreSharedAndGlyphsCached)
{
    TrueTypeFont* font = FontCache::getInstance().getFont(kChineseFont);
    // The same path gives the same object, so glyphs drawn for one text can serve the next one
    // that uses this font.
    EXPECT_EQ(FontCache::getInstance().getFont(kChineseFont), font);
    const GlyphBitmap* first = font->getGlyph(U'美', 24);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(font->getGlyph(U'美', 24), first);
    // The outline size is part of what identifies a cached glyph, so this is a separate picture
    // and must not replace the plain one.
    const GlyphBitmap* outlined = font->getGlyph(U'美', 24, 2);
    ASSERT_NE(outlined, nullptr);
    EXPECT_NE(outlined, first);
    // An outline of 2 adds 2 pixels on the left and 2 on the right. The advance stays as it was,
    // so outlining does not move the following characters.
    EXPECT_EQ(outlined->width, first->width + 4);
    EXPECT_FLOAT_EQ(outlined->advance, first->advance);
    // The first pointer must still be valid after another glyph was added, so the cache may not
    // move or drop glyphs that it has handed out.
    EXPECT_EQ(font->getGlyph(U'美', 24), first);
    const GlyphBitmap* larger = font->getGlyph(U'美', 48);
    ASSERT_NE(larger, nullptr);
    // Twice the size gives about twice the width, and 3 pixels are allowed because each glyph is
    // rounded to whole pixels on its own.
    EXPECT_NEAR(larger->width, first->width * 2, 3);
}
