/*
 * Round-trips files in a temporary directory to show that the scrambling is its own inverse, keeps
 * the length, repeats its key every five bytes and answers an empty result for a file that is not
 * there.
 */
#include "LumoFramework/ZembraLibrary/utils/SecretUtility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

using testing_support::TempDir;
using Bytes = std::vector<uint8_t>;

namespace {

void writeBytes(const std::string& path, const Bytes& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // anything reads the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(SecretUtility, ScramblingTwiceGivesThePlainBytesBack)
{
    TempDir dir;
    Bytes plain;
    // The values wrap past 255: i = 7 gives 264, stored as 8. The length 23 leaves a partial last
    // key round, 4 * 5 + 3.
    for (int i = 0; i < 23; ++i) plain.push_back(static_cast<uint8_t>(i * 37 + 5));
    writeBytes(dir.file("plain.bin"), plain);

    Bytes once = SecretUtility::encryptFile(dir.file("plain.bin"));
    ASSERT_EQ(once.size(), plain.size());
    writeBytes(dir.file("once.bin"), once);
    EXPECT_EQ(SecretUtility::decryptFile(dir.file("once.bin")), plain);
    EXPECT_EQ(SecretUtility::encryptFile(dir.file("once.bin")), plain);
}

TEST(SecretUtility, TheKeyRepeatsEveryFiveBytes)
{
    // Zeros scramble to the key itself.
    TempDir dir;
    writeBytes(dir.file("zeros.bin"), Bytes(12, 0));
    Bytes key = SecretUtility::encryptFile(dir.file("zeros.bin"));
    ASSERT_EQ(key.size(), 12u);
    for (size_t i = 5; i < key.size(); ++i) EXPECT_EQ(key[i], key[i - 5]) << i;
}

TEST(SecretUtility, AnUnreadableFileGivesNoBytes)
{
    TempDir dir;
    EXPECT_TRUE(SecretUtility::encryptFile(dir.file("missing.bin")).empty());
}

} // namespace
