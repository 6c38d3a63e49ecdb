// The command tables of sprites, planes and the listener, each linked in the group's order.
#pragma once

#include "engine3d/commands/CommandTable.h"

namespace vexil::engine3d {

// CreateSprite, LoadSprite, RotateSprite, ScaleSprite, HandleSprite, SpriteViewMode.
std::span<const CommandLink> spriteCommands();
// CreatePlane.
std::span<const CommandLink> planeCommands();
// CreateListener, EmitSound.
std::span<const CommandLink> listenerCommands();

}  // namespace vexil::engine3d
