// Why the last load of a file failed, for the warning line of a debug run: noted by the layer
// that knows (the file system, a decoder, a reader), taken by the command that gives up.
#pragma once

#include <string>

namespace vexil::sys {

// Notes `reason` unless a reason is already noted (the deepest layer speaks first).
void noteLoadFailure(std::string reason);
// The noted reason ("" when none), forgetting it.
std::string takeLoadFailure();

}  // namespace vexil::sys
