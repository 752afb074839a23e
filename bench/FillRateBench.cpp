// The fill-rate ceiling of smear stamps on this GL: every stamp of SmearBench's stroke (16, 32 and 64 px
// brushes, a quarter-width spacing, anti-aliased paint blend) in one draw into a 512 x 512 target, with
// the canvas's shader and with a plain textured one, in stamps and megapixels per second; and the canvas's
// shader with one draw call per touch segment, nothing changed between the calls (what the driver itself
// asks per call). SmearBench runs the first measurement beside the canvas and reports the fraction of it
// the canvas reaches.

#include <benchmark/benchmark.h>

#include "SmearStroke.h"

namespace {

using smear_stroke::BM_FillRatePlainShader;
using smear_stroke::BM_FillRateSmearShader;
using smear_stroke::BM_FillRateSmearShaderPerSegment;

BENCHMARK(BM_FillRateSmearShader)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillRateSmearShaderPerSegment)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillRatePlainShader)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
