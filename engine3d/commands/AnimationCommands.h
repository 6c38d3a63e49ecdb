// The command table of the animation area, linked in the group's order.
#pragma once

#include "engine3d/commands/CommandTable.h"

namespace vexil::engine3d {

// Keys, sequences, playing them and the queries of what plays.
std::span<const CommandLink> animationCommands();

}  // namespace vexil::engine3d
