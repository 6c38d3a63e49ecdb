// The X file loader: reads the file (XReader) and builds its entities. Frames become meshes
// placed by their matrices, meshes build into the frame (or root) that holds them, materials
// become brushes, and animation keys go to the frames they name before the root gets an
// animator. The loader matrix carries everything into engine space.
#pragma once

#include "engine3d/loaders/MeshLoader.h"
#include "engine3d/loaders/XFile.h"

namespace vexil::engine3d::loaders {

MeshLoader& xLoader();

// The entities of a file's contents, for the hints of the calling command; null when a mesh
// needs more vertices in one surface than its indices address.
std::unique_ptr<MeshModel> buildX(const XFile& file, const Transform& matrix, int hints,
                                  graphics::texture::TextureLibrary& textures);

}  // namespace vexil::engine3d::loaders
