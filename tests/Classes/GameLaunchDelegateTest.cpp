/*
 * Launches the game on a headless stage and checks what the launch leaves behind: the scene shown,
 * the fitted design size, the search paths, stored settings, advertising state and files in the
 * writable folder. The fixture first puts the process-wide singletons into the state of a first
 * launch, with temporary folders and a fixed clock. A test then builds a stage, makes the
 * delegate, calls applicationDidFinishLaunching() and steps frames by hand. In the tests that draw
 * on a stage, it has to exist before the launch, and the test is skipped where it can't be made.
 * The last two tests cover nail pictures left on disk by a run that was killed.
 */
#include "GameLaunchDelegate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/depends/component/data/KilledSaves.h"
#include "Component/ui/DefaultScene.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManagerJNI.h"
#include "LumoFramework/ZembraLibrary/ads/ZBAdsDelegate.h"
#include "Scene/HomeScene.h"
#include "android/Startup.h"
#include "depends/component/data/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/GLContextAttrs.h"
#include "engine/scene/Scene.h"
#include "engine/stage/HeadlessStage.h"
#include "nail/NailItem.h"
#include "nail/NailPhotoLayer.h"
#include "support/ChildProcess.h"
#include "support/DrawingStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

using engine::SettingsStore;
using testing_support::TempDir;

namespace {

// The tests read and write this settings entry directly, so the text has to match the launch
// code's key exactly.
const char* const kFirstInstallKey = "first install game time key";
// 2026-03-01 12:00:00 UTC.
const int64_t kFirstLaunchMillis = 1772366400123;
// One frame at 60 frames a second. Tests give times in seconds and run() turns them into whole
// frames of this length.
const float kDt = 1.0f / 60.0f;

// These globals outlive a test, and a launch computes them from the frame. Clearing them before
// and after each test keeps one test's frame from showing up in the next one's results.
void resetScreenGlobals()
{
    using namespace lumoFramework;
    DESIGN_SIZE = SCREEN_SIZE = DESIGN_OFFSET = engine::Size();
    DESIGN_SCALE = BAC_SCALE = 0.0f;
    RESOLUTION_TYPE = 0;
    IPHONE_X = false;
}

// Keeps one entry for each call, so comparing the whole vector catches a callback delivered twice
// as well as one that got lost.
class LoadedListener : public ZBAdsDelegate {
public:
    void onAdsLoaded(int type) override { heard.push_back(type); }
    std::vector<int> heard;
};

// A first launch of the game: fresh settings, assets with the logo, English, a fixed clock.
class GameLaunch : public ::testing::Test {
protected:
    // The order matters. The writable path is set before reload(), so the settings are read from
    // the empty temporary folder. The language and the cleared screen globals come before
    // clearSearchPath(), which picks its folders from the system language, the stored code and the
    // resolution type.
    void SetUp() override
    {
        std::filesystem::create_directories(_assets.file("res-normal/bg/default"));
        ASSERT_TRUE(testing_support::writePicture(_assets.file("res-normal/bg/default/logo.png"), 32, 32,
                                                  [](int, int) { return engine::Color4B(0, 0, 255, 255); }));
        // Only the background test plays this file. It asks for plain "music.mp3", which is found
        // through the "res-normal" search path.
        std::ofstream(_assets.file("res-normal/music.mp3")) << "music";
        // The least home screen the splash can hand over to, and its music.
        std::filesystem::create_directories(_assets.file("res-normal/csbFile"));
        std::filesystem::create_directories(_assets.file("res-normal/sounds/bg"));
        std::ofstream(_assets.file("res-normal/sounds/bg/Vuraza Zerud.mp3")) << "music";
        std::ofstream(_assets.file("res-normal/csbFile/home_cn.csb"))
            << R"({"version": 1, "node": {"kind": "Node", "name": "root"}})";
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The asset root belongs to a singleton, while _assets lasts only as long as the fixture,
        // so TearDown puts the old root back.
        _savedRoot = files->getAssetRoot();
        files->setAssetRoot(_assets.path());
        files->setWritablePath(_writable.path());
        SettingsStore::getInstance()->reload();
        engine::Application::setLanguageOverride("en");
        engine::setTimeOverrideMillis(kFirstLaunchMillis);
        engine::AudioEngine::getInstance()->useSilentBackend();
        resetScreenGlobals();
        // Start from the base search paths, as a fresh process would.
        lumoFramework::Localization::getInstance()->clearSearchPath();
        // An earlier test in this process may have launched already. Both flags go back to their
        // values before a launch: callbacks are dropped, and the switch is on so that a test can
        // see the launch turn it off.
        RVAdsManager::getInstance()->setLumoPrepared(false);
        RVAdsManager::getInstance()->setShowAds(true);
    }

    void TearDown() override
    {
        // The manager outlives the fixture and would keep a pointer to a destroyed _listener. The
        // call is made after every test, including those that never added it.
        RVAdsManager::getInstance()->removeDelegate(&_listener);
        engine::setTimeOverrideMillis(-1);
        engine::Application::setLanguageOverride("");
        engine::FileUtils::getInstance()->setAssetRoot(_savedRoot);
        resetScreenGlobals();
    }

    // The scene shown now holds a layer of type T.
    template <class T>
    static bool showing()
    {
        // Looks only at the direct children of the running scene, not deeper. With no scene
        // running the answer is false, so an EXPECT_TRUE fails cleanly instead of crashing.
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return false;
        for (engine::Node* child : scene->getChildren()) {
            if (dynamic_cast<T*>(child)) return true;
        }
        return false;
    }

    // Adding 0.5 before the cast rounds to the nearest frame, so a float quotient just under a
    // whole number doesn't lose one. For example, 1.8 seconds gives 108 frames and 0.3 gives 18.
    void run(engine::HeadlessStage& stage, float seconds) { stage.step(static_cast<int>(seconds / kDt + 0.5f), kDt); }

    TempDir _assets;
    TempDir _writable;
    std::string _savedRoot;
    LoadedListener _listener;
};

// Brackets the splash's length between two frame counts. After 1 + 108 frames, about 1.82 seconds,
// it must still be there; 18 frames later, at about 2.12 seconds, the home scene must have taken
// over. A change to the splash timing has to stay inside that window or move these numbers.
TEST_F(GameLaunch, SplashThenHomeScene)
{
    engine::HeadlessStage stage(320, 480);
    if (!stage.isReady()) GTEST_SKIP() << stage.getFailureReason();
    GameLaunchDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getAnimationInterval(), 0.016666668f);

    stage.step(1, kDt);
    EXPECT_TRUE(showing<DefaultScene>());
    run(stage, 1.8f);
    EXPECT_TRUE(showing<DefaultScene>()) << "still fading and holding";
    run(stage, 0.3f);
    EXPECT_TRUE(showing<HomeScene>());
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u) << "replaced, not pushed";
}

// The width decides the scale: 540 / 640 = 0.84375. The height in design units is then 1170 /
// 0.84375 = 1386.67, and the vertical offset is half of what goes beyond 960, (1386.67 - 960) / 2
// = 213.33.
TEST_F(GameLaunch, FitsTheDesignToTheFrame)
{
    engine::HeadlessStage stage(540, 1170);
    if (!stage.isReady()) GTEST_SKIP() << stage.getFailureReason();
    GameLaunchDelegate app;
    app.applicationDidFinishLaunching();
    EXPECT_FLOAT_EQ(lumoFramework::DESIGN_SCALE, 0.84375f);
    EXPECT_NEAR(lumoFramework::SCREEN_SIZE.height, 1386.6666f, 1e-3f);
    EXPECT_NEAR(lumoFramework::DESIGN_OFFSET.height, 213.3333f, 1e-3f);
    EXPECT_EQ(lumoFramework::RESOLUTION_TYPE, 0) << "the game has HD off";
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_NEAR(visible.width, 640.0f, 1e-3f);
    EXPECT_NEAR(visible.height, 1386.6666f, 1e-3f);
}

// The three base paths stay in front, followed by the three sub-folders of each base in turn,
// which makes twelve entries. The vectors are compared whole, so a changed order, a duplicate or a
// leftover path fails too.
TEST_F(GameLaunch, SearchPathsGetTheSubFoldersOfEveryBasePath)
{
    engine::HeadlessStage stage(320, 480);
    if (!stage.isReady()) GTEST_SKIP() << stage.getFailureReason();
    GameLaunchDelegate app;
    app.applicationDidFinishLaunching();
    std::vector<std::string> expected = {"res-normal-en", "res-normal", "fonts"};
    for (const char* base : {"res-normal-en", "res-normal", "fonts"}) {
        for (const char* sub : {"/csbFile", "/content", "/miniGame"}) expected.push_back(std::string(base) + sub);
    }
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), expected);
}

TEST_F(GameLaunch, FirstInstallTimeIsWrittenOnceAndLaunchTimeEveryTime)
{
    {
        // The inner block destroys the stage and the delegate before the second launch begins. The
        // reload() after it drops the values held in memory, so the check that follows sees only
        // what the first launch really wrote to the file.
        engine::HeadlessStage stage(320, 480);
        if (!stage.isReady()) GTEST_SKIP() << stage.getFailureReason();
        GameLaunchDelegate app;
        app.applicationDidFinishLaunching();
        stage.step(1, kDt);
    }
    EXPECT_EQ(GameData::getInstance()->getLaunchTime(), kFirstLaunchMillis / 1000);

    // The next launch, a day later, in a new process: the settings come from the file.
    SettingsStore::getInstance()->reload();
    EXPECT_EQ(SettingsStore::getInstance()->getStringForKey(kFirstInstallKey), "1772366400123");
    // One day is 86400000 milliseconds. The stored install time must keep the first value, while
    // the launch time, held in whole seconds, moves from 1772366400 to 1772452800.
    const int64_t nextDay = kFirstLaunchMillis + 86400000;
    engine::setTimeOverrideMillis(nextDay);
    {
        engine::HeadlessStage stage(320, 480);
        GameLaunchDelegate app;
        app.applicationDidFinishLaunching();
        stage.step(1, kDt);
    }
    SettingsStore::getInstance()->reload();
    EXPECT_EQ(SettingsStore::getInstance()->getStringForKey(kFirstInstallKey), "1772366400123");
    EXPECT_EQ(GameData::getInstance()->getLaunchTime(), nextDay / 1000);
}

// What counts is whether a value is stored, not whether it reads as a time. A launch that parsed
// the entry and replaced a bad one would fail here.
TEST_F(GameLaunch, AnyStoredFirstInstallValueIsKept)
{
    SettingsStore::getInstance()->setStringForKey(kFirstInstallKey, "not a time");
    engine::HeadlessStage stage(320, 480);
    if (!stage.isReady()) GTEST_SKIP() << stage.getFailureReason();
    GameLaunchDelegate app;
    app.applicationDidFinishLaunching();
    EXPECT_EQ(SettingsStore::getInstance()->getStringForKey(kFirstInstallKey), "not a time");
}

TEST_F(GameLaunch, SeedsTheRandomGeneratorWithTheTimeInSeconds)
{
    engine::HeadlessStage stage(320, 480);
    if (!stage.isReady()) GTEST_SKIP() << stage.getFailureReason();
    // Seeding with 1 first makes the check meaningful: a launch that didn't seed would leave this
    // sequence running and draw another number. Because the first draw after the launch must match
    // the first draw from the seed 1772366400, the launch also may not draw any numbers after
    // seeding.
    engine::seedRandom48(1);
    GameLaunchDelegate app;
    app.applicationDidFinishLaunching();
    long drawn = engine::random48();
    engine::seedRandom48(static_cast<long>(kFirstLaunchMillis / 1000));
    EXPECT_EQ(drawn, engine::random48());
}

// The same callback is sent before and after the launch. A frame is stepped each time before
// looking, so a delivery that waits for the frame loop is not missed. At the end the listener must
// have heard exactly one call, the second.
TEST_F(GameLaunch, AdvertisingCallbacksFlowOnlyAfterLaunchWithTheSwitchOff)
{
    engine::HeadlessStage stage(320, 480);
    if (!stage.isReady()) GTEST_SKIP() << stage.getFailureReason();
    RVAdsManager::getInstance()->addDelegate(&_listener);
    RVAdsManagerJNI::getInstance()->onAdsLoaded(3571);
    stage.step(1, kDt);
    EXPECT_TRUE(_listener.heard.empty()) << "dropped before launching has finished";

    GameLaunchDelegate app;
    app.applicationDidFinishLaunching();
    EXPECT_FALSE(RVAdsManager::getInstance()->isShowAds());
    RVAdsManagerJNI::getInstance()->onAdsLoaded(3571);
    stage.step(1, kDt);
    EXPECT_EQ(_listener.heard, std::vector<int>{3571});
}

TEST_F(GameLaunch, BackgroundOnlyPausesTheFrameLoop)
{
    engine::HeadlessStage stage(320, 480);
    if (!stage.isReady()) GTEST_SKIP() << stage.getFailureReason();
    GameLaunchDelegate app;
    app.applicationDidFinishLaunching();
    run(stage, 1.0f);
    engine::AudioEngine::getInstance()->playBackgroundMusic("music.mp3", true);
    engine::Scene* splash = engine::Director::getInstance()->getRunningScene();
    // A marker value that fitting the frame would overwrite. Finding the width still 3 after
    // entering the background shows that the layout was not computed again.
    lumoFramework::DESIGN_OFFSET = engine::Size(3, 4);

    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    unsigned int frames = engine::Director::getInstance()->getTotalFrames();
    // Five seconds would be more than enough to finish the splash. The unchanged frame count and
    // scene pointer show that stepping the stage does nothing while the director is paused.
    run(stage, 5.0f);
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), frames) << "no frame runs in the background";
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), splash);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying()) << "music is left alone";
    EXPECT_EQ(lumoFramework::DESIGN_OFFSET.width, 3.0f);

    testing_support::LogCapture log;
    app.applicationWillEnterForeground();
    EXPECT_TRUE(log.contains("LaunchDelegate::applicationWillEnterForeground();"));
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_TRUE(showing<DefaultScene>()) << "the splash goes on where it stopped";
    // The splash had run 60 frames before the pause, and 72 more make 132, or 2.2 seconds of
    // running time. That is past its end only because the time before the pause still counts.
    run(stage, 1.2f);
    EXPECT_TRUE(showing<HomeScene>());
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(GameLaunch, AsksForEightBitChannelsDepthAndStencil)
{
    engine::GLContextAttrs none;
    // All values are zeroed first, so the numbers read back below can only come from
    // initGLContextAttrs() and not from defaults or an earlier test.
    none.red = none.green = none.blue = none.alpha = none.depth = none.stencil = 0;
    engine::setGLContextAttrs(none);
    GameLaunchDelegate app;
    app.initGLContextAttrs();
    const engine::GLContextAttrs& attrs = engine::getGLContextAttrs();
    EXPECT_EQ(attrs.red, 8);
    EXPECT_EQ(attrs.green, 8);
    EXPECT_EQ(attrs.blue, 8);
    EXPECT_EQ(attrs.alpha, 8);
    EXPECT_EQ(attrs.depth, 24);
    EXPECT_EQ(attrs.stencil, 8);
}

// No stage is made here on purpose, since the launch itself has to create the view. With no frame
// to fit it logs that and carries on, which the stored install time proves. The last reset()
// leaves no view behind for later tests.
TEST_F(GameLaunch, WithoutAViewOneIsMadeAndTheLaunchGoesOn)
{
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    ASSERT_EQ(director->getOpenGLView(), nullptr);
    testing_support::LogCapture log;
    GameLaunchDelegate app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "lumoGL");
    EXPECT_TRUE(log.contains("no frame to fit"));
    EXPECT_EQ(SettingsStore::getInstance()->getStringForKey(kFirstInstallKey), "1772366400123");
    director->reset();
}

// The Java activity's way in: the hook makes the application, which registers itself and launches.
TEST_F(GameLaunch, StartupHookMakesTheGameAndLaunchesIt)
{
    std::unique_ptr<engine::HeadlessStage> stage;
    testing_support::LogCapture log;
    android::resetStartup();
    android::setApplicationFactory([](JNIEnv* env) { engineStartup(env); });
    // The stage is built inside the callback rather than beforehand, so startApplication() decides
    // when the view comes into being. The pointer is checked first, because it stays null if the
    // callback never ran, and the launch result is only judged once the stage is known to work.
    bool launched =
        android::startApplication(nullptr, [&] { stage = std::make_unique<engine::HeadlessStage>(320, 480); });
    ASSERT_TRUE(stage);
    if (!stage->isReady()) GTEST_SKIP() << stage->getFailureReason();
    EXPECT_TRUE(launched);
    EXPECT_TRUE(log.contains("D/main: engineStartup"));
    auto* app = dynamic_cast<GameLaunchDelegate*>(engine::Application::getInstance());
    ASSERT_NE(app, nullptr);
    stage->step(1, kDt);
    EXPECT_TRUE(showing<DefaultScene>());

    android::onPause();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    android::onResume();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());

    android::resetStartup();
    stage.reset();
    // The phone keeps it for the process; the test ends here.
    delete app;
}

// A run killed while the photo album was open left its rendered nails (and a half-written one): the
// next launch removes them and nothing else.
TEST_F(GameLaunch, TheNailsAnAlbumLeftOpenAreRemovedAtLaunch)
{
    const std::vector<std::string> album = {"1772366400123NailImageSufix.png", "1772366400124NailImageSufix.png",
                                            "1772366400125NailImageSufix.png.tmp-Ab3xYz"};
    // Names close to an album's that must survive. The first lacks the album's ending, the second
    // has a letter where the number belongs, and the third has five characters after "tmp-" where
    // the half-written picture above has six.
    const std::vector<std::string> others = {"1_nailPic_1772366400123.png", "xNailImageSufix.png",
                                             "1772366400126NailImageSufix.png.tmp-short"};
    for (const std::vector<std::string>* names : {&album, &others}) {
        for (const std::string& name : *names) std::ofstream(_writable.file(name)) << "picture";
    }
    engine::HeadlessStage stage(320, 480);
    if (!stage.isReady()) GTEST_SKIP() << stage.getFailureReason();
    GameLaunchDelegate app;
    app.applicationDidFinishLaunching();
    for (const std::string& name : album) EXPECT_FALSE(std::filesystem::exists(_writable.file(name))) << name;
    for (const std::string& name : others) EXPECT_TRUE(std::filesystem::exists(_writable.file(name))) << name;
}

// Albums opened and closed over and over on the pack's layouts, the program killed at random moments
// (inside the writing of a nail picture, or with an album open): after the next launch none of the
// album's pictures is left, nor a half-written one.
TEST_F(GameLaunch, AnAlbumKilledAtAnyMomentLeavesNoNailPictureAfterTheNextLaunch)
{
    const std::string writable = _writable.path();
    // Body of the process that gets killed. Its loop has no exit of its own apart from a failed
    // create, so it normally ends by being killed. Failures leave through _exit() with a code of
    // their own, which skips the test program's normal shutdown.
    auto albumsOpening = [] {
        testing_support::DrawingStage stage(64, 64);
        if (!stage.isReady()) _exit(1);
        lumoFramework::Localization::getInstance();
        const std::string pack = std::string(SALON_ASSET_DIR) + "/";
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(pack);
        files->setSearchPaths({pack + "res-normal-en/csbFile", pack + "res-normal/csbFile", pack + "res-normal",
                               pack + "fonts"});
        std::vector<NailItem*> hand;
        for (int i = 0; i < 5; ++i) {
            NailItem* nail = NailItem::create();
            nail->retain();
            nail->updateNailShape(1 + i);
            hand.push_back(nail);
        }
        saved_files_test::savingStarts();
        for (;;) {
            NailPhotoLayer* album = NailPhotoLayer::createWithType(hand);
            if (!album) _exit(2);
            // No frame loop runs here to empty the pool. The extra retain() keeps the album alive
            // while drain() drops the pool's reference, and release() then drops the last one and
            // closes the album. Without the drain, albums would pile up and never close.
            album->retain();
            engine::AutoreleasePool::getInstance().drain();
            album->release();
        }
    };
    auto leftBehind = [writable] {
        std::string left;
        for (const auto& entry : std::filesystem::directory_iterator(writable)) {
            const std::string name = entry.path().filename().string();
            // Searches for the ending anywhere in the name, so half-written pictures with a "tmp-"
            // tail after it count too. An empty result means nothing was left; otherwise it names
            // the files for the failure message.
            if (name.find(NailPhotoLayer::kNailImageSuffix) != std::string::npos) left += name + " ";
        }
        return left;
    };
    // Each launch gets a process of its own, so the singletons it changes never reach the parent
    // or the next round.
    auto launch = [] {
        EXPECT_EQ(testing_support::runInChild([] {
                      engine::HeadlessStage stage(320, 480);
                      if (!stage.isReady()) return;
                      GameLaunchDelegate app;
                      EXPECT_TRUE(app.applicationDidFinishLaunching());
                  }),
                  0);
    };
    {
        // The parent finds out whether a stage can be made at all, since a skip has to come from
        // the test itself. The block destroys the probe before the rounds begin.
        engine::HeadlessStage probe(320, 480);
        if (!probe.isReady()) GTEST_SKIP() << probe.getFailureReason();
    }
    saved_files_test::expectAKilledSaveLeavesNothingBehind(44, 300000, 1200000, 8, albumsOpening, leftBehind, launch);
}

} // namespace
