#pragma once
// The screens' tests on a headless stage of 160 x 240 points (or another size) with a running scene: the layouts of
// tests/data/screens, the sounds they name (empty files in a temporary folder searched first, so the
// silent audio backend records their plays), audio switched on, and the wall clock driven by the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/stage/HeadlessStage.h"
#include "support/DrawingStage.h"
#include "support/TempDir.h"

namespace screens_test {

inline std::string screensFolder()
{
    return std::string(SALON_TEST_DATA_DIR) + "/screens/";
}

// The generated pack's folders in the order the game searches them, after the given folders.
inline std::vector<std::string> packSearchPaths(std::vector<std::string> first)
{
    const std::string pack = std::string(SALON_ASSET_DIR) + "/";
    for (const char* folder : {"res-normal-en/csbFile", "res-normal-en", "res-normal/csbFile", "res-normal/miniGame",
                               "res-normal", "fonts"}) {
        first.push_back(pack + folder);
    }
    return first;
}

// The screen of type T on the running scene, or null.
template <class T>
T* runningScreen()
{
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    for (engine::Node* child : running->getChildren())
        if (auto* screen = dynamic_cast<T*>(child)) return screen;
    return nullptr;
}

class ScreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 240;

    // Studio tests run at the design size of 640 x 960.
    explicit ScreenTest(int width = kWidth, int height = kHeight) : _stage(width, height), _size(width, height)
    {
        _scene = engine::Scene::create();
        _scene->retain();
        engine::Director::getInstance()->runWithScene(_scene);
    }
    ~ScreenTest() override { _scene->release(); }

    void SetUp() override
    {
        if (!_stage.isReady()) GTEST_SKIP() << _stage.getFailureReason();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        _savedSearchPaths = files->getSearchPaths();
        files->setWritablePath(_files.path());
        files->createDirectory(_files.file("sounds/ui"));
        for (const char* sound : {"sounds/ui/bt_common.mp3", "sounds/ui/switch.mp3"}) {
            files->writeStringToFile("sound", _files.file(sound));
        }
        files->setSearchPaths(searchPaths());
        _audio = engine::AudioEngine::getInstance()->useSilentBackend();
        RVAudioUtil::getInstance()->openAllAudio();
        _savedScreenSize = lumoFramework::SCREEN_SIZE;
        lumoFramework::SCREEN_SIZE = _size;
        _audio->clearCalls();
        // The scene comes on stage.
        step();
    }

    void TearDown() override
    {
        engine::setTimeOverrideMillis(-1);
        if (!_stage.isReady()) return;
        lumoFramework::SCREEN_SIZE = _savedScreenSize;
        engine::FileUtils::getInstance()->setSearchPaths(_savedSearchPaths);
        engine::AutoreleasePool::getInstance().drain();
    }

    // Where the layouts are looked for; tests may put another folder first.
    virtual std::vector<std::string> searchPaths() { return {_files.path(), screensFolder()}; }

    // The scene the test started with.
    engine::Scene* scene() { return _scene; }
    engine::HeadlessStage& stage() { return _stage; }
    void step(int frames = 1) { _stage.step(frames); }
    // A light frame for tests that read none of its pixels; the full frame again before one is read.
    void lightFrame() { testing_support::setStageFrame(_stage, testing_support::StageFrame::Light); }
    void fullFrame() { testing_support::setStageFrame(_stage, testing_support::StageFrame::Full); }

    // The children of the node that are a T (popups over a screen, say).
    template <class T>
    static int countOf(engine::Node* node)
    {
        int count = 0;
        for (engine::Node* child : node->getChildren()) count += dynamic_cast<T*>(child) ? 1 : 0;
        return count;
    }
    static engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

    void tap(const engine::Vec2& point) { stage().tap(1, stage().designToScreen(point)); }
    void backKey() { stage().backKey(); }

    // The sound files played as effects so far, as their names in the sound folder ("sounds/ui/...").
    std::vector<std::string> playedEffects() const
    {
        std::vector<std::string> played;
        for (const engine::AudioCall& call : _audio->getCalls(engine::AudioCall::Kind::PlayEffect)) {
            std::string path = call.path;
            if (path.rfind(_files.path(), 0) == 0) path = path.substr(_files.path().size());
            played.push_back(path);
        }
        return played;
    }

    engine::HeadlessStage _stage;
    engine::Size _size;
    engine::Scene* _scene = nullptr;
    testing_support::TempDir _files;
    engine::SilentAudioBackend* _audio = nullptr;
    std::vector<std::string> _savedSearchPaths;
    engine::Size _savedScreenSize;
};

// A wall clock the test moves along with the frames: each frame of 1/60 s moves it on by the same time.
class TestClock {
public:
    explicit TestClock(int64_t startMillis) : _start(startMillis) { engine::setTimeOverrideMillis(startMillis); }
    ~TestClock() { engine::setTimeOverrideMillis(-1); }

    // Frames run since the start.
    int frames() const { return _frames; }
    int64_t nowMillis() const { return _start + static_cast<int64_t>(_frames) * 1000 / 60; }

    // Runs frames one at a time, setting the clock before each; stops early when until() holds after one.
    template <class Until>
    void run(engine::HeadlessStage& stage, int frames, Until until)
    {
        for (int i = 0; i < frames; ++i) {
            ++_frames;
            engine::setTimeOverrideMillis(nowMillis());
            stage.step(1);
            if (until()) return;
        }
    }
    void run(engine::HeadlessStage& stage, int frames)
    {
        run(stage, frames, [] { return false; });
    }

private:
    int64_t _start;
    int _frames = 0;
};

} // namespace screens_test
