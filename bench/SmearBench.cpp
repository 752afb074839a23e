// Smear canvas stamps per second: a 512 x 512 canvas stroked with round brushes of 16, 32 and 64 pixels,
// one immediate execution per stamp as the canvas does it, each stroke ended with glFinish so that the
// figure counts the rasterising too.
//
// Beside it, the same strokes with libmypaint, a good CPU brush engine, as the reference: the same stamp
// points (the sampler's spacing, a quarter of the brush width), dabs of radius half the brush width on a
// fixed tiled surface of the same size, one atomic block per stroke segment as a painting program feeds it.
// libmypaint is opened at run time, so only this program needs it and only when it is installed; without
// it the reference reports an error and the canvas figures stand alone.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "Component/smearnode/SmearNode.h"
#include "Component/smearnode/support/smearMath.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/HeadlessStage.h"

#if __has_include(<libmypaint/mypaint-fixed-tiled-surface.h>)
#include <libmypaint/mypaint-fixed-tiled-surface.h>
#include <libmypaint/mypaint-surface.h>
#define SMEAR_BENCH_HAS_MYPAINT 1
#endif

namespace {

constexpr int kCanvas = 512;

// A stroke as touch moves deliver it: segments of about 24 points along a spiral over the canvas.
std::vector<engine::Vec2> strokeTouches()
{
    std::vector<engine::Vec2> touches;
    float angle = 0;
    for (int i = 0; i < 160; ++i) {
        float radius = 40.0f + i * 1.25f;
        touches.emplace_back(kCanvas / 2.0f + std::cos(angle) * radius, kCanvas / 2.0f + std::sin(angle) * radius);
        angle += 24.0f / radius;
    }
    return touches;
}

// The stamp points the canvas's sampler gives for the stroke with a brush of that width.
size_t stampCount(const std::vector<engine::Vec2>& touches, int brushWidth)
{
    size_t count = 0;
    for (size_t i = 1; i < touches.size(); ++i)
        count += smearMath::interpolate(touches[i - 1], touches[i], static_cast<float>(brushWidth / 4)).size();
    return count;
}

engine::Texture2D* makeTexture(int size, bool disc)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned char* p = pixels.data() + (static_cast<size_t>(y) * size + x) * 4;
            float d = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f);
            p[0] = static_cast<unsigned char>(x * 255 / size);
            p[1] = static_cast<unsigned char>(y * 255 / size);
            p[2] = 180;
            // A round brush with a one-pixel soft edge.
            float edge = size / 2.0f - d;
            p[3] = disc ? static_cast<unsigned char>(edge >= 1 ? 255 : edge <= 0 ? 0 : edge * 255) : 255;
        }
    }
    engine::Image image;
    image.initWithRawData(pixels.data(), pixels.size(), size, size, 8, false);
    return engine::Texture2D::createWithImage(&image);
}

void BM_SmearCanvasStroke(benchmark::State& state)
{
    const int brushWidth = static_cast<int>(state.range(0));
    engine::HeadlessStage stage(64, 64);
    if (!stage.isReady()) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::Texture2D* target = makeTexture(kCanvas, false);
    engine::Texture2D* brush = makeTexture(brushWidth, true);
    SmearNode* canvas = target && brush ? SmearNode::create(engine::Sprite::createWithTexture(target),
                                                            engine::Sprite::createWithTexture(brush))
                                        : nullptr;
    if (!canvas) {
        state.SkipWithError("the canvas could not be made");
        return;
    }
    canvas->retain();
    canvas->setPosition(kCanvas / 2.0f, kCanvas / 2.0f);
    canvas->setAntiAliasingPaint(true);
    canvas->setPaintType(SmearNode::PAINT);
    const std::vector<engine::Vec2> touches = strokeTouches();
    const size_t stamps = stampCount(touches, brushWidth);

    for (auto _ : state) {
        for (size_t i = 1; i < touches.size(); ++i) canvas->draw(touches[i - 1], touches[i]);
        glFinish();
    }
    state.counters["stamps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * stamps), benchmark::Counter::kIsRate);
    state.counters["stamps/stroke"] = static_cast<double>(stamps);
    state.SetLabel(stage.getRendererString());
    canvas->release();
    engine::AutoreleasePool::getInstance().drain();
}
BENCHMARK(BM_SmearCanvasStroke)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef SMEAR_BENCH_HAS_MYPAINT

// The few entry points used, found in the installed library.
struct MyPaint {
    decltype(&mypaint_fixed_tiled_surface_new) newSurface = nullptr;
    decltype(&mypaint_fixed_tiled_surface_interface) surfaceInterface = nullptr;
    decltype(&mypaint_surface_draw_dab) drawDab = nullptr;
    decltype(&mypaint_surface_begin_atomic) beginAtomic = nullptr;
    decltype(&mypaint_surface_end_atomic) endAtomic = nullptr;
    decltype(&mypaint_surface_unref) unref = nullptr;

    bool load(std::string& error)
    {
        void* library = dlopen("libmypaint-1.5.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            error = dlerror();
            return false;
        }
        auto find = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
            return slot != nullptr;
        };
        if (find(newSurface, "mypaint_fixed_tiled_surface_new") &&
            find(surfaceInterface, "mypaint_fixed_tiled_surface_interface") &&
            find(drawDab, "mypaint_surface_draw_dab") && find(beginAtomic, "mypaint_surface_begin_atomic") &&
            find(endAtomic, "mypaint_surface_end_atomic") && find(unref, "mypaint_surface_unref"))
            return true;
        error = "libmypaint lacks an entry point";
        return false;
    }
};

void BM_MyPaintStroke(benchmark::State& state)
{
    const int brushWidth = static_cast<int>(state.range(0));
    static MyPaint mypaint;
    static std::string error;
    static bool loaded = mypaint.load(error);
    if (!loaded) {
        state.SkipWithError(("libmypaint: " + error).c_str());
        return;
    }
    MyPaintFixedTiledSurface* fixed = mypaint.newSurface(kCanvas, kCanvas);
    auto* surface = reinterpret_cast<MyPaintSurface*>(mypaint.surfaceInterface(fixed));
    const std::vector<engine::Vec2> touches = strokeTouches();
    const float step = static_cast<float>(brushWidth / 4);
    // The same points the canvas stamps.
    std::vector<std::vector<engine::Vec2>> segments;
    size_t stamps = 0;
    for (size_t i = 1; i < touches.size(); ++i) {
        segments.push_back(smearMath::interpolate(touches[i - 1], touches[i], step));
        stamps += segments.back().size();
    }

    for (auto _ : state) {
        for (const std::vector<engine::Vec2>& points : segments) {
            mypaint.beginAtomic(surface);
            // libmypaint's y runs down the surface.
            for (const engine::Vec2& p : points)
                mypaint.drawDab(surface, p.x, kCanvas - p.y, brushWidth / 2.0f, 0.8f, 0.3f, 0.5f, 1.0f, 0.9f, 1.0f,
                                1.0f, 0.0f, 0.0f, 0.0f);
            MyPaintRectangle roi;
            mypaint.endAtomic(surface, &roi);
        }
    }
    state.counters["stamps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * stamps), benchmark::Counter::kIsRate);
    state.counters["stamps/stroke"] = static_cast<double>(stamps);
    mypaint.unref(surface);
}
BENCHMARK(BM_MyPaintStroke)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

} // namespace

BENCHMARK_MAIN();
