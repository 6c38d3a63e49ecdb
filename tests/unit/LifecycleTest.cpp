/*
 * Runs small programs through runProgram with fake modules and a debugger that records its calls,
 * then compares the two lists of strings they leave behind. One list holds module creation, the
 * entry and module destruction, the other what the debugger was told, so each test checks order as
 * well as content. The stop and end tests drive the window by posted requests, some from a second
 * thread while the entry waits in idle(). The last two tests cover the command line as text:
 * cutting off the program name, and joining arguments.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/Debugger.h"
#include "host/Execute.h"
#include "host/RuntimeModule.h"
#include "host/VxEx.h"
#include "platform/AppWindow.h"

using namespace vexil;

namespace {

// Flattens each callback to one string, so a whole run compares as a list. A statement keeps only
// the sum of its two numbers: debugStmt(1, 2) becomes "stmt 3". debugSys leaves no trace.
struct RecordingDebugger final : Debugger {
    std::vector<std::string> events;
    void debugRun() override { events.push_back("run"); }
    void debugStop() override { events.push_back("stop"); }
    void debugStmt(int32_t a, int32_t b) override { events.push_back("stmt " + std::to_string(a + b)); }
    void debugEnter(int32_t, int32_t, int32_t) override { events.push_back("enter"); }
    void debugLeave() override { events.push_back("leave"); }
    void debugLog(std::string_view text) override { events.push_back("log " + std::string(text)); }
    void debugMsg(std::string_view text, bool serious) override {
        events.push_back((serious ? "error " : "info ") + std::string(text));
    }
    void debugSys(int32_t) override {}
};

// Writes to a log it does not own, which must outlive it. create() logs before it returns its
// result, so a module that fails still shows its "create" line.
struct FakeModule final : RuntimeModule {
    FakeModule(const char* name, std::vector<std::string>& log, bool creates = true)
        : moduleName(name), log(log), creates(creates) {}
    const char* name() const override { return moduleName; }
    bool create() override {
        log.push_back(std::string("create ") + moduleName);
        return creates;
    }
    void destroy() override { log.push_back(std::string("destroy ") + moduleName); }
    const char* moduleName;
    std::vector<std::string>& log;
    bool creates;
};

// One run with three modules, kept together so the tests can inspect it afterwards. The modules
// refer to this object's log and the pointers to its modules, so a copy would still point into the
// original.
struct ProgramRun {
    RecordingDebugger debugger;
    std::vector<std::string> log;
    std::vector<FakeModule> modules;
    std::vector<RuntimeModule*> pointers;
    ProgramResult result;

    // failing is the index of the module whose create() returns false; -1 matches none.
    explicit ProgramRun(int failing = -1) {
        const char* names[] = {"basic", "math", "string"};
        for (int i = 0; i < 3; ++i) modules.emplace_back(names[i], log, i != failing);
        // Pointers are taken in a second loop because emplace_back may move the modules while the
        // vector grows.
        for (FakeModule& module : modules) pointers.push_back(&module);
    }
    // The window lives only for this call, so the recorded events are read after it has gone.
    void operator()(const std::function<void(AppWindow&)>& entry) {
        auto window = AppWindow::create("", &debugger);
        ASSERT_TRUE(window);
        result = runProgram(*window, pointers, [&] {
            log.push_back("entry");
            entry(*window);
        });
    }
};

}  // namespace

TEST(Lifecycle, ModulesAreCreatedInOrderAndDestroyedInReverse) {
    ProgramRun run;
    run([](AppWindow&) {});
    EXPECT_EQ(run.log, (std::vector<std::string>{"create basic", "create math", "create string", "entry",
                                                 "destroy string", "destroy math", "destroy basic"}));
    EXPECT_EQ(run.debugger.events, (std::vector<std::string>{"stop", "info Program has ended"}));
    EXPECT_FALSE(run.result.message);
    EXPECT_EQ(run.result.end, ProgramEnd::Normal);
}

// Module 2, "string", fails: it is not destroyed itself, the two before it are, in reverse, and
// the entry never runs.
TEST(Lifecycle, AFailingModuleStopsTheStartAndUndoesTheOthers) {
    ProgramRun run(2);
    run([](AppWindow&) {});
    EXPECT_EQ(run.log, (std::vector<std::string>{"create basic", "create math", "create string", "destroy math",
                                                 "destroy basic"}));
    EXPECT_EQ(run.debugger.events, (std::vector<std::string>{"stop", "info Startup Error: string_create failed"}));
    EXPECT_EQ(run.result.message, "Unable to start program");
    EXPECT_EQ(run.result.end, ProgramEnd::StartupFailure);
}

TEST(Lifecycle, AStartupFailureWithTheDefaultDebuggerStillDestroysTheModules) {
    std::vector<std::string> log;
    FakeModule basic("basic", log), math("math", log, false);
    RuntimeModule* modules[] = {&basic, &math};
    auto window = AppWindow::create("", &DefaultDebugger::instance());
    auto result = runProgram(*window, modules, [] {});
    EXPECT_EQ(log, (std::vector<std::string>{"create basic", "create math", "destroy basic"}));
    EXPECT_EQ(result.message, "Unable to start program");
}

TEST(Lifecycle, RuntimeErrorsAreReportedAndCarried) {
    ProgramRun run;
    run([](AppWindow&) { runtimeError("Something broke"); });
    EXPECT_EQ(run.debugger.events, (std::vector<std::string>{"stop", "error Something broke"}));
    EXPECT_EQ(run.result.message, "Something broke");
    EXPECT_EQ(run.result.end, ProgramEnd::RuntimeError);
    EXPECT_EQ(run.log.back(), "destroy basic");
}

// idle() takes up the posted End and returns false. From then on the debugger hears nothing, not
// even "stop", yet the error text still reaches the result.
TEST(Lifecycle, AfterAnEndRequestErrorsReportNothingAndStillEnd) {
    ProgramRun run;
    run([](AppWindow& window) {
        AppWindow::postRequest(AppRequest::End);
        EXPECT_FALSE(window.idle());
        runtimeError("Unseen");
    });
    EXPECT_TRUE(run.debugger.events.empty());
    EXPECT_EQ(run.result.message, "Unseen");
}

TEST(Lifecycle, StopBlocksInThePumpUntilAnotherThreadResumes) {
    ProgramRun run;
    run([](AppWindow& window) {
        window.requestStop();
        std::thread resumer([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            AppWindow::postRequest(AppRequest::Resume);
        });
        EXPECT_TRUE(window.idle());
        // Joined before the lambda returns, as destroying a joinable std::thread terminates the
        // process.
        resumer.join();
        window.debugStmt(1, 2);
    });
    // The first "stop" and "run" come from the suspension and the resume, the second "stop" from
    // the program's end.
    EXPECT_EQ(run.debugger.events,
              (std::vector<std::string>{"stop", "run", "stmt 3", "stop", "info Program has ended"}));
}

TEST(Lifecycle, StopRequestsWhileSuspendedAreIgnoredAndEndLeavesThePump) {
    ProgramRun run;
    run([](AppWindow& window) {
        AppWindow::postRequest(AppRequest::Stop);
        AppWindow::postRequest(AppRequest::Stop);
        std::thread ender([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            AppWindow::postRequest(AppRequest::End);
        });
        EXPECT_FALSE(window.idle());
        ender.join();
        endProgram();
    });
    // Two Stop requests give a single "stop", and ending while suspended adds no second one.
    EXPECT_EQ(run.debugger.events, (std::vector<std::string>{"stop"}));
}

TEST(Lifecycle, OnlyOneApplicationWindowAtATime) {
    auto first = AppWindow::create("", nullptr);
    ASSERT_TRUE(first);
    EXPECT_FALSE(AppWindow::create("", nullptr));
    first.reset();
    EXPECT_TRUE(AppWindow::create("", nullptr));
}

// Leading spaces are skipped. After an unquoted name one space goes with it, so three spaces leave
// two; after a quoted name the space stays. An unclosed quote takes the whole line.
TEST(CommandLine, ArgumentTextCutsTheProgramName) {
    const std::pair<const char*, const char*> cases[] = {
        {"   ", ""},
        {"game   a b  ", "  a b  "},
        {"game", ""},
        {"\"C:\\My Games\\game.exe\" -x 1", " -x 1"},
        {"\"unterminated -x", ""},
        {"  game a", "a"},
        {"\"game\"", ""},
    };
    for (auto [line, expected] : cases) EXPECT_EQ(argumentTextFromCommandLine(line), expected) << line;
}

// The empty last argument gets no quotes, so only its separating space remains at the end.
TEST(CommandLine, ArgumentsJoinWithSpacesQuotingThoseThatHoldOne) {
    std::vector<std::string> arguments = {"/games/run me", "-level", "two words", ""};
    EXPECT_EQ(commandLineFromArguments(arguments), "\"/games/run me\" -level \"two words\" ");
}
