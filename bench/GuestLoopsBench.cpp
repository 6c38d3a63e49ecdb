// The same C loops run as program code on each CPU backend and natively.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/Figures.h"
#include "bench/LoadedModule.h"
#include "bench/guest/loops.h"

namespace vexil::bench {
namespace {

// Both the argument of each loop call and the item count, so a call of 1 ms shows as 1 ns per
// item.
constexpr int kLoopIterations = 1'000'000;

template <auto Native>
void native(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Native(kLoopIterations));
    state.counters[kPerItem] = secondsPerItem(kLoopIterations);
}

// The loop in a 32-bit process built with the module's flags: its best run of 21.
void native32(benchmark::State& state, const char* function) {
    for (auto _ : state) {
        std::string command = std::string(VEXIL_BENCH_LOOPS32) + " " + function + " " + std::to_string(kLoopIterations);
        FILE* child = popen(command.c_str(), "r");
        double seconds = 0;
        bool read = child && std::fscanf(child, "%lf", &seconds) == 1;
        if (child) pclose(child);
        if (!read) {
            state.SkipWithError("the 32-bit loops did not run");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters[kPerItem] = secondsPerItem(kLoopIterations);
}

template <auto Native, guest::CpuChoice Backend = guest::CpuChoice::Emulated>
void guestInt(benchmark::State& state, const char* function) {
    LoadedModule& module = loopsModule(Backend);
    const int32_t expected = Native(kLoopIterations);
    for (auto _ : state)
        if (module.callInt(function, kLoopIterations) != expected) state.SkipWithError("guest and native differ");
    state.counters[kPerItem] = secondsPerItem(kLoopIterations);
}

template <guest::CpuChoice Backend = guest::CpuChoice::Emulated>
void guestFloat(benchmark::State& state) {
    LoadedModule& module = loopsModule(Backend);
    for (auto _ : state) benchmark::DoNotOptimize(module.callFloat("benchFloatLoop", kLoopIterations));
    state.counters[kPerItem] = secondsPerItem(kLoopIterations);
}

const bool registered = [] {
    benchmark::RegisterBenchmark("IntLoop/Native", native<&benchIntLoop>);
    benchmark::RegisterBenchmark("IntLoop/Guest", guestInt<&benchIntLoop>, "benchIntLoop");
    benchmark::RegisterBenchmark("IntLoopRegisterSink/Native", native<&benchIntLoopRegisterSink>);
    benchmark::RegisterBenchmark("IntLoopRegisterSink/Guest", guestInt<&benchIntLoopRegisterSink>,
                                 "benchIntLoopRegisterSink");
    benchmark::RegisterBenchmark("IntLoopGlobalSink/Native", native<&benchIntLoopGlobalSink>);
    benchmark::RegisterBenchmark("IntLoopGlobalSink/Guest", guestInt<&benchIntLoopGlobalSink>,
                                 "benchIntLoopGlobalSink");
    benchmark::RegisterBenchmark("FloatLoop/Native", native<&benchFloatLoop>);
    benchmark::RegisterBenchmark("FloatLoop/Guest", guestFloat<>);
    // The native CPU backend: the module's 32-bit code run on this CPU.
    constexpr auto native = guest::CpuChoice::Native;
    benchmark::RegisterBenchmark("IntLoop/NativeCpu", guestInt<&benchIntLoop, native>, "benchIntLoop");
    benchmark::RegisterBenchmark("IntLoopGlobalSink/NativeCpu", guestInt<&benchIntLoopGlobalSink, native>,
                                 "benchIntLoopGlobalSink");
    benchmark::RegisterBenchmark("FloatLoop/NativeCpu", guestFloat<native>);
    for (const char* function : {"benchIntLoop", "benchIntLoopGlobalSink", "benchFloatLoop"}) {
        std::string name = std::string(function + 5) + "/Native32";
        benchmark::RegisterBenchmark(name.c_str(), native32, function)->Iterations(1)->Repetitions(5)->UseManualTime();
    }
    return true;
}();

}  // namespace
}  // namespace vexil::bench
