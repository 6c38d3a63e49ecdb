// The exception of runtime errors and quiet ends of the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexil {

struct vxEx {
    std::optional<std::string> message;  // nothing for a quiet end
};

// Reports `text` through the application window's error report, then raises vxEx carrying it.
[[noreturn]] void runtimeError(std::string_view text);

// Ends the program quietly (End, a failed message pump, an end request).
[[noreturn]] void endProgram();

}  // namespace vexil
