/*
 * Runs the registered benchmarks through a console reporter that also keeps the lowest
 * seconds-per-item figure under each benchmark name, then prints the quotients of chosen pairs.
 * ReportRuns fills best_ while the benchmarks run and printRatios reads it, so the ratios can only
 * come after the run has returned. The names in a Ratio have to match the registered names
 * exactly, as they are the keys of that map.
 */
#include "bench/Figures.h"

#include <algorithm>
#include <cstdio>

namespace vexil::bench {

void FigureReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregates of repeated runs (mean, median) are left out, so that best_ holds only
        // figures that were really measured.
        if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
        auto counter = run.counters.find(kPerItem);
        if (counter == run.counters.end()) continue;
        const std::string name = run.run_name.function_name;
        auto [slot, inserted] = best_.try_emplace(name, counter->second.value);
        // With repetitions the smallest figure stays: 12 ns, then 10 ns, then 11 ns leaves 10 ns.
        if (!inserted) slot->second = std::min(slot->second, double(counter->second.value));
    }
}

void FigureReporter::printRatios(const std::vector<Ratio>& ratios) const {
    std::printf("\n%-28s %14s %14s %8s %8s\n", "ratio (best runs)", "ns/item", "ns/item", "ratio", "goal");
    for (const Ratio& ratio : ratios) {
        auto numerator = best_.find(ratio.numerator);
        auto denominator = best_.find(ratio.denominator);
        // A command-line filter can leave out either side of a pair; its row is then dropped.
        if (numerator == best_.end() || denominator == best_.end()) continue;
        const double value = numerator->second / denominator->second;
        std::printf("%-28s %14.2f %14.2f %7.2fx", ratio.label.c_str(), numerator->second * 1e9,
                    denominator->second * 1e9, value);
        if (ratio.goal > 0) std::printf("  <=%.1fx %s", ratio.goal, value <= ratio.goal ? "met" : "MISSED");
        std::printf("\n");
    }
}

int runBenchmarks(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(ratios);
    benchmark::Shutdown();
    return 0;
}

}  // namespace vexil::bench
