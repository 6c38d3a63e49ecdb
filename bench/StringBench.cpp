// Joining one-character strings onto one string: the cost of an append near the start and
// near the end of 100,000 appends. Growth in place keeps the two close.
#include <benchmark/benchmark.h>

#include <chrono>

#include "basic/BasicStrings.h"
#include "host/RuntimeModule.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAppends = 100'000;
constexpr int kWindow = 5'000;

double appendWindow(vexil::vxStr*& joined) {
    auto start = Clock::now();
    for (int i = 0; i < kWindow; ++i) joined = vexil::vxStrConcat(joined, vexil::strings::create("x"));
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

void BM_ConcatOneCharacterStrings(benchmark::State& state) {
    vexil::basicModule().create();
    double startNs = 0, endNs = 0;
    for (auto _ : state) {
        vexil::vxStr* joined = vexil::strings::createEmpty();
        startNs += appendWindow(joined);
        for (int i = kWindow; i < kAppends - kWindow; ++i)
            joined = vexil::vxStrConcat(joined, vexil::strings::create("x"));
        endNs += appendWindow(joined);
        benchmark::DoNotOptimize(joined->text.data());
        vexil::strings::release(joined);
    }
    double windows = double(state.iterations()) * kWindow;
    state.counters["start_ns_per_append"] = startNs / windows;
    state.counters["end_ns_per_append"] = endNs / windows;
    state.counters["end_to_start"] = endNs / startNs;
    state.SetItemsProcessed(state.iterations() * kAppends);
    vexil::basicModule().destroy();
}
BENCHMARK(BM_ConcatOneCharacterStrings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
