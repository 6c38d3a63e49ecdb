// Commands that end or interrupt the program, and the statement hooks of debug builds.
#include <cstring>

#include "basic/Strings.h"
#include "host/RuntimeModule.h"
#include "host/VxEx.h"
#include "platform/AppWindow.h"

namespace vexil {
namespace {

AppWindow& window() { return *AppWindow::current(); }

void pumpOrEnd() {
    if (!window().idle()) endProgram();
}

void End() { endProgram(); }

void Stop() {
    window().requestStop();
    pumpOrEnd();
}

void RuntimeError(vxStr* message) {
    static char buffer[256];
    size_t length = std::min(message->text.size(), sizeof buffer - 1);
    std::memcpy(buffer, message->text.data(), length);
    buffer[length] = 0;
    strings::release(message);
    std::string_view text(buffer);  // an embedded NUL ends the text
    runtimeError(text);
}

void vxDebugStmt(uint32_t position, uint32_t file) {
    window().debugStmt(int32_t(position), int32_t(file));
    pumpOrEnd();
}

void vxDebugEnter(uint32_t frame, uint32_t function, uint32_t file) {
    window().debugEnter(int32_t(frame), int32_t(function), int32_t(file));
}

void vxDebugLeave() { window().debugLeave(); }

}  // namespace

void linkRuntimeCommands(Registrar& r) {
    r.function<&End>("End");
    r.function<&Stop>("Stop");
    r.function<&RuntimeError>("RuntimeError$message");
    r.function<&vxDebugStmt>("_vxDebugStmt");
    r.function<&vxDebugEnter>("_vxDebugEnter");
    r.function<&vxDebugLeave>("_vxDebugLeave");
}

}  // namespace vexil
