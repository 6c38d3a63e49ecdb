// The display from program code: WritePixelFast over a locked 640 x 480 buffer (ns per pixel)
// and Flip of a 1024 x 768 windowed display (ms per frame). The program runs in a forked child:
// under an X server (run the benchmark with xvfb-run) in a real window, else on the offscreen
// video driver. Its statements time the phases.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <exception>

#include "bench/ProgramPhases.h"
#include "bench/guest/display.h"

namespace {

constexpr int kPhases = 4;

const char* videoDriver() { return std::getenv("DISPLAY") ? "x11" : "offscreen"; }

void DisplayProgram(benchmark::State& state) {
    for (auto _ : state) {
        try {
            const auto t = vexil::bench::timeProgramPhases(VEXIL_BENCH_DISPLAY_MODULE, kPhases, videoDriver());
            state.counters["WritePixelFast_ns"] = (t[1] - t[0]) / (640.0 * 480 * DISPLAY_BENCH_PIXEL_PASSES) * 1e9;
            state.counters["Flip_1024x768_ms"] = (t[3] - t[2]) / DISPLAY_BENCH_FLIPS * 1e3;
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
        }
    }
    state.SetLabel(videoDriver());
}
BENCHMARK(DisplayProgram)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
