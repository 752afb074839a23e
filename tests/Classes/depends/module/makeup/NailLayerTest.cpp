// The nail salon's base: the build hooks' order, the nail tool table read as a list (placed, not
// registered) and as a paged shelf (registered, told to the salon), page turns closing the grid, and the
// icons of a category cached and handed to the grid's adapter.
#include "depends/module/makeup/NailLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/LumoExpanded/UQCAdapter.h"
#include "LumoFramework/ScreenGlobals.h"
#include "platform/android/JavaTestSupport.h"
#include "support/PictureFixtures.h"

namespace {

using engine::Vec2;

// Drives a NailLayer subclass on a test stage and checks what its table loaders, page turns and
// icon cache leave behind. TestSalon overrides the layer's hooks to write down their calls, and
// its small accessors expose the members the assertions read. The fixture puts pictures and a CSV
// tool table in the test's own folder, makes that folder the asset root, then builds the salon and
// registers its content layer with the ToolManager singleton. Tests call the salon directly and
// compare the records, the returned tools and the manager's list. The asset root and the manager
// outlive a test, so TearDown puts back the one and releases the other.
class TestSalon : public NailLayer {
public:
    static TestSalon* create() { return engine::createWith(new TestSalon(), &TestSalon::initWithNoFile); }

    void initModel() override
    {
        calls.push_back("initModel");
        // A bare node is enough, because the tests only compare its address with the model stored
        // in a tool's bean.
        m_pModel = engine::Node::create();
        addToContentLayer(m_pModel, 0);
    }
    // The text depends on m_pModel, so the record shows not just that the hook ran but whether the
    // model already existed at that moment.
    void replaceModel() override { calls.push_back(m_pModel ? "replaceModel" : "replaceModel without model"); }
    void showGrid() override { calls.push_back("showGrid"); }
    void hideGrid() override { calls.push_back("hideGrid"); }
    void toolAdded(Tool* tool) override { added.push_back(tool); }

    // Kept apart from the build so a test can first ask for icons while m_pAdapter is still unset.
    // The grid comes before the adapter because the adapter is created on it.
    void makeAdapter()
    {
        m_pGridView = GridView::create(engine::Size(40, 100));
        addToUILayer(m_pGridView, 0);
        m_pAdapter = UQCAdapter::createWithFiles(m_pGridView, "pics/mark.png");
    }
    void setCurTool(Tool* tool) { m_pCurTool = tool; }
    Tool* getCurTool() const { return m_pCurTool; }
    engine::Node* getModel() const { return m_pModel; }
    IAPAdapter* getAdapter() const { return m_pAdapter; }

    std::vector<std::string> calls;
    // Bare pointers in the order the hook received them. Nothing is retained here, so read them
    // only while the tools are alive.
    std::vector<Tool*> added;
};

class NailLayerTest : public screens_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip in the base SetUp returns from that function only. Without this check the lines
        // below would run without a stage.
        if (IsSkipped()) return;
        auto* files = engine::FileUtils::getInstance();
        for (const char* folder : {"pics", "configs", "res-normal/content/Nail/sticker/icon"})
            files->createDirectory(_files.file(folder));
        for (const char* picture : {"pics/tool.png", "pics/mark.png", "res-normal/content/Nail/sticker/icon/1.png",
                                    "res-normal/content/Nail/sticker/icon/2.png"}) {
            ASSERT_TRUE(testing_support::writePicture(_files.file(picture), 12, 12,
                                                      [](int, int) { return engine::Color4B(255, 255, 255, 255); }));
        }
        // Counted with the others, but no picture.
        files->writeStringToFile("not a picture", _files.file("res-normal/content/Nail/sticker/icon/3.png"));
        // Icon folders are counted in the asset folder.
        _savedAssetRoot = files->getAssetRoot();
        files->setAssetRoot(_files.path());
        // A manager left by an earlier test could still hold tools, and the tests count on exact
        // numbers: none after a list load, five after the shelf load.
        ToolManager::releaseManager();
        salon = TestSalon::create();
        ASSERT_NE(salon, nullptr);
        scene()->addChild(salon);
        ToolManager::getInstance()->registerManager(salon->getContentLayer(), 49);
        step();
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            // Released before the base class takes the stage down, because the manager was handed
            // the salon's content layer.
            ToolManager::releaseManager();
            engine::FileUtils::getInstance()->setAssetRoot(_savedAssetRoot);
        }
        ScreenTest::TearDown();
    }

    // Fields are text because they go into the CSV as written. An empty page is read back as index
    // 0 and an empty position as (0, 0).
    struct Row {
        std::string tag, page, position, target;
    };
    // A nail table: the makeup columns without an icon, then the two places of a tool.
    std::string table(const std::vector<Row>& rows)
    {
        std::string csv =
            "tag,defaultImg,selectImg,useImg,page,defaultEffect,beforeEffect,usingEffect,afterEffect,"
            "clickEffect,logic,particle,boneName,soundLoop,soundClick,dragPoint,responsePoint,"
            "actionPoint,targetPath,brushPath,toolPosition,toolTartetPosition\r\n";
        for (const Row& r : rows) {
            // The values must follow the header's 22 columns one for one: "finger" lands on
            // boneName and "sticker" on targetPath. Points are quoted because they contain a
            // comma; a bare {100,200} would split in two and push the later columns along.
            csv += r.tag + ",pics/tool.png,pics/tool.png,pics/tool.png," + r.page +
                   ",none,none,none,none,none,none,,finger,,,\"{0.5,0.5}\",\"{0.5,0.5}\",,sticker,pics/tool.png,\"" +
                   r.position + "\",\"{320,300}\"\r\n";
        }
        // Each call overwrites the same file, so a test has one table at a time and must load it
        // before writing another.
        engine::FileUtils::getInstance()->writeStringToFile(csv, _files.file("configs/nail.csv"));
        return "configs/nail.csv";
    }

    TestSalon* salon = nullptr;
    std::string _savedAssetRoot;
};

TEST_F(NailLayerTest, TheHandIsMadeThenDressedWhenTheLayerIsBuilt)
{
    EXPECT_EQ(salon->calls, (std::vector<std::string>{"initModel", "replaceModel"}));
    EXPECT_NE(salon->getContentLayer(), nullptr);
    EXPECT_TRUE(salon->onBackKeyDown());
    EXPECT_EQ(salon->getNailRootPath(), "res-normal/content/Nail");
    EXPECT_EQ(salon->getIconPath("sticker"), "res-normal/content/Nail/sticker/icon");
}

TEST_F(NailLayerTest, TheCareListIsPlacedButNotRegistered)
{
    std::vector<Tool*> tools = salon->loadTools(table({{"remover", "1", "{100,200}", ""}, {"clipper", "", "", ""}}));
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0]->getToolTag(), "remover");
    // The first place is expected after LFVec2's conversion, while the second one below is
    // compared with the raw numbers of the table.
    EXPECT_EQ(tools[0]->getPosition(), lumoFramework::LFVec2(Vec2(100, 200), false, false));
    EXPECT_EQ(tools[0]->getPositionAfterAnimation(), Vec2(320, 300)) << "as written";
    EXPECT_EQ(tools[0]->getToolPageIndex(), 1);
    EXPECT_EQ(tools[0]->getToolBean()->model, salon->getModel());
    EXPECT_EQ(tools[0]->getToolBean()->boneName, "finger");
    EXPECT_EQ(tools[0]->getToolBean()->targetPath, "sticker");
    EXPECT_EQ(tools[1]->getPosition(), Vec2::ZERO) << "no place reads as (0, 0)";
    EXPECT_EQ(tools[1]->getToolPageIndex(), 0);
    // This overload hands the tools back and nothing more: the manager stays empty and toolAdded
    // is not called.
    EXPECT_TRUE(ToolManager::getInstance()->getTools().empty());
    EXPECT_TRUE(salon->added.empty());

    EXPECT_TRUE(salon->loadTools("configs/missing.csv").empty());
}

TEST_F(NailLayerTest, TheShelfOpensOneNewPageForAPagePastTheLast)
{
    // The two extra arguments pick the overload that builds pages. Rows a, b and c open pages 1, 2
    // and 3; d asks for 5 when three exist and gets page 4; e returns to page 1 as its second
    // tool. Page and place both count from 1 in getTool.
    ToolPageControl* shelf = salon->loadTools(
        table({{"a", "1", "", ""}, {"b", "2", "", ""}, {"c", "3", "", ""}, {"d", "5", "", ""}, {"e", "1", "", ""}}),
        250, 10);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->getPageCount(), 4);
    EXPECT_EQ(shelf->getTool(3, 1)->getToolTag(), "c");
    EXPECT_EQ(shelf->getTool(4, 1)->getToolTag(), "d") << "page 5 opens the next page, 4";
    EXPECT_EQ(shelf->getTool(1, 2)->getToolTag(), "e");
    EXPECT_EQ(ToolManager::getInstance()->getTools().size(), 5u);
    ASSERT_EQ(salon->added.size(), 5u);
    // The hook is told of tools in row order, so index 3 is the fourth row.
    EXPECT_EQ(salon->added[3]->getToolTag(), "d");

    // A missing table still gives a shelf, only without pages, where the list overload gives an
    // empty vector.
    ToolPageControl* empty = salon->loadTools("configs/missing.csv", 250, 10);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getPageCount(), 0);
}

TEST_F(NailLayerTest, APageTurnClosesTheGridWhicheverPage)
{
    std::vector<Tool*> tools = salon->loadTools(table({{"a", "1", "", ""}}));
    // The table has one tool on page 1, so the values cover a page in use, one past it and one
    // below the first. The outcome must be the same for each.
    for (long page : {1L, 3L, 0L}) {
        salon->setCurTool(tools[0]);
        // The build has already recorded initModel and replaceModel, and each round adds a
        // hideGrid. Clearing lets the check demand exactly one call per turn.
        salon->calls.clear();
        salon->pageChange(page);
        EXPECT_EQ(salon->getCurTool(), nullptr) << page;
        EXPECT_EQ(salon->calls, std::vector<std::string>{"hideGrid"}) << page;
    }
}

TEST_F(NailLayerTest, ACategorysIconsAreReadOnceAndGoToTheAdapter)
{
    {
        testing_support::LogCapture log;
        // The failed assertion is logged and does not stop the call. The category is cached all
        // the same, as the isIconLoaded check after this block shows.
        salon->changeGridData("sticker");
        EXPECT_EQ(log.count("Assert failed: 数据适配器Apdapter未初始化"), 1) << "no adapter yet";
    }
    EXPECT_TRUE(salon->isIconLoaded("sticker"));
    engine::Vector<engine::Node*> icons = salon->getIconData("sticker");
    EXPECT_EQ(icons.size(), 2u) << "the picture that does not load is left out";
    // The same node address in both lists shows that the map holds the very icons returned, not a
    // second set.
    EXPECT_EQ(salon->getIconDataInMap("sticker").at(0), icons.at(0)) << "cached, not read again";

    salon->makeAdapter();
    salon->changeGridData("");
    EXPECT_EQ(salon->getAdapter()->getType(), "");
    salon->changeGridData("sticker");
    EXPECT_EQ(salon->getAdapter()->getType(), "sticker");
    EXPECT_EQ(salon->getAdapter()->getChooseIndex(), 1) << "a category seen first starts on its first item";
    EXPECT_FALSE(salon->isIconLoaded("decorate"));
    // The map lookup answers with an empty list for a category that was not loaded.
    EXPECT_TRUE(salon->getIconDataInMap("decorate").empty());
}

} // namespace
