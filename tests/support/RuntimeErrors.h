// The runtime error a command raises, for tests that call commands directly.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host/VxEx.h"

namespace vexil::test_support {

// The message of the runtime error `command` raises ("(quiet end)" for an end without one);
// nothing when it raises none.
inline std::optional<std::string> errorOf(const std::function<void()>& command) {
    try {
        command();
    } catch (const vxEx& error) {
        return error.message.value_or("(quiet end)");
    }
    return std::nullopt;
}

}  // namespace vexil::test_support
