// The commands the runtime registers ahead of every module: ending and interrupting the
// program, the window title, starting programs, time and timers, the command line, system
// properties, the environment, debug output, and the statement hooks of debug builds.
#include <cstdlib>
#include <cstring>
#include <string>

#include "basic/StringArgument.h"
#include "basic/Strings.h"
#include "host/RuntimeModule.h"
#include "host/VxEx.h"
#include "platform/AppWindow.h"
#include "sys/Clock.h"

namespace vexil {
namespace {

AppWindow& window() { return *AppWindow::current(); }

void End() { endProgram(); }

void Stop() {
    window().requestStop();
    pumpOrEnd();
}

void AppTitle(vxStr* title, vxStr* closePrompt) {
    std::string titleText = takeText(title);
    window().setTitle(std::move(titleText), takeText(closePrompt));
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

void ExecFile(vxStr* command) {
    window().launch(takeText(command));
    pumpOrEnd();
}

void Delay(int32_t milliseconds) {
    if (!window().delay(milliseconds)) endProgram();
}

int32_t MilliSecs() { return int32_t(sys::milliseconds()); }

vxStr* CommandLine() { return strings::create(window().commandLine()); }

vxStr* SystemProperty(vxStr* property) { return strings::create(window().systemProperty(takeText(property))); }

vxStr* GetEnv(vxStr* name) {
    std::string key = takeText(name);
    const char* value = key.empty() ? nullptr : std::getenv(key.c_str());
    return strings::create(value ? value : "");
}

// The variable is everything before the first "=" of name + "=" + value, as when the whole
// text is handed to the environment; an empty value removes it.
void SetEnv(vxStr* name, vxStr* value) {
    std::string entry = takeText(name) + "=" + takeText(value);
    size_t equals = entry.find('=');
    std::string key = entry.substr(0, equals), text = entry.substr(equals + 1);
    if (key.empty() || key.find('\0') != std::string::npos) return;
    if (text.empty())
        ::unsetenv(key.c_str());
    else
        ::setenv(key.c_str(), text.c_str(), 1);
}

int32_t CreateTimer(int32_t hertz) { return int32_t(window().createTimer(hertz)); }

int32_t WaitTimer(int32_t handle) {
    Timer* timer = window().timer(uint32_t(handle));
    if (!timer) handleError("Timer does not exist", uint32_t(handle));
    uint32_t ticks = timer->wait();
    pumpOrEnd();
    return int32_t(ticks);
}

void FreeTimer(int32_t handle) { window().freeTimer(uint32_t(handle)); }

void DebugLog(vxStr* text) { window().debugLog(takeText(text)); }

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
    r.function<&AppTitle>("AppTitle$title$close_prompt=\"\"");
    r.function<&RuntimeError>("RuntimeError$message");
    r.function<&ExecFile>("ExecFile$command");
    r.function<&Delay>("Delay%millisecs");
    r.function<&MilliSecs>("%MilliSecs");
    r.function<&CommandLine>("$CommandLine");
    r.function<&SystemProperty>("$SystemProperty$property");
    r.function<&GetEnv>("$GetEnv$env_var");
    r.function<&SetEnv>("SetEnv$env_var$value");
    r.function<&CreateTimer>("%CreateTimer%hertz");
    r.function<&WaitTimer>("%WaitTimer%timer");
    r.function<&FreeTimer>("FreeTimer%timer");
    r.function<&DebugLog>("DebugLog$text");
    r.function<&vxDebugStmt>("_vxDebugStmt");
    r.function<&vxDebugEnter>("_vxDebugEnter");
    r.function<&vxDebugLeave>("_vxDebugLeave");
}

}  // namespace vexil
