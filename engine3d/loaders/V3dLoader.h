// The native model loader: reads the file (V3dReader) and builds its entities. Textures load
// through the scene's texture library; brushes become surface and mesh brushes; nodes become
// meshes, bones (pivots) and empty meshes; keys fill the pending key sets and animation
// lengths make animators.
#pragma once

#include "engine3d/loaders/MeshLoader.h"
#include "engine3d/loaders/V3dFile.h"

namespace vexil::engine3d::loaders {

MeshLoader& v3dLoader();

// The entities of a file's contents: the root mesh, or null when the root node is a bone or a
// mesh needs more vertices in one surface than its indices address.
std::unique_ptr<MeshModel> buildV3d(const V3dFile& file, graphics::texture::TextureLibrary& textures);

}  // namespace vexil::engine3d::loaders
