// Running a helper program (ldd, patchelf, dpkg) directly, with no shell, and reading what it prints.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vexil {

// The program's standard output when it ran and exited with 0; nothing otherwise. Its standard
// error is passed through when `showErrors`, else discarded.
std::optional<std::string> commandOutput(const std::vector<std::string>& arguments, bool showErrors = true);

}  // namespace vexil
