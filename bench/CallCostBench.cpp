// Cost of one call from guest code into the runtime through its stub, next to the bare
// emulator hook round trip.
#include <benchmark/benchmark.h>

#include <cstring>
#include <stdexcept>

#include "basic/NumericHelpers.h"
#include "bench/BareHookLoop.h"
#include "bench/Figures.h"
#include "bench/GuestCode.h"
#include "guest/emulated/EmulatedCpu.h"

namespace vexil::bench {
namespace {

constexpr uint32_t kCalls = 10'000'000;

void runtimeStub(benchmark::State& state) {
    guest::EmulatedCpu cpu;
    GuestCode code(guest::kCodeBase);
    code.callLoop(cpu.stubFor(guest::hostFunction<&vxAbs>()), kCalls).ret();
    cpu.mapCodeBlock(uint32_t(code.bytes().size()));
    std::memcpy(cpu.memory().writeBytes(guest::kCodeBase, uint32_t(code.bytes().size())).data(), code.bytes().data(),
                code.bytes().size());
    for (auto _ : state)
        if (cpu.call(guest::kCodeBase)) state.SkipWithError("the call loop faulted");
    state.counters[kPerItem] = secondsPerItem(kCalls);
}

void bareHook(benchmark::State& state) {
    BareHookLoop loop(kCalls);
    for (auto _ : state)
        if (loop.run() != kCalls) state.SkipWithError("the hook missed calls");
    state.counters[kPerItem] = secondsPerItem(kCalls);
}

const bool registered = [] {
    // Best of five: the ratio compares the quietest run of each.
    for (auto* benchmark : {benchmark::RegisterBenchmark("CallCost/BareHook", bareHook),
                            benchmark::RegisterBenchmark("CallCost/RuntimeStub", runtimeStub)})
        benchmark->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);
    return true;
}();

}  // namespace
}  // namespace vexil::bench
