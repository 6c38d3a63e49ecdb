// The 3D Studio loader: reads the file (ThreeDsReader) and builds its entities. Each triangle
// mesh becomes a mesh under the root, placed by its mesh matrix; materials become brushes;
// the keyframer hangs the meshes (and its dummies) in its hierarchy with their keys and gives
// the root an animator. The loader matrix carries everything into engine space.
#pragma once

#include "engine3d/loaders/MeshLoader.h"
#include "engine3d/loaders/ThreeDsFile.h"

namespace vexil::engine3d::loaders {

MeshLoader& threeDsLoader();

// The entities of a file's contents, for the hints of the calling command; null when a mesh
// needs more vertices in one surface than its indices address.
std::unique_ptr<MeshModel> buildThreeDs(const ThreeDsFile& file, const Transform& matrix, int hints,
                                        graphics::texture::TextureLibrary& textures);

}  // namespace vexil::engine3d::loaders
