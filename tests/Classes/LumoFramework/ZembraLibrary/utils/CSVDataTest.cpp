/*
 * Checks how a CSVData record takes one row of a CSVParse table into a map from header name to
 * cell text, and how that map is then read and changed. Tests with a table write its bytes to a
 * temporary file, parse it, and build a Record from the table and a row number, row 0 being the
 * header. The tables are autoreleased and stay usable until TearDown drains the pool.
 */
#include "LumoFramework/ZembraLibrary/utils/CSVData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "engine/base/AutoreleasePool.h"
#include "support/TempDir.h"

using testing_support::TempDir;
using RowMap = std::map<std::string, std::string>;

namespace {

// A record class as the game's tables derive them: identified by its "id" cell.
class Record : public CSVData {
public:
    Record(CSVParse* table, int row) : CSVData(table, row) {}
    std::string getKey() override { return getData("id"); }
};

class CSVDataTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }

    CSVParse* parse(const std::string& bytes)
    {
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // create reads them. Binary mode keeps "\r\n" as written.
        std::ofstream(_dir.file("t.csv"), std::ios::binary) << bytes;
        return CSVParse::create(_dir.file("t.csv"), false);
    }

    TempDir _dir;
};

struct RecordCase {
    const char* name;
    std::string bytes;
    int row;
    RowMap expected;
};

class CSVDataRecords : public CSVDataTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(CSVDataRecords, StoresTheRowUnderItsHeaderNames)
{
    const RecordCase& c = GetParam();
    CSVParse* table = parse(c.bytes);
    ASSERT_NE(table, nullptr);
    Record record(table, c.row);
    // Compares whole maps, so an unexpected extra key fails as well as a wrong value.
    EXPECT_EQ(record.getCSVRowData(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CSVDataRecords,
    ::testing::Values(
        RecordCase{
            "WholeRow", "id,name,icon\r\n3,pink,p.png\r\n", 1, {{"id", "3"}, {"name", "pink"}, {"icon", "p.png"}}},
        RecordCase{"ShortRowGivesEmptyCells", "id,name,icon\r\n3\r\n", 1, {{"id", "3"}, {"name", ""}, {"icon", ""}}},
        RecordCase{"MissingRowGivesEmptyCells", "id,name\r\n3,a\r\n", 9, {{"id", ""}, {"name", ""}}},
        // A name given twice takes the value of its first column.
        RecordCase{
            "DuplicateNameTakesFirstColumn", "id,name,name\r\n3,first,second\r\n", 1, {{"id", "3"}, {"name", "first"}}},
        // Reading stops at the first empty header cell.
        RecordCase{"StopsAtEmptyHeaderCell", "id,name,,icon\r\n3,a,b,c\r\n", 1, {{"id", "3"}, {"name", "a"}}}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

TEST_F(CSVDataTest, LooksUpInsertsAndReplacesValues)
{
    CSVParse* table = parse("id,name\r\n3,pink\r\n");
    ASSERT_NE(table, nullptr);
    Record record(table, 1);
    EXPECT_EQ(record.getKey(), "3");
    EXPECT_EQ(record.getTypeRow(), 0);
    EXPECT_EQ(record.getStartCols(), 0);
    EXPECT_TRUE(record.isContainData("name"));
    EXPECT_FALSE(record.isContainData("icon"));
    // A missing name reads as "", just like an empty cell; only isContainData tells the two apart.
    EXPECT_EQ(record.getData("icon"), "");

    // insertData overwrites an existing name and adds a new one.
    record.insertData("name", "blue");
    record.insertData("icon", "b.png");
    EXPECT_EQ(record.getData("name"), "blue");
    EXPECT_EQ(record.getData("icon"), "b.png");

    // Replaces the whole map instead of merging into it, so "id" is gone afterwards.
    record.setCSVRowData({{"only", "1"}});
    EXPECT_EQ(record.getCSVRowData(), (RowMap{{"only", "1"}}));
    EXPECT_FALSE(record.isContainData("id"));
}

TEST_F(CSVDataTest, ANullTableGivesAnEmptyRecord)
{
    Record record(nullptr, 1);
    EXPECT_TRUE(record.getCSVRowData().empty());
}

} // namespace
