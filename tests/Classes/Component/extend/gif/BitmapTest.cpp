/*
 * Pins down the pixel buffer that GIF frames are composed on. A bitmap starts empty, takes memory
 * once through allocateBitmap and refuses a new size while it still holds pixels; resetBitmap
 * empties it. The cases then check how coordinates map to the row-by-row pixels, how an erase
 * colour is stored, what swap moves and what the built-in debug picture looks like.
 */
#include "Component/extend/gif/Bitmap.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/DrawingStage.h"

namespace {

using testing_support::LogCapture;

TEST(Bitmap, AllocatesOnceAndRefusesEmptySizes)
{
    Bitmap bitmap;
    EXPECT_FALSE(bitmap.isValid());
    ASSERT_TRUE(bitmap.allocateBitmap(3, 2));
    EXPECT_TRUE(bitmap.isValid());
    EXPECT_EQ(bitmap.getPixelLenth(), 6u);
    Rgba* pixels = bitmap.getRGBA();

    struct Refused {
        unsigned int width, height;
    };
    // 4 x 4 is refused because the bitmap already has pixels. 0 x 5 breaks both halves of the
    // asserted condition, so a zero area is tried alone after the reset below.
    for (Refused r : {Refused{4, 4}, Refused{0, 5}}) {
        LogCapture log;
        EXPECT_FALSE(bitmap.allocateBitmap(r.width, r.height));
        EXPECT_TRUE(log.contains("Assert failed: m_data == NULL && m_width * m_hight > 0"));
        // Still the same pixels and size.
        EXPECT_EQ(bitmap.getRGBA(), pixels);
        EXPECT_EQ(bitmap.m_width, 3u);
        EXPECT_EQ(bitmap.m_hight, 2u);
    }
    bitmap.resetBitmap();
    EXPECT_FALSE(bitmap.hasData());
    LogCapture log;
    EXPECT_FALSE(bitmap.allocateBitmap(0, 0));
    EXPECT_TRUE(log.contains("Assert failed"));
}

TEST(Bitmap, AddressesPixelsInsideOnly)
{
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.allocateBitmap(3, 2));
    EXPECT_EQ(bitmap.getAddr(0, 0), bitmap.getRGBA());
    // 1 * 3 + 2 = 5, the last of the six pixels.
    EXPECT_EQ(bitmap.getAddr(2, 1), bitmap.getRGBA() + 5);
    // Column 3 would land on the first pixel of row 1 if only the total were checked.
    EXPECT_EQ(bitmap.getAddr(3, 0), nullptr);
    EXPECT_EQ(bitmap.getAddr(0, 2), nullptr);
}

TEST(Bitmap, ErasesWithTheColourScaledByItsAlpha)
{
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.allocateBitmap(2, 2));
    // Rgba takes alpha first. Full alpha must keep the colours exact: 10 * 255 / 256 would give 9.
    bitmap.eraseColor(Rgba(255, 10, 20, 30));
    for (size_t i = 0; i < 4; ++i) {
        const Rgba& p = bitmap.getRGBA()[i];
        EXPECT_EQ(p.r, 10);
        EXPECT_EQ(p.g, 20);
        EXPECT_EQ(p.b, 30);
        EXPECT_EQ(p.a, 255);
    }
    // alpha 128: 255 * 128 / 256 = 127, 100 * 128 / 256 = 50.
    bitmap.eraseColor(Rgba(128, 255, 100, 0));
    const Rgba& p = *bitmap.getAddr(1, 1);
    EXPECT_EQ(p.r, 127);
    EXPECT_EQ(p.g, 50);
    EXPECT_EQ(p.b, 0);
    EXPECT_EQ(p.a, 128);
}

TEST(Bitmap, SwapsPixelsAndSize)
{
    Bitmap a, b;
    ASSERT_TRUE(a.allocateBitmap(1, 2));
    Rgba* pixels = a.getRGBA();
    a.swap(b);
    EXPECT_FALSE(a.hasData());
    EXPECT_EQ(a.m_width, 0u);
    // The same pointer shows that the pixels changed hands without being copied.
    EXPECT_EQ(b.getRGBA(), pixels);
    EXPECT_EQ(b.m_width, 1u);
    EXPECT_EQ(b.m_hight, 2u);
}

TEST(Bitmap, DebugBitmapIsRedGreenBlueBands)
{
    std::unique_ptr<Bitmap> card(Bitmap::getDebugBitmap());
    ASSERT_TRUE(card && card->isValid());
    EXPECT_EQ(card->m_width, 64u);
    EXPECT_EQ(card->m_hight, 64u);
    struct Band {
        unsigned int row;
        uint8_t r, g, b;
    };
    // The first and last row of each band; the bands are 20, 20 and 24 rows high.
    for (Band band : {Band{0, 255, 0, 0}, Band{19, 255, 0, 0}, Band{20, 0, 255, 0}, Band{39, 0, 255, 0},
                      Band{40, 0, 0, 255}, Band{63, 0, 0, 255}}) {
        for (unsigned int x : {0u, 63u}) {
            const Rgba& p = *card->getAddr(x, band.row);
            EXPECT_EQ(p.r, band.r) << "row " << band.row;
            EXPECT_EQ(p.g, band.g) << "row " << band.row;
            EXPECT_EQ(p.b, band.b) << "row " << band.row;
            EXPECT_EQ(p.a, 255) << "row " << band.row;
        }
    }
}

} // namespace
