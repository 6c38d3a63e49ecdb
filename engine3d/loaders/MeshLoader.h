// What every model file loader is: given the lower-cased file name, the loader matrix of its
// extension and the caller's hints, the root mesh of the hierarchy it built, or null. The
// scene's texture library is where loaders make textures; while a loader runs, its texture
// directory is the model file's folder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine3d/geom/Transform.h"
#include "engine3d/mesh/MeshModel.h"
#include "graphics/texture/TextureLibrary.h"

namespace vexil::engine3d::loaders {

// What the calling command wants; loaders may use it to decide what to build.
enum LoadHints : int {
    kLoadAnimated = 0,  // LoadAnimMesh: the animated hierarchy
    kLoadStatic = 1,    // LoadMesh: one static mesh
    kLoadSequence = 2,  // LoadAnimSeq: the animation
};

class MeshLoader {
public:
    virtual ~MeshLoader() = default;
    virtual std::unique_ptr<MeshModel> load(const std::string& file, const Transform& matrix, int hints,
                                            graphics::texture::TextureLibrary& textures) = 0;
};

// The bytes of a model file named as programs name files (`\` or `/`, any letter case);
// nothing when it can't be read.
std::optional<std::vector<uint8_t>> readModelFile(const std::string& file);

}  // namespace vexil::engine3d::loaders
