// The command tables of cameras, lights, mirrors and the render pass, each linked in the
// group's order.
#pragma once

#include "engine3d/commands/CommandTable.h"

namespace vexil::engine3d {

// CreateCamera .. CameraProject, the projected coordinates, EntityInView.
std::span<const CommandLink> cameraCommands();
// CreateLight, LightColor, LightRange, LightConeAngles.
std::span<const CommandLink> lightCommands();
// CreateMirror.
std::span<const CommandLink> mirrorCommands();
// RenderWorld.
std::span<const CommandLink> renderCommands();

}  // namespace vexil::engine3d
