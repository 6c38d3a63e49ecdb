// The start routine of a stand-alone program: link the module, cut the argument text, run.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vexil {

class Debugger;

// Links and runs `module` (nothing when none was found) under `debugger` (null: stand-alone).
// Returns the process exit code.
int runModule(std::optional<std::span<const uint8_t>> module, std::string_view commandLine, Debugger* debugger);

}  // namespace vexil
