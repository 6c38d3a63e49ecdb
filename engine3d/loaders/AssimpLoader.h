// The loader of today's model files (OBJ, glTF 2, FBX, Collada, PLY and STL), imported by
// assimp (AssimpImport) and built like the other formats: every node a named mesh entity placed
// by its transform, each mesh of a node into the node's mesh through the MeshBuilder (one brush
// per material, the diffuse texture found beside the file or embedded in it), node keyframes
// as the entities' keys with one animator sequence per animation of the file, and skinned
// meshes bound to their bones (each vertex follows its heaviest bone).
//
// assimp's space is right-handed (x right, y up, z towards the viewer); the engine's is
// left-handed (z away from the viewer). Everything is carried over by C * Z, Z negating z and C
// the extension's loader matrix: positions and directions by C * Z, transforms T by
// (C * Z) T (C * Z)^-1, and faces wind the other way unless C itself mirrors.
#pragma once

#include <assimp/scene.h>

#include "engine3d/loaders/MeshLoader.h"

namespace vexil::engine3d::loaders {

MeshLoader& assimpLoader();

// Key frames per second of the file's animation time.
inline constexpr double kAssimpFramesPerSecond = 60;

// The entities of a scene that passed checkScene, for the hints of the calling command; null
// when a mesh needs more vertices in one surface than its indices address. `file` names the
// embedded textures' cache entries.
std::unique_ptr<MeshModel> buildAssimp(const aiScene& scene, const std::string& file, const Transform& matrix,
                                       int hints, graphics::texture::TextureLibrary& textures);

}  // namespace vexil::engine3d::loaders
