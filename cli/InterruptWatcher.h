// Turns Ctrl-C into requests to the running program instead of killing the process.
#pragma once

#include <functional>
#include <vector>

namespace vexil {

// Blocks SIGINT in the calling thread (call before other threads start) and runs the given
// actions on successive interrupts; past the last one the process exits with status 130.
void watchInterrupts(std::vector<std::function<void()>> actions);

}  // namespace vexil
