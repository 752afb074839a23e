// The frame time of every kind of screen at 640 x 960 on the headless stage, each frame waited for
// (glFinish): the home screen, the hub, the makeup and cupcake studios while a tool paints, the dress-up
// studio, the nail salon and a candy board in play. Run it at LP_NUM_THREADS=2 and at the driver's
// default (the software renderer reads the variable once, at start), the budget is 16.7 ms.
//
// Each benchmark checks that it drew what it claims (the screen running, its draws, the paint a stroke
// left) and stops with SkipWithError otherwise.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "Component/smearnode/SmearNode.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ScreenGlobals.h"
#include "Scene/CakeScene.h"
#include "Scene/DressUpScene.h"
#include "Scene/HomeScene.h"
#include "Scene/MakeUpScene.h"
#include "Scene/MapScene.h"
#include "Scene/NailScene.h"
#include "StudioPack.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/stage/HeadlessStage.h"
#include "minigame/CandySprite.h"
#include "minigame/PlayLayer.h"

using namespace engine;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kFrames = 240;

// A stage of the design size with the pack, silent audio, a fresh writable folder and no first-visit
// guides; everything of its GL context goes with it.
class ScreenStage {
public:
    ScreenStage() : _stage(kWidth, kHeight)
    {
        if (!_stage.isReady()) return;
        char folder[] = "/tmp/screen-bench-XXXXXX";
        if (mkdtemp(folder)) FileUtils::getInstance()->setWritablePath(std::string(folder) + "/");
        AudioEngine::getInstance()->useSilentBackend();
        SettingsStore::getInstance()->reload();
        studio_pack::openPackAsTheLaunchDoes();
        SettingsStore::getInstance()->setBoolForKey("SHOW_GUIDE_KEY", false);
        lumoFramework::SCREEN_SIZE = Size(kWidth, kHeight);
        seedRandom48(29);
    }
    ~ScreenStage()
    {
        Director::getInstance()->reset();
        ToolManager::releaseManager();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }

    bool ready() const { return _stage.isReady(); }
    HeadlessStage& stage() { return _stage; }

    // The screen's scene run and given the frames to settle; its layer of the class, or null.
    template <class Screen>
    Screen* enter(Scene* scene, int frames)
    {
        if (!scene) return nullptr;
        Director::getInstance()->runWithScene(scene);
        _stage.step(frames);
        for (Node* child : Director::getInstance()->getRunningScene()->getChildren())
            if (auto* screen = dynamic_cast<Screen*>(child)) return screen;
        return nullptr;
    }

private:
    HeadlessStage _stage;
};

// Times frames (each one stepped by the caller's function and waited for) and reports the median, the
// 90th percentile and the renderer's draws a frame; false (and the benchmark stopped) when a frame drew
// fewer draw calls than the screen has at the least.
bool timeFrames(benchmark::State& state, const std::function<void(int)>& frame, double leastDraws)
{
    Renderer* renderer = Director::getInstance()->getRenderer();
    // The software renderer draws behind the game's back: the set-up's frames are not the first timed one.
    glFinish();
    const uint64_t callsBefore = renderer->getDrawCallCount();
    const double blendedBefore = renderer->getBlendedPixelCount();
    std::vector<double> frames;
    int n = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        frame(n++);
        glFinish();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    if (frames.empty()) return false;
    const double count = static_cast<double>(frames.size());
    const double draws = static_cast<double>(renderer->getDrawCallCount() - callsBefore) / count;
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
    state.counters["median_of_budget"] = frames[frames.size() / 2] / kBudgetMs;
    state.counters["draws/frame"] = draws;
    state.counters["blended_Mpx/frame"] = (renderer->getBlendedPixelCount() - blendedBefore) / count / 1e6;
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "default"));
    if (draws < leastDraws) {
        state.SkipWithError("the frames drew less than the screen holds");
        return false;
    }
    return true;
}

// Pixels holding paint in the canvas, or 0 when the node is none.
int canvasPixels(Node* node)
{
    auto* canvas = dynamic_cast<SmearNode*>(node);
    if (!canvas) return 0;
    Director::getInstance()->getRenderer()->executeQueuedCommands();
    Image* image = canvas->newImage(false);
    if (!image) return 0;
    int painted = 0;
    for (size_t i = 3; i < image->getDataLen(); i += 4) painted += image->getData()[i] > 0;
    image->release();
    return painted;
}

// Pixels holding paint in every canvas under the node and on the model's bones (a bone's display is
// parented to its armature without being its child).
int paintedPixels(Node* node, armature::Armature* model)
{
    int painted = canvasPixels(node);
    for (Node* child : node->getChildren()) painted += paintedPixels(child, nullptr);
    if (model)
        for (armature::Bone* bone : model->getBones()) painted += canvasPixels(bone->getDisplayRenderNode());
    return painted;
}

void idleScreen(benchmark::State& state, const std::function<Node*(ScreenStage&)>& open, double leastDraws)
{
    ScreenStage screen;
    if (!screen.ready()) return state.SkipWithError(screen.stage().getFailureReason().c_str());
    if (!open(screen)) return state.SkipWithError("the screen did not open");
    Scene* running = Director::getInstance()->getRunningScene();
    if (!timeFrames(
            state, [&](int) { screen.stage().step(); }, leastDraws))
        return;
    if (Director::getInstance()->getRunningScene() != running) state.SkipWithError("the screen was left meanwhile");
}

void BM_HomeFrame(benchmark::State& state)
{
    idleScreen(
        state, [](ScreenStage& s) -> Node* { return s.enter<HomeScene>(HomeScene::createScene(), 120); }, 3);
}
BENCHMARK(BM_HomeFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HubFrame(benchmark::State& state)
{
    idleScreen(
        state, [](ScreenStage& s) -> Node* { return s.enter<MapScene>(MapScene::createScene(), 120); }, 5);
}
BENCHMARK(BM_HubFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DressUpFrame(benchmark::State& state)
{
    idleScreen(
        state, [](ScreenStage& s) -> Node* { return s.enter<DressUpScene>(DressUpScene::createScene(), 120); }, 5);
}
BENCHMARK(BM_DressUpFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NailSalonFrame(benchmark::State& state)
{
    idleScreen(
        state, [](ScreenStage& s) -> Node* { return s.enter<NailScene>(NailScene::createScene(), 120); }, 5);
}
BENCHMARK(BM_NailSalonFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// A studio while a shelf tool paints: lifted straight up (the shelf lets a tool out only on a steep move),
// held until it settles in the hand, then its tip carried round an ellipse inside its coverage rectangle,
// a move a frame. The stroke must leave paint.
template <class Studio>
void paintingStudio(benchmark::State& state, Scene* (*createScene)(), int page, int index)
{
    ScreenStage screen;
    if (!screen.ready()) return state.SkipWithError(screen.stage().getFailureReason().c_str());
    HeadlessStage& stage = screen.stage();
    Studio* studio = screen.enter<Studio>(createScene(), 2);
    ToolPageControl* pages = studio ? studio->getToolPages() : nullptr;
    Tool* tool = pages ? pages->getTool(page, index) : nullptr;
    if (!tool) return state.SkipWithError("no such tool on the shelf: the tool table did not load");
    pages->scrollToPage(page, true);
    stage.step(30);

    Sprite* normal = tool->getNormalSprite();
    const Vec2 start =
        normal->convertToWorldSpace(Vec2(normal->getContentSize().width / 2, normal->getContentSize().height / 2));
    stage.touchDown(1, stage.designToScreen(start));
    stage.step(1);
    Vec2 finger = start;
    for (int i = 1; i <= 6; ++i) {
        finger = start + Vec2(0, 10.0f * i);
        stage.touchMove(1, stage.designToScreen(finger));
        stage.step(1);
    }
    const Vec2 lifted = finger;
    for (int i = 0; i < 30; ++i) {
        finger = lifted + Vec2(i % 2 ? 0.5f : 0.0f, 0);
        stage.touchMove(1, stage.designToScreen(finger));
        stage.step(1);
    }
    const Vec2 tip = tool->getReponsePos() - finger;
    Scene* running = Director::getInstance()->getRunningScene();
    const int unpainted = paintedPixels(running, studio->getModel());

    const Rect area = tool->getPrecentRect();
    const Vec2 centre(area.getMidX(), area.getMidY());
    const Vec2 radii(area.size.width * 0.4f, area.size.height * 0.35f);
    const bool timed = timeFrames(
        state,
        [&](int n) {
            const float angle = 0.15f * static_cast<float>(n);
            finger = centre + Vec2(radii.x * std::cos(angle), radii.y * std::sin(angle)) - tip;
            stage.touchMove(1, stage.designToScreen(finger));
            stage.step(1);
        },
        10);
    const bool painting = ToolManager::getInstance()->isExecuteMove();
    stage.touchUp(1, stage.designToScreen(finger));
    stage.step(2);
    if (timed && !painting) state.SkipWithError("the tool was not in use while it was timed");
    if (timed && painting && paintedPixels(running, studio->getModel()) <= unpainted)
        state.SkipWithError("the tool left no paint while it was timed");
}

void BM_MakeUpPaintingFrame(benchmark::State& state)
{
    // The lipstick.
    paintingStudio<MakeUpScene>(state, &MakeUpScene::createScene, 9, 1);
}
BENCHMARK(BM_MakeUpPaintingFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CakePaintingFrame(benchmark::State& state)
{
    // The jam.
    paintingStudio<CakeScene>(state, &CakeScene::createScene, 2, 1);
}
BENCHMARK(BM_CakePaintingFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// A board of the pack's first level in play, settled, every cell holding a drawn candy.
void BM_CandyBoardFrame(benchmark::State& state)
{
    ScreenStage screen;
    if (!screen.ready()) return state.SkipWithError(screen.stage().getFailureReason().c_str());
    Scene* scene = Scene::create();
    PlayLayer* layer = PlayLayer::create();
    scene->addChild(layer);
    Director::getInstance()->runWithScene(scene);
    for (int frame = 0; frame < 600 && !layer->isBoardReady(); ++frame) screen.stage().step();
    for (int frame = 0, still = 0; frame < 900 && still < 2; ++frame) {
        screen.stage().step();
        still = layer->isSettled() ? still + 1 : 0;
    }
    if (!layer->isBoardReady()) return state.SkipWithError("no board on the headless stage");
    int candies = 0;
    for (int row = 0; row < PlayLayer::kHeight; ++row)
        for (int col = 0; col < PlayLayer::kWidth; ++col) {
            CandySprite* candy = layer->getCandy(row, col);
            candies += candy && candy->getTexture() && candy->isVisible() && candy->getOpacity() > 0;
        }
    if (candies != PlayLayer::kWidth * PlayLayer::kHeight)
        return state.SkipWithError("the board holds cells without a drawn candy");
    timeFrames(
        state, [&](int) { screen.stage().step(); }, 5);
}
BENCHMARK(BM_CandyBoardFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
