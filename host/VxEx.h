// The exception of runtime errors and quiet ends of the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexil {

struct vxEx {
    std::optional<std::string> message;  // nothing for a quiet end
    bool fault = false;                  // a fault of program code rather than an error a command raised
};

// Reports `text` through the installed error sink (host/ErrorSink.h: the application window's
// error report), then raises vxEx carrying it.
// The report adds where the program was (the command, the place in the module); the text the
// exception carries is `text` alone.
[[noreturn]] void runtimeError(std::string_view text);

// The same for an error about a handle the program passed: the report names its value too.
[[noreturn]] void handleError(std::string_view text, uint32_t handle);

// The same for a fault of program code: the exception says so (the process's exit code differs).
[[noreturn]] void programFault(std::string_view text);

// Ends the program quietly (End, a failed message pump, an end request).
[[noreturn]] void endProgram();

}  // namespace vexil
