// The makeup studio at 640 x 960 with the real tool table and head armature, over plain pictures made
// for the test (the pack's layouts, sounds and gift tables behind them): the eleven pages, strokes
// dragged by touches, the candies and praise lines, the eyes, the page rules, the saved picture on
// leaving and the head dressed again on the next visit, and bad tables. The reference picture is drawn
// from the generated pack alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Scene/StudioScreenTest.h"
#include "Classes/Scene/StudioStrokes.h"
#include "Classes/rewards/RewardsTestStage.h"
#include "Component/effect/StudioPaintingLogics.h"
#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "Component/smearnode/SmearBone.h"
#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/LumoExpanded/IAPAdapter.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "Scene/MakeUpScene.h"
#include "Scene/UIButtonLayer.h"
#include "depends/component/data/GameData.h"
#include "depends/component/data/RoleManager.h"
#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureDataManager.h"
#include "editor/armature/Bone.h"
#include "editor/layout/NodeSearch.h"
#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "rewards/GiftCenterProgressView.h"
#include "support/ImageCompare.h"
#include "support/PictureFixtures.h"

namespace {

using engine::Color4B;
using engine::Vec2;

// The repository's own asset folder, as opposed to the search paths. The tool table and the
// armature are read from here by full path, so what the tests put in front of the pack cannot
// change which originals are copied.
const std::string kSource = std::string(SALON_SOURCE_DIR) + "/assets/res-normal/";

// Reads the whole file byte for byte; binary mode keeps the line ends of the table as they are. A
// file that cannot be opened gives an empty string and no error, so a wrong path shows up only
// later, as a table or an armature with nothing in it.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// True when a single captured line contains the text. Each line is searched on its own, so a text
// that runs over a line break is not found.
bool logged(const testing_support::LogCapture& log, const std::string& text)
{
    for (const std::string& line : log.lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

using testing_support::solid;

// Opens the makeup studio over a temporary folder of plain pictures. SetUp resets the singletons
// and fills the folder, a test then opens the studio, and TearDown takes the studio down before
// the tool manager. A test in which the player leaves the studio has to set _studio to null
// itself, since TearDown removes whatever _studio still points to.
class MakeUpSceneTest : public studio_test::StudioScreenTest<MakeUpScene> {
protected:
    void SetUp() override
    {
        // The call names RewardScreenTest and so passes over StudioScreenTest: a SetUp added to
        // that class would not run for these tests unless this line changes too. TearDown and
        // searchPaths go to the same base.
        RewardScreenTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be asked
        // for here; otherwise the rest would run without a stage.
        if (IsSkipped()) return;
        // The recorded picks live in a singleton and outlast a test. The studio dresses the head
        // from them when it opens, so a hairstyle left by an earlier test would change the head
        // this one starts with.
        GameData::getInstance()->clearIndexData();
        GameData::getInstance()->setModeId(1);
        // A praise line of an earlier test is no longer marked playing, nor its music remembered as playing.
        RVAudioUtil::getInstance()->resetVoiceMark();
        RVAudioUtil::getInstance()->playBackGroundMusic("");
        // The flag has to be settled before SetUp runs, which is why the pack's fixture clears it
        // in its constructor.
        if (_standIns) writeStudioPictures();
        // A fixed seed makes the draws from the lrand48 family come out the same on each run,
        // whatever the tests before it have used up. A test that needs a certain draw seeds again
        // just before it.
        srand48(1);
    }

    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when there is no studio to remove; the base
        // TearDown is still owed in that case.
        if (!IsSkipped()) {
            // The studio goes first, because the tool manager hangs below its content layer; only
            // then is the manager released, so that the next test starts with a new one.
            if (_studio) _studio->removeFromParent();
            ToolManager::releaseManager();
        }
        RewardScreenTest::TearDown();
    }

    std::vector<std::string> searchPaths() override
    {
        std::vector<std::string> paths = RewardScreenTest::searchPaths();
        // Goes in second, ahead of the pack's later folders, so a picture written for the test is
        // found before one of the same name there. The base list must hold at least one path, or
        // begin() + 1 would lie past its end.
        paths.insert(paths.begin() + 1, _files.file("content"));
        return paths;
    }

    // Writes one plain picture below the temporary folder, making its folder on the way. The first
    // call for a path wins: a picture named by several table cells keeps the size and colour it
    // got first, and the later calls return at once.
    void picture(const std::string& relative, int w, int h, Color4B colour)
    {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string path = _files.file(relative);
        if (files->isFileExist(path)) return;
        files->createDirectory(path.substr(0, path.rfind('/')));
        // A failed write ends only this helper. The caller goes on with the next picture, so a
        // single run can report several paths that could not be written.
        ASSERT_TRUE(testing_support::writePicture(path, w, h, solid(colour))) << relative;
    }

    // Every picture the table, the armature and the studio name, as plain colours; the table and the
    // armature are the pack's own, copied beside them.
    void writeStudioPictures()
    {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(_files.file("configs"));
        files->createDirectory(_files.file("animation/make"));
        files->writeStringToFile(readFile(kSource + "configs/MakeUpConfig.csv"), _files.file(MakeUpScene::kToolTable));
        const std::string armature = readFile(kSource + MakeUpScene::kArmatureFile);
        files->writeStringToFile(armature, _files.file(MakeUpScene::kArmatureFile));
        // Captures each quoted name ending in .png: "face/a.png" in the armature gives face/a.png,
        // written as animation/make/face/a.png. The class without quotes keeps a match inside one
        // string. The matches point into the armature text, so that has to stay a named string for
        // as long as the loop runs.
        const std::regex image("\"([^\"]+\\.png)\"");
        for (auto it = std::sregex_iterator(armature.begin(), armature.end(), image); it != std::sregex_iterator();
             ++it)
            picture("animation/make/" + (*it)[1].str(), 120, 60, Color4B(230, 190, 170, 255));

        CSVParse* table = CSVParse::create(MakeUpScene::kToolTable, false);
        ASSERT_NE(table, nullptr);
        // Row 0 holds the column names, so the tools begin at row 1.
        for (unsigned row = 1; row < table->getRows(); ++row) {
            // These columns hold complete picture paths and may be empty. Brush pictures are made
            // 24 wide, the others 60; the column is compared as a std::string because comparing
            // two char pointers would compare addresses.
            for (const char* column : {"toolIconFle", "defaultImg", "selectImg", "useImg", "brushPath"}) {
                const std::string cell = table->getDatas(row, column);
                if (!cell.empty())
                    picture(cell, column == std::string("brushPath") ? 24 : 60, 90, Color4B(255, 255, 255, 255));
            }
            // The target takes one of four forms: empty for no picture, a path ending in .png for
            // a single picture, a plain folder name, or a folder name and more within braces. Both
            // folder forms end in pictures 1.png to 3.png below content/makeup.
            std::string target = table->getDatas(row, "targetPath");
            if (target.empty()) continue;
            // The length test keeps size() - 4 from wrapping round on short names. For "a.png" the
            // comparison starts at 1 and matches; a name of four characters or fewer is taken as a
            // folder.
            if (target.size() > 4 && target.compare(target.size() - 4, 4, ".png") == 0) {
                picture(target, 16, 16, Color4B(255, 255, 255, 220));
                continue;
            }
            // Keeps what stands between the brace and the first comma: for "{lip,3}" the comma is
            // at 4, so three characters from position 1 give "lip". The comma is relied on to end
            // the name.
            if (target.front() == '{') target = target.substr(1, target.find(',') - 1);
            for (int i = 1; i <= 3; ++i)
                picture("content/makeup/" + target + "/" + std::to_string(i) + ".png", 200, 120,
                        Color4B(200, 30, 90, 255));
        }
        // If the table has already named one of these folders, its 1.png exists and picture()
        // leaves it in the first colour.
        for (const char* extra : {"close_eye_shadow", "bling_eye_shadow", "close_bling_eye_shadow"})
            picture(std::string("content/makeup/") + extra + "/1.png", 200, 120, Color4B(90, 30, 200, 255));
        // Five lash styles, each with one whole lash picture, eight icons and eight colour
        // pictures, 85 files in all. The style is the folder and the number within it is the file,
        // so a tool retyped to style 3 finds its pictures under eyelash/3.
        for (int style = 1; style <= 5; ++style) {
            picture("content/makeup/eyelashes/" + std::to_string(style) + "/1.png", 200, 80, Color4B(20, 20, 20, 255));
            for (int i = 1; i <= 8; ++i) {
                picture("content/makeup/eyelash/" + std::to_string(style) + "/" + std::to_string(i) + ".png", 60, 90,
                        Color4B(20, 20, 20, 255));
                picture("content/makeup/lash_colour/" + std::to_string(style) + "/" + std::to_string(i) + ".png", 200,
                        80, Color4B(20, 20, 120, 255));
            }
        }
        for (const char* tp : {"hair_1", "hair_2", "hair_3", "lip_1", "white"})
            picture(std::string("content/makeup/tp/") + tp + ".png", 120, 60, Color4B(120, 60, 30, 255));
        // Six parts for each of four girls, 24 pictures, so the head can be dressed whichever of
        // these numbers the studio asks for.
        for (int girl = 1; girl <= 4; ++girl) {
            for (const char* tp : {"h_head_", "h_model_", "h_eye_", "h_close_eye_", "h_brow_", "eyelid_"})
                picture(std::string("content/makeup/tp/") + tp + std::to_string(girl) + ".png", 120, 60,
                        Color4B(100, 70, 50, 255));
        }
        for (const char* other :
             {"content/makeup/nail_remover.png", "content/makeup/cotton_d.png", "content/makeup/cotton_s.png",
              "content/brush/solid_brush_48.png", "content/public/table_sub.png", "content/public/table.png",
              "content/public/point_1.png", "content/public/point_2.png", "assets_ld/cupakce/cupcake_popup_bg.png",
              "content/makeup/eyebrow_indicate.png", "content/makeup/eyeliner_indicate.png",
              "content/makeup/eyeshadow_indicate.png"})
            picture(other, 100, 100, Color4B(240, 240, 240, 255));
        for (int i = 1; i <= 3; ++i)
            picture("content/makeup/hair/" + std::to_string(i) + "_1.png", 120, 60, Color4B(60, 30, 10, 255));
    }

    // World place of a bone of the head.
    Vec2 boneAt(const std::string& name)
    {
        // The bone's place is known in the armature's own space and is carried to the world
        // through the model's present position and scale. The result is out of date once a page
        // turn zooms the model, so take it after turnTo. The bone has to exist.
        engine::armature::Armature* model = _studio->getModel();
        return model->convertToWorldSpace(model->getBone(name)->getPositionInArmature());
    }

    // The null check stops only this helper, not the calling test; the test goes on and fails
    // again at what the stroke should have done.
    void stroke(Tool* tool, const std::vector<Vec2>& points)
    {
        ASSERT_NE(tool, nullptr);
        studio_test::stroke(stage(), _clock, tool, points);
    }

    // As stroke, but the tip is carried over the points as the tool is held while used (turned or not):
    // the finger waits on the first point until the tool has settled, and the tip's offset is read there.
    void strokeTip(Tool* tool, const std::vector<Vec2>& points)
    {
        ASSERT_NE(tool, nullptr);
        ASSERT_FALSE(points.empty());
        studio_test::lift(stage(), _clock, tool);
        // The finger alternates between the first point and half a point to its right, so each of
        // the 30 moves differs from the one before while the tool comes to rest. The last pass has
        // i = 29, which leaves the finger at the half point; the offset below is taken from that
        // same place.
        Vec2 finger = points.front();
        for (int i = 0; i < 30; ++i) {
            finger = points.front() + Vec2(i % 2 ? 0.5f : 0.0f, 0);
            stage().touchMove(1, stage().designToScreen(finger));
            _clock.run(stage(), 1);
        }
        studio_test::carry(stage(), _clock, points, tool->getReponsePos() - finger);
    }

    // A zig-zag over a rectangle, rows rows high.
    static std::vector<Vec2> zigzag(const engine::Rect& rect, int rows)
    {
        // Gives rows + 1 lines of 21 points, the first on the lower edge and the last on the upper
        // one. Two rows over a rectangle 48 high give lines at 0, 24 and 48, 63 points together.
        // rows must be above zero, since the height is divided by it.
        std::vector<Vec2> points;
        for (int r = 0; r <= rows; ++r) {
            const float y = rect.getMinY() + rect.size.height * r / rows;
            for (int c = 0; c <= 20; ++c) {
                const float t = static_cast<float>(r % 2 ? 20 - c : c) / 20;
                points.push_back(Vec2(rect.getMinX() + rect.size.width * t, y));
            }
        }
        return points;
    }

    // Without a gift bar the score is -1. A missing bar cannot pass for an earned candy, since -1
    // before and after still fails the check for one more.
    int score() { return _studio->getGiftProgress() ? _studio->getGiftProgress()->getScore() : -1; }

    // Opaque pixels of the bone's canvas.
    int painted(const std::string& bone)
    {
        // The canvas is what the bone displays, so this works for bones whose display is a
        // SmearBone; for another kind of display the cast hands on a null pointer. The bone itself
        // must exist.
        return studio_test::paintedPixels(
            dynamic_cast<SmearBone*>(_studio->getModel()->getBone(bone)->getDisplayRenderNode()));
    }

    // A missing bone, a bone that displays nothing and a display at opacity 0 all count as not
    // shown. A test that has to tell these apart must look at the display node itself.
    bool shows(const std::string& bone)
    {
        engine::armature::Bone* b = _studio->getModel()->getBone(bone);
        return b && b->getDisplayRenderNode() && b->getDisplayRenderNode()->getOpacity() > 0;
    }

    // The praise lines played so far.
    std::vector<std::string> voices()
    {
        // Cuts each path after "sounds/voice/", which is 13 characters long, leaving the bare file
        // name that the scene's voice lists hold. The lead-in line is left out because it comes
        // from entering the studio, not from anything the player did.
        std::vector<std::string> played;
        for (const std::string& p : playedEffects())
            if (p.find("sounds/voice/") != std::string::npos && p.find("leadinline") == std::string::npos)
                played.push_back(p.substr(p.find("sounds/voice/") + 13));
        return played;
    }

    // Whether the plain pictures stand in front of the pack's.
    bool _standIns = true;
};

// The studio over the generated pack alone: the current girl's own head and the real tool pictures.
class MakeUpScenePackTest : public MakeUpSceneTest {
protected:
    // Set in the constructor because the inherited SetUp reads the flag; setting it after that
    // call would be too late to keep the plain pictures out.
    MakeUpScenePackTest() { _standIns = false; }

    void SetUp() override
    {
        // The pack is the asset folder, as in the game: the Java side counts the item grids' icons there.
        _savedRoot = engine::FileUtils::getInstance()->getAssetRoot();
        engine::FileUtils::getInstance()->setAssetRoot(SALON_ASSET_DIR);
        MakeUpSceneTest::SetUp();
    }

    // Undoes SetUp in reverse: the studio is taken down while the asset root is still the pack's,
    // then the root is put back. SetUp saves the root before anything can skip the test, so there
    // is a value to restore in that case as well.
    void TearDown() override
    {
        MakeUpSceneTest::TearDown();
        engine::FileUtils::getInstance()->setAssetRoot(_savedRoot);
        // A hairstyle picked here is no other screen's girl.
        GameData::getInstance()->clearIndexData();
    }

    // The game's content folders too, where the painting tools find their pictures ("makeup/...").
    std::vector<std::string> searchPaths() override { return withPackContent(MakeUpSceneTest::searchPaths()); }

    // Pixels of the rectangle (design points) whose colour moved by more than a shade between two frames.
    static int changedPixels(const engine::FramePixels& before, const engine::FramePixels& after,
                             const engine::Rect& area)
    {
        // The rectangle counts upwards from the bottom and the frame's rows downwards from the
        // top, hence height - 1 - y: in a frame 960 high, y = 0 reads row 959. Coordinates are
        // used unscaled, so one design point has to be one pixel, and the rectangle must lie
        // inside both frames.
        int changed = 0;
        for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y) {
            for (int x = static_cast<int>(area.getMinX()); x < static_cast<int>(area.getMaxX()); ++x) {
                const Color4B a = before.at(x, before.height - 1 - y);
                const Color4B b = after.at(x, after.height - 1 - y);
                // The comparison is added as 0 or 1. The three channel differences are summed
                // first: 10, 20 and 10 make 40 and do not count, one shade more does.
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40;
            }
        }
        return changed;
    }

    std::string _savedRoot;
};

// Counts the rows of the table for each page and holds the studio to those counts. Tools are
// numbered from 1 on their page, so a tool at the count and none just past it show that the page
// has exactly as many as the table.
TEST_F(MakeUpSceneTest, EveryPageOfTheTableHoldsItsTools)
{
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(pages(), nullptr);
    CSVParse* table = CSVParse::create(MakeUpScene::kToolTable, false);
    std::vector<int> perPage(MakeUpScene::kLastPage, 0);
    // The page column counts from 1 and the vector from 0. at() throws for a page outside the
    // studio's range, so a bad row fails the test and does not write past the vector.
    for (unsigned row = 1; row < table->getRows(); ++row) ++perPage.at(std::stoi(table->getDatas(row, "page")) - 1);
    ASSERT_EQ(pages()->getPageCount(), MakeUpScene::kLastPage);
    for (int page = 1; page <= MakeUpScene::kLastPage; ++page) {
        EXPECT_GT(perPage[page - 1], 0) << "page " << page;
        EXPECT_NE(pages()->getTool(page, perPage[page - 1]), nullptr) << "page " << page;
        EXPECT_EQ(pages()->getTool(page, perPage[page - 1] + 1), nullptr) << "page " << page;
    }
    EXPECT_EQ(pages()->getCurPageIndex(), 1);
    ASSERT_NE(_studio->getRemover(), nullptr);
    EXPECT_EQ(_studio->getRemover()->getParent(), _studio->getLeftTable());
    EXPECT_FALSE(_studio->getLeftTable()->isVisible()) << "page 1 has no remover";
    EXPECT_EQ(ToolManager::getInstance()->getParent(), _studio->getContentLayer());
    EXPECT_EQ(ToolManager::getInstance()->getLocalZOrder(), 49);
    // The girl's own brow shows from the start.
    EXPECT_GT(painted("brow_1"), 0);
}

// Coming in, the girl says her lead-in line once and the studio's music starts.
TEST_F(MakeUpSceneTest, TheLeadInLineAndTheMusicStartOnEntering)
{
    ASSERT_NE(open(), nullptr);
    _clock.run(stage(), 30);
    EXPECT_EQ(playCount("sounds/voice/make_leadinline.mp3"), 1);
    const std::vector<engine::AudioCall> music = _audio->getCalls(engine::AudioCall::Kind::PlayMusic);
    ASSERT_FALSE(music.empty());
    EXPECT_NE(music.back().path.find("sounds/bg/Kids Birthday.mp3"), std::string::npos) << music.back().path;
}

// Follows one tool from its coverage rectangle to the score. Rubbing over the whole rectangle goes
// far past a tenth but still gives a single candy, and the second rub gives none, because the tool
// stops tracking once it has earned and only an item pick starts it again.
TEST_F(MakeUpSceneTest, ARougeStrokePaintsTheLipsAndEarnsOneCandyAtATenth)
{
    ASSERT_NE(open(), nullptr);
    turnTo(9);
    Tool* rouge = pages()->getTool(9, 1);
    ASSERT_NE(rouge, nullptr);
    ASSERT_EQ(rouge->getToolTag(), "rouge");
    // Read after the page turn, when the model has the place and scale of page 9. The stroke is
    // laid over this very rectangle, so a shift of the lips moves the stroke with it.
    const engine::Rect lips = rouge->getPrecentRect();
    EXPECT_EQ(lips.size, engine::Size(136, 48));
    EXPECT_EQ(lips.origin, boneAt("lip_1")) << "the coverage rectangle starts at the lip bone";
    const int before = score();
    stroke(rouge, zigzag(lips, 2));
    EXPECT_GT(painted("lip_1"), 0) << "the stroke reveals the rouge picture on the lips";
    EXPECT_EQ(score(), before + 1);
    stroke(rouge, zigzag(lips, 2));
    EXPECT_EQ(score(), before + 1) << "tracking stays off until a grid pick";
    const std::set<std::string> coverageVoices(MakeUpScene::kCoverageVoices.begin(),
                                               MakeUpScene::kCoverageVoices.end());
    // Which line is spoken is drawn at random and may be none, so the test asks only that whatever
    // was played belongs to the coverage list.
    for (const std::string& voice : voices()) EXPECT_TRUE(voice.empty() || coverageVoices.count(voice)) << voice;
}

TEST_F(MakeUpSceneTest, FoamLatheredOnTheFaceIsWipedByTheSponge)
{
    ASSERT_NE(open(), nullptr);
    Tool* foam = pages()->getTool(1, 1);
    Tool* sponge = pages()->getTool(1, 2);
    ASSERT_EQ(foam->getToolTag(), "foam");
    ASSERT_EQ(sponge->getToolTag(), "sponge");
    const Vec2 face = boneAt("face_zone");
    const engine::Rect area(face.x - 50, face.y - 30, 100, 60);
    stroke(foam, zigzag(area, 3));
    // Keeps its own copy of the list, so the later count goes over the bubbles the foam left, even
    // if the tool's own list changes. A bubble is taken as wiped when it no longer has a parent.
    const engine::Vector<engine::Node*> bubbles = foam->getLogic()->getResults();
    ASSERT_GT(bubbles.size(), 0u) << "bubbles on the face";
    auto onFace = [&bubbles] {
        int count = 0;
        for (engine::Node* bubble : bubbles) count += bubble->getParent() != nullptr;
        return count;
    };
    const int lathered = onFace();
    std::vector<Vec2> slow;
    // Each of the 63 points is repeated four times, 252 in all, so the sponge lingers on each
    // place. The area is the one the foam covered, and the check asks only for fewer bubbles,
    // since some may lie off the sponge's path.
    for (const Vec2& p : zigzag(area, 2)) slow.insert(slow.end(), 4, p);
    stroke(sponge, slow);
    EXPECT_LT(onFace(), lathered) << "the sponge wipes bubbles it passes over";
}

// The mask's picture sits on its bone from the start at opacity 0. Using the tool near the bone
// makes it opaque, and a tap at the same place fades it out again, so the same display node is
// watched throughout.
TEST_F(MakeUpSceneTest, TheEyeMaskIsLaidOnAnEyeAndTappedOff)
{
    ASSERT_NE(open(), nullptr);
    Tool* mask = pages()->getTool(1, 3);
    ASSERT_EQ(mask->getToolTag(), "eye_mask");
    engine::Node* eye = _studio->getModel()->getBone("eye_mask_left")->getDisplayRenderNode();
    ASSERT_NE(eye, nullptr);
    const int before = eye->getOpacity();
    const Vec2 at = boneAt("eye_mask_left");
    // The finger crosses the bone and is let go ten points beyond it; the mask has to take to the
    // eye although the release is not exactly on the bone.
    stroke(mask, {at + Vec2(-20, 0), at, at + Vec2(5, 0), at + Vec2(10, 0)});
    EXPECT_EQ(before, 0);
    EXPECT_EQ(eye->getOpacity(), 255) << "the mask lies on the eye";
    tap(at);
    _clock.run(stage(), 60);
    EXPECT_EQ(eye->getOpacity(), 0) << "a tap takes it off";
}

TEST_F(MakeUpSceneTest, AGridPaintingToolEarnsOncePerItemAtThreeTenths)
{
    ASSERT_NE(open(), nullptr);
    turnTo(3);
    Tool* liner = pages()->getTool(3, 1);
    ASSERT_NE(liner, nullptr);
    // The liner's cells are those of its own canvas, where the lash lines are.
    const engine::Rect lids = liner->getPrecentRect();
    auto* canvas = dynamic_cast<SmearBone*>(_studio->getModel()->getBone("eyeliner_1")->getDisplayRenderNode());
    ASSERT_NE(canvas, nullptr);
    // The rectangle is in world points and the canvas in its own, so the model's scale lies
    // between them: at the close-up scale of 1.1 a canvas 200 wide would give cells over 220
    // points.
    const float scale = _studio->getModel()->getScale();
    EXPECT_NEAR(lids.getMidX(), boneAt("eyeliner_1").x, 1);
    EXPECT_NEAR(lids.getMidY(), boneAt("eyeliner_1").y, 1);
    EXPECT_NEAR(lids.size.width, canvas->getSprite()->getContentSize().width * scale, 1);
    EXPECT_NEAR(lids.size.height, canvas->getSprite()->getContentSize().height * scale, 1);
    const int before = score();
    stroke(liner, zigzag(lids, 4));
    EXPECT_GT(painted("eyeliner_1"), 0);
    EXPECT_EQ(score(), before + 1);

    // The same item again: tracking back on, but the pair has had its candy.
    ASSERT_EQ(_studio->getCurTool(), liner) << "the use opened the liner's grid";
    // The pick turns tracking back on. That is checked before the second stroke, because with
    // tracking off the score would stay the same for the wrong reason and say nothing about
    // candies per item.
    _studio->itemClick(_studio->getGridView(), 1);
    EXPECT_TRUE(liner->getPrecentEnable());
    stroke(liner, zigzag(lids, 4));
    EXPECT_EQ(score(), before + 1);

    // The stroke may have left another tool current, or none, and the grid belongs to the current
    // tool. The liner is clicked only when it has lost that place, so that item 2 is picked for
    // the liner.
    if (_studio->getCurTool() != liner) _studio->toolClick(liner);
    _studio->itemClick(_studio->getGridView(), 2);
    stroke(liner, zigzag(lids, 4));
    EXPECT_EQ(score(), before + 2) << "another item earns again";
}

// Calls the click handlers directly, without touches, to look at the bookkeeping. Picking hair 3
// twice gives one candy and leaves 3 both in the role's dress data and in the recorded picks;
// necklace 1 is applied like any pick but leaves the score alone.
TEST_F(MakeUpSceneTest, DressPicksEarnOnceAndNecklaceOneEarnsNothing)
{
    ASSERT_NE(open(), nullptr);
    turnTo(10);
    Tool* hair = pages()->getTool(10, 1);
    ASSERT_EQ(hair->getToolTag(), "hair");
    const int before = score();
    _studio->toolClick(hair);
    ASSERT_EQ(_studio->getAdapter()->getType(), "hair");
    _studio->itemClick(_studio->getGridView(), 3);
    _studio->itemClick(_studio->getGridView(), 3);
    EXPECT_EQ(score(), before + 1);
    EXPECT_EQ(RoleManager::getInstance()->getDressData()["hair"], 3);
    EXPECT_EQ(GameData::getInstance()->getIndexByType("hair"), 3);

    turnTo(11);
    Tool* necklace = pages()->getTool(11, 2);
    ASSERT_EQ(necklace->getToolTag(), "necklace");
    _studio->toolClick(necklace);
    _studio->itemClick(_studio->getGridView(), 1);
    EXPECT_EQ(score(), before + 1);
    EXPECT_EQ(RoleManager::getInstance()->getDressData()["necklace"], 1) << "the pick still applies";
}

TEST_F(MakeUpSceneTest, PickPraiseComesFromItsListAtMostOnceIn4Seconds)
{
    // The files hold a word and no sound; the test looks only at which paths were asked for, not
    // at what is heard.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->createDirectory(_files.file("sounds/voice"));
    for (const char* voice : MakeUpScene::kPickVoices)
        files->writeStringToFile("voice", _files.file(std::string("sounds/voice/") + voice));
    // A seed whose first draw falls on a line (the second ten places are silent).
    long seed = 1;
    // Tries seeds from 1 upwards until the first draw, taken modulo 20, names a line. The search
    // uses up the draw it tests, so the seed is set again before the number is kept, and once more
    // before the pick that should make the same draw.
    for (;; ++seed) {
        srand48(seed);
        if (lrand48() % 20 < MakeUpScene::kVoiceCount) break;
    }
    srand48(seed);
    const long line = lrand48() % 20;
    ASSERT_NE(open(), nullptr);
    // Necklace item 1 earns no candy, so nothing else draws a random number before the line.
    turnTo(11);
    _studio->toolClick(pages()->getTool(11, 2));
    // Drops the sounds made by entering and by opening the grid, so that what voices() returns
    // afterwards comes from the picks alone.
    _audio->clearCalls();
    srand48(seed);
    _studio->itemClick(_studio->getGridView(), 1);
    EXPECT_EQ(voices(), std::vector<std::string>{MakeUpScene::kPickVoices[static_cast<size_t>(line)]});
    _studio->itemClick(_studio->getGridView(), 1);
    EXPECT_EQ(voices().size(), 1u) << "a second line within 4 s is dropped";

    // Lets the four seconds run out first. Otherwise the silence after the painting pick could
    // come from the wait between lines and not from the kind of tool. The seed is again one whose
    // first draw names a line.
    _clock.run(stage(), 250);
    turnTo(3);
    _studio->toolClick(pages()->getTool(3, 1));
    _audio->clearCalls();
    srand48(seed);
    _studio->itemClick(_studio->getGridView(), 2);
    EXPECT_TRUE(voices().empty()) << "a painting pick says nothing";
}

// The eyes move by a thirtieth of the touch's distance from the middle of the screen, up to 15 on
// each axis. With the middle at (320, 480), a touch at (260, 570) is off by (-60, 90) and gives
// (-2, 3); one at (1000, 1000) would give about (22.7, 17.3) and stops at (15, 15).
TEST_F(MakeUpSceneTest, TheEyesFollowTheToolWithinTheClampAndComeBack)
{
    ASSERT_NE(open(), nullptr);
    turnTo(3);
    Tool* liner = pages()->getTool(3, 1);
    engine::Node* eye = _studio->getModel()->getBone("h_eye_1")->getDisplayRenderNode();
    ASSERT_NE(eye, nullptr);
    const Vec2 rest = eye->getPosition();
    // Far to the top right: both offsets at the clamp.
    engine::Touch touch;
    touch.setTouchInfo(1, Vec2(1000, 1000));
    // The tool is given a pointer to the test's own touch, so changing the touch below is enough
    // to move it. The pointer is taken back before the test ends, because the tool lives on into
    // TearDown and the touch does not.
    liner->setCurrentTouch(&touch);
    _studio->toolMove(liner);
    EXPECT_EQ(_studio->getEyeOffset(), Vec2(15, 15));
    EXPECT_EQ(eye->getPosition(), rest + Vec2(15, 15));
    touch.setTouchInfo(1, Vec2(320 - 60, 480 + 90));
    _studio->toolMove(liner);
    EXPECT_EQ(_studio->getEyeOffset(), Vec2(-2, 3));
    _studio->toolEnd(liner);
    EXPECT_EQ(eye->getPosition(), rest);
    liner->setCurrentTouch(nullptr);

    // The remover never moves them.
    touch.setTouchInfo(1, Vec2(0, 0));
    _studio->getRemover()->setCurrentTouch(&touch);
    _studio->toolMove(_studio->getRemover());
    EXPECT_EQ(eye->getPosition(), rest);
    _studio->getRemover()->setCurrentTouch(nullptr);
}

// Checks the swap of eye parts on page 4 through opacity: touching a tool brings in the closed eye
// and its shadow and hides the open lid, and ending the use puts the open eye back. Turning to the
// page alone must not close the eyes.
TEST_F(MakeUpSceneTest, PageFourClosesTheEyesWhileAToolIsUsed)
{
    ASSERT_NE(open(), nullptr);
    turnTo(4);
    EXPECT_EQ(_studio->getCurPage(), 4);
    EXPECT_FALSE(shows("h_close_eye_1"));
    Tool* shadow = pages()->getTool(4, 1);
    EXPECT_TRUE(_studio->touchTool(shadow));
    EXPECT_TRUE(shows("h_close_eye_1"));
    EXPECT_TRUE(shows("close_eye_shadow_1"));
    EXPECT_FALSE(shows("eyelid_1"));
    _studio->toolEnd(shadow);
    EXPECT_FALSE(shows("h_close_eye_1"));
    EXPECT_TRUE(shows("eyelid_1"));
}

// Pages 10 and 11 share one smaller view. Going from 10 to 11 has to leave the scale at 0.72 and
// not shrink it a second time, and going back to 9 has to bring back the scale, the next button
// and the remover's table.
TEST_F(MakeUpSceneTest, TheLastPagesZoomOutAndTheLastTurnsNextIntoDone)
{
    ASSERT_NE(open(), nullptr);
    engine::armature::Armature* model = _studio->getModel();
    ASSERT_NE(_studio->getButtonLayer(), nullptr);
    engine::Node* bar = _studio->getButtonLayer()->getRootNode();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(model->getScale(), 1.1f);
    turnTo(10);
    EXPECT_FLOAT_EQ(model->getScale(), 0.72f);
    EXPECT_EQ(model->getPosition(), Vec2(320, 480 - 320));
    EXPECT_NE(engine::editor::findNodeByName(bar, "btn_next"), nullptr);
    // The done button takes the place of next in the same bar; looking for both names shows that
    // one was turned into the other and not added beside it.
    turnTo(11);
    EXPECT_FLOAT_EQ(model->getScale(), 0.72f) << "zoomed once";
    EXPECT_EQ(engine::editor::findNodeByName(bar, "btn_next"), nullptr);
    EXPECT_NE(engine::editor::findNodeByName(bar, "btn_done"), nullptr);
    EXPECT_FALSE(_studio->getLeftTable()->isVisible());
    turnTo(9);
    EXPECT_FLOAT_EQ(model->getScale(), 1.1f);
    EXPECT_NE(engine::editor::findNodeByName(bar, "btn_next"), nullptr);
    EXPECT_TRUE(_studio->getLeftTable()->isVisible()) << "page 9 has the remover";
}

TEST_F(MakeUpSceneTest, NextTurnsThePagesAndFinishesOnTheLast)
{
    ASSERT_NE(open(), nullptr);
    // uiClick goes by the name of the widget it is given, so a loose button called btn_next serves
    // as well as the one in the bar. It is retained because it is used across several runs of the
    // clock, and released at the end.
    engine::ui::Button* next = engine::ui::Button::create();
    next->setName("btn_next");
    next->retain();
    turnTo(10);
    _audio->clearCalls();
    engine::FileUtils::getInstance()->writeStringToFile("sound", _files.file("sounds/ui/done.mp3"));
    _studio->uiClick(next, engine::ui::Widget::TouchEventType::BEGAN);
    EXPECT_EQ(pages()->getCurPageIndex(), 10) << "only the ended phase counts";
    _studio->uiClick(next, engine::ui::Widget::TouchEventType::ENDED);
    _clock.run(stage(), 30);
    EXPECT_EQ(pages()->getCurPageIndex(), 11);
    EXPECT_EQ(playCount("sounds/ui/bt_common.mp3"), 1);

    _studio->uiClick(next, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(pages()->getCurPageIndex(), 11) << "the last page finishes instead of turning";
    EXPECT_EQ(playCount("sounds/ui/done.mp3"), 1);
    _clock.run(stage(), 400);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), scene()) << "on to the dress-up studio";
    EXPECT_FALSE(RoleManager::getInstance()->getMakeFileName().empty()) << "finishing saves too";
    // Finishing replaced the scene, and the studio went with it; the pointer is dropped so that
    // TearDown does not touch it.
    _studio = nullptr;
    next->release();
}

// Whichever way the player leaves, the head's model and its pictures go with the studio.
TEST_F(MakeUpSceneTest, EveryWayOutTakesTheModelAndItsPicturesAlong)
{
    // One way of leaving: the name goes into the failure messages, and the action gets the studio
    // that has just been entered.
    struct Way {
        const char* name;
        std::function<void(MakeUpScene*)> leave;
    };
    auto click = [](MakeUpScene* studio, const char* button) {
        engine::ui::Button* widget = engine::ui::Button::create();
        widget->setName(button);
        studio->uiClick(widget, engine::ui::Widget::TouchEventType::ENDED);
    };
    const Way ways[] = {
        {"map", [&](MakeUpScene* studio) { click(studio, "btn_map"); }},
        {"next on the last page",
         [&](MakeUpScene* studio) {
             turnTo(11);
             click(studio, "btn_next");
         }},
        {"back key", [&](MakeUpScene*) { backKey(); }},
    };
    auto* armatures = engine::armature::ArmatureDataManager::getInstance();
    // Counts how often the model's folder appears in the text listing the cached textures. The
    // search goes on one character past each hit, so all places are counted. It has to be above
    // zero while the studio is open, or the zero after leaving would prove nothing.
    auto modelPictures = [] {
        int held = 0;
        const std::string info = engine::TextureCache::getInstance()->getCachedTextureInfo();
        for (size_t at = info.find("animation/make/"); at != std::string::npos;
             at = info.find("animation/make/", at + 1))
            ++held;
        return held;
    };
    engine::Director* director = engine::Director::getInstance();
    for (const Way& way : ways) {
        // Entered as the game enters it: the studio's own scene, running alone.
        director->replaceScene(MakeUpScene::createScene());
        _clock.run(stage(), 2);
        engine::Scene* entered = director->getRunningScene();
        _studio = dynamic_cast<MakeUpScene*>(entered->getChildren().front());
        ASSERT_NE(_studio, nullptr) << way.name;
        ASSERT_TRUE(armatures->isArmatureFileInfoAdded(MakeUpScene::kArmatureFile));
        ASSERT_GT(modelPictures(), 0) << way.name;
        way.leave(_studio);
        // Dropped before the clock runs, since the scene change takes the studio away during those
        // steps.
        _studio = nullptr;
        _clock.run(stage(), 400);
        EXPECT_NE(director->getRunningScene(), entered) << way.name;
        EXPECT_FALSE(armatures->isArmatureFileInfoAdded(MakeUpScene::kArmatureFile)) << way.name;
        EXPECT_EQ(modelPictures(), 0) << way.name;
        // Each round ends with the manager released, so the next visit builds its own and does not
        // meet the tools of the last one.
        ToolManager::releaseManager();
    }
}

// The shelf is the parent of the page control, so the pages move with it by 350 points and return
// to the height noted first. On page 11 the remover's table must stay hidden when the preview
// ends, although it is shown again on other pages.
TEST_F(MakeUpSceneTest, ThePreviewSlidesTheShelfDownAndBack)
{
    ASSERT_NE(open(), nullptr);
    turnTo(11);
    engine::Node* shelf = pages()->getParent();
    const float y = shelf->getPositionY();
    _studio->getButtonLayer()->showPreview();
    _clock.run(stage(), 30);
    EXPECT_FLOAT_EQ(shelf->getPositionY(), y - 350);
    _studio->getButtonLayer()->hidePreview();
    _clock.run(stage(), 30);
    EXPECT_FLOAT_EQ(shelf->getPositionY(), y);
    EXPECT_FALSE(_studio->getLeftTable()->isVisible()) << "page 11 has no remover";
}

TEST_F(MakeUpSceneTest, ALashStyleDressesTheLidAndRetypesTheColours)
{
    ASSERT_NE(open(), nullptr);
    turnTo(5);
    Tool* style = pages()->getTool(5, 3);
    ASSERT_NE(style, nullptr);
    const int before = score();
    // The event that ends a tool's work is sent directly, which leaves out dragging the lashes to
    // the eye. The same data is sent a second time at the end, when the candy for this style has
    // already been given.
    LogicData data(style);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kLogicDoneEvent, &data);
    EXPECT_EQ(score(), before + 1) << "a lash style earns once";
    EXPECT_GT(painted(style->getToolBean()->boneName), 0) << "the lashes drawn whole";
    // The third tool on page 5 chooses style 3. The seventh tool on page 6 then reads its icon
    // from folder 3, but as picture 6: the place on the page and the number of the picture differ
    // by one.
    Tool* colour = pages()->getTool(6, 7);
    auto* logic = dynamic_cast<Logic_10_Type*>(colour->getLogic());
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->getType(), 3);
    EXPECT_EQ(colour->getToolIconFile(), "content/makeup/eyelash/3/6.png");
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kLogicDoneEvent, &data);
    EXPECT_EQ(score(), before + 1) << "once per visit";
}

// A tool let go after a stroke goes back to its shelf, where the child finds it and picks it up again.
TEST_F(MakeUpSceneTest, AfterAStrokeEachToolIsBackOnItsShelf)
{
    ASSERT_NE(open(), nullptr);
    struct Case {
        int page;
        const char* bone;
    };
    // One painting or lathering tool from each of four pages, each used near the bone it works on.
    // The pages are reached in rising order within one visit, so a tool that failed to return
    // would still be about on the next page.
    for (const Case& c : {Case{1, "face_zone"}, Case{3, "eyeliner_1"}, Case{7, "blusher_1"}, Case{9, "lip_1"}}) {
        SCOPED_TRACE(c.bone);
        turnTo(c.page);
        Tool* tool = pages()->getTool(c.page, 1);
        ASSERT_NE(tool, nullptr);
        // Noted before the stroke, while the tool is at rest; the same centre is measured again
        // afterwards and may differ by less than one point.
        const Vec2 shelf = studio_test::centreOf(tool->getNormalSprite());
        const Vec2 at = boneAt(c.bone);
        stroke(tool, zigzag(engine::Rect(at.x - 60, at.y - 20, 120, 40), 2));
        _clock.run(stage(), 60);
        ASSERT_EQ(studio_test::shownSprite(tool), tool->getNormalSprite()) << "the shelf picture shows again";
        EXPECT_EQ(tool->getNormalSprite()->getDisplayedOpacity(), 255);
        EXPECT_LT(studio_test::centreOf(tool->getNormalSprite()).distance(shelf), 1.0f);
        EXPECT_LT(tool->getUseSprite()->getPosition().distance(tool->getOriginUse()), 1.0f)
            << "the tool in use came back from the face";
    }
}

// The remover on the brow and lid pages paints the girl's own brow and lid back; on the liner page it wipes
// the liner off.
TEST_F(MakeUpSceneTest, TheRemoverPaintsTheBrowAndLidBackAndWipesTheLiner)
{
    ASSERT_NE(open(), nullptr);
    Tool* remover = _studio->getRemover();
    ASSERT_NE(remover, nullptr);
    // On these two pages the bone carries her own picture, so the remover must not lower the count
    // of painted pixels. The count is taken before the stroke, and the first check on it also
    // makes sure the bone has a canvas at all.
    for (const auto& [page, bone] : std::vector<std::pair<int, const char*>>{{2, "brow_1"}, {6, "eyelid_1"}}) {
        SCOPED_TRACE(bone);
        turnTo(page);
        const int before = painted(bone);
        ASSERT_GE(before, 0) << "the bone has its canvas";
        const Vec2 at = boneAt(bone);
        stroke(remover, zigzag(engine::Rect(at.x - 120, at.y - 30, 240, 60), 4));
        _clock.run(stage(), 40);
        EXPECT_GE(painted(bone), before) << "nothing of her own is wiped";
        EXPECT_GT(painted(bone), 0) << "her own picture shows where the cotton went";
    }
    turnTo(3);
    const Vec2 eyes = boneAt("eyeliner_1");
    const engine::Rect lids(eyes.x - 140, eyes.y - 10, 280, 50);
    stroke(pages()->getTool(3, 1), zigzag(lids, 5));
    const int lined = painted("eyeliner_1");
    ASSERT_GT(lined, 0);
    // Gives the liner time to go back to its shelf before the remover is picked up and drawn over
    // the same rectangle.
    _clock.run(stage(), 40);
    stroke(remover, zigzag(lids, 5));
    EXPECT_LT(painted("eyeliner_1"), lined) << "the cotton wipes the liner";
}

TEST_F(MakeUpSceneTest, LeavingSavesTheMakeupAndTheNextVisitDressesTheHeadAgain)
{
    ASSERT_NE(open(), nullptr);
    turnTo(10);
    Tool* hair = pages()->getTool(10, 1);
    _studio->toolClick(hair);
    _studio->itemClick(_studio->getGridView(), 2);
    // Records earrings without a pick, so the next visit meets an entry that was not made in this
    // one. Its picture is written as well, because that visit may have to load it.
    GameData::getInstance()->insertIndexData("earrings", 2);
    picture("content/makeup/earrings/2.png", 30, 30, Color4B(250, 220, 0, 255));

    backKey();
    _clock.run(stage(), 400, [] { return false; });
    const std::string saved = RoleManager::getInstance()->getMakeFileName();
    ASSERT_FALSE(saved.empty()) << "the back key left the studio and saved the picture";
    EXPECT_TRUE(
        engine::FileUtils::getInstance()->isFileExist(engine::FileUtils::getInstance()->getWritablePath() + saved));
    _studio = nullptr;
    ToolManager::releaseManager();

    // Back in: the recorded hair is on, then the ten bones are cleared.
    engine::Director::getInstance()->replaceScene(scene());
    _clock.run(stage(), 2);
    ASSERT_NE(open(), nullptr);
    engine::armature::Bone* hair1 = _studio->getModel()->getBone("hair_1");
    auto* shown = dynamic_cast<engine::Sprite*>(hair1->getDisplayRenderNode());
    ASSERT_NE(shown, nullptr);
    // Textures are cached by file, so a sprite made from the expected picture shares the texture
    // of the one on the bone. This tells the second hairstyle from any other without comparing
    // pixels.
    EXPECT_EQ(shown->getTexture(), engine::Sprite::create("content/makeup/hair/2_1.png")->getTexture());
    for (const char* cleared : {"h_close_eye_1", "hair_2", "necklace_1", "earrings_1", "contact lenses_1"}) {
        engine::armature::Bone* bone = _studio->getModel()->getBone(cleared);
        ASSERT_NE(bone, nullptr) << cleared;
        EXPECT_EQ(bone->getDisplayRenderNode(), nullptr) << cleared;
    }
    // The painted layers start again as the empty canvases of their tools.
    for (const char* cleared : {"eyeliner_1", "bling_eyelash_1", "lip_1", "eye_shadow_1", "close_eye_shadow_1"})
        EXPECT_EQ(painted(cleared), 0) << cleared;
}

// The makeup picture the hub shows is her face as the studio leaves it: a visit with no work keeps her own
// brows and lids in it, and the blusher of the next visit is added over the same face, which stays.
TEST_F(MakeUpSceneTest, TheSavedPictureIsHerFaceAsLeftBeforeAndAfterTheWork)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Leaves by the back key, waits for the scene change and loads the picture that was saved. The
    // studio pointer and the tool manager are cleared on the way, so the same lambda serves both
    // visits. It returns null when no picture was recorded.
    auto leave = [&]() {
        backKey();
        _clock.run(stage(), 400);
        _studio = nullptr;
        ToolManager::releaseManager();
        const std::string name = RoleManager::getInstance()->getMakeFileName();
        return name.empty() ? nullptr : engine::Image::createWithImageFile(files->getWritablePath() + name);
    };
    // Four bytes a pixel with alpha last, so pixel 2 has its alpha in byte 11. Any alpha above
    // zero counts, which takes in the soft edges of brows and strokes.
    auto opaque = [](engine::Image* picture, size_t i) { return picture->getData()[i * 4 + 3] > 0; };

    ASSERT_NE(open(), nullptr);
    engine::Image* before = leave();
    ASSERT_NE(before, nullptr) << "leaving saved her picture";
    // The first picture is needed after hundreds more steps and a second visit, so it is held here
    // and released on the last line.
    before->retain();
    ASSERT_EQ(before->getWidth(), 500);
    ASSERT_EQ(before->getHeight(), 500);
    const size_t size = static_cast<size_t>(before->getWidth() * before->getHeight());
    size_t face = 0;
    for (size_t i = 0; i < size; ++i) face += opaque(before, i);
    EXPECT_GT(face, 2000u) << "her own brows and lids are in the picture of a visit with no work";

    engine::Director::getInstance()->replaceScene(scene());
    _clock.run(stage(), 2);
    ASSERT_NE(open(), nullptr);
    turnTo(7);
    const Vec2 cheeks = boneAt("blusher_1");
    stroke(pages()->getTool(7, 1), zigzag(engine::Rect(cheeks.x - 160, cheeks.y - 30, 320, 60), 3));
    ASSERT_GT(painted("blusher_1"), 0);
    engine::Image* after = leave();
    ASSERT_NE(after, nullptr);
    // Equal data lengths are needed before the loop, which uses one index for both pictures.
    ASSERT_EQ(after->getDataLen(), before->getDataLen());
    size_t kept = 0;
    size_t added = 0;
    // Splits the second picture's filled pixels into those the first also had and those that are
    // new. The kept ones must equal the first count exactly: a single pixel of her face lost would
    // fail it, while the blusher only has to add enough.
    for (size_t i = 0; i < size; ++i) {
        kept += opaque(before, i) && opaque(after, i);
        added += !opaque(before, i) && opaque(after, i);
    }
    EXPECT_EQ(kept, face) << "the face before the work is all still there";
    EXPECT_GT(added, 1000u) << "the blusher is on the picture";
    before->release();
}

TEST_F(MakeUpSceneTest, BadTablesAreLoggedAndTheStudioStillOpensAndLeaves)
{
    // Takes the real table's first line together with its line break, so the odd rows below are
    // read under the true column names and keep working if the columns are moved only as long as
    // their own cells are moved too.
    const std::string header = readFile(kSource + "configs/MakeUpConfig.csv")
                                   .substr(0, readFile(kSource + "configs/MakeUpConfig.csv").find('\n') + 1);
    engine::FileUtils::getInstance()->writeStringToFile(
        header
            // An unknown effect and logic, a bone the head lacks, a missing picture folder, and page 2 with no
            // tool (page 3 follows page 1).
            +
            "odd,,content/makeup/tools/foam.png,,content/makeup/tools/foam.png,1,NoSuchEffect,none,NoSuchUsing,none,"
            "none,NoSuchLogic,,no_bone,,,\"{0.5,0.5}\",\"{0.5,0.5}\",,nowhere,1,\r\n" +
            "liner,,content/makeup/tools/eyeliner.png,,content/makeup/tools/eyeliner.png,3,none,none,none,none,"
            "none,Logic_10,,missing_bone,,,\"{0.5,0.5}\",\"{0.5,0.5}\",,no_pictures,1,content/brush/solid_brush_24.png\r\n",
        _files.file(MakeUpScene::kToolTable));
    // Capturing starts before the studio opens, so messages written while the tables are read are
    // kept as well.
    testing_support::LogCapture log;
    ASSERT_NE(open(), nullptr);
    // The rows name pages 1 and 3, yet there are two pages: the count follows the pages that have
    // tools and not the highest number.
    ASSERT_EQ(pages()->getPageCount(), 2);
    Tool* odd = pages()->getTool(1, 1);
    // The points are fixed places on the screen, because the bone this row names is not on the
    // head and so cannot be asked for its place.
    stroke(odd, {Vec2(320, 600), Vec2(360, 620)});
    EXPECT_TRUE(logged(log, "NoSuchUsing")) << "the unknown effect is named when its phase runs";
    _studio->toolClick(odd);
    EXPECT_TRUE(logged(log, "icon count = 0"));
    backKey();
    _clock.run(stage(), 400);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), scene()) << "the studio could be left";
    EXPECT_FALSE(RoleManager::getInstance()->getMakeFileName().empty());
    _studio = nullptr;
}

// The pack's foam driven by touches over the girl's face: its bubbles are drawn over the face (not under
// the head), and a bubble picture names no items, so no empty item table comes in.
TEST_F(MakeUpScenePackTest, TheFoamLathersOverTheGirlsFace)
{
    ASSERT_NE(open(), nullptr);
    Tool* foam = pages()->getTool(1, 1);
    ASSERT_EQ(foam->getToolTag(), "foam");
    const Vec2 face = boneAt("face_zone");
    const engine::Rect area(face.x - 100, face.y - 60, 200, 120);
    // An area of 200 by 120 points holds 24000 pixels. The check below wants more than a fifth of
    // them, 4800, to have changed, so a few stray bubbles are not enough.
    fullFrame();
    _clock.run(stage(), 1);
    const engine::FramePixels before = stage().readFrame();
    lightFrame();
    stroke(foam, zigzag(area, 3));
    EXPECT_GT(foam->getLogic()->getResults().size(), 10u);
    fullFrame();
    _clock.run(stage(), 1);
    const engine::FramePixels after = stage().readFrame();
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    EXPECT_GT(changedPixels(before, after, area), static_cast<int>(area.size.width * area.size.height) / 5)
        << "the lather shows over the face";
    EXPECT_FALSE(_studio->getGridView()->isVisible()) << "no item table for the foam";
}

// The liner drawn along the lids shows over the lash line the eyelid draws, not under it.
TEST_F(MakeUpScenePackTest, TheLinerShowsOverTheLashLine)
{
    engine::SettingsStore::getInstance()->setBoolForKey("kFirstEyelineTip", false);
    ASSERT_NE(open(), nullptr);
    turnTo(3);
    const Vec2 eyes = boneAt("eyeliner_1");
    const engine::Rect lids(eyes.x - 140, eyes.y - 10, 280, 50);
    fullFrame();
    _clock.run(stage(), 1);
    const engine::FramePixels before = stage().readFrame();
    lightFrame();
    // The frame before and the one after cover the same rectangle as the stroke. The canvas being
    // painted is checked first; if it holds the liner but the frame has hardly changed, something
    // is drawn on top of it.
    stroke(pages()->getTool(3, 1), zigzag(lids, 5));
    ASSERT_GT(painted("eyeliner_1"), 0);
    fullFrame();
    _clock.run(stage(), 1);
    EXPECT_GT(changedPixels(before, stage().readFrame(), lids), 1000);
}

// A child's strokes: the first lipstick there and back along the lips as they show, once over the upper
// lip and once over the lower, earns its candy.
TEST_F(MakeUpScenePackTest, TwoPassesAlongTheLipsEarnTheLipstickCandy)
{
    ASSERT_NE(open(), nullptr);
    turnTo(9);
    Tool* rouge = pages()->getTool(9, 1);
    const int before = score();
    const Vec2 lip = boneAt("lip_1");
    // Sixteen points to the right at 34 above the bone, then sixteen back at 16 above it, each
    // from 20 to 110 along. Both lines lie inside the 136 by 48 coverage rectangle that starts at
    // the bone.
    std::vector<Vec2> passes;
    for (int x = 0; x <= 90; x += 6) passes.push_back(lip + Vec2(20.0f + x, 34));
    for (int x = 90; x >= 0; x -= 6) passes.push_back(lip + Vec2(20.0f + x, 16));
    // The tip, not the finger, has to follow these two lines. With so few passes an error in the
    // tip's offset would miss the lips, where a dense zig-zag would still hit them.
    strokeTip(rouge, passes);
    EXPECT_GT(painted("lip_1"), 0);
    EXPECT_EQ(score(), before + 1);
}

// Liner, blusher and lipstick strokes on the first girl's head, the remover tray and the lipstick shelf.
// Pixels of the frame near the colour (within a few shades on each channel).
int pixelsOf(const engine::FramePixels& frame, Color4B colour)
{
    // Goes over the whole frame and counts pixels whose channel differences add up to less than
    // 24. Whatever else on the screen has that colour is counted too, so the caller hides what
    // should not be.
    int count = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const Color4B p = frame.at(x, y);
            count += std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) < 24;
        }
    }
    return count;
}

// A hairstyle picked with touches replaces her own hair: none of her golden hair is left round the new
// ginger bob. (Frames are read without the UI layer, whose icons show the hairstyles too.)
TEST_F(MakeUpScenePackTest, APickedHairstyleReplacesHerOwnHair)
{
    const Color4B golden(0xf2, 0xc1, 0x4e, 255);
    const Color4B ginger(0xe0, 0x65, 0x2b, 255);
    ASSERT_NE(open(), nullptr);
    turnTo(10);
    _studio->getUILayer()->setVisible(false);
    fullFrame();
    _clock.run(stage(), 1);
    // Serves as the measure for the frames after the pick: less than a fiftieth may remain, so
    // 20000 golden pixels would allow fewer than 400. The UI is shown again afterwards because the
    // tool is to be tapped there.
    const int ownHair = pixelsOf(stage().readFrame(), golden);
    EXPECT_GT(ownHair, 20000) << "her own hair before a pick";
    _studio->getUILayer()->setVisible(true);

    Tool* comb = pages()->getTool(10, 1);
    ASSERT_EQ(comb->getToolTag(), "hair");
    lightFrame();
    tap(studio_test::centreOf(comb->getNormalSprite()));
    _clock.run(stage(), 60);
    ASSERT_EQ(_studio->getAdapter()->getType(), "hair");
    // The item is tapped at its middle on the screen, so the pick goes through the grid's own
    // touch handling and not through itemClick.
    engine::Node* item = _studio->getGridView()->getItemNode(3);
    ASSERT_NE(item, nullptr);
    tap(item->convertToWorldSpace(Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2)));
    _clock.run(stage(), 60);
    ASSERT_EQ(GameData::getInstance()->getIndexByType("hair"), 3) << "the tap picked the third hairstyle";
    _studio->getUILayer()->setVisible(false);
    fullFrame();
    _clock.run(stage(), 1);
    const engine::FramePixels picked = stage().readFrame();
    EXPECT_LT(pixelsOf(picked, golden), ownHair / 50) << "no golden hair left under the bob";
    EXPECT_GT(pixelsOf(picked, ginger), 20000) << "the bob is on";

    // The next visit dresses her from her record: the bob again, on the same head.
    lightFrame();
    backKey();
    _clock.run(stage(), 400);
    _studio = nullptr;
    ToolManager::releaseManager();
    engine::Director::getInstance()->replaceScene(scene());
    _clock.run(stage(), 2);
    ASSERT_NE(open(), nullptr);
    // The new studio has its own UI layer, visible again, so it is hidden once more before the
    // colours are counted.
    _studio->getUILayer()->setVisible(false);
    fullFrame();
    _clock.run(stage(), 1);
    const engine::FramePixels again = stage().readFrame();
    EXPECT_LT(pixelsOf(again, golden), ownHair / 50) << "no golden hair under the recorded bob";
    EXPECT_GT(pixelsOf(again, ginger), 20000);
}

// On the last pages she is shown smaller: her body still goes on down behind the table, with no wall
// between her and the table at the height the tools on it stand up to.
TEST_F(MakeUpScenePackTest, OnTheLastPagesHerBodyReachesTheTable)
{
    const Color4B pink(0xff, 0x8f, 0xbf, 255);
    ASSERT_NE(open(), nullptr);
    for (int page : {10, 11}) {
        SCOPED_TRACE("page " + std::to_string(page));
        turnTo(page);
        _clock.run(stage(), 60);
        float toolsTop = 0;
        // Tools are asked for by rising number until the page has no more, which ends the loop.
        // The highest top edge of their shelf pictures, in world points, is kept; it starts again
        // from zero for each page.
        for (int i = 1; Tool* tool = pages()->getTool(page, i); ++i) {
            engine::Sprite* shown = tool->getNormalSprite();
            toolsTop = std::max(toolsTop, shown->convertToWorldSpace(Vec2(0, shown->getContentSize().height)).y);
        }
        ASSERT_GT(toolsTop, 0);
        _studio->getUILayer()->setVisible(false);
        fullFrame();
        _clock.run(stage(), 1);
        const engine::FramePixels frame = stage().readFrame();
        // The UI is put back before the next page is turned to and its tools are measured.
        _studio->getUILayer()->setVisible(true);
        lightFrame();
        // Her top's colour just above the tools' tops, beside her middle (the buttons of her top are white).
        const int x = static_cast<int>(boneAt("h_model_1").x) - 60;
        const Color4B p = frame.at(x, frame.height - 1 - static_cast<int>(toolsTop + 6));
        EXPECT_LT(std::abs(p.r - pink.r) + std::abs(p.g - pink.g) + std::abs(p.b - pink.b), 40)
            << "the wall shows under her: " << int(p.r) << "," << int(p.g) << "," << int(p.b);
    }
}

TEST_F(MakeUpScenePackTest, AScriptedVisitLooksAsItsReference)
{
    ASSERT_NE(open(), nullptr);
    turnTo(3);
    const Vec2 eyes = boneAt("eyeliner_1");
    stroke(pages()->getTool(3, 1), zigzag(engine::Rect(eyes.x - 140, eyes.y - 10, 280, 50), 5));
    EXPECT_GT(painted("eyeliner_1"), 0);
    turnTo(7);
    const Vec2 cheeks = boneAt("blusher_1");
    stroke(pages()->getTool(7, 1), zigzag(engine::Rect(cheeks.x - 160, cheeks.y - 30, 320, 60), 3));
    EXPECT_GT(painted("blusher_1"), 0);
    turnTo(9);
    // The rectangle is read after the turn to page 9 and covered in five lines. The strokes come
    // in page order, so the liner and blusher are already on the face when the lips are painted.
    stroke(pages()->getTool(9, 1), zigzag(pages()->getTool(9, 1)->getPrecentRect(), 4));
    EXPECT_GT(painted("lip_1"), 0);
    // Lets the last tool return and any running effect end, so the picture compared with the
    // reference is of a studio at rest.
    _clock.run(stage(), 120);
    // The studio's own layers only: the bar and the candy bar are other screens' pictures.
    _studio->getUILayer()->setVisible(false);
    fullFrame();
    _clock.run(stage(), 1);
    engine::Image* frame = stage().readImage();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(testing_support::matchesReference(frame,
                                                  std::string(SALON_TEST_DATA_DIR) + "/references/makeup_visit.png",
                                                  "makeup_visit", stage().getRendererString(), {3, 0.01}));
}

// The studio while the lipstick paints over a made-up face: the renderer's shortcuts (draws left out, drawn
// without blending, only over the pixels their pictures hold something in, or point sampled) change no
// pixel of it and leave out most of the pixels it would blend.
TEST_F(MakeUpScenePackTest, TheRenderersShortcutsChangeNoPixelOfThePaintingStudio)
{
    ASSERT_NE(open(), nullptr);
    turnTo(3);
    const Vec2 eyes = boneAt("eyeliner_1");
    stroke(pages()->getTool(3, 1), zigzag(engine::Rect(eyes.x - 140, eyes.y - 10, 280, 50), 5));
    turnTo(7);
    const Vec2 cheeks = boneAt("blusher_1");
    stroke(pages()->getTool(7, 1), zigzag(engine::Rect(cheeks.x - 160, cheeks.y - 30, 320, 60), 3));
    turnTo(9);
    Tool* rouge = pages()->getTool(9, 1);
    // The lipstick stays in the finger until after the frames are drawn, so they show a canvas in
    // the middle of being painted and the tool above it.
    studio_test::lift(stage(), _clock, rouge);
    const engine::Rect lips = rouge->getPrecentRect();
    // The distance from the dragged point of the tool to the point that paints. Taking it off each
    // target places the finger so that the tip itself runs along the middle of the lips, in 13
    // steps from left to right.
    const Vec2 tip = rouge->getUseOffset(rouge->getResponsePoint()) - rouge->getUseOffset(rouge->getDragPoint());
    for (int i = 0; i <= 12; ++i) {
        const Vec2 at(lips.getMinX() + lips.size.width * i / 12, lips.getMidY());
        stage().touchMove(1, stage().designToScreen(at - tip));
        _clock.run(stage(), 1);
    }
    ASSERT_GT(painted("lip_1"), 0);
    ASSERT_GT(painted("eyeliner_1"), 0);
    ASSERT_GT(painted("blusher_1"), 0);

    // Frames of the same moment (no time passes), drawn with the shortcuts on or off.
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    struct Drawn {
        engine::FramePixels pixels;
        double blended = 0;
        uint64_t skipped = 0;
        uint64_t trimmed = 0;
        uint64_t pointSampled = 0;
        uint64_t textureOnly = 0;
    };
    fullFrame();
    // Draws one frame in the chosen mode and returns its pixels with what it cost. The renderer's
    // counters are running totals, so each is read before and after and the difference belongs to
    // this frame. The shortcuts are switched on again before returning, whichever mode was asked
    // for.
    auto draw = [&](bool shortcuts) {
        renderer->setDrawShortcuts(shortcuts);
        const double blended = renderer->getBlendedPixelCount();
        const uint64_t skipped = renderer->getSkippedDrawCount();
        const uint64_t trimmed = renderer->getTrimmedDrawCallCount();
        const uint64_t pointSampled = renderer->getPointSampledDrawCallCount();
        const uint64_t textureOnly = renderer->getTextureOnlyDrawCallCount();
        // A step of zero seconds draws without moving any animation on, which is what allows
        // frames drawn one after another to be compared pixel by pixel.
        stage().step(1, 0.0f);
        Drawn drawn{stage().readFrame(), renderer->getBlendedPixelCount() - blended,
                    renderer->getSkippedDrawCount() - skipped, renderer->getTrimmedDrawCallCount() - trimmed,
                    renderer->getPointSampledDrawCallCount() - pointSampled,
                    renderer->getTextureOnlyDrawCallCount() - textureOnly};
        renderer->setDrawShortcuts(true);
        return drawn;
    };
    const Drawn plain = draw(false);
    // The plain frame is drawn twice to show that the moment repeats exactly. Without that, a
    // difference in the third frame could come from the scene and not from the shortcuts.
    const Drawn again = draw(false);
    const Drawn quick = draw(true);
    lightFrame();
    // The touch is ended only now, after the three frames, and the finger leaves at the lips'
    // corner so the tool can be put away before the test ends.
    stage().touchUp(1, stage().designToScreen(lips.origin - tip));
    _clock.run(stage(), 2);
    ASSERT_FALSE(plain.pixels.empty());
    ASSERT_EQ(plain.pixels.rgba, again.pixels.rgba) << "the moment is drawn the same twice";
    EXPECT_TRUE(plain.pixels.rgba == quick.pixels.rgba) << "the same frame with the shortcuts";
    // With the shortcuts off none of the four counters may move; with them on each has to. Equal
    // pictures alone would also pass if the shortcuts had not been used at all.
    EXPECT_EQ(plain.skipped + plain.trimmed + plain.pointSampled + plain.textureOnly, 0u);
    EXPECT_GT(quick.skipped, 0u);
    EXPECT_GT(quick.trimmed, 0u);
    EXPECT_GT(quick.pointSampled, 0u);
    EXPECT_GT(quick.textureOnly, 0u);
    EXPECT_LT(quick.blended, 0.6 * plain.blended);
}

} // namespace
