// The makeup studio at 640 x 960 on the headless stage while a lipstick, its tip carried round the lips, paints:
// the time of each whole frame (touch, tool logic, smear stamps, the head and the shelf drawn, up to glFinish), its
// median and its worst over the run, against the 16.7 ms of a 60 Hz frame.
//
// Pictures the pack does not have yet are made plain (StudioPack.h), so the head, the tools and the
// painted picture all draw.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "Component/smearnode/SmearBone.h"
#include "Scene/MakeUpScene.h"
#include "StudioPack.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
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
    if (!studio_pack::openStage(state, stage, "studio_bench")) return;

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

    // The lipstick lifted straight up off the shelf (the shelf lets a tool out only on a steep move),
    // then held still until it has settled in the hand, so that the offset of its tip from the finger
    // is the one it keeps while it paints.
    engine::Sprite* normal = rouge->getNormalSprite();
    const engine::Vec2 start = normal->convertToWorldSpace(
        engine::Vec2(normal->getContentSize().width / 2, normal->getContentSize().height / 2));
    stage.touchDown(1, stage.designToScreen(start));
    stage.step(1);
    engine::Vec2 finger = start;
    for (int i = 1; i <= 6; ++i) {
        finger = start + engine::Vec2(0, 10.0f * i);
        stage.touchMove(1, stage.designToScreen(finger));
        stage.step(1);
    }
    const engine::Vec2 lifted = finger;
    for (int i = 0; i < 30; ++i) {
        finger = lifted + engine::Vec2(i % 2 ? 0.5f : 0.0f, 0);
        stage.touchMove(1, stage.designToScreen(finger));
        stage.step(1);
    }
    const engine::Vec2 tip = rouge->getReponsePos() - finger;

    // Pixels of the lips' canvas that hold paint.
    engine::armature::Armature* model = studio->getModel();
    const auto paintedLips = [director, model] {
        auto* canvas = dynamic_cast<SmearBone*>(model->getBone("lip_1")->getDisplayRenderNode());
        director->getRenderer()->executeQueuedCommands();
        engine::Image* image = canvas ? canvas->newImage(false) : nullptr;
        if (!image) return -1;
        int painted = 0;
        for (size_t i = 3; i < image->getDataLen(); i += 4) painted += image->getData()[i] > 0;
        image->release();
        return painted;
    };
    const int unpainted = paintedLips();

    // The tip carried round and round an ellipse inside the lips' rectangle.
    const engine::Rect lips = rouge->getPrecentRect();
    const engine::Vec2 centre(lips.getMidX(), lips.getMidY());
    const engine::Vec2 radii(lips.size.width * 0.4f, lips.size.height * 0.35f);
    // The software renderer draws behind the game's back: the set-up's frames are not the first stroke's.
    glFinish();
    std::vector<double> frames;
    int n = 0;
    for (auto _ : state) {
        const float angle = 0.15f * static_cast<float>(n++);
        finger = centre + engine::Vec2(radii.x * std::cos(angle), radii.y * std::sin(angle)) - tip;
        const auto begin = std::chrono::steady_clock::now();
        stage.touchMove(1, stage.designToScreen(finger));
        stage.step(1);
        // The frame counts what the software renderer really drew, not only what was queued.
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
    }
    const bool painting = ToolManager::getInstance()->isExecuteMove();
    stage.touchUp(1, stage.designToScreen(finger));
    stage.step(2);
    // The figure is of a stroke only when the timed frames put paint on the lips.
    if (!painting || paintedLips() <= unpainted) state.SkipWithError("the lipstick did not paint the lips");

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
