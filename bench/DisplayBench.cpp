// The display from program code: WritePixelFast over a locked 640 x 480 buffer (ns per pixel)
// and Flip of a 1024 x 768 windowed display (ms per frame). The program runs in a forked child:
// under an X server (run the benchmark with xvfb-run) in a real window, else on the offscreen
// video driver. Its statements time the phases.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "bench/guest/display.h"
#include "host/Debugger.h"
#include "host/Entry.h"
#include "host/ImageSource.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPhases = 4;

class PhaseDebugger final : public vexil::Debugger {
public:
    explicit PhaseDebugger(int pipe) : pipe_(pipe) {}
    void debugStmt(int32_t position, int32_t) override {
        if (position < 1 || position > kPhases) return;
        times_[size_t(position - 1)] = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        if (position != kPhases) return;
        [[maybe_unused]] ssize_t written = write(pipe_, times_.data(), sizeof times_);
        _exit(0);
    }
    void debugRun() override {}
    void debugStop() override {}
    void debugEnter(int32_t, int32_t, int32_t) override {}
    void debugLeave() override {}
    void debugLog(std::string_view) override {}
    void debugMsg(std::string_view text, bool) override {
        std::fprintf(stderr, "program: %.*s\n", int(text.size()), text.data());
    }
    void debugSys(int32_t) override {}

private:
    int pipe_;
    std::array<double, kPhases> times_{};
};

const char* videoDriver() { return std::getenv("DISPLAY") ? "x11" : "offscreen"; }

std::array<double, kPhases> runProgram() {
    auto module = vexil::readWholeFile(VEXIL_BENCH_DISPLAY_MODULE);
    if (!module) throw std::runtime_error("cannot read " VEXIL_BENCH_DISPLAY_MODULE);
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        setenv("SDL_VIDEODRIVER", videoDriver(), 1);
        PhaseDebugger debugger(fds[1]);
        vexil::runModule(std::span<const uint8_t>(*module), "", &debugger);
        _exit(1);
    }
    close(fds[1]);
    std::array<double, kPhases> times{};
    bool complete = read(fds[0], times.data(), sizeof times) == sizeof times;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!complete) throw std::runtime_error("the program did not finish");
    return times;
}

void DisplayProgram(benchmark::State& state) {
    for (auto _ : state) {
        try {
            const auto t = runProgram();
            state.counters["WritePixelFast_ns"] = (t[1] - t[0]) / (640.0 * 480 * DISPLAY_BENCH_PIXEL_PASSES) * 1e9;
            state.counters["Flip_1024x768_ms"] = (t[3] - t[2]) / DISPLAY_BENCH_FLIPS * 1e3;
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
        }
    }
    state.SetLabel(videoDriver());
}
BENCHMARK(DisplayProgram)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
