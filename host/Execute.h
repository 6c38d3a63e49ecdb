// Running a linked program: the window, the twelve modules, the entry call and its end.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "guest/GuestAddress.h"
#include "host/ExitCodes.h"

namespace vexil {

class AppWindow;
class Debugger;
class RuntimeModule;

// Runs the program at `entry` with the argument text; returns when it has ended, telling how.
ProgramEnd execute(guest::GuestAddr entry, std::string_view argumentText, Debugger* debugger);

// How runProgram ended and the text it ended with (a runtime error, "Unable to start
// program"), or nothing.
struct ProgramResult {
    ProgramEnd end = ProgramEnd::Normal;
    std::optional<std::string> message;
};

// Creates the modules in order, calls `entry`, destroys them in reverse order.
ProgramResult runProgram(AppWindow& window, std::span<RuntimeModule* const> modules,
                         const std::function<void()>& entry);

// Calls program code at `entry`, turning its faults into runtime errors.
void callProgram(guest::GuestAddr entry);

// The argument text of a process command line: the program name (quoted or not) is cut off.
std::string argumentTextFromCommandLine(std::string_view commandLine);

// The command line a program started with `arguments` would see on the original platform:
// arguments joined by single spaces, those holding a space wrapped in double quotes.
std::string commandLineFromArguments(std::span<const std::string> arguments);

}  // namespace vexil
