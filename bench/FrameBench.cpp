// vexil_frame_bench: a frame of program logic (2,000 objects walked with For Each, moved with
// float operations and command calls) on the native and the emulated CPU, side by side. Each
// run is a forked child with the whole runtime, headless; its statements time the frames.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bench/Figures.h"
#include "bench/ProgramPhases.h"
#include "bench/guest/frame.h"

namespace vexil::bench {
namespace {

void frames(benchmark::State& state, guest::CpuChoice backend) {
    for (auto _ : state) {
        try {
            const auto t = timeProgramPhases(VEXIL_BENCH_FRAME_MODULE, 2, "offscreen", {}, backend);
            state.SetIterationTime(t[1] - t[0]);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
        }
    }
    state.counters[kPerItem] = secondsPerItem(FRAME_BENCH_FRAMES);
}

const bool registered = [] {
    if (guest::nativeCpuAvailable())
        benchmark::RegisterBenchmark("Frame/NativeCpu", frames, guest::CpuChoice::Native)
            ->Iterations(1)
            ->Repetitions(5)
            ->UseManualTime();
    benchmark::RegisterBenchmark("Frame/Emulated", frames, guest::CpuChoice::Emulated)
        ->Iterations(1)
        ->Repetitions(5)
        ->UseManualTime();
    return true;
}();

}  // namespace
}  // namespace vexil::bench

int main(int argc, char** argv) {
    return vexil::bench::runBenchmarks(argc, argv,
                                       {{"frame: native / emulated CPU", "Frame/NativeCpu", "Frame/Emulated", 1.0}});
}
