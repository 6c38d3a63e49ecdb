// The command tables of MD2 models and Quake III levels.
#pragma once

#include <span>

#include "engine3d/commands/CommandTable.h"

namespace vexil::engine3d {

// LoadMD2, AnimateMD2 and the MD2 animation queries.
std::span<const CommandLink> md2Commands();
// LoadBSP and the level's lighting.
std::span<const CommandLink> bspCommands();

}  // namespace vexil::engine3d
