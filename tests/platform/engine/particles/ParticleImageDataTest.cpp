/*
 * Checks the way from embedded picture text to raw bytes: base64 first, then gzip or zlib
 * inflation where the data is compressed. The helpers base64 and compress build the opposite
 * direction, so a test can make its input from known bytes and expect them back. One fixed text
 * goes on through Image to show that the result is a usable picture. Failures must give an empty
 * result together with an error text, and inflation must stop at a size limit.
 */
#include "engine/particles/ParticleImageData.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "engine/renderer/Image.h"

namespace {

using engine::ParticleImageData;

// Three bytes form 24 bits, written as four characters of six bits each: "Man" becomes "TWFu". One
// byte left over gives two characters and "==", two give three characters and "=".
std::string base64(const std::vector<uint8_t>& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap around for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
    }
    if (i + 1 == bytes.size()) {
        uint32_t v = bytes[i] << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// windowBits 15 writes a zlib stream, 15 + 16 a gzip one.
std::vector<uint8_t> compress(const std::vector<uint8_t>& bytes, int windowBits)
{
    // zlib reads the allocator fields during initialisation; zeroed, they select its own
    // allocator.
    z_stream s{};
    deflateInit2(&s, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream. A buffer for the worst case lets a single deflate
    // call with Z_FINISH write everything.
    std::vector<uint8_t> out(deflateBound(&s, bytes.size()) + 32);
    // next_in may be declared without const, but deflate only reads from it.
    s.next_in = const_cast<Bytef*>(bytes.data());
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    // Cuts the buffer from its worst-case size to the bytes really written.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Bytes that compress well, as pictures of particles do.
std::vector<uint8_t> sampleBytes()
{
    std::vector<uint8_t> bytes(500);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>("particles "[i % 10]);
    return bytes;
}

TEST(ParticleImageData, DecodesPlainGzipAndZlibPicturesAlike)
{
    const std::vector<uint8_t> original = sampleBytes();
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"plain", base64(original)},
        {"gzip", base64(compress(original, 15 + 16))},
        {"zlib", base64(compress(original, 15))},
    };
    // decode gets no hint about the form, so it has to tell the three apart from the bytes
    // themselves.
    for (const Case& k : cases) {
        std::string error;
        EXPECT_EQ(ParticleImageData::decode(k.text, &error), original) << k.what << ": " << error;
    }
}

TEST(ParticleImageData, EmbeddedPictureOfTheFixtureIsAPng)
{
    // The line breaks and the tab are part of the text, as in a property list that wraps long
    // strings, and must be skipped.
    const std::string gzipped =
        "H4sIAAAAAAACA+sM8HPn5ZLiYmBg4PX0cAkC0ixAzMTBBiTrV9QmAyk+TxfHkIpb\n"
        "\tyQk/+tkusjKwa/J/5Nn4azpQhsHT1c9lnVNCEwCCMFf6RwAAAA==\n";
    const std::vector<uint8_t> bytes = ParticleImageData::decode(gzipped);
    ASSERT_FALSE(bytes.empty());
    engine::Image* image = new engine::Image();
    ASSERT_TRUE(image->initWithImageData(bytes.data(), bytes.size()));
    EXPECT_EQ(image->getWidth(), 4);
    EXPECT_EQ(image->getHeight(), 2);
    // The last pixel of the 4 by 2 picture, which comes out right only if the rows and columns do.
    EXPECT_EQ(image->getPixel(3, 1), engine::Color4B(0, 255, 0, 255));
    // Image is reference counted; this gives up the reference that came with new.
    image->release();
}

TEST(ParticleImageData, Base64PaddingAndWhitespace)
{
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"TWFu", "Man"}, {"TWE=", "Ma"}, {"TWE", "Ma"}, {"TQ==", "M"}, {"TQ", "M"}, {" T W\n\tFu\r\n", "Man"}, {"", ""},
    };
    for (const Case& k : cases) {
        std::vector<uint8_t> bytes;
        // Empty text succeeds here with no bytes, while decode treats it as an error, as the next
        // test shows.
        EXPECT_TRUE(ParticleImageData::decodeBase64(k.text, bytes)) << k.text;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), k.bytes) << k.text;
    }
}

TEST(ParticleImageData, BrokenTextGivesNothing)
{
    const std::vector<uint8_t> gzip = compress(sampleBytes(), 15 + 16);
    // Cut in half, the stream runs out of input before its end marker.
    std::vector<uint8_t> truncated(gzip.begin(), gzip.begin() + gzip.size() / 2);
    std::vector<uint8_t> corrupted = gzip;
    // Spares the first 12 bytes, which include the ten-byte gzip header, and the eight-byte
    // trailer with checksum and length. The data is still recognised as gzip, and the damage lies
    // in the compressed part.
    for (size_t i = 12; i < corrupted.size() - 8; ++i) corrupted[i] ^= 0x5a;
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"not base64", "abc$def"},
        {"text after padding", "TQ==TQ=="},
        {"a lone character", "TWFuT"},
        {"empty", ""},
        {"truncated gzip", base64(truncated)},
        {"corrupted gzip", base64(corrupted)},
    };
    // "TWFuT" fails because its last character carries six bits, too few for a byte.
    for (const Case& k : cases) {
        std::string error;
        EXPECT_TRUE(ParticleImageData::decode(k.text, &error).empty()) << k.what;
        EXPECT_FALSE(error.empty()) << k.what;
    }
}

TEST(ParticleImageData, RefusesStreamsThatInflateBeyondTheLimit)
{
    // Zeros compress about a thousandfold: a small text that claims a huge picture.
    const std::vector<uint8_t> zeros(ParticleImageData::kMaxDecodedBytes + 1, 0);
    // One byte over the limit once inflated, the smallest input that must be refused.
    const std::vector<uint8_t> bomb = compress(zeros, 15 + 16);
    // Makes sure the premise holds: the input is tiny, so the refusal cannot be due to its own
    // size.
    ASSERT_LT(bomb.size(), zeros.size() / 100);
    std::vector<uint8_t> out;
    EXPECT_FALSE(ParticleImageData::inflate(bomb.data(), bomb.size(), out));
    // What was inflated before the limit was hit must not be left in the output.
    EXPECT_TRUE(out.empty());
}

} // namespace
