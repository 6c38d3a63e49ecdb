/*
 * Runs a linked program inside its window and reports how it ended. execute prepares the CPU and
 * window, runProgram brackets the run with module creation and destruction, and callProgram enters
 * the guest code and turns CPU faults into runtime errors. A vxEx exception unwinds an ending
 * program to runProgram, which reads the kind of end from it. The two command line helpers join
 * arguments into one line and cut the program name off again.
 */
#include "host/Execute.h"

#include <new>

#include "guest/GuestCpu.h"
#include "host/Debugger.h"
#include "host/Runtime.h"
#include "host/RuntimeModule.h"
#include "host/VxEx.h"
#include "platform/AppWindow.h"

namespace vexil {
namespace {

std::string_view stripSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Destroys the first `count` modules, last created first. The index drops before the call, so a
// module that throws vxEx is passed over and the rest are still destroyed.
void destroyModules(std::span<RuntimeModule* const> modules, size_t count) {
    while (count > 0) {
        try {
            modules[--count]->destroy();
        } catch (const vxEx&) {
        }
    }
}

}  // namespace

void callProgram(guest::GuestAddr entry) {
    std::optional<guest::FaultKind> fault;
    try {
        fault = runtime::cpu().call(entry);
    } catch (const guest::GuestAccessError&) {
        // Thrown on the host side rather than signalled by the CPU, yet reported like the
        // program's own bad access.
        fault = guest::FaultKind::AccessViolation;
    } catch (const std::bad_alloc&) {
        runtimeError("Out of memory");
    }
    if (!fault) return;
    if (*fault == guest::FaultKind::Interrupted) {
        // An interrupt no handler took (execute sets one that pumps): a debugger sees the stop
        // where the program was, then the program ends as End would.
        if (AppWindow* window = AppWindow::current()) window->requestStop();
        pumpOrEnd();
        endProgram();
    }
    programFault(guest::faultMessage(*fault));
}

ProgramResult runProgram(AppWindow& window, std::span<RuntimeModule* const> modules,
                         const std::function<void()>& entry) {
    for (size_t created = 0; created < modules.size(); ++created) {
        if (modules[created]->create()) continue;
        try {
            window.debugInfo(std::string("Startup Error: ") + modules[created]->name() + "_create failed");
        } catch (const vxEx&) {
        }
        // Only modules that were created are undone: if the third fails, `created` is 2 and
        // modules 1 and 0 are destroyed.
        destroyModules(modules, created);
        return {ProgramEnd::StartupFailure, "Unable to start program"};
    }
    ProgramResult result;
    try {
        // Inside the try, so a vxEx raised while pumping ends the run before program code starts,
        // and the modules are still destroyed.
        pumpOrEnd();
        entry();
        window.debugInfo("Program has ended");
    } catch (const vxEx& ended) {
        result.message = ended.message;
        // Without a message the end keeps its initial value; a message makes it a fault or a
        // runtime error.
        if (ended.message) result.end = ended.fault ? ProgramEnd::Fault : ProgramEnd::RuntimeError;
    }
    destroyModules(modules, modules.size());
    return result;
}

ProgramEnd execute(guest::GuestAddr entry, std::string_view argumentText, Debugger* debugger) {
    guest::GuestCpu& cpu = runtime::cpu();
    ProgramEnd end = ProgramEnd::Normal;
    Debugger* used = debugger ? debugger : &DefaultDebugger::instance();
    cpu.setFpuControl(guest::kProgramFpuControl);
    cpu.setInterruptHandler(&pumpOrEnd);  // requests reach program code that never pumps
    // The window lives to the end of this block, so it outlasts the modules runProgram destroys.
    // If create returns null, the program is not run and the result stays Normal.
    if (std::unique_ptr<AppWindow> window = AppWindow::create(std::string(stripSpaces(argumentText)), used)) {
        runtime::setDebugMode(debugger != nullptr);
        auto modules = runtimeModules();
        end = runProgram(*window, modules, [entry] { callProgram(entry); }).end;
        runtime::setDebugMode(false);
    }
    cpu.setInterruptHandler(nullptr);
    cpu.setFpuControl(guest::kDefaultFpuControl);
    return end;
}

// Drops the program name, quoted or not: `"my app" x` gives ` x`, whose leading space execute
// strips later. An unclosed quote or a name alone gives an empty text.
std::string argumentTextFromCommandLine(std::string_view commandLine) {
    while (!commandLine.empty() && commandLine.front() == ' ') commandLine.remove_prefix(1);
    if (!commandLine.empty() && commandLine.front() == '"') {
        size_t closing = commandLine.find('"', 1);
        return closing == std::string_view::npos ? std::string() : std::string(commandLine.substr(closing + 1));
    }
    size_t space = commandLine.find(' ');
    return space == std::string_view::npos ? std::string() : std::string(commandLine.substr(space + 1));
}

std::string commandLineFromArguments(std::span<const std::string> arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        // Quotes keep a program path with spaces in one piece for argumentTextFromCommandLine;
        // quotes already within an argument are not escaped.
        if (argument.find(' ') != std::string::npos)
            line += '"' + argument + '"';
        else
            line += argument;
    }
    return line;
}

}  // namespace vexil
