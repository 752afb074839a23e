/*
 * Checks ContactSheet, which draws a tour's shots as small captioned tiles into one PNG. Each test
 * gives init() the number and size of the shots, the output path and the font, adds frames in
 * order and calls finish(), after which the file is loaded again and sampled at places given by
 * tileLeft() and tileTop(). The frames have a white square in one corner, so a sample shows
 * position and orientation as well as colour. Refused setups and sheets dropped before finish()
 * are checked for leaving no file.
 */
#include "ContactSheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/renderer/Image.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

const char* const kFont = SALON_ASSET_DIR "/fonts/assets_ld/xiaoxin.ttf";

// A frame of one colour, with a white square in its top-left quarter.
engine::Image* frame(int width, int height, const engine::Color4B& colour)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    engine::Image* image = engine::createWith(new engine::Image(), &engine::Image::initWithRawData, pixels.data(),
                                              pixels.size(), width, height, 8, false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Row 0 is the top. In a 320 x 480 frame the square covers x below 160 and y below
            // 240.
            bool square = x < width / 2 && y < height / 2;
            image->setPixel(x, y, square ? engine::Color4B(255, 255, 255, 255) : colour);
        }
    }
    return image;
}

// A limit on all three channels instead of one exact colour. The frames' red, blue and white each
// have a channel of 200 or more, so none of them passes for the ground.
bool isGround(const engine::Color4B& c)
{
    return c.r < 80 && c.g < 80 && c.b < 80;
}

// Light caption pixels in the strip under a tile.
int captionPixels(engine::Image* sheet, int left, int top)
{
    int light = 0;
    for (int y = top; y < top + ContactSheet::kCaptionHeight; ++y) {
        // Each comparison adds 0 or 1. The ground's red stays below 80, so empty strips count
        // nothing.
        for (int x = left; x < left + ContactSheet::kTileWidth; ++x) light += sheet->getPixel(x, y).r > 150;
    }
    return light;
}

TEST(ContactSheet, TilesEveryShotShrunkInOrderWithItsCaptionBelow)
{
    TempDir out;
    // One full row and two tiles in the next, so the step to a new row is covered too.
    const int count = ContactSheet::kColumns + 2;
    ContactSheet sheet;
    ASSERT_TRUE(sheet.init(count, 320, 480, out.file("sheet.png"), kFont));
    // 480 shrinks to 120, a quarter, which the sample points below rely on.
    EXPECT_EQ(sheet.getTileHeight(), 120);
    EXPECT_EQ(sheet.getColumns(), ContactSheet::kColumns);
    const engine::Color4B red(200, 30, 40, 255), blue(30, 60, 210, 255);
    for (int i = 0; i < count; ++i) {
        // Colours alternate by index, so tiles in the wrong order would show; only the second has
        // no caption.
        sheet.add(*frame(320, 480, i % 2 ? blue : red), i == 1 ? "" : "01-wait  the logo fades in");
    }
    // Past the count nothing more is drawn.
    sheet.add(*frame(320, 480, red), "one too many");
    ASSERT_TRUE(sheet.finish());

    engine::Image* saved = engine::Image::createWithImageFile(out.file("sheet.png"));
    ASSERT_NE(saved, nullptr);
    // A gap before the first column and one after each column.
    EXPECT_EQ(saved->getWidth(),
              ContactSheet::kGap + sheet.getColumns() * (ContactSheet::kTileWidth + ContactSheet::kGap));
    // The top of a third row that does not exist, which is where the two rows in use end.
    EXPECT_EQ(saved->getHeight(), sheet.tileTop(2 * ContactSheet::kColumns));
    // The first tile, the one without a caption, the first of the second row and the last.
    for (int i : {0, 1, ContactSheet::kColumns, count - 1}) {
        SCOPED_TRACE(i);
        int left = sheet.tileLeft(i), top = sheet.tileTop(i);
        // The frame's colour in its lower right, its white square (shrunk) in the upper left.
        engine::Color4B lower = saved->getPixel(left + 60, top + 90);
        engine::Color4B expected = i % 2 ? blue : red;
        EXPECT_NEAR(lower.r, expected.r, 2);
        EXPECT_NEAR(lower.b, expected.b, 2);
        EXPECT_EQ(saved->getPixel(left + 20, top + 30), engine::Color4B(255, 255, 255, 255));
        // The gap between tiles stays the ground.
        EXPECT_TRUE(isGround(saved->getPixel(left - 2, top + 10)));
        int caption = captionPixels(saved, left, top + sheet.getTileHeight());
        if (i == 1) {
            EXPECT_EQ(caption, 0) << "no caption";
        } else {
            EXPECT_GT(caption, 30) << "the caption";
        }
    }
    // The row's places after the last tile are left empty.
    EXPECT_TRUE(isGround(saved->getPixel(sheet.tileLeft(count) + 40, sheet.tileTop(count) + 60)));
}

TEST(ContactSheet, ALongTourWidensTheSheetAndOneTooLongForAnyIsRefused)
{
    TempDir out;
    ContactSheet sheet;
    ASSERT_TRUE(sheet.init(3000, 320, 480, out.file("long.png"), kFont));
    // More columns mean fewer rows, which keeps the sheet's height within the largest image size.
    EXPECT_GT(sheet.getColumns(), ContactSheet::kColumns);
    // 2999 is the last index; its tile and the caption below it must still fit.
    EXPECT_LE(sheet.tileTop(2999) + sheet.getTileHeight() + ContactSheet::kCaptionHeight, engine::Image::kMaxDimension);
    ContactSheet tooLong;
    EXPECT_FALSE(tooLong.init(200000, 320, 480, out.file("too-long.png"), kFont));
    // After a refused init(), finish() reports failure and does not create the file.
    EXPECT_FALSE(tooLong.finish()) << "nothing to write";
    ContactSheet empty;
    EXPECT_FALSE(empty.init(0, 320, 480, out.file("empty.png"), kFont));
    ContactSheet nowhere;
    // A folder that does not exist is noticed at init(), before a tour has taken any shots.
    EXPECT_FALSE(nowhere.init(3, 320, 480, out.file("no/such/folder/sheet.png"), kFont));
    EXPECT_FALSE(std::ifstream(out.file("too-long.png")).good());
}

// A tour that stops early: the places of the shots never taken stay empty, and a sheet never finished
// leaves no file behind, not even a half-written one.
TEST(ContactSheet, AShortTourLeavesItsLaterPlacesEmptyAndAnUnfinishedSheetNoFile)
{
    TempDir out;
    // Needs three rows, while the shots added below fill the first and a single place of the
    // second.
    const int count = 2 * ContactSheet::kColumns + 3;
    {
        ContactSheet sheet;
        ASSERT_TRUE(sheet.init(count, 320, 480, out.file("short.png"), kFont));
        for (int i = 0; i < ContactSheet::kColumns + 1; ++i)
            sheet.add(*frame(320, 480, engine::Color4B(200, 30, 40, 255)), "");
        ASSERT_TRUE(sheet.finish());
        engine::Image* saved = engine::Image::createWithImageFile(out.file("short.png"));
        ASSERT_NE(saved, nullptr);
        // The height follows the count given to init(), not the number of shots added.
        EXPECT_EQ(saved->getHeight(), sheet.tileTop(3 * ContactSheet::kColumns)) << "every row of the count";
        // Indices start at 0, so the shot numbered kColumns is the first in the second row.
        const int last = ContactSheet::kColumns;
        EXPECT_EQ(saved->getPixel(sheet.tileLeft(last) + 60, sheet.tileTop(last) + 100).r, 200)
            << "the last shot taken";
        EXPECT_TRUE(isGround(saved->getPixel(sheet.tileLeft(last + 1) + 60, sheet.tileTop(last + 1) + 100)));
        EXPECT_TRUE(isGround(saved->getPixel(sheet.tileLeft(count - 1) + 60, sheet.tileTop(count - 1) + 100)));
    }
    {
        ContactSheet sheet;
        // This sheet takes one shot and is destroyed at the end of the block without finish().
        ASSERT_TRUE(sheet.init(count, 320, 480, out.file("stopped.png"), kFont));
        sheet.add(*frame(320, 480, engine::Color4B(200, 30, 40, 255)), "");
    }
    // Checked outside the block, once the destructor has run: neither the final name nor the
    // ".part" one may exist.
    EXPECT_FALSE(std::ifstream(out.file("stopped.png")).good());
    EXPECT_FALSE(std::ifstream(out.file("stopped.png.part")).good());
}

} // namespace
