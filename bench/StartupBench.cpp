// Start-up, headless: from runModule to the entry's first statement, and whole `vexil`
// processes. Each sample runs in a fresh child process, since a process links one module.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Figures.h"
#include "host/Debugger.h"
#include "host/Entry.h"
#include "host/ImageSource.h"

extern char** environ;

namespace vexil::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The file is read once, on the first call, and later calls return the same bytes. If reading
// throws, the next call tries again.
const std::vector<uint8_t>& startupModule() {
    static const std::vector<uint8_t> bytes = [] {
        auto read = readWholeFile(VEXIL_BENCH_STARTUP_MODULE);
        if (!read) throw std::runtime_error("cannot read " VEXIL_BENCH_STARTUP_MODULE);
        return *read;
    }();
    return bytes;
}

// Reports the time of the first statement through a pipe and ends the process there.
class FirstStatementDebugger final : public Debugger {
public:
    FirstStatementDebugger(Clock::time_point start, int pipe) : start_(start), pipe_(pipe) {}
    // _exit skips exit handlers and the flushing of stdio buffers, which this child copied from
    // its parent at the fork and could otherwise print a second time.
    void debugStmt(int32_t, int32_t) override {
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        [[maybe_unused]] ssize_t written = write(pipe_, &seconds, sizeof seconds);
        _exit(0);
    }
    void debugRun() override {}
    void debugStop() override {}
    void debugEnter(int32_t, int32_t, int32_t) override {}
    void debugLeave() override {}
    void debugLog(std::string_view) override {}
    void debugMsg(std::string_view, bool) override {}
    void debugSys(int32_t) override {}

private:
    Clock::time_point start_;
    int pipe_;
};

// Seconds from runModule to the entry, measured in a forked child; negative on failure.
double runModuleToEntry() {
    // Loaded before the fork, so that the child inherits the bytes and the file read stays out of
    // the measured time.
    const std::vector<uint8_t>& module = startupModule();
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The clock starts in the child, so the cost of the fork is not counted.
        FirstStatementDebugger debugger(Clock::now(), fds[1]);
        runModule(std::span<const uint8_t>(module), "", &debugger);
        // Reached when runModule returns without a statement: the pipe stays empty and the
        // parent's read returns 0, which gives -1.
        _exit(1);
    }
    // While the parent holds its own copy of the write end, a child that ends without reporting
    // would leave the read below waiting for ever.
    close(fds[1]);
    double seconds = -1;
    if (read(fds[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return seconds;
}

// Spawns `arguments` headless with its output going to `output`.
pid_t spawn(std::vector<std::string> arguments, int output) {
    // Changes this process's own environment, which `environ` then passes on to the child.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, output, 2);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Spawns `vexil COMMAND module`.
pid_t spawnVexil(const char* command, int output) {
    return spawn({VEXIL_BENCH_VEXIL, command, VEXIL_BENCH_STARTUP_MODULE}, output);
}

// Seconds from spawning `vexil debug` until it reports the first statement.
double processToEntry() {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const Clock::time_point start = Clock::now();
    pid_t child = spawnVexil("debug", fds[1]);
    close(fds[1]);
    std::string seen;
    char buffer[256];
    double seconds = -1;
    // Reads on to the end of the output after the match, so the child can neither block on a full
    // pipe nor be killed by writing to a closed one.
    for (ssize_t n; child > 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        seen.append(buffer, size_t(n));
        // The search covers all output so far, since a read may end inside the marker, as in
        // "stmt" and then " 1 0". The first match fixes the time.
        if (seconds < 0 && seen.find("stmt 1 0") != std::string::npos)
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    close(fds[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return seconds;
}

// Seconds from spawning `arguments` until the process has exited.
double spawnToExit(std::vector<std::string> arguments) {
    const int devNull = open("/dev/null", O_WRONLY);
    const Clock::time_point start = Clock::now();
    pid_t child = spawn(std::move(arguments), devNull);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(devNull);
    // A signal or a non-zero exit status counts as failure, so a command that fails quickly is not
    // reported as fast.
    return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double processToExit() { return spawnToExit({VEXIL_BENCH_VEXIL, "run", VEXIL_BENCH_STARTUP_MODULE}); }
double helpToExit() { return spawnToExit({VEXIL_BENCH_VEXIL, "--help"}); }
// The cost of starting any process here, for scale.
double trueToExit() { return spawnToExit({"/bin/true"}); }

template <double (*Sample)()>
void startup(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = Sample();
        if (seconds < 0) {
            state.SkipWithError("the child process failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters[kPerItem] = secondsPerItem(1);
}

// Registration runs during static initialisation, before main starts the benchmarks. Manual time
// makes the report use the seconds a sampler returned, not the loop's own duration, which also
// includes forking and waiting for the child.
const bool registered = [] {
    for (auto* benchmark : {
             benchmark::RegisterBenchmark("Startup/RunModuleToEntry", startup<&runModuleToEntry>),
             benchmark::RegisterBenchmark("Startup/ProcessToEntry", startup<&processToEntry>),
             benchmark::RegisterBenchmark("Startup/ProcessToExit", startup<&processToExit>),
             benchmark::RegisterBenchmark("Startup/HelpToExit", startup<&helpToExit>),
             benchmark::RegisterBenchmark("Startup/TrueToExit", startup<&trueToExit>),
         })
        benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
    return true;
}();

}  // namespace
}  // namespace vexil::bench
