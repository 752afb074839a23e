// The committed GIF files are exactly what GifFixtures.h describes, so the tests' expectations and the
// files cannot drift apart. SALON_UPDATE_REFERENCES=1 writes them anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GifFixtures.h"

namespace {

// A file that cannot be opened gives an empty vector, so a missing fixture fails the comparison in
// checkFolder with its path instead of stopping the run.
std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void checkFolder(const std::string& folder, const std::vector<gif_fixtures::NamedFile>& files)
{
    const char* update = std::getenv("SALON_UPDATE_REFERENCES");
    for (const auto& file : files) {
        const std::string path = folder + file.name;
        // Just the exact value "1" rewrites; with the variable unset or set to anything else the
        // files are compared.
        if (update && std::string(update) == "1") {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file.bytes.data()),
                      static_cast<std::streamsize>(file.bytes.size()));
            // A failed write leaves this folder at once, but ASSERT returns from checkFolder
            // alone, so the calling test still goes on to the next folder.
            ASSERT_TRUE(out.good()) << path;
            continue;
        }
        EXPECT_EQ(readFile(path), file.bytes)
            << path << " differs from GifFixtures.h (SALON_UPDATE_REFERENCES=1 rewrites it)";
    }
}

TEST(GifFixtures, CommittedFilesAreWhatTheTestsDescribe)
{
    checkFolder(std::string(SALON_TEST_DATA_DIR) + "/gif/", gif_fixtures::dataFiles());
    // corpusFiles starts with dataFiles, so those pictures are held in both folders.
    checkFolder(std::string(SALON_SOURCE_DIR) + "/tests/fuzz/corpus/gif/", gif_fixtures::corpusFiles());
}

} // namespace
