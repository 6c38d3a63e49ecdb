/*
 * Ends the program by exception when a stop is reported and shows serious messages in a box,
 * dropping other messages.
 */
#include "host/Debugger.h"
#include "host/VxEx.h"
#include "sys/MessageBox.h"

namespace vexil {

DefaultDebugger& DefaultDebugger::instance() {
    static DefaultDebugger debugger;
    return debugger;
}

void DefaultDebugger::debugStop() { endProgram(); }

void DefaultDebugger::debugMsg(std::string_view text, bool serious) {
    if (serious) sys::showMessageBox("Error!", text);
}

}  // namespace vexil
