// Per-item figures of the benchmark runs, and the ratios between pairs of them.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace vexil::bench {

// Counter holding seconds per item; benchmarks name it kPerItem.
inline constexpr const char* kPerItem = "per_item";

inline benchmark::Counter secondsPerItem(double itemsPerIteration) {
    return benchmark::Counter(itemsPerIteration,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct Ratio {
    std::string label;
    std::string numerator;  // benchmark names
    std::string denominator;
    double goal;  // 0: none
};

// Prints like the console reporter and remembers the best per-item figure of each benchmark.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void printRatios(const std::vector<Ratio>& ratios) const;

private:
    std::map<std::string, double> best_;
};

// A benchmark program's main after its benchmarks are registered: runs them with the figure
// reporter and prints the ratios; the exit code for main.
int runBenchmarks(int argc, char** argv, const std::vector<Ratio>& ratios);

}  // namespace vexil::bench
