// The armature studios' base: the order of the build hooks, the tool table read into a paged shelf,
// the item grid opened and closed by tool use, taps and page turns, a grid pick going to the tool's
// logic or to the model's numbered bones, and the bone reskinning rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "Component/runtimeLibs/tool_effect/PictureIndexLogics.h"
#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/LumoExpanded/UQCAdapter.h"
#include "depends/module/makeup/MakeUpLayer.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/scene/Sprite.h"
#include "support/ArmatureFixtures.h"
#include "support/LogCapture.h"
#include "support/PictureFixtures.h"

namespace {

using engine::Color4B;

using testing_support::solid;

// A studio over a small armature: bones lip_1, lip_2, hair_1, hair_2, each showing an 8 x 8 skin.
class TestStudio : public MakeUpLayer {
public:
    static TestStudio* create() { return engine::createWith(new TestStudio(), &TestStudio::initWithNoFile); }

    std::vector<std::string> calls;
    // Running totals of showGrid and hideGrid calls. They are not reset, so a test compares them
    // with the count since the studio was made.
    int shown = 0;
    int hidden = 0;

    void initModel() override
    {
        calls.push_back("initModel");
        engine::Texture2D* texture = engine::Sprite::create("pics/skin.png")->getTexture();
        // Two bones in each of two categories: a category and a part number joined by an
        // underscore name the bone, so "lip" part 2 is lip_2.
        m_pModel = testing_support::skinnedArmature(
            "studio", texture, engine::Rect(0, 0, 8, 8),
            {{"lip_1", 40, 60}, {"lip_2", 60, 60}, {"hair_1", 80, 60}, {"hair_2", 100, 60}});
        addToContentLayer(m_pModel, 0);
    }
    // The text differs when the model is null, so the order test also proves that initModel had
    // set it by then.
    void replaceModel() override { calls.push_back(m_pModel ? "replaceModel" : "replaceModel without model"); }
    void initSaveBoneNames(std::vector<std::string>* names) override
    {
        calls.push_back("initSaveBoneNames");
        // The name pushed here is what getSaveBoneNames returns later.
        names->push_back("lip_1");
    }
    void initGridAndAdapter() override
    {
        calls.push_back("initGridAndAdapter");
        m_pGridView = GridView::create(engine::Size(40, 100));
        addToUILayer(m_pGridView, 0);
        m_pAdapter = UQCAdapter::createWithFiles(m_pGridView, "pics/mark.png");
        // No node takes the adapter as a child here, so the studio keeps it with a reference of
        // its own.
        m_pAdapter->retain();
    }
    // Only counts. The tests check when the base decides to open or close the grid, not how that
    // looks.
    void showGrid() override { ++shown; }
    void hideGrid() override { ++hidden; }
};

// Builds a fresh studio and a fresh ToolManager for each test. The manager is a singleton, so its
// tools and callbacks would otherwise carry over from one test to the next.
class MakeUpLayerTest : public screens_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) return;
        auto* files = engine::FileUtils::getInstance();
        for (const char* folder :
             {"pics", "configs", "res-normal/content/makeup/lip", "res-normal/content/makeup/hair"})
            files->createDirectory(_files.file(folder));
        write("pics/skin.png", 8, 8, solid(Color4B(0, 200, 0, 255)));
        write("pics/tool.png", 20, 20, solid(Color4B(255, 255, 255, 255)));
        write("pics/mark.png", 10, 10, solid(Color4B(255, 0, 0, 255)));
        write("pics/brush.png", 4, 4, solid(Color4B(255, 255, 255, 255)));
        // Dropped before the studio is built: leftover tools would spoil the test that expects
        // exactly five after loading five rows.
        ToolManager::releaseManager();
        _studio = TestStudio::create();
        ASSERT_NE(_studio, nullptr);
        scene()->addChild(_studio);
        // Comes after the studio's creation because it needs the content layer, which the studio
        // builds during init.
        ToolManager::getInstance()->registerManager(_studio->getContentLayer(), 49);
        step();
    }
    void TearDown() override
    {
        // Releases the manager while the studio is still in the scene. A skipped SetUp returned
        // before touching the manager, so there is nothing to release.
        if (!IsSkipped()) ToolManager::releaseManager();
        ScreenTest::TearDown();
    }

    void write(const std::string& relative, int width, int height, const testing_support::PixelFunction& pixel)
    {
        ASSERT_TRUE(testing_support::writePicture(_files.file(relative), width, height, pixel)) << relative;
    }

    // A table with the header's 21st cell onward given, and one row per (tag, page, logic, targetPath).
    struct Row {
        // All cells are pasted as they are, without quoting. A comma in extra therefore starts a
        // new cell: "x,,z" fills three columns.
        std::string tag, page, logic, target, extra;
    };
    // Writes the table to configs/tools.csv and loads it through the studio. Each call overwrites
    // the file of the one before.
    ToolPageControl* load(const std::vector<Row>& rows, const std::string& extraHeaders = "sort")
    {
        std::string csv =
            "tag,toolIconFle,defaultImg,selectImg,useImg,page,defaultEffect,beforeEffect,usingEffect,"
            "afterEffect,clickEffect,logic,particle,boneName,soundLoop,soundClick,dragPoint,"
            "responsePoint,actionPoint,targetPath," +
            extraHeaders + "\r\n";
        for (const Row& r : rows) {
            // Cells must follow the header's order, empty ones included: page is the 6th, logic
            // the 12th, targetPath the 20th and extra starts at the 21st. The points are quoted
            // because they contain a comma and would otherwise split into two cells.
            csv += r.tag + ",,pics/tool.png,pics/tool.png,pics/tool.png," + r.page + ",none,none,none,none,none," +
                   r.logic + ",,lip_1,,,\"{0.5,0.5}\",\"{0.5,0.5}\",," + r.target + "," + r.extra + "\r\n";
        }
        engine::FileUtils::getInstance()->writeStringToFile(csv, _files.file("configs/tools.csv"));
        return _studio->loadTools("configs/tools.csv", 100, 10);
    }

    TestStudio* _studio = nullptr;
};

TEST_F(MakeUpLayerTest, TheBuildHooksRunInOrderAfterTheLayerIsBuilt)
{
    // The plain "replaceModel" entry also shows that the model existed when that hook ran.
    EXPECT_EQ(_studio->calls,
              (std::vector<std::string>{"initModel", "replaceModel", "initSaveBoneNames", "initGridAndAdapter"}));
    EXPECT_EQ(_studio->getSaveBoneNames(), std::vector<std::string>{"lip_1"});
    EXPECT_NE(_studio->getContentLayer(), nullptr);
    EXPECT_TRUE(_studio->onBackKeyDown()) << "the base takes the back key";
}

TEST_F(MakeUpLayerTest, TablePagesOpenOneNewPageWhateverTheNumber)
{
    // Row a opens page 1 and b joins it. Row c asks for page 3 while only one page exists, so it
    // opens page 2. Rows d (0) and e (empty) go to page 1 as its third and fourth tools, which
    // leaves two pages in all.
    ToolPageControl* shelf = load({{"a", "1", "Logic_10", "lip", "1"},
                                   {"b", "1", "Logic_10", "", ""},
                                   {"c", "3", "Logic_10", "", ""},
                                   {"d", "0", "Logic_10", "", ""},
                                   {"e", "", "Logic_10", "", ""}});
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->getPageCount(), 2);
    struct Case {
        const char* tag;
        // x is the page and y the position on that page, both counted from 1.
        engine::Vec2 place;
    };
    for (const Case& c :
         {Case{"a", {1, 1}}, Case{"b", {1, 2}}, Case{"c", {2, 1}}, Case{"d", {1, 3}}, Case{"e", {1, 4}}}) {
        Tool* tool = shelf->getTool(c.tag);
        ASSERT_NE(tool, nullptr) << c.tag;
        EXPECT_EQ(shelf->getPageIndexByTool(tool), c.place) << c.tag;
        EXPECT_EQ(tool->getToolBean()->model, _studio->getModel()) << "the bean works on the studio's model";
    }
    EXPECT_EQ(shelf->getTool("a")->getConfigData("sort"), "1");
    EXPECT_TRUE(shelf->getTool("b")->isContainConfigData("sort")) << "an empty cell is still an entry";
    EXPECT_EQ(ToolManager::getInstance()->getTools().size(), 5u);
}

TEST_F(MakeUpLayerTest, ConfigKeysStopAtTheFirstEmptyHeader)
{
    // The extra headers are "sort", an empty one and "later", over the cells x, empty and z.
    // Reading stops at the empty header, so only sort = x is kept and "later" never becomes a key.
    ToolPageControl* shelf = load({{"a", "1", "Logic_10", "", "x,,z"}}, "sort,,later");
    Tool* tool = shelf->getTool("a");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->getConfigMap().size(), 1u);
    EXPECT_EQ(tool->getConfigData("sort"), "x");
}

TEST_F(MakeUpLayerTest, AnUnreadableTableGivesAnEmptyShelf)
{
    // A missing file still gives a shelf, just one without pages, so a caller gets an object and
    // not null.
    ToolPageControl* shelf = _studio->loadTools("configs/missing.csv", 100, 10);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->getPageCount(), 0);
}

TEST_F(MakeUpLayerTest, UseTapsAndPageTurnsOpenAndCloseTheGrid)
{
    // An empty targetPath means that the tool has no category: "lips" can open a grid, "plain"
    // can't.
    ToolPageControl* shelf = load({{"lips", "1", "Logic_10", "lip", ""}, {"plain", "1", "Logic_10", "", ""}});
    Tool* lips = shelf->getTool("lips");
    Tool* plain = shelf->getTool("plain");

    _studio->toolBegin(lips);
    EXPECT_EQ(_studio->getCurTool(), lips);
    EXPECT_EQ(_studio->shown, 1);
    // The adapter's type is the tool's targetPath, here "lip".
    EXPECT_EQ(_studio->getAdapter()->getType(), "lip");
    _studio->toolBegin(lips);
    EXPECT_EQ(_studio->shown, 1) << "using the open tool again keeps its grid";

    // Closes the grid without clearing the current tool, so hidden goes to 1 while lips stays
    // current.
    _studio->toolBegin(plain);
    EXPECT_EQ(_studio->hidden, 1);
    EXPECT_EQ(_studio->getCurTool(), lips) << "a tool without a category leaves the open tool";

    // lips is still the current tool, so this counts as a second tap even though plain has already
    // closed the grid: hideGrid runs again and the current tool is cleared.
    _studio->toolClick(lips);
    EXPECT_EQ(_studio->hidden, 2);
    EXPECT_EQ(_studio->getCurTool(), nullptr) << "a second tap closes the grid";
    // With no current tool the same tap opens the grid again.
    _studio->toolClick(lips);
    EXPECT_EQ(_studio->shown, 2);
    EXPECT_EQ(_studio->getCurTool(), lips);

    // Turning the page closes the grid and clears the current tool, whichever page comes next on
    // the shelf.
    _studio->pageChange(2);
    EXPECT_EQ(_studio->hidden, 3);
    EXPECT_EQ(_studio->getCurTool(), nullptr);
}

TEST_F(MakeUpLayerTest, APickGoesToAPictureLogicOrToTheNumberedBones)
{
    // Both tools share the category and differ in logic. Logic_10 creates a Logic_MakeUp, which
    // takes the picked number itself; OperateLogic does not, so its pick goes to the bones.
    ToolPageControl* shelf = load({{"paint", "1", "Logic_10", "lip", ""}, {"dress", "1", "OperateLogic", "lip", ""}});
    write("res-normal/content/makeup/lip/2_1.png", 8, 8, solid(Color4B(0, 0, 255, 255)));
    write("res-normal/content/makeup/lip/2_2.png", 8, 8, solid(Color4B(0, 0, 255, 255)));

    _studio->itemClick(_studio->getGridView(), 2);
    EXPECT_EQ(_studio->getAdapter()->getType(), "") << "no open tool: no category is loaded";
    EXPECT_EQ(_studio->getAdapter()->getChooseIndex(), 0) << "no open tool: nothing, not even the mark";

    Tool* paint = shelf->getTool("paint");
    _studio->toolClick(paint);
    // No picture was written for item 3. The logic still receives the number, since this path only
    // hands over the index.
    _studio->itemClick(_studio->getGridView(), 3);
    auto* logic = dynamic_cast<Logic_MakeUp*>(paint->getLogic());
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->getIndex(), 3);
    EXPECT_EQ(_studio->getAdapter()->getChooseIndex(), 3) << "the pick is marked";

    engine::armature::Bone* lip2 = _studio->getModel()->getBone("lip_2");
    // Kept to show afterwards that the pick changes the existing skin node and does not put a new
    // one on the bone.
    engine::Node* before = lip2->getDisplayRenderNode();
    // Tapping another tool that has a category makes it the open one, so the next pick follows its
    // logic: item 2 puts 2_1.png on lip_1 and 2_2.png on lip_2.
    _studio->toolClick(shelf->getTool("dress"));
    _studio->itemClick(_studio->getGridView(), 2);
    auto* shown = dynamic_cast<engine::Sprite*>(lip2->getDisplayRenderNode());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, before) << "the skin takes the picture's frame";
    EXPECT_EQ(_studio->getAdapter()->getChooseIndex(), 2) << "the pick is marked";
    EXPECT_NE(shown->getTexture()->getPixelsWide(), 0);
    // The old skin is 8 x 8 as well, so size can't tell the pictures apart. Loading the same path
    // again gives the same texture object, which makes the pointers comparable.
    EXPECT_EQ(shown->getTexture(), engine::Sprite::create("res-normal/content/makeup/lip/2_2.png")->getTexture());
}

TEST_F(MakeUpLayerTest, MissingPartPicturesHideHairButKeepOtherCategories)
{
    // Hair 4 has only its part 1 and lip 5 only a single unnumbered picture, so each category has
    // a second bone without a picture.
    write("res-normal/content/makeup/hair/4_1.png", 8, 8, solid(Color4B(0, 0, 255, 255)));
    write("res-normal/content/makeup/lip/5.png", 8, 8, solid(Color4B(0, 0, 255, 255)));
    engine::armature::Armature* model = _studio->getModel();

    EXPECT_TRUE(_studio->changeClothes("hair", 4));
    EXPECT_NE(model->getBone("hair_1")->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(model->getBone("hair_2")->getDisplayRenderNode(), nullptr) << "hair hides the parts it lacks";

    // There is no 5_1.png, so 5.png is used for part 1. lip_2 finds nothing and keeps its skin,
    // where hair_2 was hidden.
    EXPECT_TRUE(_studio->changeClothes("lip", 5)) << "the single picture shows on the first bone";
    EXPECT_NE(model->getBone("lip_1")->getDisplayRenderNode(), nullptr);
    EXPECT_NE(model->getBone("lip_2")->getDisplayRenderNode(), nullptr) << "other categories keep later parts";

    // Returns true although item 9 has no picture: the result tells whether the category's first
    // bone exists, not whether a picture was found. Part 1 is hidden here even outside hair.
    EXPECT_TRUE(_studio->changeClothes("lip", 9));
    EXPECT_EQ(model->getBone("lip_1")->getDisplayRenderNode(), nullptr) << "no picture at all hides part 1";

    EXPECT_FALSE(_studio->changeClothes("necklace", 1)) << "no first bone: nothing to change";
}

TEST_F(MakeUpLayerTest, TheToolCallbacksDoNothingOnceTheStudioIsGone)
{
    ToolManager* manager = ToolManager::getInstance();
    // The studio leaves and goes away; the manager's callbacks stay bound.
    manager->clear(true);
    // Removing the studio may destroy it, so the fixture's pointer is cleared right after.
    _studio->removeFromParent();
    _studio = nullptr;
    // Drops references still waiting in the pool. Without this the studio could outlive its
    // removal, and the callbacks would be tested against a live object.
    engine::AutoreleasePool::getInstance().drain();

    // A tool of whatever comes next, before that screen binds its own callbacks.
    manager->registerManager(scene(), 49);
    Tool* tool = Tool::create("pics/tool.png", "pics/tool.png", "pics/tool.png");
    tool->setPosition(80, 120);
    // Gives all five effect kinds the value "none", as the table rows in load do.
    for (auto add : {&ToolManager::addDefaultEffect, &ToolManager::addBeforeEffect, &ToolManager::addUsingEffect,
                     &ToolManager::addAfterEffect, &ToolManager::addClickEffect})
        (manager->*add)("none");
    tool->setLogicCode(manager->addLogic("OperateLogic"));
    scene()->addChild(tool);
    manager->registerTool(tool);
    // The tool is placed in design coordinates, but the stage takes touches in screen coordinates.
    const engine::Vec2 at = stage().designToScreen(engine::Vec2(80, 120));
    stage().touchDown(1, at);
    step(30);
    EXPECT_EQ(manager->getCurrentTool(), tool);
    // The press did select the tool, so the manager itself works; only the question passed on to
    // the studio is answered with no.
    EXPECT_FALSE(manager->isToolUsable()) << "the gate of a studio that is gone says no, and nothing else runs";
    // Ends the press, which also runs the release path with the studio gone.
    stage().touchUp(1, at);
    step();
}

} // namespace
