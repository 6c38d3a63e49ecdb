// The command table of terrains, linked in the group's order.
#pragma once

#include "engine3d/commands/CommandTable.h"

namespace vexil::engine3d {

// CreateTerrain, LoadTerrain, TerrainDetail .. ModifyTerrain.
std::span<const CommandLink> terrainCommands();

}  // namespace vexil::engine3d
