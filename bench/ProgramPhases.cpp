/*
 * Runs a program module in a forked child and brings the moments of its numbered statements back
 * through a pipe. The child's debugger notes the clock at each one, sends the whole array when the
 * last comes and ends the process there. The parent blocks on the pipe, then reaps the child; a
 * short read means the program stopped early.
 */
#include "bench/ProgramPhases.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "host/Debugger.h"
#include "host/Entry.h"
#include "host/ImageSource.h"
#include "host/Runtime.h"

namespace vexil::bench {
namespace {

// Records when each of the program's statements 1 to N comes, then hands the times over.
class PhaseDebugger final : public Debugger {
public:
    PhaseDebugger(int pipe, int phases) : pipe_(pipe), times_(size_t(phases)) {}
    // Statement p goes to index p - 1; one that comes again overwrites its time, and positions
    // outside 1 to N are ignored.
    void debugStmt(int32_t position, int32_t) override {
        if (position < 1 || size_t(position) > times_.size()) return;
        times_[size_t(position - 1)] =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        if (size_t(position) != times_.size()) return;
        [[maybe_unused]] ssize_t written = write(pipe_, times_.data(), times_.size() * sizeof(double));
        // Ends the child without returning to the program or running exit handlers inherited
        // through the fork.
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
    std::vector<double> times_;
};

}  // namespace

std::vector<double> timeProgramPhases(const char* moduleFile, int phases, const char* videoDriver,
                                      const std::filesystem::path& folder, guest::CpuChoice backend) {
    auto module = readWholeFile(moduleFile);
    if (!module) throw std::runtime_error(std::string("cannot read ") + moduleFile);
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
        if (!folder.empty()) std::filesystem::current_path(folder);
        runtime::setCpuChoice(backend);
        PhaseDebugger debugger(fds[1], phases);
        runModule(std::span<const uint8_t>(*module), "", &debugger);
        // Reached when the program returns before its last statement: no times were written, so
        // the parent's read comes up short.
        _exit(1);
    }
    // The parent's copy of the write end must be closed before the read, or a child that ended
    // without writing would leave it waiting forever.
    close(fds[1]);
    std::vector<double> times(static_cast<size_t>(phases));
    const auto bytes = ssize_t(times.size() * sizeof(double));
    bool complete = read(fds[0], times.data(), size_t(bytes)) == bytes;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!complete) throw std::runtime_error("the program did not finish");
    return times;
}

}  // namespace vexil::bench
