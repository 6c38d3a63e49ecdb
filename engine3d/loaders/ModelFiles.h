// Loading a model file: the loader is chosen by the lower-cased extension, gets the extension's
// loader matrix, and runs with the texture directory set to the file's folder.
#pragma once

#include <string_view>

#include "engine3d/loaders/LoaderMatrices.h"
#include "engine3d/loaders/MeshLoader.h"

namespace vexil::engine3d::loaders {

// The loader of a lower-cased extension, or null.
MeshLoader* loaderFor(std::string_view extension);

// The root of the loaded hierarchy; null for a name without an extension, an extension with no
// loader, or a file its loader refuses.
std::unique_ptr<MeshModel> loadModelFile(std::string_view name, int hints, LoaderMatrices& matrices,
                                         graphics::texture::TextureLibrary& textures);

}  // namespace vexil::engine3d::loaders
