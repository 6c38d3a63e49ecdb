// Tells a newcomer what a file given to `vexil run`, `debug` or `pack` is when it is not a
// program the runtime can start.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vexil {

// Why `file` carries no module image the runtime can read (completing "FILE ..."), or
// nothing when it carries one: a module image, a packed game or a Windows executable.
std::optional<std::string> whyNotAProgram(std::span<const uint8_t> file);

}  // namespace vexil
