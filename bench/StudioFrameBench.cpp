// The makeup studio at 640 x 960 on the headless stage while a lipstick paints a stroke round the lips:
// the time of each whole frame (touch, tool logic, smear stamps, the head and the shelf drawn), its
// median and its worst over the run, against the 16.7 ms of a 60 Hz frame.
//
// Pictures the pack does not have yet are made plain (StudioPack.h), so the head, the tools and the
// painted picture all draw.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "Component/smearnode/SmearBone.h"
#include "LumoFramework/ScreenGlobals.h"
#include "Scene/MakeUpScene.h"
#include "StudioPack.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/HeadlessStage.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr double kBudgetMs = 1000.0 / 60.0;

void BM_MakeUpStudioStrokeFrame(benchmark::State& state)
{
    engine::HeadlessStage stage(kWidth, kHeight);
    if (!stage.isReady()) {
        state.SkipWithError(stage.getFailureReason().c_str());
        return;
    }
    studio_pack::usePack("studio_bench");
    lumoFramework::SCREEN_SIZE = engine::Size(kWidth, kHeight);

    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(MakeUpScene::createScene());
    stage.step(2);
    auto* studio = dynamic_cast<MakeUpScene*>(director->getRunningScene()->getChildren().front());
    ToolPageControl* pages = studio ? studio->getToolPages() : nullptr;
    Tool* rouge = pages ? pages->getTool(9, 1) : nullptr;
    if (!rouge) {
        state.SkipWithError("no lipstick on page 9: the tool table did not load");
        return;
    }
    pages->scrollToPage(9, true);
    stage.step(30);

    // The lipstick lifted off the shelf and carried to the lips.
    engine::armature::Armature* model = studio->getModel();
    const engine::Vec2 lips = model->convertToWorldSpace(model->getBone("lip_1")->getPositionInArmature());
    engine::Sprite* normal = rouge->getNormalSprite();
    const engine::Vec2 start = normal->convertToWorldSpace(
        engine::Vec2(normal->getContentSize().width / 2, normal->getContentSize().height / 2));
    stage.touchDown(1, stage.designToScreen(start));
    for (int i = 1; i <= 6; ++i) {
        stage.touchMove(1, stage.designToScreen(start + engine::Vec2(0, 10.0f * i)));
        stage.step(1);
    }

    std::vector<double> frames;
    int n = 0;
    for (auto _ : state) {
        const float angle = 0.15f * static_cast<float>(n++);
        const engine::Vec2 at = lips + engine::Vec2(60 * std::cos(angle), 20 * std::sin(angle));
        const auto begin = std::chrono::steady_clock::now();
        stage.touchMove(1, stage.designToScreen(at));
        stage.step(1);
        const auto end = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
    }
    const bool painting = ToolManager::getInstance()->isExecuteMove();
    stage.touchUp(1, stage.designToScreen(lips));
    stage.step(2);
    // The figure is of a stroke only when the lips got paint.
    auto* canvas = dynamic_cast<SmearBone*>(model->getBone("lip_1")->getDisplayRenderNode());
    int painted = 0;
    if (engine::Image* image = canvas ? canvas->newImage(false) : nullptr) {
        for (size_t i = 3; i < image->getDataLen(); i += 4) painted += image->getData()[i] > 0;
        image->release();
    }
    if (!painting || painted == 0) state.SkipWithError("the lipstick did not paint the lips");

    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty()) {
        state.counters["median_ms"] = sorted[sorted.size() / 2];
        state.counters["p90_ms"] = sorted[sorted.size() * 9 / 10];
        state.counters["worst_ms"] = sorted.back();
        state.counters["budget_ms"] = kBudgetMs;
        state.counters["median_of_budget"] = sorted[sorted.size() / 2] / kBudgetMs;
    }
    director->reset();
    ToolManager::releaseManager();
}
BENCHMARK(BM_MakeUpStudioStrokeFrame)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
