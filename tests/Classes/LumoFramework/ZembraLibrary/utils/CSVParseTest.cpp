/*
 * Pins down how CSVParse turns the bytes of a file into rows and fields, and how cells are then
 * found by index or by header name. Most tests write exact bytes into a temporary folder, load
 * them through CSVParse::create and read cells back; the field tests call the splitter directly on
 * one line. Rows are cut first and split at commas afterwards, so a quoted field cannot hold a
 * carriage return. Tables belong to the autorelease pool, which TearDown drains.
 */
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/SecretUtility.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using testing_support::LogCapture;
using testing_support::TempDir;
using Rows = std::vector<std::vector<std::string>>;

namespace {

void writeFile(const std::string& path, const std::string& bytes)
{
    // Binary mode matters, since the row rules depend on the exact "\r" and "\n" bytes.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reaches the field splitter, which the row tests cannot see whole (a trailing empty field reads
// the same as a missing one through getData).
class SplitProbe : public CSVParse {
public:
    // Starts with an empty list, so the result holds just what split adds for this one line.
    std::vector<std::string> fields(const std::string& line) const
    {
        std::vector<std::string> out;
        split(out, line);
        return out;
    }
};

class CSVParseTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }

    // The table of a file holding exactly these bytes.
    CSVParse* parse(const std::string& bytes, const std::string& name = "table.csv")
    {
        writeFile(_dir.file(name), bytes);
        return CSVParse::create(_dir.file(name), false);
    }

    TempDir _dir;
};

struct RowCase {
    const char* name;
    std::string bytes;
    Rows rows;
};

class CSVRowEnds : public CSVParseTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(CSVRowEnds, CutsRowsAtCarriageReturnsOnly)
{
    const RowCase& c = GetParam();
    CSVParse* table = parse(c.bytes);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getRows(), c.rows.size());
    for (unsigned int r = 0; r < c.rows.size(); ++r) {
        for (unsigned int col = 0; col < c.rows[r].size(); ++col) {
            EXPECT_EQ(table->getData(r, col), c.rows[r][col]) << "row " << r << " column " << col;
        }
        // Reads one column past the expected end, which catches a surplus field with text in it. A
        // surplus empty field would go unnoticed here; the splitter tests cover that.
        EXPECT_STREQ(table->getData(r, static_cast<unsigned int>(c.rows[r].size())), "") << "row " << r;
    }
}

// For "id,name\r\n1,a\r\n2,b\r\n" the cuts leave "id,name", "\n1,a", "\n2,b" and "\n". One leading
// line feed is dropped from each piece, and pieces that are then empty add no row. In
// OneLineFeedRemovedPerRow the second piece is "\n\n1", so one line feed remains in the cell.
INSTANTIATE_TEST_SUITE_P(
    Files, CSVRowEnds,
    ::testing::Values(
        RowCase{"CrLf", "id,name\r\n1,a\r\n2,b\r\n", {{"id", "name"}, {"1", "a"}, {"2", "b"}}},
        RowCase{"CrOnly", "id,name\r1,a\r2,b\r", {{"id", "name"}, {"1", "a"}, {"2", "b"}}},
        RowCase{"NoLastLineEnd", "id,name\r\n1,a\r\n2,b", {{"id", "name"}, {"1", "a"}, {"2", "b"}}},
        // Only the last line feed of the file goes: the others stay inside the fields.
        RowCase{"LfOnlyIsOneRow", "id,name\n1,a\n2,b\n", {{"id", "name\n1", "a\n2", "b"}}},
        RowCase{"BlankLinesAddNoRow", "id,name\r\n\r\n1,a\r\n\r\r\n2,b\r\n", {{"id", "name"}, {"1", "a"}, {"2", "b"}}},
        RowCase{"OneLineFeedRemovedPerRow", "id\r\n\n1\r\n", {{"id"}, {"\n1"}}},
        RowCase{"RowsOfDifferentLengths", "a,b,c\r\n1\r\n1,2,3,4\r\n", {{"a", "b", "c"}, {"1"}, {"1", "2", "3", "4"}}},
        RowCase{"OnlyLineEnds", "\r\n\r\n", {}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

struct FieldCase {
    const char* name;
    std::string line;
    std::vector<std::string> fields;
};

class CSVFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CSVFields, SplitsAtCommasWithPlainQuotes)
{
    const FieldCase& c = GetParam();
    EXPECT_EQ(SplitProbe().fields(c.line), c.fields);
}

// In "\"ab\"x,c" the quotes yield ab, x is skipped as if it were the comma, the real comma then
// ends an empty field, and c follows. The doubled quote works the same way: a is closed, the next
// quote is skipped, and b" is left as plain text. An empty line gives no field at all, whereas
// "a," gives two.
INSTANTIATE_TEST_SUITE_P(Lines, CSVFields,
                         ::testing::Values(FieldCase{"Plain", "a,b,c", {"a", "b", "c"}},
                                           FieldCase{"QuotedCommaStays", "a,\"b,c\",d", {"a", "b,c", "d"}},
                                           FieldCase{"TrailingCommaGivesEmptyField", "a,", {"a", ""}},
                                           FieldCase{"TwoCommasGiveThreeEmptyFields", ",,", {"", "", ""}},
                                           // The character after a closing quote is taken for the comma.
                                           FieldCase{"CharacterAfterQuoteSkipped", "\"ab\"x,c", {"ab", "", "c"}},
                                           FieldCase{"UnclosedQuoteGivesEmptyThenRest", "a,\"bc", {"a", "", "bc"}},
                                           FieldCase{"DoubledQuoteIsNoEscape", "\"a\"\"b\"", {"a", "b\""}},
                                           FieldCase{"QuotedLastField", "1,\"x\"", {"1", "x"}},
                                           FieldCase{"SpacesKept", " a , b", {" a ", " b"}},
                                           FieldCase{"EmptyLine", "", {}}),
                         [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST_F(CSVParseTest, FindsCellsByHeaderNameAndReadsMissingOnesAsEmpty)
{
    CSVParse* table = parse("id,name\r\n1,a\r\n2,b\r\n");
    ASSERT_NE(table, nullptr);
    // The header counts as a row, so the data rows are 1 and 2.
    EXPECT_EQ(table->getRows(), 3u);
    EXPECT_STREQ(table->getDatas(2, "name"), "b");
    EXPECT_STREQ(table->getDatas(1, "id"), "1");
    // The lookup returns a column index, or -1 when there is none, while the text getters return
    // "" for the same miss. Code that must tell an absent column from an empty cell needs
    // findColsData.
    EXPECT_EQ(table->findColsData(2, "name"), 1);
    EXPECT_EQ(table->findColsData(2, "Name"), -1) << "names are case-sensitive";
    EXPECT_STREQ(table->getDatas(2, "Name"), "");
    EXPECT_STREQ(table->getDatas(1, "colour"), "");
    // Row 7 lies beyond the last row, and column 2 further down lies beyond the last column; both
    // read as "" instead of failing.
    EXPECT_STREQ(table->getData(7, 0), "");
    EXPECT_STREQ(table->getDatas(7, "id"), "");
    EXPECT_EQ(table->findColsData(7, "id"), -1);
    EXPECT_STREQ(table->getData(1, 2), "");
}

TEST_F(CSVParseTest, RowLengthsBoundTheHeaderLookup)
{
    // A data row longer than the header, and one shorter than it.
    CSVParse* table = parse("id,name\r\n1,a,extra,more\r\n2\r\n");
    ASSERT_NE(table, nullptr);
    // The word "more" stands in row 1 but not in the header, and names are looked up in the header
    // only. The cell can still be reached by its index, 3.
    EXPECT_EQ(table->findColsData(1, "more"), -1);
    EXPECT_STREQ(table->getData(1, 3), "more");
    EXPECT_STREQ(table->getDatas(1, "name"), "a");
    EXPECT_EQ(table->findColsData(2, "name"), -1) << "the row has one column only";
    EXPECT_STREQ(table->getDatas(2, "name"), "");
}

TEST_F(CSVParseTest, KeepsAByteOrderMarkInTheFirstHeaderCell)
{
    // The mark becomes part of the first column's name, so "id" alone no longer finds it. In the
    // literal, the last hex escape ends because i is not a hex digit; a header starting with a to
    // f would need the literal split in two.
    CSVParse* table = parse("\xEF\xBB\xBFid,name\r\n1,a\r\n");
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->getDatas(1, "id"), "");
    EXPECT_STREQ(table->getDatas(1, "\xEF\xBB\xBFid"), "1");
}

TEST_F(CSVParseTest, ACellWithANulByteIsReportedWithTheFileAndRow)
{
    LogCapture log;
    // The length is given because the string would otherwise end at the NUL: 9 bytes for the
    // header line, 6 for row 1 and 11 for row 2 make 26.
    CSVParse* table = parse(std::string("id,name\r\n1,ok\r\n2,cut\0off\r\n", 26));
    ASSERT_NE(table, nullptr);
    // Read as a C text the cell ends at the NUL: that is what the log line is about.
    EXPECT_STREQ(table->getDatas(2, "name"), "cut");
    EXPECT_STREQ(table->getDatas(1, "name"), "ok");
    // One report in all: the clean row 1 must not be logged.
    ASSERT_EQ(log.count("NUL"), 1);
    EXPECT_TRUE(log.contains("CSVParse: " + _dir.file("table.csv") + " row 2 column 1 holds a NUL byte"));
}

// An empty file gives no table, unlike a file of line ends only, which gives a table with zero
// rows. Callers have to check for null before using the result.
TEST_F(CSVParseTest, UnreadableFilesGiveNoTable)
{
    EXPECT_EQ(CSVParse::create(_dir.file("missing.csv"), false), nullptr);
    EXPECT_EQ(CSVParse::create(_dir.path(), false), nullptr) << "a folder";
    EXPECT_EQ(parse("", "empty.csv"), nullptr);
}

TEST_F(CSVParseTest, FindsRelativeNamesThroughTheSearchPaths)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The root and search paths are held by a shared instance, so the old values are kept here to
    // be put back at the end.
    std::string savedRoot = files->getAssetRoot();
    std::vector<std::string> savedPaths = files->getSearchPaths();
    std::filesystem::create_directories(_dir.file("res-normal-en/configs"));
    std::filesystem::create_directories(_dir.file("res-normal/configs"));
    writeFile(_dir.file("res-normal-en/configs/t.csv"), "id\r\nen\r\n");
    writeFile(_dir.file("res-normal/configs/t.csv"), "id\r\ncommon\r\n");
    files->setAssetRoot(_dir.path());
    // Both folders hold configs/t.csv, and the one listed first wins, so the cell reads "en" and
    // not "common".
    files->setSearchPaths({"res-normal-en", "res-normal"});

    CSVParse* table = CSVParse::create("configs/t.csv", false);
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->getDatas(1, "id"), "en");

    files->setAssetRoot(savedRoot);
    files->setSearchPaths(savedPaths);
}

TEST_F(CSVParseTest, ReadsAScrambledFileThroughTheScramble)
{
    const std::string plain = "id,name\r\n1,\"a,b\"\r\n";
    writeFile(_dir.file("plain.csv"), plain);
    // The encrypted bytes go back to disk unchanged, so that create, called with true, has to undo
    // them while loading. The quoted comma shows that the ordinary field rules apply to the
    // restored text.
    std::vector<uint8_t> scrambled = SecretUtility::encryptFile(_dir.file("plain.csv"));
    writeFile(_dir.file("scrambled.csv"), std::string(scrambled.begin(), scrambled.end()));

    CSVParse* table = CSVParse::create(_dir.file("scrambled.csv"), true);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getRows(), 2u);
    EXPECT_STREQ(table->getDatas(1, "name"), "a,b");
}

TEST_F(CSVParseTest, IsAutoreleasedSoTheCallerNeedNotFreeIt)
{
    CSVParse* table = parse("id\r\n1\r\n");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(table));
    // The one reference is the pool's, so a caller that wants the table to survive a drain must
    // take a reference of its own.
    EXPECT_EQ(table->getReferenceCount(), 1u);
}

} // namespace
