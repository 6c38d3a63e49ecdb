// The same C loops run as program code on each CPU backend and natively.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/Figures.h"
#include "bench/LoadedModule.h"
#include "bench/guest/loops.h"

namespace vexil::bench {
namespace {

constexpr int kLoopIterations = 1'000'000;

template <auto Native>
void native(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Native(kLoopIterations));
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
    return true;
}();

}  // namespace
}  // namespace vexil::bench
