// Memory, not time: what the process keeps resident (VmRSS, from /proc/self/status) and what the texture
// cache holds, on the headless stage at the tests' 320 x 480.
//
// BM_PictureUploadPeak: the peak resident memory while a large translucent picture is loaded through
// the texture cache, against the picture's own size: the decoded pixels and GL's copy (2x), plus any
// copy made on the way. It runs first: the heap the studio visits free is kept and would absorb it.
// BM_MakeUpStudioVisits: the makeup studio entered and left for a plain scene again and again, the
// unused textures dropped after each visit as the game's scenes do. A leak shows as growth from the
// first visit to the last that goes on with more visits (rss_growth_mb, texture_growth_mb; the freed
// heap the process keeps levels off after about five visits); resident and cached memory after the
// visits are the figures to keep down.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Scene/MakeUpScene.h"
#include "StudioPack.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/stage/HeadlessStage.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 480;
constexpr double kMiB = 1024.0 * 1024.0;

// A line of /proc/self/status ("VmRSS", "VmHWM"), in MiB; 0 when it cannot be read.
double statusMiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0.0;
}

// Starts the peak (VmHWM) again from what is resident now; false where the kernel does not allow it.
bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

double cachedTextureMiB()
{
    return static_cast<double>(engine::TextureCache::getInstance()->getTextureBytes()) / kMiB;
}

void BM_PictureUploadPeak(benchmark::State& state)
{
    constexpr int kSide = 2048;
    engine::HeadlessStage stage(kWidth, kHeight);
    if (!stage.isReady()) {
        state.SkipWithError(stage.getFailureReason().c_str());
        return;
    }
    char folderTemplate[] = "/tmp/upload_bench_XXXXXX";
    const std::string folder = std::string(mkdtemp(folderTemplate)) + "/";
    engine::FileUtils::getInstance()->addReadableFolder(folder);
    const std::string path = folder + "translucent.png";
    {
        std::vector<unsigned char> pixels(static_cast<size_t>(kSide) * kSide * 4);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i % 4 == 3 ? 128 : i * 7);
        engine::Image picture;
        if (!picture.initWithRawData(pixels.data(), pixels.size(), kSide, kSide, 8) ||
            !picture.saveToFile(path, false)) {
            state.SkipWithError("the picture could not be written");
            return;
        }
    }
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    const double pictureMiB = static_cast<double>(kSide) * kSide * 4 / kMiB;
    double worst = 0;
    for (auto _ : state) {
        cache->removeUnusedTextures();
        const double rss = statusMiB("VmRSS");
        if (!resetPeak()) {
            state.SkipWithError("the peak cannot be reset here (/proc/self/clear_refs)");
            return;
        }
        benchmark::DoNotOptimize(cache->addImage(path));
        worst = std::max(worst, statusMiB("VmHWM") - rss);
    }
    state.counters["picture_mb"] = pictureMiB;
    state.counters["peak_mb"] = worst;
    state.counters["peak_per_picture"] = worst / pictureMiB;
    cache->removeUnusedTextures();
}
BENCHMARK(BM_PictureUploadPeak)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MakeUpStudioVisits(benchmark::State& state)
{
    engine::HeadlessStage stage(kWidth, kHeight);
    if (!studio_pack::openStage(state, stage, "memory_bench")) return;
    engine::Director* director = engine::Director::getInstance();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    director->runWithScene(engine::Scene::create());
    stage.step(2);
    const double before = statusMiB("VmRSS");

    int visits = 0;
    double firstRss = 0, firstTextures = 0;
    size_t studioTextures = 0;
    for (auto _ : state) {
        director->replaceScene(MakeUpScene::createScene());
        stage.step(60);
        studioTextures = cache->getTextureCount();
        director->replaceScene(engine::Scene::create());
        stage.step(3);
        cache->removeUnusedTextures();
        stage.step(1);
        if (++visits == 1) {
            firstRss = statusMiB("VmRSS");
            firstTextures = cachedTextureMiB();
        }
    }
    if (studioTextures == 0) state.SkipWithError("the studio loaded no texture: the pack is missing");
    state.counters["rss_before_mb"] = before;
    state.counters["rss_mb"] = statusMiB("VmRSS");
    state.counters["rss_growth_mb"] = statusMiB("VmRSS") - firstRss;
    state.counters["textures_in_studio"] = static_cast<double>(studioTextures);
    state.counters["textures_left"] = static_cast<double>(cache->getTextureCount());
    state.counters["texture_mb"] = cachedTextureMiB();
    state.counters["texture_growth_mb"] = cachedTextureMiB() - firstTextures;
    director->reset();
    ToolManager::releaseManager();
}
BENCHMARK(BM_MakeUpStudioVisits)->Iterations(12)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
