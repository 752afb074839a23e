/*
 * Exercises painting logics whose target picture is chosen by an index, checking the path they
 * build and the moment their canvas switches to it. The fixture writes small pictures under
 * "makeup" and "content" and points GameData at "content/makeup" while a test runs. Each test
 * builds a logic from a bean of bone, target and brush, then picks indexes or sends touches.
 * Outcomes are read from the stored path, the canvas's target texture or its pixels. A pick may
 * wait for the next touchDown, so the order of updateIndex and touch calls matters.
 */
#include "Component/runtimeLibs/tool_effect/PictureIndexLogics.h"

#include <gtest/gtest.h>

#include "Component/effect/StudioPaintingLogics.h"
#include "Component/runtimeLibs/tool_effect/LogicSteps.h"
#include "LogicTestSupport.h"
#include "depends/component/data/GameData.h"
#include "engine/renderer/TextureCache.h"

namespace {

using engine::Vec2;

class PictureIndexLogics : public logic_test::LogicTest {
protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        // The base set-up may skip the test. Returning here leaves GameData unchanged, and
        // TearDown makes the same check so that it does not write back a folder name that was
        // never saved.
        if (IsSkipped()) return;
        _savedFolder = GameData::getInstance()->getLogicParentTypeFile();
        GameData::getInstance()->setLogicParentTypeFile("content/makeup");
        // Parents stand before their children in this list, so no call has to create more than one
        // level.
        auto* files = engine::FileUtils::getInstance();
        for (const char* folder : {"makeup", "makeup/lips", "makeup/lips/2", "content", "content/cake",
                                   "content/cake/cream", "content/makeup", "content/makeup/lips"})
            files->createDirectory(_files.file(folder));
        // Only some of the paths expected below exist as files. "makeup/lips/2.png" and
        // "makeup/cream/1/3.png", for example, are not written, which shows that a pick stores its
        // path without needing the picture.
        for (const char* picture :
             {"makeup/lips/1.png", "makeup/lips/3.png", "makeup/lips/2/4.png", "content/makeup/lips/1.png",
              "content/cake/cream/1.png", "content/cake/cream/5.png", "content/cake/cream/1_1.png"})
            write(picture, 16, 16, smear_test::gradientPixel);
    }
    void TearDown() override
    {
        // GameData is a singleton that outlives the test, so a folder left changed would alter the
        // paths built by later tests.
        if (!IsSkipped()) GameData::getInstance()->setLogicParentTypeFile(_savedFolder);
        LogicTest::TearDown();
    }
    // Whether the canvas reveals the picture at the relative path now.
    bool targets(SmearNode* canvas, const std::string& relative) const
    {
        // Textures are compared by pointer. This works because the cache hands back the same
        // texture for a path it has already loaded. The canvas must have a target; a null canvas
        // simply answers false.
        return canvas && canvas->getTarget()->getTexture() == engine::TextureCache::getInstance()->addImage(relative);
    }
    std::string _savedFolder;
};

// One row of the path table. targetPath goes into the bean, and type is used only by logics that
// are a Logic_10_Type.
struct PathCase {
    const char* logic;
    const char* targetPath;
    long index;
    int type;
    const char* setUpPath;
    const char* pickedPath;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PathCase. A failing row is then printed as its logic and target.
void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.logic << " " << c.targetPath;
}

class PicturePaths : public PictureIndexLogics, public ::testing::WithParamInterface<PathCase> {};

// Set-up path (index 1, type 1 unless set), then the path after picking the index (and type).
TEST_P(PicturePaths, ArePicturePathsAsTheTablesNameThem)
{
    const PathCase& c = GetParam();
    auto* logic = makeLogic<Logic_10>(c.logic, bean("nose", c.targetPath, pic("brush.png")));
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->m_sDaubTargetPath, c.setUpPath);
    // The type is set before the index, so the path compared below reflects both: type 2 and index
    // 4 give "makeup/lips/2/4.png".
    if (auto* typed = dynamic_cast<Logic_10_Type*>(logic)) typed->setType(c.type);
    logic->updateIndex(c.index);
    EXPECT_EQ(logic->m_sDaubTargetPath, c.pickedPath);
}

// Set-up and pick can use different roots: "lips" in Logic_10 starts at
// "content/makeup/lips/1.png", but picking 3 gives "makeup/lips/3.png". With "cream/1" the set-up
// path joins the index by an underscore, and the pick makes it a file in a folder. MyLogic_6 uses
// the cream pictures even though its target is "lips".
INSTANTIATE_TEST_SUITE_P(
    Family, PicturePaths,
    ::testing::Values(PathCase{"Logic_10", "lips", 3, 1, "content/makeup/lips/1.png", "makeup/lips/3.png"},
                      PathCase{"Logic_10", "cream/1", 3, 1, "content/cake/cream/1_1.png", "makeup/cream/1/3.png"},
                      PathCase{"Logic_12", "lips", 3, 1, "makeup/lips/1.png", "makeup/lips/3.png"},
                      PathCase{"Logic_10_Type", "lips", 4, 2, "makeup/lips/1/1.png", "makeup/lips/2/4.png"},
                      PathCase{"MyLogic_4", "lips", 3, 1, "content/makeup/lips/1.png", "makeup/lips/3.png"},
                      PathCase{"MyLogic_4_s", "lips", 3, 1, "content/makeup/lips/1.png", "makeup/lips/3.png"},
                      PathCase{"MyLogic_4_s_alpha", "lips", 3, 1, "content/makeup/lips/1.png", "makeup/lips/3.png"},
                      PathCase{"MyLogic_6", "lips", 5, 1, "content/cake/cream/1.png", "content/cake/cream/5.png"}));

// Separates logics that retarget during updateIndex from those that only store the path and
// retarget in touchDown. After the touch both kinds must show picture 3.
TEST_F(PictureIndexLogics, APickReachesTheCanvasAtOnceOrAtTheNextTouchAsEachLogicDoes)
{
    struct Case {
        const char* logic;
        bool atOnce;
    };
    for (const Case& c : {Case{"Logic_10", false}, Case{"Logic_12", false}, Case{"MyLogic_4", true},
                          Case{"MyLogic_4_s", false}, Case{"MyLogic_4_s_alpha", false}}) {
        SCOPED_TRACE(c.logic);
        auto* logic = makeLogic<Logic_10>(c.logic, bean("cheek_l", "lips", pic("brush.png")));
        SmearBone* canvas = logic->m_pSmearBone;
        ASSERT_NE(canvas, nullptr);
        // Starts every case from a known picture, so that the check after the pick can only
        // succeed if the pick itself changed the canvas.
        canvas->setTarget("makeup/lips/1.png");
        // Studios pick through the base.
        static_cast<Logic_MakeUp*>(logic)->updateIndex(3);
        EXPECT_EQ(targets(canvas, "makeup/lips/3.png"), c.atOnce);
        // The canvas already existed before this touch, so it is in the results after the first
        // touchDown.
        logic->touchDown(Vec2(40, 100));
        EXPECT_TRUE(targets(canvas, "makeup/lips/3.png"));
        EXPECT_TRUE(logic->getResults().contains(canvas));
        logic->touchEnd(Vec2(40, 100));
    }
}

// Here the call goes through MyLogic_4_s itself, not through Logic_MakeUp, and the int argument
// retargets at once. The test above shows that the same pick through the base waits for a touch.
TEST_F(PictureIndexLogics, TheIntPickOfTheSmearVariantsRetargetsAtOnce)
{
    auto* logic = makeLogic<MyLogic_4_s>("MyLogic_4_s", bean("cheek_l", "lips", pic("brush.png")));
    ASSERT_NE(logic->m_pSmearBone, nullptr);
    logic->updateIndex(3);
    EXPECT_TRUE(targets(logic->m_pSmearBone, "makeup/lips/3.png"));
    // The L suffix selects the long overload, which leaves the canvas on picture 3 until a touch.
    logic->updateIndex(1L);
    EXPECT_TRUE(targets(logic->m_pSmearBone, "makeup/lips/3.png"));
}

TEST_F(PictureIndexLogics, TheFirstTouchRevealsPictureOneAndEarlierStrokesKeepTheirPicture)
{
    // Solid blue replaces the gradient of picture 3, so the colour of a pixel tells which picture
    // its stroke revealed.
    write("makeup/lips/3.png", 16, 16, smear_test::solid(engine::Color4B(0, 0, 255, 255)));
    auto* logic = makeLogic<Logic_12>("Logic_12", bean("nose", "lips", pic("brush.png")));
    ASSERT_NE(logic->m_pSmearBone, nullptr);
    logic->touchDown(Vec2(76, 36));
    logic->touchMove(Vec2(76, 36), Vec2(84, 36));
    logic->updateIndex(3);
    logic->touchDown(Vec2(76, 44));
    logic->touchMove(Vec2(76, 44), Vec2(84, 44));
    smear_test::CanvasPixels pixels = smear_test::readCanvas(logic->m_pSmearBone);
    // The nose canvas starts at (72, 32) and pixel rows count from the top. World (80, 36) is
    // canvas (8, 4), so row 15 - 4 = 11; the stroke at y 44 is canvas y 12, so row 3.
    EXPECT_TRUE(smear_test::sameColor(pixels.at(8, 11), smear_test::premultiply(smear_test::gradientPixel(8, 11))));
    EXPECT_TRUE(smear_test::sameColor(pixels.at(8, 3), engine::Color4B(0, 0, 255, 255)));
}

TEST_F(PictureIndexLogics, AMissingBoneIsLoggedAndLeavesNoCanvas)
{
    auto* logic = makeLogic<Logic_10>("Logic_10", bean("no_such_bone", "lips", pic("brush.png")));
    EXPECT_TRUE(logged(logic_steps::format(logic_steps::kMissingBoneMessage, "no_such_bone")));
    EXPECT_EQ(logic->m_pSmearBone, nullptr);
    // With no canvas, each of these calls must do nothing instead of using the null pointer, yet
    // the pick still updates the path.
    logic->touchDown(Vec2(40, 100));
    logic->touchMove(Vec2(40, 100), Vec2(50, 100));
    logic->clearResults();
    logic->updateIndex(2);
    EXPECT_EQ(logic->m_sDaubTargetPath, "makeup/lips/2.png");
}

// Bones and folders are paired by their position in the two brace lists: cheek_l with left, nose
// with right.
TEST_F(PictureIndexLogics, TheTwoBonePainterPaintsEachBoneFromItsOwnFolder)
{
    for (const char* folder : {"makeup/left", "makeup/right"})
        engine::FileUtils::getInstance()->createDirectory(_files.file(folder));
    for (const char* picture : {"makeup/left/1.png", "makeup/right/1.png"}) write(picture, 16, 16, smear_test::gradientPixel);
    // Different colours for the fourth pictures reveal a mix-up of the two folders.
    write("makeup/left/4.png", 16, 16, smear_test::solid(engine::Color4B(0, 0, 255, 255)));
    write("makeup/right/4.png", 16, 16, smear_test::solid(engine::Color4B(255, 0, 0, 255)));

    auto* both =
        makeLogic<Logic_Blink_Eye>("Logic_Blink_Eye", bean("{cheek_l,nose,cheek_r}", "{left,right}", pic("brush.png")));
    EXPECT_EQ(both->getFirstPath(), "makeup/left/1.png");
    EXPECT_EQ(both->getSecondPath(), "makeup/right/1.png");
    EXPECT_EQ(both->getFirstCanvas(), canvasOf("cheek_l"));
    EXPECT_EQ(both->getSecondCanvas(), canvasOf("nose"));
    // Only the first two bones are read.
    EXPECT_EQ(canvasOf("cheek_r"), nullptr);
    both->updateIndex(4);
    EXPECT_EQ(both->getFirstPath(), "makeup/left/4.png");
    // The touch lies on the cheek only, but it must retarget both canvases, because the stroke may
    // go on to the other bone.
    both->touchDown(Vec2(40, 100));
    EXPECT_TRUE(targets(both->getFirstCanvas(), "makeup/left/4.png"));
    EXPECT_TRUE(targets(both->getSecondCanvas(), "makeup/right/4.png"));
    EXPECT_EQ(both->getResults().size(), 2u);
    // One stroke over the cheek and over the nose paints each with the fourth picture of its own folder.
    both->touchMove(Vec2(36, 100), Vec2(44, 100));
    both->touchMove(Vec2(76, 40), Vec2(84, 40));
    const smear_test::CanvasPixels cheek = smear_test::readCanvas(both->getFirstCanvas());
    const smear_test::CanvasPixels nose = smear_test::readCanvas(both->getSecondCanvas());
    // An empty read would make the centre lookups below meaningless, so the test stops here if
    // either canvas has no width.
    ASSERT_GT(cheek.width, 0);
    ASSERT_GT(nose.width, 0);
    EXPECT_TRUE(smear_test::sameColor(cheek.at(cheek.width / 2, cheek.height / 2), engine::Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(smear_test::sameColor(nose.at(nose.width / 2, nose.height / 2), engine::Color4B(255, 0, 0, 255)));

    // One plain bone with one folder; a pair with one folder leaves the second bone unpainted.
    auto* plain = makeLogic<Logic_Blink_Eye>("Logic_Blink_Eye", bean("face", "left", pic("brush.png")));
    EXPECT_EQ(plain->getFirstCanvas(), canvasOf("face"));
    EXPECT_EQ(plain->getSecondCanvas(), nullptr);
    auto* short_ = makeLogic<Logic_Blink_Eye>("Logic_Blink_Eye", bean("{bare,cheek_r}", "{left}", pic("brush.png")));
    EXPECT_NE(short_->getFirstCanvas(), nullptr);
    EXPECT_EQ(short_->getSecondCanvas(), nullptr);
    EXPECT_EQ(short_->getSecondPath(), "");
    // The second canvas is null here, so these calls check that a touch copes with half a pair.
    short_->touchDown(Vec2(0, 0));
    short_->touchMove(Vec2(0, 0), Vec2(5, 5));
}

} // namespace
