// Sprites drawn per second in a 640 x 960 frame on the headless stage (Mesa's software renderer):
// a whole frame per iteration (visit, CPU transform, batching, GL draw, glFinish), so the rate counts
// pixels filled as well as the engine's own work.
//
// Arguments: sprite count, distinct textures (1: every sprite batches with the next; 2: they alternate
// and every sprite is its own draw call), sprite size in points.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/HeadlessStage.h"

using namespace engine;

namespace {

Texture2D* discTexture(int size, uint8_t red, const std::string& key)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned char* p = pixels.data() + (static_cast<size_t>(y) * size + x) * 4;
            int dx = 2 * x - size + 1, dy = 2 * y - size + 1;
            bool inside = dx * dx + dy * dy < size * size;
            p[0] = red;
            p[1] = static_cast<unsigned char>(x * 255 / size);
            p[2] = static_cast<unsigned char>(y * 255 / size);
            p[3] = inside ? 255 : 0;
        }
    }
    Image image;
    image.initWithRawData(pixels.data(), pixels.size(), size, size, 8);
    return TextureCache::getInstance()->addImage(&image, key);
}

void spritesPerSecond(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int textures = static_cast<int>(state.range(1));
    const int size = static_cast<int>(state.range(2));
    HeadlessStage stage(640, 960);
    if (!stage.isReady()) {
        state.SkipWithError(("no headless stage: " + stage.getFailureReason()).c_str());
        return;
    }
    Texture2D* pictures[2] = {discTexture(size, 255, "bench a"), discTexture(size, 40, "bench b")};
    Scene* scene = Scene::create();
    // A fixed scatter (a small linear congruential sequence) so runs compare.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < count; ++i) {
        Sprite* sprite = Sprite::createWithTexture(pictures[i % textures]);
        sprite->setPosition(static_cast<float>(next() % 640), static_cast<float>(next() % 960));
        sprite->setRotation(static_cast<float>(next() % 360));
        sprite->setOpacity(static_cast<uint8_t>(128 + next() % 128));
        scene->addChild(sprite);
    }
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    stage.step();
    glFinish();

    uint64_t drawCalls = director->getRenderer()->getDrawCallCount();
    for (auto _ : state) {
        stage.step();
        // Count what the software renderer really did, not only what was queued.
        glFinish();
    }
    drawCalls = director->getRenderer()->getDrawCallCount() - drawCalls;
    state.counters["sprites/s"] = benchmark::Counter(
        static_cast<double>(count) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw calls/frame"] =
        static_cast<double>(drawCalls) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

} // namespace

BENCHMARK(spritesPerSecond)
    ->ArgNames({"sprites", "textures", "size"})
    ->Args({100, 1, 64})
    ->Args({1000, 1, 64})
    ->Args({1000, 2, 64})
    ->Args({5000, 1, 32})
    ->Args({5000, 2, 32})
    ->Args({1000, 1, 128})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
