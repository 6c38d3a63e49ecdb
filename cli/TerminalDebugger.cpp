/*
 * Turns each debugger callback into one line of text, a keyword followed by its values, so that
 * debugStmt(120, 1) prints "stmt 120 1". Events go through event() to standard error and log text
 * goes to standard output, which lets the two be redirected apart.
 */
#include "cli/TerminalDebugger.h"

#include <cstdio>
#include <optional>
#include <string>

#include "host/ProgramLocation.h"

namespace vexil {
namespace {

// The line break is added before the single fwrite so that text and ending go out together, and
// the flush makes a line visible at once even when the stream is a pipe or file.
void writeLine(FILE* stream, std::string_view text) {
    std::string line(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

void event(const std::string& text) { writeLine(stderr, text); }

}  // namespace

void TerminalDebugger::debugRun() { event("run"); }
// Where the program stopped, when it stopped in its own code or in a command it called.
void TerminalDebugger::debugStop() {
    std::optional<std::string> location = programLocation();
    event(location ? "stop at " + *location : "stop");
}
void TerminalDebugger::debugStmt(int32_t position, int32_t file) {
    event("stmt " + std::to_string(position) + " " + std::to_string(file));
}
void TerminalDebugger::debugEnter(int32_t frame, int32_t function, int32_t file) {
    event("enter " + std::to_string(frame) + " " + std::to_string(function) + " " + std::to_string(file));
}
void TerminalDebugger::debugLeave() { event("leave"); }
void TerminalDebugger::debugLog(std::string_view text) { writeLine(stdout, text); }
void TerminalDebugger::debugMsg(std::string_view text, bool serious) {
    event((serious ? "error: " : "info: ") + std::string(text));
}
void TerminalDebugger::debugSys(int32_t value) { event("sys " + std::to_string(value)); }
void TerminalDebugger::announceCpu(std::string_view backend) { event("cpu " + std::string(backend)); }

}  // namespace vexil
