// Smear canvas stamps per second: a 512 x 512 canvas stroked with round brushes of 16, 32 and 64 pixels,
// one canvas call per touch segment as the game feeds it, each stroke ended with glFinish so that the
// figure counts the rasterising too.
//
// Beside it, the same strokes with libmypaint, a good CPU brush engine, as the reference: the same stamp
// points (the sampler's spacing, a quarter of the brush width), dabs of radius half the brush width on a
// fixed tiled surface of the same size, one atomic block per stroke segment as a painting program feeds it.
// libmypaint is opened at run time, so only this program needs it and only when it is installed; without
// it the reference reports an error and the canvas figures stand alone.
//
// Beside both, FillRateBench's ceiling (every stamp in one raw GL draw). The program runs everything twice,
// in a child process each: with LP_NUM_THREADS=2 and with the driver's default rasteriser threads (llvmpipe
// reads the variable once per process), then prints one table of stamps per second, the ratio to libmypaint
// and the fraction of the ceiling per brush size. Each child runs every benchmark five times, the runs of
// all of them shuffled together, and the table takes the medians: a canvas and its ceiling measured
// minutes apart would compare a busy moment of the machine with a quiet one.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "Component/smearnode/SmearNode.h"
#include "Component/smearnode/support/smearMath.h"
#include "SmearStroke.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/HeadlessStage.h"

#if __has_include(<libmypaint/mypaint-fixed-tiled-surface.h>)
#include <libmypaint/mypaint-fixed-tiled-surface.h>
#include <libmypaint/mypaint-surface.h>
#define SMEAR_BENCH_HAS_MYPAINT 1
#endif

namespace {

using smear_stroke::kCanvas;
using smear_stroke::makeTexture;
using smear_stroke::stampCount;
using smear_stroke::strokeTouches;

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
    const size_t stamps = stampCount(brushWidth);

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
    // The same points the canvas stamps.
    const std::vector<std::vector<engine::Vec2>> segments = smear_stroke::strokeSegments(brushWidth);
    const size_t stamps = stampCount(brushWidth);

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

using smear_stroke::BM_FillRateSmearShader;
BENCHMARK(BM_FillRateSmearShader)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr const char* kSummaryVariable = "SMEAR_BENCH_SUMMARY";

// Prints as usual and keeps each benchmark's stamps per second, by run name: the median of its repetitions,
// or its one run when it was run once.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            auto it = run.counters.find("stamps/s");
            if (run.error_occurred || it == run.counters.end()) continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.str()] = it->second.value;
            else if (run.run_type == Run::RT_Iteration)
                single[run.run_name.str()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> rates() const
    {
        std::map<std::string, double> all = single;
        for (const auto& entry : medians) all[entry.first] = entry.second;
        return all;
    }

private:
    std::map<std::string, double> medians;
    std::map<std::string, double> single;
};

// One child: the benchmarks at the thread count it was started with, the rates written to the summary file.
// Five shuffled repetitions unless the command line sets the repetitions itself.
int runChild(int argc, char** argv, const char* summaryPath)
{
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (char* arg : args) repetitionsGiven |= std::string(arg).rfind("--benchmark_repetitions", 0) == 0;
    char repetitions[] = "--benchmark_repetitions=5";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions);
        args.push_back(interleaving);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    std::ofstream out(summaryPath);
    for (const auto& entry : collector.rates()) out << entry.first << ' ' << entry.second << '\n';
    return out ? 0 : 1;
}

// Runs this program again with LP_NUM_THREADS as given (null: unset) and reads back its rates.
std::map<std::string, double> runWithThreads(char** argv, const char* threads)
{
    std::map<std::string, double> rates;
    char path[] = "/tmp/smear-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return rates;
    close(fd);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        if (threads)
            setenv("LP_NUM_THREADS", threads, 1);
        else
            unsetenv("LP_NUM_THREADS");
        setenv(kSummaryVariable, path, 1);
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    std::ifstream in(path);
    std::string name;
    double rate = 0;
    while (in >> name >> rate) rates[name] = rate;
    unlink(path);
    return rates;
}

void printSummary(const char* title, const std::map<std::string, double>& rates)
{
    std::printf("\n%s\n%6s %12s %12s %8s %12s %10s\n", title, "brush", "canvas/s", "libmypaint/s", "ratio", "ceiling/s",
                "of ceiling");
    auto rate = [&](const std::string& name, int size) {
        auto it = rates.find(name + "/" + std::to_string(size) + "/real_time");
        return it == rates.end() ? 0.0 : it->second;
    };
    for (int size : {16, 32, 64}) {
        const double canvas = rate("BM_SmearCanvasStroke", size);
        const double mypaint = rate("BM_MyPaintStroke", size);
        const double ceiling = rate("BM_FillRateSmearShader", size);
        std::printf("%4d px %12.0f %12.0f %8.2f %12.0f %10.2f\n", size, canvas, mypaint,
                    mypaint > 0 ? canvas / mypaint : 0.0, ceiling, ceiling > 0 ? canvas / ceiling : 0.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (const char* summaryPath = std::getenv(kSummaryVariable)) return runChild(argc, argv, summaryPath);
    std::printf("== LP_NUM_THREADS=2\n");
    const std::map<std::string, double> two = runWithThreads(argv, "2");
    std::printf("\n== the driver's default rasteriser threads (%ld cores)\n", sysconf(_SC_NPROCESSORS_ONLN));
    const std::map<std::string, double> fallback = runWithThreads(argv, nullptr);
    printSummary("Summary, LP_NUM_THREADS=2 (stamps per second)", two);
    printSummary("Summary, the driver's default threads (stamps per second)", fallback);
    return two.empty() || fallback.empty() ? 1 : 0;
}
