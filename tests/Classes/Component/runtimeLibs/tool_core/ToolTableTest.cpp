/*
 * Checks how CSV tables turn into tools, from reading single cells up to filling a paged shelf. A
 * test builds rows, has table() write them to a file and passes the returned name to a ToolTable
 * reader, then looks at the tools that come out. Makeup tables go through loadTools; nail tables
 * go through loadToolList, which just returns the tools, or loadToolShelf, which also shelves and
 * registers them. Row order matters for the shelves, since a tool's page and place depend on the
 * rows read before it.
 */
#include "Component/runtimeLibs/tool_core/ToolTable.h"

#include <gtest/gtest.h>

#include "Classes/Component/runtimeLibs/tool_core/ToolTestSupport.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"

using engine::Vec2;
using Row = std::vector<std::string>;
using tool_test::journalWith;

namespace {

// The makeup columns: the named ones up to index 19, brushPath at 20 (so also a key), then keys.
const Row kMakeUpHeader = {"tag",
                           "toolIconFle",
                           "defaultImg",
                           "selectImg",
                           "useImg",
                           "page",
                           "defaultEffect",
                           "beforeEffect",
                           "usingEffect",
                           "afterEffect",
                           "clickEffect",
                           "logic",
                           "particle",
                           "boneName",
                           "soundLoop",
                           "soundClick",
                           "dragPoint",
                           "responsePoint",
                           "actionPoint",
                           "targetPath",
                           "brushPath",
                           "sort",
                           "",
                           "late"};

class ToolTables : public tool_test::ToolTest {
protected:
    // Writes the table (CR LF rows; cells with a comma quoted) and answers its name on the search path.
    std::string table(const std::string& name, const Row& header, const std::vector<Row>& rows)
    {
        // A point such as {0.5,0.9} holds a comma, so without quotes it would split into two cells
        // and shift the columns after it. Quote marks inside a cell are not escaped, so test cells
        // must not contain them.
        auto line = [](const Row& cells) {
            std::string text;
            for (size_t i = 0; i < cells.size(); ++i) {
                if (i) text += ",";
                text += cells[i].find(',') != std::string::npos ? "\"" + cells[i] + "\"" : cells[i];
            }
            return text + "\r\n";
        };
        std::string text = line(header);
        for (const Row& row : rows) text += line(row);
        // The file goes into the tables directory, which has to exist before the write.
        engine::FileUtils::getInstance()->createDirectory(_files.file("tables"));
        engine::FileUtils::getInstance()->writeStringToFile(text, _files.file("tables/" + name));
        return "tables/" + name;
    }
    // A makeup row: tag, normal picture, page, using effect, the three points and the sort cell.
    Row makeUpRow(const std::string& tag, const std::string& normal, const std::string& page,
                  const std::string& usingEffect, const std::string& response = "{0.5,0.5}",
                  const std::string& sort = "")
    {
        // The cells follow kMakeUpHeader one for one, 24 in all, so a column added there needs a
        // cell here at the same index. The last cell stands under "late", behind the empty header
        // cell, and must not turn up in a tool's configuration.
        return {tag,
                "icon/" + tag + ".png",
                normal,
                picture("select"),
                picture("use"),
                page,
                "RecDefault",
                "RecBefore",
                usingEffect,
                "RecAfter",
                "RecClick",
                "RecLogic",
                "",
                tag + "_1",
                "sounds/loop.mp3",
                "sounds/click.mp3",
                "{0.5,0.9}",
                response,
                "{1,0}",
                "target/" + tag,
                "brush/" + tag,
                sort,
                "",
                "no"};
    }

    // A plain node is enough as the model, because the tests just compare the pointer that arrives
    // in a tool's bean.
    engine::Ref* model = engine::Node::create();
    // Tags in the order the readers' callback hands over the tools; a row that yields no tool
    // leaves no entry.
    std::vector<std::string> added;
    std::vector<int> pages;
};

TEST_F(ToolTables, PointTextIsBracedCommaSeparatedNumbers)
{
    struct Case {
        const char* text;
        Vec2 point;
    };
    // A space after the comma, a leading dot and an exponent are accepted. Text that does not fit
    // as a whole gives the zero point, not the part that could be read: {0.5} does not become
    // (0.5, 0), and the x after {1,2}x spoils both numbers. 1e99 is too large for a float and
    // fails in the same way.
    for (const Case& c :
         {Case{"{0.5,0.9}", Vec2(0.5f, 0.9f)}, Case{"{320,480}", Vec2(320, 480)}, Case{"{-3.5, 4}", Vec2(-3.5f, 4)},
          Case{"{.5,1e1}", Vec2(0.5f, 10)}, Case{"", Vec2()}, Case{"0.5,0.9", Vec2()}, Case{"{0.5,0.9", Vec2()},
          Case{"{0.5}", Vec2()}, Case{"{a,b}", Vec2()}, Case{"{1,2}x", Vec2()}, Case{"{1e99,2}", Vec2()}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToolTable::readPoint(c.text), c.point);
    }
}

TEST_F(ToolTables, ConfigurationKeysStartAtTheTwentyFirstHeaderCell)
{
    // Twenty names fill indexes 0 to 19, so the first cell of a case lands on index 20, where the
    // keys begin.
    Row named(20, "x");
    struct Case {
        Row after;
        std::vector<std::string> keys;
    };
    // The first empty cell ends the list, even if names follow it: a, empty, b gives just a, and
    // an empty cell at index 20 gives no keys. The tables have no rows, so the keys come from the
    // header alone.
    for (const Case& c :
         {Case{{"sort"}, {"sort"}}, Case{{"", "sort", "more"}, {}}, Case{{"a", "", "b"}, {"a"}}, Case{{}, {}}}) {
        Row header = named;
        header.insert(header.end(), c.after.begin(), c.after.end());
        CSVParse* parsed = CSVParse::create(table("keys.csv", header, {}), false);
        ASSERT_NE(parsed, nullptr);
        EXPECT_EQ(ToolTable::readConfigKeys(parsed), c.keys);
    }
}

TEST_F(ToolTables, TheMakeUpReaderShelvesConfiguresAndRegistersEveryRow)
{
    // The row "bad" has no normal picture, so no tool can be made from it. It stands second to
    // show that the rows after it are still read.
    const std::string path = table(
        "makeup.csv", kMakeUpHeader,
        {makeUpRow("lip", picture("normal"), "1", "Using_3", "", "7"), makeUpRow("bad", "", "1", "Using_3"),
         makeUpRow("brow", picture("normal"), "1", "Using_3"), makeUpRow("eye", picture("normal"), "3", "Using_4"),
         makeUpRow("blush", picture("normal"), "", "Using_4")});
    ToolPageControl* shelf = ToolTable::loadTools(
        path, 250, 10, model, [this](int page) { pages.push_back(page); },
        [this](Tool* tool) { added.push_back(tool->getToolTag()); });
    ASSERT_NE(shelf, nullptr);
    // This one message comes from "bad", which is also missing from the tags, the default effects
    // and the manager's tools below.
    EXPECT_EQ(_log.count("normal image shold not be nullptr!"), 1);
    EXPECT_EQ(added, (std::vector<std::string>{"lip", "brow", "eye", "blush"}));
    EXPECT_EQ(journalWith("RecDefault").size(), 4u);
    EXPECT_EQ(manager()->getTools().size(), 4u);

    // Pages 1, 1, 3 and none: the third opens the second page, the empty one goes on the first.
    EXPECT_EQ(shelf->getPageCount(), 2);
    // The index is (page, place on the page), both counted from 1. Blush is third on page 1
    // although eye was read before it, because eye went to the other page.
    EXPECT_EQ(shelf->getPageIndexByTool(shelf->getTool("brow")), Vec2(1, 2));
    EXPECT_EQ(shelf->getPageIndexByTool(shelf->getTool("eye")), Vec2(2, 1));
    EXPECT_EQ(shelf->getPageIndexByTool(shelf->getTool("blush")), Vec2(1, 3));
    // The 250 and 10 passed to loadTools come back as the shelf's height and the tools' y.
    EXPECT_FLOAT_EQ(shelf->getTool("lip")->getPositionY(), 10.0f);
    EXPECT_FLOAT_EQ(shelf->getContentSize().height, 250.0f);

    Tool* lip = shelf->getTool("lip");
    EXPECT_EQ(lip->getToolIconFile(), "icon/lip.png");
    EXPECT_EQ(lip->getDragPoint(), Vec2(0.5f, 0.9f));
    // The empty cell is read as the zero point and replaces the (0.5, 0.5) a new tool starts with.
    EXPECT_EQ(lip->getResponsePoint(), Vec2(0, 0));
    EXPECT_EQ(lip->getActionPoint(), Vec2(1, 0));
    // Using states are numbers shared by name: lip and brow both name Using_3 and get the same
    // one, eye names Using_4 and gets another. The number is also the index into the manager's
    // list of names, as is the logic code in its own list.
    EXPECT_EQ(lip->getUsingState(), shelf->getTool("brow")->getUsingState());
    EXPECT_NE(lip->getUsingState(), shelf->getTool("eye")->getUsingState());
    EXPECT_EQ(manager()->getUsingNames()[static_cast<size_t>(lip->getUsingState())], "Using_3");
    EXPECT_EQ(manager()->getLogicNames()[static_cast<size_t>(lip->getLogicCode())], "RecLogic");
    EXPECT_EQ(lip->getConfigMap(), (std::map<std::string, std::string>{{"brushPath", "brush/lip"}, {"sort", "7"}}));
    // An empty cell is still stored under its key, so isContainConfigData tells a blank value from
    // a column that is not there, while getConfigData gives "" for both.
    EXPECT_TRUE(shelf->getTool("brow")->isContainConfigData("sort"));
    EXPECT_EQ(shelf->getTool("brow")->getConfigData("sort"), "");

    const ToolBean* bean = lip->getToolBean();
    EXPECT_EQ(bean->model, model);
    EXPECT_EQ(bean->boneName, "lip_1");
    EXPECT_EQ(bean->brushPath, "brush/lip");
    EXPECT_EQ(bean->targetPath, "target/lip");
    EXPECT_EQ(bean->soundLoop, "sounds/loop.mp3");
    EXPECT_EQ(bean->soundClick, "sounds/click.mp3");
    ASSERT_NE(lip->getLogic(), nullptr);
    // The comparison is of pointers: the logic works on the tool's own bean, not on a copy with
    // equal fields.
    EXPECT_EQ(lip->getLogic()->getData(), bean);
}

TEST_F(ToolTables, TheIconColumnCanBeLeftOut)
{
    const std::string path = table("spa.csv", kMakeUpHeader, {makeUpRow("foam", picture("normal"), "1", "Using_3")});
    // The final false switches the icon column off. The table does hold icon/foam.png, so the
    // empty result comes from the flag and not from a blank cell. Both callbacks may be null.
    ToolPageControl* shelf = ToolTable::loadTools(path, 250, 10, model, nullptr, nullptr, false);
    EXPECT_EQ(shelf->getTool("foam")->getToolIconFile(), "");
}

TEST_F(ToolTables, MissingTablesAndColumnsReadAsEmpty)
{
    // A missing file gives a shelf without pages, not null, so a caller can use the result without
    // a check of its own.
    ToolPageControl* shelf = ToolTable::loadTools("tables/missing.csv", 250, 10, model, nullptr, nullptr);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->getPageCount(), 0);
    EXPECT_TRUE(ToolTable::loadToolList("tables/missing.csv", model).empty());

    // With defaultImg as the one column, the other values fall back: the tag to "tag", the
    // response point to zero and the page to the first one, where the tool is then found.
    const std::string path = table("bare.csv", {"defaultImg"}, {{picture("normal")}});
    shelf = ToolTable::loadTools(path, 250, 10, model, nullptr, nullptr);
    Tool* tool = shelf->getTool(1, 1);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->getToolTag(), "tag");
    EXPECT_EQ(tool->getResponsePoint(), Vec2(0, 0));
    // The empty effect name is looked up like any other, and the tool has no logic.
    EXPECT_TRUE(_log.contains("没有找到名为的效果"));
    EXPECT_EQ(tool->getLogic(), nullptr);
    EXPECT_EQ(manager()->getTools().size(), 1u);
}

// The nail tables: two more columns, the tool's place on the screen and where it moves to.
class NailToolTables : public ToolTables {
protected:
    void SetUp() override
    {
        ToolTables::SetUp();
        if (IsSkipped()) return;
        // LFVec2 depends on this global, and the placement test below expects the doubling it
        // gives for type 1.
        _savedResolution = lumoFramework::RESOLUTION_TYPE;
        lumoFramework::RESOLUTION_TYPE = 1;
    }
    void TearDown() override
    {
        // The global outlives the fixture, so it is put back, or later tests would run with type
        // 1.
        lumoFramework::RESOLUTION_TYPE = _savedResolution;
        ToolTables::TearDown();
    }
    std::string nailTable(const std::vector<std::pair<std::string, std::string>>& tagsAndPages)
    {
        std::vector<Row> rows;
        for (const auto& [tag, page] : tagsAndPages) {
            rows.push_back({tag, picture("normal"), page, "RecDefault", "none", "RecUsing", "RecAfter", "RecClick",
                            "RecLogic", "{100,200}", "{320,480}", "nail_" + tag});
        }
        // Columns are found by their names, so toolTartetPosition has to keep this spelling for
        // the target to be read. With 12 columns the header ends before index 20, so these tools
        // get no configuration keys.
        return table("nail.csv",
                     {"tag", "defaultImg", "page", "defaultEffect", "beforeEffect", "usingEffect", "afterEffect",
                      "clickEffect", "logic", "toolPosition", "toolTartetPosition", "boneName"},
                     rows);
    }
    int _savedResolution = 0;
};

TEST_F(NailToolTables, TheListReaderPlacesButNeitherShelvesNorRegisters)
{
    std::vector<Tool*> tools = ToolTable::loadToolList(nailTable({{"file", "2"}, {"clip", ""}}), model);
    ASSERT_EQ(tools.size(), 2u);
    Tool* file = tools[0];
    // The place on the screen goes through LFVec2, which turns (100, 200) into (200, 400) here.
    // The target below is kept as written in the table.
    EXPECT_EQ(file->getPosition(), lumoFramework::LFVec2(Vec2(100, 200), false, false));
    EXPECT_EQ(file->getPosition(), Vec2(200, 400));
    EXPECT_EQ(file->getPositionAfterAnimation(), Vec2(320, 480));
    // The list reader keeps the page number as it stands, without taking one off, and a blank cell
    // gives 0.
    EXPECT_EQ(file->getToolPageIndex(), 2);
    EXPECT_EQ(tools[1]->getToolPageIndex(), 0);
    EXPECT_EQ(file->getToolBean()->boneName, "nail_file");
    EXPECT_EQ(file->getToolBean()->model, model);
    EXPECT_EQ(file->getParent(), nullptr);
    // The table names RecLogic and RecDefault, but the list reader leaves both alone: no logic is
    // made and no default effect is run.
    EXPECT_EQ(file->getLogic(), nullptr);
    EXPECT_TRUE(manager()->getTools().empty());
    EXPECT_TRUE(journalWith("RecDefault").empty());
}

TEST_F(NailToolTables, TheShelfReaderPutsEachToolOnItsPageMinusOne)
{
    ToolPageControl* shelf =
        ToolTable::loadToolShelf(nailTable({{"a", "1"}, {"b", "2"}, {"c", "5"}, {"d", "2"}}), 250, 10, model, nullptr,
                                 [this](Tool* tool) { added.push_back(tool->getToolTag()); });
    ASSERT_NE(shelf, nullptr);
    // Pages 1, 2, 5 and 2 become indexes 0, 1, 4 and 1. Index 4 lies past the two pages open by
    // then, so c opens the third page instead of leaving gaps, and d goes back to page 2 as its
    // second tool.
    EXPECT_EQ(shelf->getPageCount(), 3);
    EXPECT_EQ(shelf->getPageIndexByTool(shelf->getTool("b")), Vec2(2, 1));
    EXPECT_EQ(shelf->getPageIndexByTool(shelf->getTool("c")), Vec2(3, 1));
    EXPECT_EQ(shelf->getPageIndexByTool(shelf->getTool("d")), Vec2(2, 2));
    EXPECT_EQ(added, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(manager()->getTools().size(), 4u);
    EXPECT_EQ(journalWith("RecDefault").size(), 4u);
}

TEST_F(NailToolTables, PagesAreReadAsTheirLeadingWholeNumber)
{
    struct Case {
        const char* text;
        int page;
    };
    // Leading space is skipped and text after the digits is ignored; without digits the page is 0.
    // Numbers too large for an int are held at 2147483647 on either side of zero, so the lowest
    // result is one above the smallest int.
    for (const Case& c : {Case{"2", 2}, Case{"3abc", 3}, Case{"", 0}, Case{"x", 0}, Case{" 4", 4}, Case{"-1", -1},
                          Case{"99999999999999", 2147483647}, Case{"-99999999999999", -2147483647}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToolTable::readPage(c.text), c.page);
    }
}

} // namespace
