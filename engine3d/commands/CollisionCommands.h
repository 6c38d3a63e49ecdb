// The command tables of world updates, collisions and picks, each linked in the group's order.
#pragma once

#include "engine3d/commands/CommandTable.h"
#include "engine3d/commands/Scene3D.h"

namespace vexil::engine3d {

// Collisions, ClearCollisions, UpdateWorld, CaptureWorld, ClearWorld.
std::span<const CommandLink> worldCommands();
// The per-object collision settings and the queries of the last update's collisions.
std::span<const CommandLink> collisionCommands();
// EntityPickMode, the picks, EntityVisible and the Picked getters.
std::span<const CommandLink> pickCommands();

// Commands of a world that needs a 3D display: the world, or in debug runs the error "3D
// Graphics mode not set" (elsewhere null, and the command does nothing).
World* worldForCommand();
// Statistic 0 of Stats3D: the triangles swept tests visited since the update began.
void publishSweptTriangles();

}  // namespace vexil::engine3d
