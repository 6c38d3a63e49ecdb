// Cost of one call from guest code into the runtime through its stub, next to the bare
// emulator hook round trip (emulated) and the bare mode switch (native).
#include <benchmark/benchmark.h>

#include <cstring>
#include <stdexcept>

#include "basic/NumericHelpers.h"
#include "bench/BareHookLoop.h"
#include "bench/Figures.h"
#include "bench/GuestCode.h"
#include "bench/LoadedModule.h"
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

void nativeStub(benchmark::State& state) {
    LoadedModule& module = loopsModule(guest::CpuChoice::Native);
    static const guest::GuestAddr loop = [&] {
        GuestCode code(module.nextCode());
        code.callLoop(module.cpu().stubFor(guest::hostFunction<&vxAbs>()), kCalls).ret();
        return module.addCode(code.bytes());
    }();
    for (auto _ : state)
        if (module.cpu().call(loop)) state.SkipWithError("the call loop faulted");
    state.counters[kPerItem] = secondsPerItem(kCalls);
}

// 64-bit code below 4 GiB far-calling a 32-bit `retf` in a loop, on the program stack: the
// floor of a native call into the runtime.
void bareModeSwitch(benchmark::State& state) {
    LoadedModule& module = loopsModule(guest::CpuChoice::Native);
    static const guest::GuestAddr loop = [&] {
        guest::GuestAddr save = module.cpu().allocateRuntimeData(8);
        guest::GuestAddr start = module.nextCode();
        constexpr uint32_t retfAt = 40, farPointerAt = 41;
        GuestCode code(start);
        code.raw({0x48, 0x89, 0x24, 0x25}).imm32(save);            // mov [save], rsp
        code.raw({0xBC}).imm32(guest::kStackTop - 64);             // mov esp, stack top
        code.raw({0xFF, 0x1C, 0x25}).imm32(start + farPointerAt);  // L: call far [farPointer]
        code.raw({0xFF, 0xCF, 0x75, 0xF5});                        // dec edi; jnz L
        code.raw({0x48, 0x8B, 0x24, 0x25}).imm32(save).ret();      // mov rsp, [save]; ret
        std::vector<uint8_t> bytes = code.bytes();
        bytes.resize(retfAt, 0xCC);
        bytes.push_back(0xCB);  // retf
        for (uint32_t value = start + retfAt, i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
        bytes.insert(bytes.end(), {0x23, 0x00});  // farPointer = 0x23:retf
        return module.addCode(bytes);
    }();
    auto run = reinterpret_cast<void (*)(uint32_t)>(uintptr_t(loop));
    for (auto _ : state) run(kCalls);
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
    if (guest::nativeCpuAvailable())
        for (auto* benchmark : {benchmark::RegisterBenchmark("CallCost/BareModeSwitch", bareModeSwitch),
                                benchmark::RegisterBenchmark("CallCost/NativeStub", nativeStub)})
            benchmark->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);
    return true;
}();

}  // namespace
}  // namespace vexil::bench
