// A second visit keeps her work: each run of the program is a child process on a small stage (its
// frames are never compared) with the generated pack, the studios entered and left as a player does
// (touches, the back key, the director's frames and the scene entry's loading screen). She works in a
// studio, leaves, comes back and leaves at once, and the hub still shows what she made; a restarted
// program (a new game state read from the same writable folder) shows it too and keeps it on the next
// visit.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "Classes/Scene/StudioStrokes.h"
#include "Component/controller/SceneEnter.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "Scene/CakeScene.h"
#include "Scene/DressUpScene.h"
#include "Scene/MakeUpScene.h"
#include "Scene/MapScene.h"
#include "depends/component/data/RoleManager.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/HeadlessStage.h"
#include "engine/ui/CheckBox.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Slot.h"
#include "skeleton/TexturedAttachment.h"
#include "support/TempDir.h"

namespace {

using engine::Vec2;

constexpr int kNoStage = 77;
constexpr int64_t kNoonMillis = 1700000000000LL / 86400000 * 86400000 + 12 * 3600 * 1000;

// One run of the program: the pack, the writable folder, a 160 x 240 frame showing the 640 x 960
// design, silent sounds and a clock that follows the frames.
class ProgramRun {
public:
    explicit ProgramRun(const std::string& writable) : _stage(160, 240), _clock(kNoonMillis)
    {
        if (!_stage.isReady()) _exit(kNoStage);
        _stage.setDesignResolution(640, 960);
        lumoFramework::SCREEN_SIZE = engine::Size(640, 960);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(SALON_ASSET_DIR);
        files->setWritablePath(writable);
        engine::SettingsStore::getInstance()->reload();
        engine::SettingsStore::getInstance()->setStringForKey("languageCode", "en");
        // No first-visit guides over the hub: the hub is only passed through here.
        engine::SettingsStore::getInstance()->setBoolForKey("ShowGameGuide", false);
        lumoFramework::Localization::getInstance()->loadResouce();
        std::vector<std::string> paths = screens_test::packSearchPaths({writable});
        for (const char* folder : {"res-normal-en/content", "res-normal/content"})
            paths.push_back(std::string(SALON_ASSET_DIR) + "/" + folder);
        files->setSearchPaths(paths);
        engine::AudioEngine::getInstance()->useSilentBackend();
        RVAudioUtil::getInstance()->openAllAudio();
    }

    engine::HeadlessStage& stage() { return _stage; }
    screens_test::TestClock& clock() { return _clock; }

    template <class Screen>
    Screen* running()
    {
        return screens_test::runningScreen<Screen>();
    }

    // Frames until the screen is on stage and its entry has settled; null when it never comes.
    template <class Screen>
    Screen* waitFor(int frames = 900)
    {
        Screen* screen = nullptr;
        _clock.run(_stage, frames, [&] { return (screen = running<Screen>()) != nullptr; });
        if (screen) _clock.run(_stage, 90);
        return running<Screen>();
    }

    void backKey()
    {
        _stage.backKey();
        _clock.run(_stage, 2);
    }

    // The back key, then frames until the hub is on stage; false when it never comes.
    bool backToHub()
    {
        backKey();
        return waitFor<MapScene>() != nullptr;
    }

    // From the hub into the studio and out at once; false when the studio or the hub never comes.
    template <class Studio>
    bool visitWithoutWork(SceneEnter::SceneType studio)
    {
        SceneEnter::getInstance()->enterScene(studio, SceneEnter::ADS_NONE);
        return waitFor<Studio>() != nullptr && backToHub();
    }

    void tapAt(const Vec2& world)
    {
        _stage.tap(1, _stage.designToScreen(world));
        _clock.run(_stage, 30);
    }

private:
    engine::HeadlessStage _stage;
    screens_test::TestClock _clock;
};

Vec2 centreOf(engine::Node* node)
{
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

// The girl's makeup picture as the hub has it: the file the record names, and whether the hub's model
// shows exactly that picture.
std::string makeupPath()
{
    const std::string name = RoleManager::getInstance()->getMakeFileName();
    return name.empty() ? std::string() : engine::FileUtils::getInstance()->getWritablePath() + name;
}

bool hubShowsMakeup(ProgramRun& run)
{
    MapScene* hub = run.running<MapScene>();
    const std::string path = makeupPath();
    if (!hub || !hub->getDressModel() || path.empty()) return false;
    engine::skeleton::Slot* slot = hub->getDressModel()->findSlot("make");
    auto* shown = slot ? dynamic_cast<engine::skeleton::TexturedAttachment*>(slot->getAttachment()) : nullptr;
    return shown && shown->getTexture() == engine::TextureCache::getInstance()->addImage(path);
}

// Pixels of the picture that differ from the plain girl's by more than a shade (-1: unreadable).
int workPixels(const std::string& picture, const std::string& plain)
{
    engine::Image a;
    engine::Image b;
    if (!a.initWithImageFile(picture) || !b.initWithImageFile(plain)) return -1;
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return -1;
    int count = 0;
    for (size_t i = 0; i + 3 < a.getDataLen(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 4; ++c) d += std::abs(a.getData()[i + c] - b.getData()[i + c]);
        count += d > 24;
    }
    return count;
}

bool copyFile(const std::string& from, const std::string& to)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    return files->writeDataToFile(files->getDataFromFile(from), to);
}

// A lipstick stroke there and back along her lips.
void paintLips(ProgramRun& run, MakeUpScene* studio)
{
    ToolPageControl* pages = studio->getToolPages();
    ASSERT_NE(pages, nullptr);
    pages->scrollToPage(9, true);
    run.clock().run(run.stage(), 30);
    Tool* rouge = pages->getTool(9, 1);
    ASSERT_NE(rouge, nullptr);
    engine::armature::Armature* head = studio->getModel();
    const Vec2 lip = head->convertToWorldSpace(head->getBone("lip_1")->getPositionInArmature());
    std::vector<Vec2> passes;
    for (int x = 0; x <= 90; x += 6) passes.push_back(lip + Vec2(20.0f + x, 34));
    for (int x = 90; x >= 0; x -= 6) passes.push_back(lip + Vec2(20.0f + x, 16));
    studio_test::lift(run.stage(), run.clock(), rouge);
    Vec2 finger = passes.front();
    for (int i = 0; i < 30; ++i) {
        finger = passes.front() + Vec2(i % 2 ? 0.5f : 0.0f, 0);
        run.stage().touchMove(1, run.stage().designToScreen(finger));
        run.clock().run(run.stage(), 1);
    }
    studio_test::carry(run.stage(), run.clock(), passes, rouge->getReponsePos() - finger);
}

// The folders a run works in: the writable folder and one for the pictures kept between runs.
struct Folders {
    std::string writable;
    std::string kept;
};

const char* const kFoldersVariable = "SALON_SECOND_VISIT_FOLDERS";

Folders foldersOfThisRun()
{
    const char* text = std::getenv(kFoldersVariable);
    const std::string both = text ? text : "";
    const size_t bar = both.find('|');
    return bar == std::string::npos ? Folders{} : Folders{both.substr(0, bar), both.substr(bar + 1)};
}

// Runs one of the programs below as a new process (this test program with only that test): a new game
// state, a new stage and a new Java side, nothing shared with this process but the folders. 0 when it
// ran to its end without a failure, kNoStage without a stage.
int runProgram(const std::string& test, const Folders& folders)
{
    const std::string done = folders.kept + "/" + test + ".done";
    engine::FileUtils::getInstance()->removeFile(done);
    const std::string command = std::string(kFoldersVariable) + "='" + folders.writable + "|" + folders.kept +
                                "' /proc/" + std::to_string(getpid()) +
                                "/exe --gtest_also_run_disabled_tests --gtest_filter=StudioSecondVisitProgram." + test;
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status)) return -1;
    if (WEXITSTATUS(status) == kNoStage) return kNoStage;
    if (WEXITSTATUS(status) != 0) return WEXITSTATUS(status);
    return engine::FileUtils::getInstance()->isFileExist(done) ? 0 : -1;
}

// Marks the program's run as complete, its autoreleased objects released.
void finished(const std::string& test)
{
    engine::AutoreleasePool::getInstance().drain();
    engine::FileUtils::getInstance()->writeStringToFile("done", foldersOfThisRun().kept + "/" + test + ".done");
}

// One of the programs below: skipped unless StudioSecondVisit runs it with its folders.
class StudioSecondVisitProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (folders.writable.empty()) GTEST_SKIP() << "a program that StudioSecondVisit runs as a process of its own";
    }

    const Folders folders = foldersOfThisRun();
};

// The studio's first program, then, in the same folders, its restarted one.
void runFirstThenRestarted(const std::string& studio)
{
    testing_support::TempDir writable;
    testing_support::TempDir kept;
    const Folders folders{writable.path(), kept.path()};
    const int first = runProgram("DISABLED_" + studio + "FirstRun", folders);
    if (first == kNoStage) GTEST_SKIP() << "no headless stage";
    ASSERT_EQ(first, 0);
    EXPECT_EQ(runProgram("DISABLED_" + studio + "RestartedRun", folders), 0);
}

TEST_F(StudioSecondVisitProgram, DISABLED_MakeupFirstRun)
{
    ProgramRun run(folders.writable);
    engine::Director::getInstance()->runWithScene(MakeUpScene::createScene());
    // The plain girl: in and out at once.
    ASSERT_NE(run.waitFor<MakeUpScene>(), nullptr);
    ASSERT_TRUE(run.backToHub());
    ASSERT_TRUE(copyFile(makeupPath(), (folders.kept + "plain.png")));

    // Lipstick, then back to the hub.
    SceneEnter::getInstance()->enterScene(SceneEnter::MakeUpScene, SceneEnter::ADS_NONE);
    MakeUpScene* studio = run.waitFor<MakeUpScene>();
    ASSERT_NE(studio, nullptr);
    paintLips(run, studio);
    ASSERT_TRUE(run.backToHub());
    const int made = workPixels(makeupPath(), (folders.kept + "plain.png"));
    ASSERT_GT(made, 400) << "the lipstick is in her picture";
    ASSERT_TRUE(copyFile(makeupPath(), (folders.kept + "made.png")));

    // In again: the head starts from her picture; out at once.
    ASSERT_TRUE(run.visitWithoutWork<MakeUpScene>(SceneEnter::MakeUpScene));
    EXPECT_GE(workPixels(makeupPath(), (folders.kept + "plain.png")), made * 95 / 100)
        << "a visit without a stroke keeps the lipstick";
    EXPECT_TRUE(hubShowsMakeup(run));
    ASSERT_TRUE(copyFile(makeupPath(), (folders.kept + "left.png")));
    finished("DISABLED_MakeupFirstRun");
}

TEST_F(StudioSecondVisitProgram, DISABLED_MakeupRestartedRun)
{
    ProgramRun run(folders.writable);
    engine::Director::getInstance()->runWithScene(MapScene::createScene());
    ASSERT_NE(run.waitFor<MapScene>(), nullptr);
    EXPECT_TRUE(hubShowsMakeup(run));
    const int made = workPixels((folders.kept + "made.png"), (folders.kept + "plain.png"));
    EXPECT_EQ(workPixels(makeupPath(), (folders.kept + "left.png")), 0) << "the picture read back is the one she left";
    ASSERT_TRUE(run.visitWithoutWork<MakeUpScene>(SceneEnter::MakeUpScene));
    EXPECT_GE(workPixels(makeupPath(), (folders.kept + "plain.png")), made * 95 / 100);
    EXPECT_TRUE(hubShowsMakeup(run));
    finished("DISABLED_MakeupRestartedRun");
}

TEST(StudioSecondVisit, TheMakeupSheMadeStaysOnTheHubAfterAVisitWithoutAStrokeAndAfterARestart)
{
    runFirstThenRestarted("Makeup");
}

// The dress-up model's first dress slot on the hub: seen (alpha 1) once she wears a dress.
float hubDressAlpha(ProgramRun& run)
{
    MapScene* hub = run.running<MapScene>();
    engine::skeleton::Slot* slot = hub && hub->getDressModel() ? hub->getDressModel()->findSlot("dress_1") : nullptr;
    return slot ? slot->getColor().a : -1.0f;
}

// The dress tab, then the second dress of its grid, both tapped.
void putOnADress(ProgramRun& run, DressUpScene* studio)
{
    auto* tab = DressUpScene::findViewByName<engine::ui::CheckBox>(studio->getRootNode(), "dress");
    ASSERT_NE(tab, nullptr);
    run.tapAt(centreOf(tab));
    run.clock().run(run.stage(), 60);
    ASSERT_NE(studio->getGridView(), nullptr);
    ASSERT_GE(studio->getGridView()->getItems().size(), 2u);
    run.tapAt(centreOf(studio->getGridView()->getItems().at(1)));
}

TEST_F(StudioSecondVisitProgram, DISABLED_DressFirstRun)
{
    ProgramRun run(folders.writable);
    engine::Director::getInstance()->runWithScene(DressUpScene::createScene());
    ASSERT_NE(run.waitFor<DressUpScene>(), nullptr);
    ASSERT_TRUE(run.backToHub());
    EXPECT_EQ(hubDressAlpha(run), 0.0f) << "the plain girl wears no dress";

    SceneEnter::getInstance()->enterScene(SceneEnter::DressUpScene, SceneEnter::ADS_NONE);
    DressUpScene* studio = run.waitFor<DressUpScene>();
    ASSERT_NE(studio, nullptr);
    putOnADress(run, studio);
    ASSERT_TRUE(run.backToHub());
    ASSERT_EQ(hubDressAlpha(run), 1.0f) << "the hub shows the dress";
    const std::map<std::string, int> picked = RoleManager::getInstance()->getDressData();
    ASSERT_TRUE(picked.count("dress"));

    ASSERT_TRUE(run.visitWithoutWork<DressUpScene>(SceneEnter::DressUpScene));
    EXPECT_EQ(hubDressAlpha(run), 1.0f) << "a visit without a pick keeps the dress";
    EXPECT_EQ(RoleManager::getInstance()->getDressData(), picked);
    finished("DISABLED_DressFirstRun");
}

TEST_F(StudioSecondVisitProgram, DISABLED_DressRestartedRun)
{
    ProgramRun run(folders.writable);
    engine::Director::getInstance()->runWithScene(MapScene::createScene());
    ASSERT_NE(run.waitFor<MapScene>(), nullptr);
    EXPECT_EQ(hubDressAlpha(run), 1.0f);
    const std::map<std::string, int> picked = RoleManager::getInstance()->getDressData();
    ASSERT_TRUE(run.visitWithoutWork<DressUpScene>(SceneEnter::DressUpScene));
    EXPECT_EQ(hubDressAlpha(run), 1.0f);
    EXPECT_EQ(RoleManager::getInstance()->getDressData(), picked);
    finished("DISABLED_DressRestartedRun");
}

TEST(StudioSecondVisit, TheDressSheChoseStaysOnTheHubAfterAVisitWithoutAPickAndAfterARestart)
{
    runFirstThenRestarted("Dress");
}

// The cake pictures the hub shows, as textures.
std::vector<engine::Texture2D*> hubCakes(ProgramRun& run)
{
    std::vector<engine::Texture2D*> shown;
    MapScene* hub = run.running<MapScene>();
    if (!hub || !hub->getMapSkeleton()) return shown;
    for (engine::Node* child : hub->getMapSkeleton()->getChildren()) {
        if (child->getName() != "cake_name") continue;
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) shown.push_back(sprite->getTexture());
    }
    return shown;
}

engine::Texture2D* pictureOf(const std::string& name)
{
    return engine::TextureCache::getInstance()->addImage(engine::FileUtils::getInstance()->getWritablePath() + name);
}

// The cake tool of the first page, then the second cake of its grid, both tapped.
void chooseACake(ProgramRun& run, CakeScene* studio)
{
    ASSERT_NE(studio->getToolPages(), nullptr);
    Tool* cake = studio->getToolPages()->getTool(1, 1);
    ASSERT_NE(cake, nullptr);
    run.tapAt(centreOf(cake->getNormalSprite()));
    run.clock().run(run.stage(), 60);
    ASSERT_NE(studio->getGridView(), nullptr);
    ASSERT_GE(studio->getGridView()->getItems().size(), 2u);
    run.tapAt(centreOf(studio->getGridView()->getItems().at(1)));
}

TEST_F(StudioSecondVisitProgram, DISABLED_CakeFirstRun)
{
    ProgramRun run(folders.writable);
    engine::Director::getInstance()->runWithScene(CakeScene::createScene());
    CakeScene* studio = run.waitFor<CakeScene>();
    ASSERT_NE(studio, nullptr);
    chooseACake(run, studio);
    ASSERT_TRUE(run.backToHub());
    const std::vector<std::string> made = RoleManager::getInstance()->getCakesFileName();
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(hubCakes(run), std::vector<engine::Texture2D*>{pictureOf(made[0])});

    // Two visits without work: her cake stays among the two the hub keeps.
    for (int visit = 0; visit < 2; ++visit) ASSERT_TRUE(run.visitWithoutWork<CakeScene>(SceneEnter::CakeScene));
    EXPECT_EQ(RoleManager::getInstance()->getCakesFileName(), made);
    EXPECT_EQ(hubCakes(run), std::vector<engine::Texture2D*>{pictureOf(made[0])});
    finished("DISABLED_CakeFirstRun");
}

TEST_F(StudioSecondVisitProgram, DISABLED_CakeRestartedRun)
{
    ProgramRun run(folders.writable);
    engine::Director::getInstance()->runWithScene(MapScene::createScene());
    ASSERT_NE(run.waitFor<MapScene>(), nullptr);
    const std::vector<std::string> made = RoleManager::getInstance()->getCakesFileName();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(hubCakes(run), std::vector<engine::Texture2D*>{pictureOf(made[0])});
    for (int visit = 0; visit < 2; ++visit) ASSERT_TRUE(run.visitWithoutWork<CakeScene>(SceneEnter::CakeScene));
    EXPECT_EQ(RoleManager::getInstance()->getCakesFileName(), made);
    finished("DISABLED_CakeRestartedRun");
}

TEST(StudioSecondVisit, TheCakeSheMadeStaysOnTheHubAfterVisitsWithoutWorkAndAfterARestart)
{
    runFirstThenRestarted("Cake");
}

} // namespace
