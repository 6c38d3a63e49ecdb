// The same C loops run as program code on the guest CPU and natively.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/Figures.h"
#include "bench/LoadedModule.h"
#include "bench/guest/loops.h"

namespace vexil::bench {
namespace {

// Both the argument of each loop call and the item count, so a call of 1 ms shows as 1 ns per
// item.
constexpr int kLoopIterations = 1'000'000;

// Loads the module on first use and shares it among the guest benchmarks, so its loading stays out
// of their timed loops and a run filtered to the native ones never loads it.
LoadedModule& loopsModule() {
    static auto module = std::make_unique<LoadedModule>(VEXIL_BENCH_LOOPS_MODULE);
    return *module;
}

template <auto Native>
void native(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Native(kLoopIterations));
    state.counters[kPerItem] = secondsPerItem(kLoopIterations);
}

// Native is the same loop compiled for the host. It runs once before the timing starts to give the
// expected result, and every guest call is checked against it; the check costs one comparison per
// million loop passes.
template <auto Native>
void guestInt(benchmark::State& state, const char* function) {
    LoadedModule& module = loopsModule();
    const int32_t expected = Native(kLoopIterations);
    for (auto _ : state)
        if (module.callInt(function, kLoopIterations) != expected) state.SkipWithError("guest and native differ");
    state.counters[kPerItem] = secondsPerItem(kLoopIterations);
}

// Unlike the int loops, the result is not compared with the native one, only kept from being
// optimised away.
void guestFloat(benchmark::State& state) {
    LoadedModule& module = loopsModule();
    for (auto _ : state) benchmark::DoNotOptimize(module.callFloat("benchFloatLoop", kLoopIterations));
    state.counters[kPerItem] = secondsPerItem(kLoopIterations);
}

// Registration happens while this constant is initialised, before main runs; the true it returns
// only gives the constant a value.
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
    benchmark::RegisterBenchmark("FloatLoop/Guest", guestFloat);
    return true;
}();

}  // namespace
}  // namespace vexil::bench
