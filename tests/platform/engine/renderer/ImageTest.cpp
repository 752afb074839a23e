/*
 * Checks engine::Image from several sides: decoding PNG and JPEG, taking raw pixels,
 * premultiplying, flipping, single-pixel access and saving. Input comes from picture files under
 * kImages, from patternPixels, or from PNGs that pngClaimingSize assembles chunk by chunk so that
 * the header and the pixel data can disagree. Single pixels are compared as text through describe,
 * and whole pictures as Bytes copied out of getData and getDataLen. Refusals are checked while a
 * LogCapture is alive: the call must fail, something must be logged, and the image must hold no
 * pixels. Files that tests write go to a TempDir, so the fixture folder is only read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/base/Log.h"
#include "engine/renderer/Image.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Color4B;
using engine::Image;

namespace {

using Bytes = std::vector<unsigned char>;

// Ends with a slash, so a bare file name can be appended. The macro has to come from the build as
// a string literal.
const std::string kImages = std::string(SALON_TEST_DATA_DIR) + "/images/";

// A file that cannot be opened yields an empty vector rather than an error, so callers that index
// into the result check its size first.
Bytes readBytes(const std::string& path)
{
    // Binary mode keeps platforms that translate line endings from altering the picture bytes.
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    // Replaces whatever the file held. The stream closes when the function returns, so the bytes
    // can be read back by the next statement of the caller.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Collects the engine's log lines while it lives.
using testing_support::LogCapture;

// PNG stores its integers most significant byte first: 16385 (0x4001) becomes 00 00 40 01. The
// shift has to be signed, because the loop ends when it drops from 0 to -8.
void putBig32(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// Appends one PNG chunk: length, four-letter type, body, checksum. With the 13-byte header body
// that makes 4 + 4 + 13 + 4 = 25 bytes; with an empty body it makes 12.
void appendChunk(Bytes& out, const char* type, const Bytes& body)
{
    // The length counts the body alone, while the checksum below also covers the type. That is why
    // the two are joined in a buffer of their own first.
    putBig32(out, static_cast<uint32_t>(body.size()));
    // Exactly four characters are read, so the type must have at least that many; a literal's
    // terminator is left behind.
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBig32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A well-formed RGBA8 PNG whose header says width x height; its pixel data is all zero and complete
// only when rawBytes covers every row (1 filter byte + 4 per pixel).
Bytes pngClaimingSize(uint32_t width, uint32_t height, size_t rawBytes)
{
    // The fixed eight-byte signature that opens a PNG, ahead of its first chunk.
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBig32(header, width);
    putBig32(header, height);
    // Eight bits per channel, colour type 6 (RGB with alpha), then zero for compression, filter
    // method and interlacing. With the two sizes the body comes to 13 bytes.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    appendChunk(out, "IHDR", header);
    // Zero serves both purposes here: as a row's first byte it selects no filtering, and as a
    // pixel byte it is transparent black.
    Bytes raw(rawBytes, 0);
    // compressBound gives the worst case, and compress then overwrites packedSize with the length
    // it really used. Without the resize below, the chunk would carry unused bytes after the
    // compressed stream.
    uLongf packedSize = compressBound(raw.size());
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), raw.size());
    packed.resize(packedSize);
    appendChunk(out, "IDAT", packed);
    appendChunk(out, "IEND", {});
    return out;
}

// std::to_string turns the channels into decimal numbers, so a failed comparison prints something
// like "(9, 25, 15, 0)" instead of raw characters.
std::string describe(const Color4B& c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// A pattern where every channel of every pixel differs, with transparent pixels that still carry colour.
Bytes patternPixels(int width, int height)
{
    // Four bytes per pixel in R, G, B, A order, row after row from the top, each sum cut to its
    // low eight bits. Pixel (1, 2) gives 7 + 2 = 9, 22 + 3 = 25 and (1 ^ 2) x 5 = 15; its x + y is
    // 3, a multiple of three, so its alpha is 0.
    Bytes pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(static_cast<unsigned char>(x * 7 + y));
            pixels.push_back(static_cast<unsigned char>(y * 11 + x * 3));
            pixels.push_back(static_cast<unsigned char>((x ^ y) * 5));
            pixels.push_back(static_cast<unsigned char>((x + y) % 3 == 0 ? 0 : x * 13 + y * 17));
        }
    }
    return pixels;
}

struct ExpectedPixel {
    int x, y;
    Color4B color;
};

// What one picture must decode to. The pixel list may be partial: the palette entry leaves out (2,
// 1).
struct PngFixture {
    const char* file;
    int width, height;
    bool hasAlpha;
    std::vector<ExpectedPixel> pixels;
};

} // namespace

TEST(ImageDecode, PngKindsAllBecomeStraightRgba8)
{
    // Blue is fully transparent yet keeps its 255, so a decoder that premultiplied or cleared
    // invisible pixels would fail on it.
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 128), blue(0, 0, 255, 0), white(255, 255, 255, 255);
    const std::vector<PngFixture> fixtures = {
        {"palette.png",
         4,
         2,
         true,
         {{0, 0, red}, {1, 0, green}, {2, 0, blue}, {3, 0, white}, {0, 1, white}, {1, 1, blue}, {3, 1, red}}},
        {"grey4.png",
         4,
         1,
         false,
         {{0, 0, {0, 0, 0, 255}},
          {1, 0, {85, 85, 85, 255}},
          {2, 0, {170, 170, 170, 255}},
          {3, 0, {255, 255, 255, 255}}}},
        {"grey-alpha.png", 2, 1, true, {{0, 0, {50, 50, 50, 0}}, {1, 0, {200, 200, 200, 100}}}},
        {"rgba16.png", 2, 1, true, {{0, 0, {255, 0, 128, 255}}, {1, 0, {18, 86, 154, 0}}}},
    };
    for (const PngFixture& f : fixtures) {
        SCOPED_TRACE(f.file);
        Image image;
        ASSERT_TRUE(image.initWithImageFile(kImages + f.file));
        EXPECT_EQ(image.getFileFormat(), Image::Format::Png);
        EXPECT_EQ(image.getWidth(), f.width);
        EXPECT_EQ(image.getHeight(), f.height);
        // Four bytes per pixel even when the source has no alpha: grey4.png has to give 4 x 1 x 4
        // = 16 bytes, with 255 filled in as alpha.
        EXPECT_EQ(image.getDataLen(), static_cast<size_t>(f.width * f.height * 4));
        EXPECT_EQ(image.hasAlpha(), f.hasAlpha);
        EXPECT_FALSE(image.hasPremultipliedAlpha());
        for (const ExpectedPixel& p : f.pixels) {
            EXPECT_EQ(describe(image.getPixel(p.x, p.y)), describe(p.color)) << "at " << p.x << ", " << p.y;
        }
    }
}

// Interlacing spreads a picture over several passes laid out on 8 x 8 tiles. At 9 x 9 the last row
// and column fall into further, incomplete tiles, where a wrong pass size would show.
TEST(ImageDecode, InterlacedPngKeepsEveryPixelInPlace)
{
    Image image;
    ASSERT_TRUE(image.initWithImageFile(kImages + "interlaced.png"));
    ASSERT_EQ(image.getWidth(), 9);
    ASSERT_EQ(image.getHeight(), 9);
    EXPECT_FALSE(image.hasAlpha());
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Red follows the column and green the row, so a misplaced pixel reveals where it came
            // from. The range fits a byte: at (8, 8) the values are 240, 240 and 255 - 120 - 80 =
            // 55.
            Color4B expected(30 * x, 30 * y, 255 - 15 * x - 10 * y, 255);
            ASSERT_EQ(describe(image.getPixel(x, y)), describe(expected)) << "at " << x << ", " << y;
        }
    }
}

TEST(ImageDecode, JpegDecodesOpaqueCloseToTheSource)
{
    // One quarter of the 16 x 16 picture, given by its top left corner and the colour it had
    // before compression.
    struct Region {
        int x0, y0;
        Color4B color;
    };
    const std::vector<Region> quarters = {
        {0, 0, {255, 0, 0, 255}}, {8, 0, {0, 255, 0, 255}}, {0, 8, {0, 0, 255, 255}}, {8, 8, {255, 255, 255, 255}}};
    Image image;
    ASSERT_TRUE(image.initWithImageFile(kImages + "quarters.jpg"));
    EXPECT_EQ(image.getFileFormat(), Image::Format::Jpeg);
    ASSERT_EQ(image.getWidth(), 16);
    ASSERT_EQ(image.getHeight(), 16);
    EXPECT_FALSE(image.hasAlpha());
    // Lossy coding rings at the quarter edges: compare the inner 4 x 4 of each quarter.
    for (const Region& q : quarters) {
        // Two pixels are left out on each side: the quarter at (8, 0) is read over x 10 to 13 and
        // y 2 to 5.
        for (int y = q.y0 + 2; y < q.y0 + 6; ++y) {
            for (int x = q.x0 + 2; x < q.x0 + 6; ++x) {
                Color4B c = image.getPixel(x, y);
                SCOPED_TRACE(describe(c) + " at " + std::to_string(x) + ", " + std::to_string(y));
                EXPECT_NEAR(c.r, q.color.r, 12);
                EXPECT_NEAR(c.g, q.color.g, 12);
                EXPECT_NEAR(c.b, q.color.b, 12);
                // JPEG carries no alpha, so the value is filled in by the decoder and can be
                // compared exactly, unlike the colours.
                EXPECT_EQ(c.a, 255);
            }
        }
    }

    Image grey;
    ASSERT_TRUE(grey.initWithImageFile(kImages + "grey.jpg"));
    ASSERT_EQ(grey.getWidth(), 8);
    // Walks 8 x 8 pixels with one index: i = 10 is column 2, row 1. The level may drift by 2, but
    // the three channels must agree exactly, since one grey sample feeds them all.
    for (int i = 0; i < 64; ++i) {
        Color4B c = grey.getPixel(i % 8, i / 8);
        EXPECT_NEAR(c.r, 100, 2);
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
        EXPECT_EQ(c.a, 255);
    }
}

TEST(ImageDecode, FormatComesFromTheBytesNotTheName)
{
    testing_support::TempDir dir;
    // The extensions are swapped on purpose: PNG bytes under a .jpg name, then JPEG bytes under a
    // .png name.
    writeBytes(dir.file("looks-like.jpg"), readBytes(kImages + "palette.png"));
    writeBytes(dir.file("looks-like.png"), readBytes(kImages + "quarters.jpg"));

    Image png;
    ASSERT_TRUE(png.initWithImageFile(dir.file("looks-like.jpg")));
    EXPECT_EQ(png.getFileFormat(), Image::Format::Png);
    // The path is reported as it was given, misleading extension included; only the format follows
    // the content.
    EXPECT_EQ(png.getFilePath(), dir.file("looks-like.jpg"));
    Image jpeg;
    ASSERT_TRUE(jpeg.initWithImageFile(dir.file("looks-like.png")));
    EXPECT_EQ(jpeg.getFileFormat(), Image::Format::Jpeg);
}

// Damaged input has to clear whatever the image held before, so a caller who ignores the return
// value cannot go on showing the old picture.
TEST(ImageDecode, BrokenInputFailsLogsAndLeavesTheImageEmpty)
{
    Bytes png = readBytes(kImages + "interlaced.png");
    Bytes jpeg = readBytes(kImages + "quarters.jpg");
    // The offsets and slices below rely on these sizes, and a fixture that could not be read would
    // arrive here with size 0.
    ASSERT_GT(png.size(), 40u);
    ASSERT_GT(jpeg.size(), 100u);
    Bytes badChecksum = png;
    // The signature takes 8 bytes, then come 4 of length, 4 of type and 13 of body, so the
    // checksum starts at offset 29.
    badChecksum[29] ^= 0xFF; // inside the header chunk's checksum
    Bytes badPixels = png;
    // Counted from the end, 12 bytes are the end chunk and 4 the checksum of the chunk before it,
    // so 20 bytes back lies in that chunk's data.
    badPixels[png.size() - 20] ^= 0x5A; // inside the compressed pixels
    // An end chunk has an empty body and therefore takes exactly 12 bytes.
    Bytes missingEnd(png.begin(), png.end() - 12); // the pixels are whole, the end chunk is gone
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"PNG signature only", Bytes(png.begin(), png.begin() + 8)},
        {"PNG cut in half", Bytes(png.begin(), png.begin() + png.size() / 2)},
        {"PNG header checksum", badChecksum},
        {"PNG pixel data", badPixels},
        {"PNG without its end", missingEnd},
        {"JPEG start marker only", Bytes{0xFF, 0xD8, 0xFF}},
        {"JPEG cut in half", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"JPEG without its last 8 bytes", Bytes(jpeg.begin(), jpeg.end() - 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that lines logged for an earlier one cannot satisfy the
        // check.
        LogCapture log;
        Image image;
        // Loading a good picture first gives the emptiness checks their meaning; on a fresh image
        // they would pass even if a failed decode cleared nothing.
        ASSERT_TRUE(image.initWithImageFile(kImages + "grey4.png"));
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(log.lines().empty());
        EXPECT_EQ(image.getData(), nullptr);
        EXPECT_EQ(image.getDataLen(), 0u);
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(image.getHeight(), 0);
        EXPECT_EQ(image.getFileFormat(), Image::Format::None);
    }

    LogCapture log;
    Image missing;
    EXPECT_FALSE(missing.initWithImageFile(kImages + "no-such-picture.png"));
    EXPECT_FALSE(log.lines().empty());
    // The factory reports the same failure as a null pointer, not as an empty image.
    EXPECT_EQ(Image::createWithImageFile(kImages + "no-such-picture.png"), nullptr);
}

TEST(ImageDecode, SizesBeyondTheLimitAreRefusedBeforeDecoding)
{
    struct Case {
        uint32_t width, height;
        bool decodes;
    };
    // 16384 is the largest side accepted, tested with its neighbour 16385 in both directions. The
    // last rows guard the arithmetic: 0xFFFFFFFF becomes -1 when read as a signed 32-bit number,
    // and a product of two huge sides does not fit in 32 bits.
    const std::vector<Case> cases = {
        {16384, 1, true},
        {1, 16384, true},
        {16385, 1, false},
        {1, 16385, false},
        {20000, 20000, false},
        {0, 5, false},
        {0x7FFFFFFF, 0x7FFFFFFF, false},
        {0xFFFFFFFF, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // One filter byte plus four per pixel for each row: 16384 x 1 needs 65537 bytes, 1 x 16384
        // needs 16384 x 5 = 81920.
        size_t complete = static_cast<size_t>(c.height) * (1 + 4 * static_cast<size_t>(c.width));
        // Sizes to be refused get only 16 bytes of pixel data; supplying what 20000 x 20000 claims
        // would take about 1.6 GB.
        Bytes png = pngClaimingSize(c.width, c.height, c.decodes ? complete : 16);
        LogCapture log;
        Image image;
        EXPECT_EQ(image.initWithImageData(png.data(), png.size()), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(image.getWidth(), static_cast<int>(c.width));
            EXPECT_EQ(image.getHeight(), static_cast<int>(c.height));
        } else {
            EXPECT_FALSE(log.lines().empty());
            EXPECT_EQ(image.getDataLen(), 0u);
        }
    }
}

TEST(ImageRawData, CopiesPixelsAndRefusesWhatItCannotHold)
{
    Bytes pixels = patternPixels(5, 3);
    Image image;
    // Seven bytes more than needed are accepted, and the length check below shows they are not
    // kept: 5 x 3 x 4 = 60 bytes remain. The last argument declares the pixels already
    // premultiplied, which is recorded without changing them.
    ASSERT_TRUE(image.initWithRawData(pixels.data(), pixels.size() + 7, 5, 3, 8, true));
    EXPECT_EQ(image.getFileFormat(), Image::Format::RawData);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    ASSERT_EQ(image.getDataLen(), pixels.size());
    EXPECT_EQ(Bytes(image.getData(), image.getData() + image.getDataLen()), pixels);

    struct Case {
        const char* name;
        size_t length;
        int width, height, bits;
    };
    // Each row breaks one rule of the 5 x 3 call that succeeded above. In the last one, a needed
    // size wrapped to 0 would match the given length of 0, so a length check in 32 bits would let
    // it through.
    const std::vector<Case> cases = {
        {"one byte short", pixels.size() - 1, 5, 3, 8},
        {"16 bits per component", pixels.size(), 5, 3, 16},
        {"zero width", pixels.size(), 0, 3, 8},
        {"negative height", pixels.size(), 5, -3, 8},
        {"over the side limit", pixels.size(), 16385, 1, 8},
        // 2^16 x 2^16 x 4 wraps a 32-bit size to 0.
        {"size that wraps", 0, 65536, 65536, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Image refused;
        EXPECT_FALSE(refused.initWithRawData(pixels.data(), c.length, c.width, c.height, c.bits));
        EXPECT_FALSE(log.lines().empty());
        EXPECT_EQ(refused.getData(), nullptr);
        EXPECT_EQ(refused.getWidth(), 0);
    }
}

// A frame read back is handed over whole: the image keeps the very buffer, trimmed to its pixels.
TEST(ImageRawData, TakesPixelsWithoutCopyingAndRefusesShortOnes)
{
    Bytes pixels = patternPixels(5, 3);
    Bytes given = pixels;
    // The filler differs from zero padding, and the comparison with the original pixels fails if
    // the tail is not cut off.
    given.resize(pixels.size() + 7, 0xAB);
    // Must be taken before the move, because given no longer owns the buffer afterwards. Moving a
    // vector hands over its allocation, so the address stays the same.
    const unsigned char* buffer = given.data();
    Image image;
    ASSERT_TRUE(image.initWithPixels(std::move(given), 5, 3, true));
    EXPECT_EQ(image.getData(), buffer) << "the same buffer, not a copy";
    EXPECT_TRUE(given.empty());
    EXPECT_EQ(image.getWidth(), 5);
    EXPECT_EQ(image.getHeight(), 3);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    EXPECT_EQ(Bytes(image.getData(), image.getData() + image.getDataLen()), pixels);

    struct Case {
        const char* name;
        size_t length;
        int width, height;
    };
    const std::vector<Case> cases = {
        {"one byte short", pixels.size() - 1, 5, 3},
        {"zero width", pixels.size(), 0, 3},
        {"over the side limit", pixels.size(), 16385, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Image refused;
        Bytes short_(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(c.length));
        EXPECT_FALSE(refused.initWithPixels(std::move(short_), c.width, c.height));
        EXPECT_FALSE(log.lines().empty());
        EXPECT_EQ(refused.getData(), nullptr);
        EXPECT_EQ(refused.getWidth(), 0);
        // Ownership passes even when the pixels are refused: the caller's vector is empty after a
        // failed call and cannot be used for another try.
        EXPECT_TRUE(short_.empty());
    }
}

TEST(ImageRawData, PremultiplyingInPlaceRoundsAsTheUploadDoesAndHappensOnce)
{
    // Four pixels, one for each situation: half transparent, opaque, clear white, and an alpha of
    // 1, where rounding decides.
    const Bytes straight = {200, 100, 50, 128, 10, 20, 30, 255, 255, 255, 255, 0, 1, 2, 3, 1};
    Image image;
    ASSERT_TRUE(image.initWithRawData(straight.data(), straight.size(), 2, 2, 8, false));
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    image.premultiplyAlpha();
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    // 200 x 128 / 255 = 100.4, 100 x 128 / 255 = 50.2, 50 x 128 / 255 = 25.1; opaque pixels stay, clear
    // ones lose their colour, and 3 x 1 / 255 rounds to 0.
    const Bytes premultiplied = {100, 50, 25, 128, 10, 20, 30, 255, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(Bytes(image.getData(), image.getData() + image.getDataLen()), premultiplied);
    // The flag set by the first call makes this one do nothing. Multiplying again would turn the
    // first red from 100 into 100 x 128 / 255 = 50.
    image.premultiplyAlpha();
    EXPECT_EQ(Bytes(image.getData(), image.getData() + image.getDataLen()), premultiplied) << "once only";

    Image empty;
    // With no pixels there is nothing to multiply, so the flag stays false and the image remains
    // without a buffer.
    empty.premultiplyAlpha();
    EXPECT_EQ(empty.getData(), nullptr);
    EXPECT_FALSE(empty.hasPremultipliedAlpha());
}

TEST(ImagePixels, CoordinatesCountFromTheTopLeftAndFlipSwapsRows)
{
    Bytes pixels = patternPixels(4, 3);
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), pixels.size(), 4, 3, 8));
    // Byte (y x width + x) x 4 is pixel (x, y).
    const unsigned char* p = pixels.data() + (2 * 4 + 1) * 4;
    // With a width of 4, pixel (1, 2) starts at byte 36, where the pattern holds (9, 25, 15, 0).
    EXPECT_EQ(describe(image.getPixel(1, 2)), describe(Color4B(p[0], p[1], p[2], p[3])));

    image.setPixel(3, 0, Color4B(1, 2, 3, 4));
    EXPECT_EQ(describe(image.getPixel(3, 0)), "(1, 2, 3, 4)");
    // Pixel (3, 0) starts at byte 12; reading the buffer directly shows that setPixel wrote there,
    // which getPixel alone could not prove.
    const unsigned char* written = image.getData() + 3 * 4;
    EXPECT_EQ(written[0], 1);
    EXPECT_EQ(written[3], 4);

    Image flipped;
    // The copy is made after setPixel, so the changed corner takes part in the flip as well.
    ASSERT_TRUE(flipped.initWithRawData(image.getData(), image.getDataLen(), 4, 3, 8));
    flipped.flipVertically();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Of three rows, 0 and 2 change places and the middle one stays; columns are not
            // mirrored.
            EXPECT_EQ(describe(flipped.getPixel(x, y)), describe(image.getPixel(x, 2 - y))) << x << ", " << y;
        }
    }
    flipped.flipVertically();
    EXPECT_EQ(Bytes(flipped.getData(), flipped.getData() + flipped.getDataLen()),
              Bytes(image.getData(), image.getData() + image.getDataLen()));

    LogCapture log;
    Bytes before(image.getData(), image.getData() + image.getDataLen());
    // Coordinates run from 0 to size - 1, so x = 4 and y = -1 both miss the 4 x 3 picture. Writes
    // there are dropped, a read gives the default colour, and each of the three attempts logs one
    // line.
    image.setPixel(4, 0, Color4B::WHITE);
    image.setPixel(0, -1, Color4B::WHITE);
    EXPECT_EQ(Bytes(image.getData(), image.getData() + image.getDataLen()), before);
    EXPECT_EQ(describe(image.getPixel(0, 3)), describe(Color4B()));
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST(ImageSave, PngRoundTripKeepsEveryPixelOrDropsOnlyAlpha)
{
    testing_support::TempDir dir;
    // Neither side is a power of two or a multiple of four, so rows that were padded or wrongly
    // strided would shift the pixels.
    const int width = 37, height = 23;
    Bytes pixels = patternPixels(width, height);
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), pixels.size(), width, height, 8));

    ASSERT_TRUE(image.saveToFile(dir.file("alpha.png"), false));
    Image withAlpha;
    ASSERT_TRUE(withAlpha.initWithImageFile(dir.file("alpha.png")));
    EXPECT_TRUE(withAlpha.hasAlpha());
    ASSERT_EQ(withAlpha.getWidth(), width);
    ASSERT_EQ(withAlpha.getHeight(), height);
    // Includes the colour under fully transparent pixels, which must survive saving and loading.
    EXPECT_EQ(Bytes(withAlpha.getData(), withAlpha.getData() + withAlpha.getDataLen()), pixels);

    ASSERT_TRUE(image.saveToFile(dir.file("rgb.png"), true));
    Image rgb;
    ASSERT_TRUE(rgb.initWithImageFile(dir.file("rgb.png")));
    EXPECT_FALSE(rgb.hasAlpha());
    ASSERT_EQ(rgb.getDataLen(), pixels.size());
    Bytes expected = pixels;
    // Without alpha the file decodes as opaque, so only the bytes at 3, 7, 11 and so on differ
    // from what was saved.
    for (size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
    EXPECT_EQ(Bytes(rgb.getData(), rgb.getData() + rgb.getDataLen()), expected);

    // The same PNG kept in memory, for a caller that writes it itself.
    std::vector<unsigned char> encoded;
    ASSERT_TRUE(image.encodePng(&encoded, false));
    Image fromMemory;
    ASSERT_TRUE(fromMemory.initWithImageData(encoded.data(), encoded.size()));
    EXPECT_EQ(Bytes(fromMemory.getData(), fromMemory.getData() + fromMemory.getDataLen()), pixels);

    // Saving over an existing file replaces it and leaves nothing beside it.
    ASSERT_TRUE(image.saveToFile(dir.file("rgb.png"), false));
    Image replaced;
    ASSERT_TRUE(replaced.initWithImageFile(dir.file("rgb.png")));
    // The earlier rgb.png had no alpha, so finding alpha here proves the new content took its
    // place.
    EXPECT_TRUE(replaced.hasAlpha());
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    // Just alpha.png and rgb.png; a temporary file left behind by saving would raise the count.
    EXPECT_EQ(entries, 2);
}

TEST(ImageSave, FailsWithoutPixelsOrAWritableFolder)
{
    testing_support::TempDir dir;
    LogCapture log;
    Image empty;
    EXPECT_FALSE(empty.saveToFile(dir.file("empty.png"), false));
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
    // Filled beforehand, so the check shows that a failed encode clears the caller's vector
    // instead of leaving stale bytes in it.
    std::vector<unsigned char> encoded{1, 2, 3};
    EXPECT_FALSE(empty.encodePng(&encoded));
    EXPECT_TRUE(encoded.empty());

    Image image;
    ASSERT_TRUE(image.initWithImageFile(kImages + "palette.png"));
    // Missing folders are not created on the way; the save fails even though the image itself has
    // pixels.
    EXPECT_FALSE(image.saveToFile(dir.file("no-such-folder/picture.png"), false));
    EXPECT_FALSE(image.saveToFile("", false));
    EXPECT_GE(log.lines().size(), 3u);
}
