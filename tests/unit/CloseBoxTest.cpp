// The close box reaches a program that loops without ever calling the runtime, on each CPU.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "cli/tools/ElfModule.h"
#include "guest/GuestCpu.h"
#include "host/Entry.h"
#include "host/ModuleImage.h"
#include "host/Runtime.h"
#include "platform/AppWindow.h"
#include "tests/unit/ModuleTestSupport.h"

using namespace vexil;
using namespace std::chrono_literals;

namespace {

// A windowed display (its refresh timer runs), then a loop without calls.
const char* const kBusyInAWindow = R"(
#include "vexil.h"
void __MAIN(void) {
    _fgraphics(320, 240, 0, 2);
    for (volatile int turns = 0;; ++turns) {
    }
}
)";

class CloseBox : public testing::TestWithParam<guest::CpuChoice> {};

TEST_P(CloseBox, EndsALoopWithoutCalls) {
    std::string why;
    // Without a usable native CPU the Native case is skipped, showing the reason left in why; the
    // Emulated case never asks.
    if (GetParam() == guest::CpuChoice::Native && !guest::nativeCpuAvailable(&why)) GTEST_SKIP() << why;
    std::vector<uint8_t> image =
        serializeModuleImage(moduleFromElfObject(test::compileC(kBusyInAWindow, "-I" VEXIL_BINARY_DIR "/include")));
    // The program runs in a forked child because its loop has no exit of its own: if the close
    // event does not end it, the parent can still kill it and report. The image is built before
    // the fork, so the child only has to run it.
    pid_t child = fork();
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        runtime::setCpuChoice(GetParam());
        std::thread([] {  // the user closes the window once the loop runs
            std::this_thread::sleep_for(500ms);
            AppWindow* window = AppWindow::current();
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            event.window.windowID = window && window->sdlWindow() ? SDL_GetWindowID(window->sdlWindow()) : 0;
            SDL_PushEvent(&event);
        })
            .detach();
        // _exit skips the exit handlers inherited from the test process and turns runModule's
        // result into the status the parent reads.
        _exit(runModule(std::span<const uint8_t>(image), "", nullptr) == 0 ? 0 : 1);
    }
    int status = 0;
    // Up to 200 polls 50 ms apart make the 10 s limit. Once this waitpid has reaped the child, the
    // one below returns -1, not 0, so the failure branch is passed over and status keeps the
    // child's exit.
    for (int waited = 0; waited < 200 && waitpid(child, &status, WNOHANG) == 0; ++waited)
        std::this_thread::sleep_for(50ms);
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the close box did not end the loop within 10 s";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

INSTANTIATE_TEST_SUITE_P(, CloseBox, testing::Values(guest::CpuChoice::Native, guest::CpuChoice::Emulated),
                         [](const auto& info) {
                             return info.param == guest::CpuChoice::Native ? "Native" : "Emulated";
                         });

}  // namespace
