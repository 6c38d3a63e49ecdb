// Joining strings: the cost of an append near the start and near the end of 100,000 appends
// onto one temporary, and the statement s = s + "x" next to the copy it has to make.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include "basic/BasicStrings.h"
#include "basic/BlockRegistry.h"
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

// The statement s = s + "x" on a variable of the given length: load (a copy), concatenate,
// store (releasing the old text), next to a memcpy of the same length.
void BM_AppendStatement(benchmark::State& state) {
    vexil::basicModule().create();
    const size_t length = size_t(state.range(0));
    vexil::guest::GuestPointer variable{vexil::blocks::allocate(4)};
    vexil::vxStrStore(variable, vexil::strings::create(std::string(length, 'a')));
    std::string source(length + 1, 'a'), target(length + 1, 0);
    constexpr int kStatements = 200;
    double statementNs = 0, copyNs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kStatements; ++i)
            vexil::vxStrStore(variable, vexil::vxStrConcat(vexil::vxStrLoad(variable), vexil::strings::create("x")));
        statementNs += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        start = Clock::now();
        for (int i = 0; i < kStatements; ++i) {
            std::memcpy(target.data(), source.data(), length + i % 2);
            benchmark::ClobberMemory();
        }
        copyNs += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        state.PauseTiming();
        vexil::vxStrStore(variable, vexil::strings::create(std::string(length, 'a')));
        state.ResumeTiming();
    }
    double statements = double(state.iterations()) * kStatements;
    state.counters["statement_ns"] = statementNs / statements;
    state.counters["memcpy_ns"] = copyNs / statements;
    state.counters["statement_to_memcpy"] = statementNs / copyNs;
    vexil::basicModule().destroy();
}
BENCHMARK(BM_AppendStatement)->Arg(10 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
