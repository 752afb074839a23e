/*
 * Runs the splash scene on a headless stage, frame by frame, and checks what it shows, plays and
 * frees and when it hands over to its completion function. The fixture builds a temporary asset
 * tree, points the file utilities at it and swaps in a silent audio backend that records its
 * calls; the tests then advance time with fixed steps and read pixels, counters or recorded calls.
 * The scene and its textures live in engine singletons, so each test reads its state through them.
 */
#include "Component/ui/DefaultScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Component/extend/gif/InstantGif.h"
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/stage/HeadlessStage.h"
#include "support/DrawingStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

const char* const kLogo = "bg/default/logo.png";
const float kDt = 1.0f / 60.0f;

// The splash on a 160 x 240 headless stage, with a 40 x 40 red logo and the voice line in the assets
// (unless a test takes them away) and the silent audio output.
class DefaultSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Files go under res-normal because that is the search path set below; kLogo stays
        // relative to it, as the splash asks for it.
        fs::create_directories(_assets.file("res-normal/bg/default"));
        ASSERT_TRUE(testing_support::writePicture(_assets.file(std::string("res-normal/") + kLogo), 40, 40,
                                                  [](int, int) { return engine::Color4B(255, 0, 0, 255); }));
        ASSERT_TRUE(testing_support::writePicture(_assets.file("res-normal/bg/default/tamvo_logo.png"), 60, 20,
                                                  [](int, int) { return engine::Color4B(0, 0, 255, 255); }));
        for (const char* sound : {"res-normal/sound/voice/VO_001.mp3", "res-normal/sound/default/titlesound.mp3"}) {
            fs::create_directories(fs::path(_assets.file(sound)).parent_path());
            std::ofstream(_assets.file(sound)) << "sound";
        }
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The file utilities are shared by the whole process, so the root and search paths are
        // kept here and put back in TearDown for the tests that follow.
        _savedRoot = files->getAssetRoot();
        _savedPaths = files->getSearchPaths();
        files->setAssetRoot(_assets.path());
        files->setSearchPaths({"res-normal"});
        files->setWritablePath(_writable.path());
        _silent = engine::AudioEngine::getInstance()->useSilentBackend();
    }

    void TearDown() override
    {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(_savedRoot);
        files->setSearchPaths(_savedPaths);
    }

    // Runs the splash with a completion function that counts its calls.
    void runSplash()
    {
        engine::Director::getInstance()->runWithScene(DefaultScene::sceneWithDelegate([this] { ++_done; }));
    }

    // Seconds of frames; the first frame puts the scene on stage.
    void run(float seconds) { _stage.step(static_cast<int>(seconds / kDt + 0.5f), kDt); }

    // Null when no scene runs, when it has no children or when its first child is not a splash, so
    // it also tells whether the splash is still on stage.
    DefaultScene* splash() const
    {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<DefaultScene*>(scene->getChildren().at(0));
    }

    TempDir _assets;
    TempDir _writable;
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
    // Borrowed from the audio engine; the test does not free it.
    engine::SilentAudioBackend* _silent = nullptr;
    engine::HeadlessStage _stage{160, 240};
    int _done = 0;
};

TEST_F(DefaultSceneTest, HandsOverOnceAfterTheFadeAndTheHold)
{
    if (!_stage.isReady()) GTEST_SKIP() << _stage.getFailureReason();
    runSplash();
    // The hand-over is due at 1.95 s, or frame 117. Checking after 114 frames and again after 120
    // leaves three frames of room on either side.
    run(1.9f);
    EXPECT_EQ(_done, 0) << "1.2 s fade + 0.75 s hold have not passed";
    run(0.1f);
    EXPECT_EQ(_done, 1);
    // Two more seconds show that the completion function is not called a second time.
    run(2.0f);
    EXPECT_EQ(_done, 1);
}

TEST_F(DefaultSceneTest, LogoFadesInOnWhiteCoveringTheScreen)
{
    if (!_stage.isReady()) GTEST_SKIP() << _stage.getFailureReason();
    runSplash();
    _stage.step(1, kDt);
    engine::FramePixels start = _stage.readFrame();
    EXPECT_EQ(start.at(80, 120), engine::Color4B(255, 255, 255, 255)) << "the logo starts transparent";

    run(0.6f);
    ASSERT_NE(splash(), nullptr);
    engine::FramePixels half = _stage.readFrame();
    // Red over white keeps the red channel at 255, so green carries the fade: 36 of its 72 frames
    // give about 255 * 0.5 = 127, and the bounds of 90 and 165 allow for a few frames and
    // rounding.
    engine::Color4B centre = half.at(80, 120);
    EXPECT_EQ(centre.r, 255);
    EXPECT_GT(centre.g, 90) << "half way through the fade the logo is half seen";
    EXPECT_LT(centre.g, 165);

    // Brings the total to about 1.4 s, past the 1.2 s fade but before the hand-over at 1.95 s.
    run(0.8f);
    engine::FramePixels full = _stage.readFrame();
    EXPECT_EQ(full.at(80, 120), engine::Color4B(255, 0, 0, 255)) << _stage.getRendererString();
    for (auto corner :
         {std::make_pair(0, 0), std::make_pair(159, 0), std::make_pair(0, 239), std::make_pair(159, 239)}) {
        EXPECT_EQ(full.at(corner.first, corner.second), engine::Color4B(255, 255, 255, 255))
            << "corner " << corner.first << "," << corner.second;
    }
}

TEST_F(DefaultSceneTest, KeepsTheBannerHiddenWhileOnStage)
{
    if (!_stage.isReady()) GTEST_SKIP() << _stage.getFailureReason();
    // The counter is static and may not start at zero, so the test compares against its value
    // before the splash.
    int before = NoBannerNode::_iBannerCount;
    runSplash();
    _stage.step(1, kDt);
    EXPECT_EQ(NoBannerNode::_iBannerCount, before + 1);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The director swaps scenes on the next frame, so the count drops only after this step.
    _stage.step(1, kDt);
    EXPECT_EQ(NoBannerNode::_iBannerCount, before);
}

TEST_F(DefaultSceneTest, PreloadsTheVoiceLine)
{
    // No frame is stepped: the preload has to happen while the scene is built or handed to the
    // director.
    runSplash();
    bool preloaded = false;
    for (const engine::AudioCall& call : _silent->getCalls(engine::AudioCall::Kind::PreloadEffect)) {
        // Searched as a substring, so a resolved path with the asset folder in front matches too.
        if (call.path.find("sound/voice/VO_001.mp3") != std::string::npos) preloaded = true;
    }
    EXPECT_TRUE(preloaded);
}

TEST_F(DefaultSceneTest, LeavingFreesTheLogoTexture)
{
    if (!_stage.isReady()) GTEST_SKIP() << _stage.getFailureReason();
    runSplash();
    run(0.2f);
    // Proves that the cache files the logo under this key; without it the null check at the end
    // could pass for a wrong key.
    ASSERT_NE(engine::TextureCache::getInstance()->getTextureForKey(kLogo), nullptr);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    _stage.step(2, kDt);
    // Objects waiting in the pool can still hold the texture, so it is drained before the cache is
    // asked.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(kLogo), nullptr);
}

TEST_F(DefaultSceneTest, MissingPicturesAndSoundStillHandOver)
{
    if (!_stage.isReady()) GTEST_SKIP() << _stage.getFailureReason();
    fs::remove_all(_assets.file("res-normal"));
    // The files were there during SetUp; lookups remembered from then must not hide that they are
    // gone.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    testing_support::LogCapture log;
    runSplash();
    // The same 2 s as with a logo: a missing picture must neither stop nor delay the hand-over.
    run(2.0f);
    EXPECT_TRUE(log.contains("DefaultScene: no logo bg/default/logo.png"));
    EXPECT_EQ(_done, 1);
    EXPECT_EQ(_stage.readFrame().at(80, 120), engine::Color4B(255, 255, 255, 255));
}

TEST_F(DefaultSceneTest, ClearedDelegateEndsQuietly)
{
    if (!_stage.isReady()) GTEST_SKIP() << _stage.getFailureReason();
    runSplash();
    _stage.step(1, kDt);
    ASSERT_NE(splash(), nullptr);
    // Makes sure there was a delegate to clear, so that the zero count below means something.
    ASSERT_TRUE(splash()->getDelegate());
    splash()->setDelegate(nullptr);
    run(2.5f);
    EXPECT_EQ(_done, 0);
    EXPECT_NE(splash(), nullptr) << "nothing replaced the splash";
}

TEST_F(DefaultSceneTest, AnimatedLogoEndingShowsTheStudioLogoThenHandsOver)
{
    if (!_stage.isReady()) GTEST_SKIP() << _stage.getFailureReason();
    // Built by hand instead of through runSplash, since the test needs the layer itself to add the
    // GIF and to swap the delegate.
    DefaultScene* layer = DefaultScene::createWithDelegate([this] { ++_done; });
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    engine::Director::getInstance()->runWithScene(scene);
    InstantGif* gif = InstantGif::create(SALON_TEST_DATA_DIR "/gif/single.gif", 1);
    ASSERT_NE(gif, nullptr);
    // The test's own hold, to look at the GIF after the splash let it go.
    gif->retain();
    layer->addChild(gif);
    // Music has to be playing for the ending to have something to stop.
    RVAudioUtil::getInstance()->playBackGroundMusic("sound/default/titlesound.mp3");
    _stage.step(1, kDt);
    // Only the animated ending from here on.
    layer->setDelegate(nullptr);
    // Lets the ordinary ending, due at 1.95 s, go by with no delegate. Once the delegate is set
    // again, a hand-over can come only from the animated ending.
    run(2.0f);
    layer->setDelegate([this] { ++_done; });
    // Drops the calls made so far, so the counts below belong to the ending alone.
    _silent->clearCalls();

    size_t children = layer->getChildrenCount();
    layer->gifLastFrameCallBack(gif);
    EXPECT_EQ(_silent->getCalls(engine::AudioCall::Kind::StopMusic).size(), 1u);
    ASSERT_EQ(layer->getChildrenCount(), children + 1);
    // The new child is the last in the list, so this is the studio logo just added.
    engine::Node* studio = layer->getChildren().back();
    // Centred across the 160-wide stage and 250 below its middle: y = -130, off the screen, and
    // transparent until it moves in.
    EXPECT_EQ(studio->getPosition(), engine::Vec2(80, 120 - 250));
    EXPECT_EQ(studio->getOpacity(), 0);

    // The jingle falls between 0.9 s and 1.1 s after the callback. It is the same file as the
    // music above, but is recorded as an effect, so the two kinds of call keep them apart.
    run(0.9f);
    EXPECT_TRUE(_silent->getCalls(engine::AudioCall::Kind::PlayEffect).empty());
    run(0.2f);
    auto jingles = _silent->getCalls(engine::AudioCall::Kind::PlayEffect);
    ASSERT_EQ(jingles.size(), 1u);
    EXPECT_NE(jingles[0].path.find("sound/default/titlesound.mp3"), std::string::npos);
    EXPECT_FALSE(jingles[0].loop);
    // At 3.1 s the studio logo is fully shown, yet the GIF is still attached and nothing is handed
    // over; by 5.1 s both have changed.
    run(2.0f);
    EXPECT_EQ(studio->getOpacity(), 255);
    EXPECT_EQ(gif->getParent(), layer);
    EXPECT_EQ(_done, 0);
    run(2.0f);
    EXPECT_EQ(_done, 1);
    EXPECT_EQ(gif->getParent(), nullptr) << "the GIF goes with the hand-over";
    EXPECT_EQ(gif->getReferenceCount(), 1u) << "and the splash holds it no more";
    // Balances the retain above; as the count is 1, this frees the GIF.
    gif->release();
}

} // namespace
