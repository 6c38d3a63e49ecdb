// What the render pass asks of a mesh model, apart from the mesh's own data: the skinning step
// that animation installs.
#pragma once

namespace vexil::engine3d {

class MeshModel;

// Writes every surface of a skinned model (one whose body has bones), deformed through the bone
// matrices, into its hardware buffer, in world space. Null until animation installs it; a
// skinned mesh then draws as it is stored.
using SkinnedUpload = void (*)(MeshModel& model);
extern SkinnedUpload skinnedUpload;

}  // namespace vexil::engine3d
