// The command tables of the mesh area, each linked in the group's order.
#pragma once

#include "engine3d/commands/CommandTable.h"

namespace vexil::engine3d {

class MeshModel;

// The mesh an entity handle names: "Entity does not exist", "Entity is not a mesh".
MeshModel& requireMesh(int32_t handle);

// Making meshes and the primitives; copying, transforming, fitting, flipping, painting, adding,
// smoothing and lighting whole meshes; their extent; MeshesIntersect.
std::span<const CommandLink> meshCommands();
// Surfaces of a mesh, their vertices and triangles.
std::span<const CommandLink> meshSurfaceCommands();

}  // namespace vexil::engine3d
