// The command table of model loading, linked in the group's order.
#pragma once

#include "engine3d/commands/CommandTable.h"

namespace vexil::engine3d {

// LoaderMatrix, LoadMesh, LoadAnimMesh.
std::span<const CommandLink> meshLoadCommands();

}  // namespace vexil::engine3d
