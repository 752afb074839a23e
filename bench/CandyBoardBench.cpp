// The candy board: the chain pass and the dead-board test on full boards (the moves they try), the
// refill of a cleared row, and one whole frame of a settled board at 640 x 960 on the headless stage.
// The board reads the generated pack through the search paths the game's launch sets.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "LumoFramework/Localization.h"
#include "LumoFramework/ScreenGlobals.h"
#include "StudioPack.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/stage/HeadlessStage.h"
#include "minigame/CandySprite.h"
#include "minigame/PlayLayer.h"

using namespace engine;

namespace {

// Every row and column alternates three colours: no run, and (for the dead-board test) no move either.
int quietColour(int row, int col)
{
    return 1 + 2 * ((row + col) % 3);
}

// A board of the pack's first level, its intro played, on a stage of the design size.
class BoardStage {
public:
    BoardStage() : _stage(640, 960)
    {
        if (!_stage.isReady()) return;
        char folder[] = "/tmp/candy-bench-XXXXXX";
        FileUtils* files = FileUtils::getInstance();
        if (mkdtemp(folder)) files->setWritablePath(std::string(folder) + "/");
        AudioEngine::getInstance()->useSilentBackend();
        SettingsStore::getInstance()->reload();
        studio_pack::openPackAsTheLaunchDoes();
        SettingsStore::getInstance()->setBoolForKey("SHOW_GUIDE_KEY", false);
        lumoFramework::SCREEN_SIZE = Size(640, 960);
        seedRandom48(29);
        Scene* scene = Scene::create();
        _layer = PlayLayer::create();
        scene->addChild(_layer);
        Director::getInstance()->runWithScene(scene);
        for (int frame = 0; frame < 600 && !_layer->isBoardReady(); ++frame) _stage.step();
    }
    // Sprite frames and textures belong to this stage's GL context, which ends with it: the next board
    // would draw none of its candies.
    ~BoardStage()
    {
        Director::getInstance()->reset();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }

    bool ready() const { return _layer && _layer->isBoardReady(); }
    // Cells holding a candy that draws: made from its sheet frame, visible, on the running scene.
    int drawnCandies()
    {
        int drawn = 0;
        for (int row = 0; row < PlayLayer::kHeight; ++row) {
            for (int col = 0; col < PlayLayer::kWidth; ++col) {
                CandySprite* candy = _layer->getCandy(row, col);
                if (!candy || !candy->getTexture() || candy->getOpacity() == 0) continue;
                bool shown = true;
                Node* node = candy;
                for (; node && node != Director::getInstance()->getRunningScene(); node = node->getParent())
                    shown = shown && node->isVisible();
                drawn += shown && node;
            }
        }
        return drawn;
    }
    PlayLayer* layer() { return _layer; }
    HeadlessStage& stage() { return _stage; }

    void fillQuiet()
    {
        for (int row = 0; row < PlayLayer::kHeight; ++row) {
            for (int col = 0; col < PlayLayer::kWidth; ++col)
                _layer->setCandy(row, col, quietColour(row, col), DISPLAY_MODE_NORMAL);
        }
    }
    // Frames until nothing moves.
    void settle()
    {
        for (int frame = 0, still = 0; frame < 900 && still < 2; ++frame) {
            _stage.step();
            still = _layer->isSettled() ? still + 1 : 0;
        }
    }

private:
    HeadlessStage _stage;
    PlayLayer* _layer = nullptr;
};

// The dead-board test tries every candy with each neighbour: on a dead board it tries them all.
void BM_DeadBoardTest(benchmark::State& state)
{
    BoardStage board;
    if (!board.ready()) return state.SkipWithError("no board on the headless stage");
    board.fillQuiet();
    for (auto _ : state) benchmark::DoNotOptimize(board.layer()->checkDeadGame());
    if (!board.layer()->checkDeadGame()) state.SkipWithError("the board was not dead");
    // 7 x 8 candies, each with its existing neighbours: 2 x (6 x 8 + 7 x 7) tries.
    const double tries = 2.0 * (6 * 8 + 7 * 7);
    state.counters["moves checked/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * tries, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DeadBoardTest);

// A chain pass over a full board without a run: every cell's two runs are walked.
void BM_ChainPass(benchmark::State& state)
{
    BoardStage board;
    if (!board.ready()) return state.SkipWithError("no board on the headless stage");
    board.fillQuiet();
    for (auto _ : state) board.layer()->checkAndRemoveChain();
    if (board.layer()->getTotalScore() != 0) state.SkipWithError("the quiet board had a run");
    state.counters["cells/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 56, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChainPass);

// The refill of a full board whose bottom row was taken: 49 candies fall and 7 new ones are made.
void BM_Refill(benchmark::State& state)
{
    BoardStage board;
    if (!board.ready()) return state.SkipWithError("no board on the headless stage");
    PlayLayer* layer = board.layer();
    for (auto _ : state) {
        state.PauseTiming();
        board.fillQuiet();
        for (int col = 0; col < PlayLayer::kWidth; ++col) {
            CandySprite* candy = layer->getCandy(0, col);
            layer->actionEndCallback(candy);
        }
        state.ResumeTiming();
        layer->fillVacancies();
        state.PauseTiming();
        AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    if (!layer->getCandy(7, 6)) state.SkipWithError("the refill left a hole");
    state.counters["refills/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Refill);

// One frame of a settled board with its glowing specials: update, actions and draw, waited for. Each frame
// is timed alone; the draws a frame are the renderer's GL draw calls and triangles.
void BM_BoardFrame(benchmark::State& state)
{
    BoardStage board;
    if (!board.ready()) return state.SkipWithError("no board on the headless stage");
    board.fillQuiet();
    board.layer()->setCandy(7, 0, 0, DISPLAY_MODE_BOMB);
    board.layer()->setCandy(7, 6, 2, DISPLAY_MODE_HORIZONTAL);
    board.settle();
    const int cells = PlayLayer::kWidth * PlayLayer::kHeight;
    if (board.drawnCandies() != cells) return state.SkipWithError("the board holds cells without a drawn candy");
    Renderer* renderer = Director::getInstance()->getRenderer();
    // The software renderer draws behind the game's back: the set-up's frames are not the first timed one.
    glFinish();
    const uint64_t callsBefore = renderer->getDrawCallCount();
    const uint64_t trianglesBefore = renderer->getDrawnTriangleCount();
    std::vector<double> frames;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        board.stage().step();
        glFinish();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    if (frames.empty()) return;
    const double count = static_cast<double>(frames.size());
    const double calls = static_cast<double>(renderer->getDrawCallCount() - callsBefore) / count;
    const double triangles = static_cast<double>(renderer->getDrawnTriangleCount() - trianglesBefore) / count;
    if (!board.layer()->isSettled()) return state.SkipWithError("the board moved");
    if (board.drawnCandies() != cells) return state.SkipWithError("candies left the board while it was timed");
    // A quad for every cell's background and one for its candy, besides the screen around the board.
    if (triangles < 2.0 * 2 * cells) return state.SkipWithError("the frames drew fewer quads than the board has");
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
    state.counters["draws/frame"] = calls;
    state.counters["triangles/frame"] = triangles;
}
BENCHMARK(BM_BoardFrame)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
