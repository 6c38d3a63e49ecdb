// Files and banks from program code: 10 million ints through WriteInt and ReadInt against
// fwrite and fread of the same ints one at a time (and all at once) in the same run, and
// PokeInt/PeekInt over a 16 MB bank, per call. The program runs in a forked child, headless, in a
// scratch folder; its statements time the phases.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ProgramPhases.h"
#include "bench/guest/io.h"
#include "host/RuntimeModule.h"
#include "io/BankCommands.h"

namespace {

using Clock = std::chrono::steady_clock;
// Decimal megabytes: 10 million ints of 4 bytes make 40.
constexpr double kFileMegabytes = IO_BENCH_INTS * 4.0 / 1e6;
// Each call moves one 4-byte int, so a pass over the bank takes a quarter as many calls as it has
// bytes.
constexpr double kBankCalls = IO_BENCH_BANK_BYTES / 4.0;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct NativeFigures {
    double writeOne, readOne, writeAll, readAll;  // seconds
};

// The order matters: the first phase writes the file that the second reads back, and the third
// rewrites it with the same ints for the fourth. Each time includes fopen and fclose, so data
// still in the stdio buffer is flushed before the clock is read.
NativeFigures runStdio(const std::filesystem::path& folder) {
    const std::string path = (folder / "native.bin").string();
    NativeFigures figures{};
    // Unsigned because the sum of all the ints passes 32 bits, and unsigned arithmetic wraps where
    // signed overflow would be undefined.
    unsigned sum = 0;

    auto start = Clock::now();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    for (int32_t i = 0; i < IO_BENCH_INTS; ++i) std::fwrite(&i, 4, 1, out);
    std::fclose(out);
    figures.writeOne = seconds(start);

    start = Clock::now();
    std::FILE* in = std::fopen(path.c_str(), "rb");
    for (int32_t i = 0, value = 0; i < IO_BENCH_INTS; ++i) {
        if (std::fread(&value, 4, 1, in) == 1) sum += unsigned(value);
    }
    std::fclose(in);
    figures.readOne = seconds(start);

    // Filled before the clock restarts, so that only the single large fwrite is measured.
    std::vector<int32_t> values(IO_BENCH_INTS);
    for (int32_t i = 0; i < IO_BENCH_INTS; ++i) values[size_t(i)] = i;
    start = Clock::now();
    out = std::fopen(path.c_str(), "wb");
    std::fwrite(values.data(), 4, values.size(), out);
    std::fclose(out);
    figures.writeAll = seconds(start);

    start = Clock::now();
    in = std::fopen(path.c_str(), "rb");
    // Adds the number of ints read, not their values, so no summing loop enters the time.
    sum += unsigned(std::fread(values.data(), 4, values.size(), in));
    std::fclose(in);
    figures.readAll = seconds(start);

    if (sum == 1) std::puts("");  // keeps the reads
    return figures;
}

// Each benchmark runs once: its figures are counters, and main prints the ratios.
struct Figures {
    // In megabytes per second. Zero means that the benchmark has not run or gave no figures, which
    // main tests for.
    double writeInt = 0, readInt = 0, fwriteOne = 0, freadOne = 0;
};
Figures figures;

std::filesystem::path scratchFolder() {
    // A writable array, because mkdtemp replaces the X's in place with the name it has made.
    char pattern[] = "/tmp/vexil-io-bench-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp");
    return pattern;
}

void IoStdio(benchmark::State& state) {
    const std::filesystem::path folder = scratchFolder();
    for (auto _ : state) {
        const NativeFigures native = runStdio(folder);
        figures.fwriteOne = kFileMegabytes / native.writeOne;
        figures.freadOne = kFileMegabytes / native.readOne;
        state.counters["fwrite_one_MBps"] = figures.fwriteOne;
        state.counters["fread_one_MBps"] = figures.freadOne;
        state.counters["fwrite_all_MBps"] = kFileMegabytes / native.writeAll;
        state.counters["fread_all_MBps"] = kFileMegabytes / native.readAll;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(IoStdio)->Iterations(1)->Unit(benchmark::kMillisecond);

// Takes five time marks from the child; the differences between neighbours are the four phases in
// order: WriteInt, ReadInt, PokeInt, PeekInt. Throughput is megabytes over seconds, while the bank
// figures are seconds over calls, scaled to nanoseconds.
void IoProgram(benchmark::State& state) {
    const std::filesystem::path folder = scratchFolder();
    for (auto _ : state) {
        try {
            const auto t = vexil::bench::timeProgramPhases(VEXIL_BENCH_IO_MODULE, 5, "offscreen", folder);
            figures.writeInt = kFileMegabytes / (t[1] - t[0]);
            figures.readInt = kFileMegabytes / (t[2] - t[1]);
            state.counters["WriteInt_MBps"] = figures.writeInt;
            state.counters["ReadInt_MBps"] = figures.readInt;
            state.counters["PokeInt_ns"] = (t[3] - t[2]) / kBankCalls * 1e9;
            state.counters["PeekInt_ns"] = (t[4] - t[3]) / kBankCalls * 1e9;
        } catch (const std::exception& error) {
            // Catching here turns a failed child into a skipped benchmark, so the scratch folder
            // is still removed and the other benchmarks go on.
            state.SkipWithError(error.what());
        }
    }
    std::filesystem::remove_all(folder);
}
// One iteration is a whole program run over millions of calls, so the library is kept from
// choosing a count of its own.
BENCHMARK(IoProgram)->Iterations(1)->Unit(benchmark::kMillisecond);

// The host side of the bank calls alone: the commands called from C++, no guest code.
void BankHostCalls(benchmark::State& state) {
    const int32_t bank = vexil::CreateBank(IO_BENCH_BANK_BYTES);
    for (auto _ : state) {
        auto start = Clock::now();
        // The offset serves as the value too, and the step of 4 touches each int of the bank once.
        for (int32_t offset = 0; offset < IO_BENCH_BANK_BYTES; offset += 4) vexil::PokeInt(bank, offset, offset);
        state.counters["PokeInt_ns"] = seconds(start) / kBankCalls * 1e9;
        unsigned sum = 0;
        start = Clock::now();
        for (int32_t offset = 0; offset < IO_BENCH_BANK_BYTES; offset += 4)
            sum += unsigned(vexil::PeekInt(bank, offset));
        state.counters["PeekInt_ns"] = seconds(start) / kBankCalls * 1e9;
        // Without a use of the sum the compiler could drop work from the reading loop.
        benchmark::DoNotOptimize(sum);
    }
    vexil::bankModule().destroy();
}
BENCHMARK(BankHostCalls)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // A filter or a failure can leave either side at zero, which would make the division
    // meaningless. The read figures are set right after the write ones, so testing the writes
    // covers both. Native is on top because these are speeds: 400 MB/s against 100 MB/s prints
    // 4.0x, the factor by which the program is slower.
    if (figures.writeInt > 0 && figures.fwriteOne > 0) {
        std::printf("\nfwrite / WriteInt (one int per call): %.1fx\n", figures.fwriteOne / figures.writeInt);
        std::printf("fread / ReadInt (one int per call):   %.1fx\n", figures.freadOne / figures.readInt);
    }
    benchmark::Shutdown();
    return 0;
}
