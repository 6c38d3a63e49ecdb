// vexil_text_bench: the Text command's drawing of a 40-character line in the default font
// ("courier", 12) onto 16 and 32-bit screens, in µs per line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "bench/Figures.h"
#include "graphics/Font.h"

namespace {

using vexil::bench::kPerItem;
using vexil::graphics::Canvas;
using vexil::graphics::Font;
using vexil::graphics::PixelFormat;

constexpr std::string_view kLine = "The quick brown fox jumps over 12 lazy d";  // 40 characters

void textLine(benchmark::State& state, PixelFormat format) {
    auto screen = Canvas::create(640, 480, format);
    auto font = Font::load("courier", 12, 0, format, 640);
    if (!screen || !font) {
        state.SkipWithError("no canvas or no font");
        return;
    }
    // The screen gets a bare pointer; `font` stays the owner and has to outlive the drawing.
    screen->setFont(font.get());
    screen->setColor(0xFFE0C040);
    int y = 0;
    for (auto _ : state) {
        vexil::graphics::drawText(*screen, 8, y, kLine);
        // y steps through 0, 12 and so on to 456, then back to 0, as 468 % 468 is 0. The lowest
        // line starts at 456 and has 24 rows left below it.
        y = (y + 12) % 468;
        // Makes the compiler assume the pixels are read, so the drawing cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    state.counters[kPerItem] = vexil::bench::secondsPerItem(1);
}

// The best per-call time of each benchmark.
class BestReporter : public benchmark::ConsoleReporter {
public:
    // Prints the usual console output first, then keeps the lowest figure per benchmark name.
    // Repetitions share a name, so runs of 3.0 and 2.5 µs leave 2.5.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto counter = run.counters.find(kPerItem);
            // Averages and other aggregates, failed runs and runs without the counter have no
            // place in the minimum.
            if (run.run_type != Run::RT_Iteration || run.error_occurred || counter == run.counters.end()) continue;
            auto [slot, inserted] = best.try_emplace(run.run_name.function_name, counter->second.value);
            if (!inserted) slot->second = std::min(slot->second, double(counter->second.value));
        }
    }
    std::map<std::string, double> best;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("Text40/32bit", textLine, PixelFormat::xrgb8888());
    benchmark::RegisterBenchmark("Text40/16bit", textLine, PixelFormat::rgb565());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-20s %10s\n", "Text, 40 characters", "µs/call");
    // The map holds seconds in name order, so 16bit comes before 32bit; 0.0000025 s prints as
    // 2.50.
    for (const auto& [name, seconds] : reporter.best) std::printf("%-20s %10.2f\n", name.c_str(), seconds * 1e6);
    benchmark::Shutdown();
    return 0;
}
